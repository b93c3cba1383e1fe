/*
 * Resolves combination weapons from a robot id and slot to a table row, and from that row to the
 * member robots and their joint power. The row lookup feeds the other queries. The map search
 * walks the squads in play and fills one record per member. The power calculation needs all
 * members found there, and falls back to the unit's plain weapon power otherwise.
 */
#include "rules/weapons/combo_weapons.h"

#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "rules/effects/tag_walk.h"
#include "rules/weapons/weapon_values.h"

using vela::mt::Coordinator;

namespace {

// The member entries of a row: those before the first -1, at most three.
int32_t MemberCount(const ComboWeaponRow& row) {
    int32_t count = 0;
    while (count < kComboMembersMax && row.entries[count].robotId != -1) ++count;
    return count;
}

const WeaponRecord* SlotWeapon(const Coordinator* unit, int32_t slot) {
    const WeaponTable* table = unit != nullptr ? unit->GetWeaponTable() : nullptr;
    return table != nullptr && slot >= 0 && slot < kWeaponSlotCount ? table->weapons[slot] : nullptr;
}

}  // namespace

int32_t GetComboWeaponRow(int32_t robotId, int32_t slot) {
    for (int32_t row = 0; row < kComboWeaponRows; ++row) {
        const ComboWeaponRow& entries = ComboWeaponTable[row];
        // An empty first entry ends the whole search, so used rows have to stand together at the
        // start of the table.
        if (entries.entries[0].robotId == -1) break;
        for (const ComboWeaponEntry& entry : entries.entries) {
            if (entry.robotId == -1) break;
            if (entry.robotId == robotId && entry.slotNumber == slot) return row;
        }
    }
    return -1;
}

void GetComboWeaponMembers(Coordinator* unit, int32_t slot, ComboWeaponMembers& out) {
    // Clearing first means each early return leaves a count of 0, which callers read as no
    // combination weapon.
    out = ComboWeaponMembers{};
    const WeaponRecord* weapon = SlotWeapon(unit, slot);
    if (!IsWeaponPresent(unit, weapon) || !IsComboWeapon(weapon)) return;
    const int32_t robotId = Coordinator::GetRobotId(unit);
    const int32_t row = GetComboWeaponRow(robotId, weapon->slotNumber);
    if (row < 0) return;
    out.count = MemberCount(ComboWeaponTable[row]);
    for (int32_t i = 0; i < out.count; ++i) {
        out.robotIds[i] = ComboWeaponTable[row].entries[i].robotId;
        out.isOwnRobot[i] = out.robotIds[i] == robotId;
    }
}

int32_t ListComboMembersOnMap(int32_t row, ComboMemberRecord (&out)[kComboMembersMax]) {
    if (row < 0 || row >= kComboWeaponRows) return 0;
    const int32_t count = MemberCount(ComboWeaponTable[row]);
    for (int32_t i = 0; i < count; ++i) {
        const ComboWeaponEntry& entry = ComboWeaponTable[row].entries[i];
        ComboMemberRecord& record = out[i];
        // The record starts as not found, status -1 with null pointers, and keeps that state when
        // no squad matches.
        record = ComboMemberRecord{nullptr, nullptr, nullptr, -1, entry.slotNumber, entry.mayInitiate,
                                   entry.requiredPilot, entry.anywhere};
        ForEachTagOf(rask::mt::InPlayTagList(), [&](rask::mt::TagDun* tag) {
            Coordinator* unit = tag->Unit();
            if (unit == nullptr || Coordinator::GetRobotId(unit) != entry.robotId) return false;
            record.robot = unit->robot;
            record.unit = unit;
            record.tag = tag;
            record.status = 0;
            // Returning true ends the walk, so the first matching squad wins when several carry
            // the same robot id.
            return true;
        });
    }
    return count;
}

int32_t GetComboWeaponPower(Coordinator* unit, const WeaponRecord* weapon, uint32_t mask) {
    const int32_t plain = GetWeaponPower(unit, weapon, mask);
    if (unit == nullptr || !IsComboWeapon(weapon)) return plain;
    const int32_t row = GetComboWeaponRow(Coordinator::GetRobotId(unit), weapon->slotNumber);
    if (row < 0) return plain;
    ComboMemberRecord members[kComboMembersMax];
    const int32_t count = ListComboMembersOnMap(row, members);
    if (count == 0) return plain;
    bool someMayNotInitiate = false;
    for (int32_t i = 0; i < count; ++i) {
        if (members[i].status != 0) return plain;
        someMayNotInitiate = someMayNotInitiate || members[i].mayInitiate == 0;
    }
    int32_t sum = 0;
    int32_t counted = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (someMayNotInitiate && members[i].mayInitiate != 1) continue;
        sum += GetWeaponPower(members[i].unit, SlotWeapon(members[i].unit, members[i].slotNumber), mask);
        ++counted;
    }
    // The average drops its fraction, then goes up to the next multiple of 50. Powers 5000 and
    // 4730 give 9730 / 2 = 4865, then 97 * 50 + 50 = 4900; an average of 4850 stays as it is.
    const int32_t average = counted > 1 ? sum / counted : sum;
    return average % 50 == 0 ? average : average / 50 * 50 + 50;
}
