/*
 * Sums the master rows of a unit's parts into one totals record. The kinds come from the unit's
 * slots or from the caller; each is looked up as a row, rows whose Will requirement the pilot
 * misses are dropped, and a callback adds the rest. The full sum and the shorter reach sum share
 * this path and the terrain and range helpers, so they agree on the columns both hold. Nothing is
 * kept between calls: the totals are cleared first and Will is read again.
 */
#include "rules/robots/part_bonus.h"

#include "data/master/runtime_build.h"
#include "rules/robots/robot_values.h"
#include "rules/unit_rule_values.h"

namespace {

constexpr int32_t kFixedArmourPart = 82;
constexpr uint16_t kFixedArmourValue = 300;

// Adds at most one per row, because the values in each list passed here are distinct. A value that
// is not listed, such as 0, changes nothing, and v < N keeps the index inside the array.
template <size_t N>
void CountListed(uint16_t (&counts)[N], uint8_t value, std::initializer_list<uint8_t> listed) {
    for (uint8_t v : listed) {
        if (v == value && v < N) ++counts[v];
    }
}

// Which movement grants the move type lets through (bit k for grant k).
uint32_t MovementGrantFilter(int32_t moveTypeIndex) {
    switch (moveTypeIndex) {
        case 81: return 0b001;
        case 82: return 0b101;
        case 83: return 0b100;
        default: return 0b111;
    }
}

// An entry of -1 means no override. Value 5 turns entries other than 0 into 1, and no case raises
// a 0 again, so part order does not matter: 4 then 5 gives {1, 1, 0, 1}, and so does 5 then 4.
void ApplyTerrainOverride(int16_t (&overrides)[4], uint8_t value) {
    switch (value) {
        case 1: overrides[0] = 0; break;
        case 2: overrides[3] = 0; break;
        case 3: overrides[1] = 0; break;
        case 4: overrides[2] = 0; break;
        case 5:
            for (int16_t& o : overrides) {
                if (o != 0) o = 1;
            }
            break;
        case 6:
            for (int16_t& o : overrides) o = 0;
            break;
        default: break;
    }
}

// The range columns of a row, into either kind of totals.
template <class Totals>
void AddRanges(const BoostPartRow& row, Totals& out) {
    out.rangeNonMelee = static_cast<uint16_t>(out.rangeNonMelee + row.rangeNonMelee);
    out.rangeAll = static_cast<uint16_t>(out.rangeAll + row.rangeAll);
}

void AddPartRow(const BoostPartRow& row, uint32_t grantFilter, PartBonusTotals& out) {
    out.movement = static_cast<uint16_t>(out.movement + row.movement);
    out.maxHp = static_cast<int16_t>(out.maxHp + row.maxHp);
    out.maxEn = static_cast<uint16_t>(out.maxEn + row.maxEn);
    out.armour = static_cast<uint16_t>(out.armour + row.armour);
    out.mobility = static_cast<uint16_t>(out.mobility + row.mobility);
    out.sight = static_cast<uint16_t>(out.sight + row.sight);
    out.hpRecoveryPercent = static_cast<uint16_t>(out.hpRecoveryPercent + row.hpRecovery);
    out.enRecoveryPercent = static_cast<uint16_t>(out.enRecoveryPercent + row.enRecovery);
    if (row.ammoRecovery == 1) out.ammoRecovery = 1;
    // Grants count from 1, filter bits from 0. With move type 82 the filter is 0b101, so grant 2
    // tests bit 1, finds 0 and is dropped, while grants 1 and 3 pass.
    if (row.movementGrant >= 1 && row.movementGrant <= 3 && (grantFilter >> (row.movementGrant - 1) & 1) != 0) {
        ++out.movementGrants[row.movementGrant - 1];
    }
    ApplyTerrainOverride(out.terrainOverrides, row.terrainOverride);
    // A row adds one barrier even when both columns ask for it, and a full list drops further
    // ones.
    if ((row.barrier == 1 || row.special107 == 6) && out.barrierCount < kPartBarrierCapacity) {
        out.barriers[out.barrierCount++] = kPartBarrierKind;
    }
    CountListed(out.counts107, row.special107, {1, 2, 3, 4, 6, 7, 8, 9});
    out.weaponPower = static_cast<int16_t>(out.weaponPower + row.powerBonus);
    out.weaponCritical = static_cast<uint16_t>(out.weaponCritical + row.criticalBonus);
    AddRanges(row, out);
    CountListed(out.counts111, row.special111, {1, 2, 3, 4, 5});
    out.summed112 = static_cast<uint16_t>(out.summed112 + row.summed112);
    CountListed(out.counts114, row.special114, {2, 3, 5, 6, 7, 8, 9});
    CountListed(out.counts115, row.special115, {1, 2, 3, 4, 5, 7, 8, 11, 12, 13});
    // Not a sum: the last counted row wins, even with 0, so the order of the kinds matters here.
    out.last119 = row.last119;
    CountListed(out.counts113, row.special113, {1, 3});
    if ((row.reserved0[0] & 0x2) != 0) out.recordFlag = 1;
}

// The part kinds (1..86) in the unit's first part-slot-count slots.
class UnitPartKinds {
public:
    explicit UnitPartKinds(const vela::mt::Coordinator* unit) {
        const int32_t slots = GetPartSlotCount(unit);
        for (int32_t slot = 0; slot < slots; ++slot) {
            const int32_t kind = GetPartKind(unit, slot);
            // Kinds out of range are skipped and the rest packed together. Two slots with the same
            // kind stay two entries, so that part counts twice.
            if (kind >= 1 && kind <= kPartKindCount) kinds_[count_++] = static_cast<uint8_t>(kind);
        }
    }
    std::span<const uint8_t> Kinds() const { return {kinds_, count_}; }

private:
    uint8_t kinds_[4] = {};
    size_t count_ = 0;
};

// The rows of the listed kinds that count for the unit: a row that needs Will counts only while the unit's pilot
// has that much.
template <class Take>
void ForEachCountedRow(std::span<const uint8_t> kinds, const vela::mt::Coordinator* unit, Take&& take) {
    const PilotObject* pilot = unit != nullptr ? unit->pilot : nullptr;
    for (uint8_t kind : kinds) {
        const BoostPartRow* row = GetPartMasterRow(kind);
        if (row == nullptr) continue;
        // Without a pilot record, a row that needs Will is left out; a row with 0 counts
        // regardless.
        if (row->requiredWill != 0) {
            if (pilot == nullptr || pilot->data == nullptr || pilot->data->will < row->requiredWill) continue;
        }
        take(*row);
    }
}

}  // namespace

const BoostPartRow* GetPartMasterRow(int32_t kind) {
    BoostPartRow* begin = nullptr;
    BoostPartRow* end = nullptr;
    if (kind < 1 || kind > kPartKindCount) return nullptr;
    if (!rask::mt::DataOfRuntimeBuild::Instance()->GetBoostPartTable(begin, end)) return nullptr;
    // Rows are indexed by the kind itself, with row 0 in front, so kind 86 needs at least 87 rows.
    if (end - begin <= kind) return nullptr;
    // Written whichever kind was asked for, before a row is handed out; repeating it changes
    // nothing.
    if (end - begin > kFixedArmourPart) begin[kFixedArmourPart].armour = kFixedArmourValue;
    return begin + kind;
}

void SumPartBonusesForKinds(std::span<const uint8_t> kinds, const vela::mt::Coordinator* unit, PartBonusTotals& out) {
    const uint32_t grantFilter = MovementGrantFilter(vela::mt::GetMoveTypeIndex(unit));
    out = PartBonusTotals{};
    // Zero is a real override, so the cleared entries must become -1 before rows are applied.
    for (int16_t& o : out.terrainOverrides) o = -1;
    ForEachCountedRow(kinds, unit, [&](const BoostPartRow& row) { AddPartRow(row, grantFilter, out); });
}

void SumPartBonuses(const vela::mt::Coordinator* unit, PartBonusTotals& out) {
    UnitPartKinds kinds(unit);
    SumPartBonusesForKinds(kinds.Kinds(), unit, out);
}

bool HasPartSurroundImmunity(const vela::mt::Coordinator* unit) {
    if (unit == nullptr) return false;
    PartBonusTotals parts;
    SumPartBonuses(unit, parts);
    return parts.counts107[6] != 0;
}

void SumPartReachTotals(const vela::mt::Coordinator* unit, PartReachTotals& out) {
    out = PartReachTotals{};
    for (int16_t& o : out.terrainOverrides) o = -1;
    UnitPartKinds kinds(unit);
    ForEachCountedRow(kinds.Kinds(), unit, [&](const BoostPartRow& row) {
        ApplyTerrainOverride(out.terrainOverrides, row.terrainOverride);
        AddRanges(row, out);
    });
}
