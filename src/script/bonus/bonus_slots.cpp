/*
 * Keeps a table of fixed-size slots inside the saved event bytes of the game progress and tracks
 * clears, rewards and announcements as flag bits. Initialisation writes the ids that the later
 * lookups depend on, so it has to come before them. Granting pays rewards and sets bits, and
 * regranting later uses those bits to find slots still owed parts. Announcing takes two steps: a
 * collect call fills a static list for one scenario, then take calls hand out its titles and may
 * mark the slots.
 */
#include "script/bonus/bonus_slots.h"

#include "app/progress/game_progress.h"
#include "data/scenario/scenario_table.h"
#include "rules/parts/parts_stock.h"
#include "data/providers/bonus_records.h"
#include "script/flow/event_progress_data.h"

#include <cstdio>
#include <cstring>

// The table takes 50 * 16 = 800 bytes from kBonusSlotsAt. Growing the slot count or the struct
// past the end of the event block stops the build here.
static_assert(kBonusSlotsAt + kBonusSlotCount * sizeof(BonusSlot) <= sizeof(GameProgress::eventBlock));

namespace {

// Together 0x1E: everything a new lap forgets. kBonusSlotCleared (0x01) is left out on purpose, as
// it has to outlive the lap.
constexpr uint8_t kLapBits = kBonusSlotPartsGiven | kBonusSlotRewardsGiven | kBonusSlotTakenThisLap | kBonusSlotAnnounced;

struct Announcement {
    const char* title;
    int slot;
};

struct AnnouncementList {
    Announcement entries[kBonusAnnouncementCapacity];
    int count;
};

AnnouncementList g_announcements{};

BonusSlot& SlotAt(int i) {
    // Gives a view straight into the progress bytes, so writes through it change the saved state.
    // The index is not checked and must be 0 to 49.
    return reinterpret_cast<BonusSlot*>(GetGameProgress().eventBlock + kBonusSlotsAt)[i];
}

bool HasId(const BonusSlot& slot) { return slot.id[0] != 0; }

// Compares at most the 8 bytes of the field, so an id that fills it without a terminator still
// compares correctly.
bool SlotIdEquals(const BonusSlot& slot, const char* id) { return std::strncmp(slot.id, id, sizeof slot.id) == 0; }

void AddParts(std::span<const int32_t> parts) {
    for (const int32_t kind : parts) {
        // A zero kind ends the list early; otherwise the end of the span does.
        if (kind == 0) break;
        AddPartStockBoth(kind, 1);
    }
}

}  // namespace

void InitBonusSlots() {
    for (int i = 0; i < kBonusSlotCount; ++i) {
        BonusSlot& slot = SlotAt(i);
        char id[16];
        // Slot 0 becomes "300", slot 7 "307" and slot 49 "349".
        std::snprintf(id, sizeof id, "%d", 300 + i);
        std::memset(slot.id, 0, sizeof slot.id);
        std::strncpy(slot.id, id, sizeof slot.id - 1);
        // Clears 0x1F in all; bits 5 to 7 keep whatever value they had.
        slot.flags = static_cast<uint8_t>(slot.flags & ~(kBonusSlotCleared | kLapBits));
        slot.reserved8 = 0;
        slot.reserved32 = 0;
    }
}

void ResetBonusSlotsForNewLap() {
    for (int i = 0; i < kBonusSlotCount; ++i) {
        BonusSlot& slot = SlotAt(i);
        slot.flags = static_cast<uint8_t>(slot.flags & ~kLapBits);
        slot.reserved8 = 0;
        slot.reserved32 = 0;
    }
}

BonusSlot* FindBonusSlot(const char* id) {
    if (id == nullptr || id[0] == '\0') return nullptr;
    for (int i = 0; i < kBonusSlotCount; ++i) {
        if (SlotIdEquals(SlotAt(i), id)) return &SlotAt(i);
    }
    return nullptr;
}

bool IsAnyBonusSlotCleared() {
    for (int i = 0; i < kBonusSlotCount; ++i) {
        if ((SlotAt(i).flags & kBonusSlotCleared) != 0) return true;
    }
    return false;
}

BonusSlot* GrantBonusRewards(const char* id, int32_t money, int32_t tacP, std::span<const int32_t> parts) {
    AddMoney(money, 0);
    AddChips(tacP, 0);
    AddParts(parts);
    BonusSlot* slot = FindBonusSlot(id);
    if (slot == nullptr) return nullptr;
    slot->flags |= kBonusSlotCleared | kBonusSlotRewardsGiven | kBonusSlotTakenThisLap;
    // With an empty list the bit stays clear, so RegrantBonusSlotParts can still hand out the
    // parts of the slot's record.
    if (!parts.empty() && parts[0] != 0) slot->flags |= kBonusSlotPartsGiven;
    return slot;
}

bool RegrantBonusSlotParts() {
    for (int i = 0; i < kBonusSlotCount; ++i) {
        BonusSlot& slot = SlotAt(i);
        if (!HasId(slot)) continue;
        const uint8_t wanted = kBonusSlotCleared | kBonusSlotRewardsGiven;
        // Both bits of 0x05 must be set and 0x02 clear: flags 0x0D qualify, 0x0F do not. After a
        // lap reset 0x04 is gone, so an old clear alone does not qualify.
        if ((slot.flags & wanted) != wanted || (slot.flags & kBonusSlotPartsGiven) != 0) continue;
        // One byte longer than the field and zeroed, so the copy is terminated even when the id
        // uses all 8 bytes.
        char id[sizeof slot.id + 1] = {};
        std::memcpy(id, slot.id, sizeof slot.id);
        const BonusScenarioRecord* record = FindBonusScenarioRecord(id);
        if (record == nullptr) continue;
        AddParts(record->clearParts);
        // Keeps a second call from adding the same parts again.
        slot.flags |= kBonusSlotPartsGiven;
    }
    return false;
}

bool CollectAnnouncedBonusScenarios(const char* scenarioId) {
    // Emptied before the scenario is checked, so a failed lookup leaves no titles of an earlier
    // scenario behind.
    g_announcements = AnnouncementList{};
    const ScenarioRecord* scenario = FindScenarioRecord(scenarioId);
    if (!IsScenarioRecordValid(scenario)) return false;
    bool any = false;
    for (int i = 0; i < kBonusSlotCount; ++i) {
        BonusSlot& slot = SlotAt(i);
        if (!HasId(slot) || (slot.flags & (kBonusSlotCleared | kBonusSlotAnnounced)) != 0) continue;
        char id[sizeof slot.id + 1] = {};
        std::memcpy(id, slot.id, sizeof slot.id);
        const BonusScenarioRecord* record = FindBonusScenarioRecord(id);
        if (record == nullptr || record->storyNumber != scenario->number) continue;
        any = true;
        // A ninth match still makes the result true but is not listed. Its slot stays unmarked, so
        // a later collect can pick it up.
        if (g_announcements.count < kBonusAnnouncementCapacity) {
            g_announcements.entries[g_announcements.count++] = Announcement{GetBonusScenarioTitle(id), i};
        }
    }
    return any;
}

const char* TakeBonusAnnouncement(bool mark) {
    for (int n = 0; n < g_announcements.count; ++n) {
        const Announcement& entry = g_announcements.entries[n];
        if (entry.slot < 0) return nullptr;
        BonusSlot& slot = SlotAt(entry.slot);
        // Marked slots are passed over, so repeated calls with `mark` walk through the list;
        // without it they give the same title again.
        if ((slot.flags & kBonusSlotAnnounced) != 0) continue;
        if (mark) slot.flags |= kBonusSlotAnnounced;
        return entry.title;
    }
    return nullptr;
}
