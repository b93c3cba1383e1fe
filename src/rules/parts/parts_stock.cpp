/*
 * Keeps per-kind counts of owned, temporary and equipped part copies, working directly on the
 * bytes of the progress data through pointers, so each change is immediately part of the progress.
 * The owned count includes the temporary copies, and a negative one means the kind was never
 * obtained. Equipping claims a copy from one of two pools, and the release must name the same pool
 * or the counts drift apart.
 */
#include "rules/parts/parts_stock.h"

#include <algorithm>
#include <span>

#include "app/progress/game_progress.h"
#include "data/squads/tag_dun.h"
#include "rules/effects/effect_unit_helpers.h"
#include "rules/robots/robot_values.h"
#include "data/unit_dev_rules.h"

namespace {

// The first five bytes of a kind's 24-byte rule entry.
struct StockBytes {
    int8_t* owned;          // negative: never obtained
    int8_t* equipped;       // equipped copies taken from the permanent copies
    int8_t* temporary;
    int8_t* equippedTemp;   // equipped copies taken from the temporary copies
    uint8_t* newMark;
};

// Hands out pointers into the live entry, not copies, so writing through them changes the stock.
// On false the output is left unset and must not be read.
bool StockOf(int32_t kind, StockBytes& out) {
    if (kind < 0 || kind >= kPartStockKinds) return false;
    auto* bytes = reinterpret_cast<uint8_t*>(&GetGameProgress().ruleEntries[kind]);
    out = StockBytes{reinterpret_cast<int8_t*>(bytes), reinterpret_cast<int8_t*>(bytes + 1),
                     reinterpret_cast<int8_t*>(bytes + 2), reinterpret_cast<int8_t*>(bytes + 3), bytes + 4};
    return true;
}

// The stock of an obtained kind; false when never obtained or outside the stock.
bool ObtainedStockOf(int32_t kind, StockBytes& out) { return StockOf(kind, out) && *out.owned >= 0; }

// The limit of 99 also keeps the result inside a signed byte.
int8_t Capped(int32_t value) { return static_cast<int8_t>(std::clamp(value, 0, kPartStockMax)); }

// The first unit of the data model holding the kind in a slot claimed from the temporary copies loses it.
void TakeTemporaryCopyFromUnit(int32_t kind) {
    CoordinatorListMng units;
    CollectDirectorUnits(units);
    units.Begin(nullptr);
    for (vela::mt::Coordinator* unit = units.Next(); unit != nullptr; unit = units.Next()) {
        if (unit->robot == nullptr || unit->robot->data == nullptr) continue;
        for (PartSlot& slot : unit->robot->data->parts) {
            if (slot.kind != kind || slot.pool == 0) continue;
            // The counter and the slot have to change together: releasing without clearing the
            // slot would leave a part equipped that no count covers.
            ReleaseEquippedPart(kind, true);
            // Kind, used flag and pool are zeroed while the fourth byte is carried over.
            slot = PartSlot{0, 0, 0, slot.byte3};
            FullRestoreWithCrewOneList(unit);
            return;
        }
    }
}

}  // namespace

void ResetPartStock() {
    // The byte 255 reads as -1 through the signed owned pointer, which is the never obtained
    // state.
    for (int32_t kind = 0; kind < kPartStockKinds; ++kind) GetGameProgress().ruleEntries[kind] = ProgressRuleEntry{255, {}};
}

// The first acquisition replaces the -1 instead of adding to it, so gaining 3 gives 3 and not 2.
// From 98 owned, gaining 3 stops at 99.
void AddPartStock(int32_t kind, int32_t n) {
    StockBytes stock;
    if (!StockOf(kind, stock)) return;
    *stock.owned = Capped(*stock.owned < 0 ? n : *stock.owned + n);
    *stock.newMark = 1;
    RunUnlockRow8();
}

void RemovePartStock(int32_t kind, int32_t n) {
    StockBytes stock;
    // Rejecting n <= 0 keeps a negative amount from raising the stock.
    if (n <= 0 || !ObtainedStockOf(kind, stock)) return;
    *stock.owned = Capped(*stock.owned - n);
}

void AddPartStockBoth(int32_t kind, int32_t n) {
    StockBytes stock;
    if (!StockOf(kind, stock)) return;
    if (*stock.owned < 0) *stock.owned = 0;
    // With 97 owned and n = 2 the sum is 99 and both counts grow by 2. With 98 owned the sum is
    // 100, so owned becomes 99 and no copy is added to the temporary ones.
    if (*stock.owned + n >= kPartStockMax + 1) {
        *stock.owned = kPartStockMax;
    } else {
        *stock.temporary = Capped(*stock.temporary + n);
        *stock.owned = Capped(*stock.owned + n);
    }
    *stock.newMark = 1;
    RunUnlockRow8();
}

void RemoveTemporaryPart(int32_t kind) {
    StockBytes stock;
    if (!ObtainedStockOf(kind, stock) || *stock.owned <= 0 || *stock.temporary <= 0) return;
    // Needed only when no temporary copy is free. With 2 temporary and 2 equipped from them, one
    // unit gives its copy up, leaving 1 equipped.
    if (*stock.equippedTemp >= *stock.temporary) TakeTemporaryCopyFromUnit(kind);
    // Tested again because the search may have found no unit to take from, in which case nothing
    // is removed. Both counts drop together, so the permanent count stays the same.
    if (*stock.equippedTemp < *stock.temporary) {
        --*stock.owned;
        --*stock.temporary;
    }
}

// Changes the counter alone; emptying the slot is up to the caller, as TakeTemporaryCopyFromUnit
// does.
int32_t ReleaseEquippedPart(int32_t kind, bool pool) {
    StockBytes stock;
    if (!ObtainedStockOf(kind, stock)) return kPartNeverObtained;
    int8_t* count = pool ? stock.equippedTemp : stock.equipped;
    if (*count <= 0) return kPartNoCopy;
    --*count;
    return kPartClaimedPermanent;
}

// The answer tells which pool was used, and ReleaseEquippedPart later needs that pool. With 5
// owned, 2 temporary and 3 equipped, the permanent copies are all out, so the next claim takes a
// temporary one and returns 4.
int32_t ClaimPartForEquip(int32_t kind) {
    StockBytes stock;
    if (!ObtainedStockOf(kind, stock)) return kPartNeverObtained;
    if (*stock.equipped < *stock.owned - *stock.temporary) {
        ++*stock.equipped;
        return kPartClaimedPermanent;
    }
    if (*stock.equippedTemp < *stock.temporary) {
        ++*stock.equippedTemp;
        return kPartClaimedTemporary;
    }
    return kPartNoCopy;
}

int32_t GetPartStockCount(int32_t kind) {
    StockBytes stock;
    return ObtainedStockOf(kind, stock) ? *stock.owned : 0;
}

int32_t GetTemporaryPartCount(int32_t kind) {
    StockBytes stock;
    return ObtainedStockOf(kind, stock) ? *stock.temporary : 0;
}

int32_t GetPermanentPartCount(int32_t kind) {
    StockBytes stock;
    return ObtainedStockOf(kind, stock) ? *stock.owned - *stock.temporary : 0;
}

bool HasAnyPartForSale() {
    for (int32_t kind = 0; kind < kPartStockKinds; ++kind) {
        if (GetPermanentPartCount(kind) > 0) return true;
    }
    return false;
}

int32_t GetFreePermanentPartCount(int32_t kind) {
    StockBytes stock;
    return ObtainedStockOf(kind, stock) ? *stock.owned - *stock.temporary - *stock.equipped : 0;
}

// With 5 owned, 2 temporary, 3 equipped and 1 equipped from the temporary copies, 1 copy is free
// here, while the free permanent count is 0.
int32_t GetFreePartCount(int32_t kind) {
    StockBytes stock;
    return ObtainedStockOf(kind, stock) ? *stock.owned - *stock.equipped - *stock.equippedTemp : 0;
}

int32_t GetEquippedTemporaryPartCount(int32_t kind) {
    StockBytes stock;
    return ObtainedStockOf(kind, stock) ? *stock.equippedTemp : 0;
}

// Stays true after the owned count has fallen to 0, since only a negative count means never
// obtained.
bool IsPartObtained(int32_t kind) {
    StockBytes stock;
    return ObtainedStockOf(kind, stock);
}

bool HasPartNewMark(int32_t kind) {
    StockBytes stock;
    // Uses StockOf and not ObtainedStockOf, so the mark can be read for a kind never obtained.
    return StockOf(kind, stock) && *stock.newMark != 0;
}

void SetPartNewMark(int32_t kind, bool on) {
    StockBytes stock;
    if (StockOf(kind, stock)) *stock.newMark = on ? 1 : 0;
}

void ClearPartNewMarks() {
    for (int32_t kind = 0; kind < kPartStockKinds; ++kind) SetPartNewMark(kind, false);
}
