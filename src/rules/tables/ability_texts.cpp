/*
 * Turns the ability byte of a pilot's or robot's runtime record into display text, and sets that
 * byte from the owner's id family. The two text getters first deal with missing records, generic
 * families and a zero byte, then meet in EntryText, which compares the table entry behind the byte
 * with the owner's family. On a mismatch a callback rewrites the byte, so asking for a text can
 * change the record. BuildAbilityIndex must have run before: with an unresolved index no entry is
 * found, and a nonzero byte that reaches EntryText ends as 0.
 */
#include "rules/tables/ability_texts.h"

#include <algorithm>
#include <cstring>

#include "data/director/director_of_coordinator.h"
#include "rules/providers/text_table.h"
#include "rules/effects/effect_conditions.h"
#include "rules/tables/ability_table.h"

namespace {

using vela::mt::Coordinator;

constexpr int32_t kGenericPilotFamily = 0x8010;
constexpr int32_t kGenericRobotFamily = 0x0110;
constexpr uint8_t kExcludedStatus = 0x80;
// Position of the key that EntryText looks up among an entry's text keys; counted from 0, so it is
// the fourth.
constexpr int32_t kNameKey = 3;

// Text longer than the buffer is cut to size - 1 bytes, which leaves room for the terminator.
void CopyText(std::span<char, kAbilityTextSize> out, const char* text) {
    const size_t length = std::min(std::strlen(text), out.size() - 1);
    std::memcpy(out.data(), text, length);
    out[length] = '\0';
}

// The text of a key of the scene text table; false (nothing written) when the table lacks it.
bool LookUpText(const char* key, std::span<char, kAbilityTextSize> out, int32_t& value) {
    // The lookup fills a local buffer, so a miss leaves the caller's text and value as they were.
    char joined[kAbilityTextSize] = {};
    const TextTableRecord* record = TextTable::Find(key, joined);
    if (record == nullptr) return false;
    CopyText(out, joined);
    value = record->value;
    return true;
}

void Placeholder(const char* key, std::span<char, kAbilityTextSize> out, int32_t& value) {
    GetSceneText(key, out);
    value = 1;
}

// The local number of the category's entry with the id (counted from the range's first position); 0 when none.
uint8_t AbilityNumberOfFamily(int32_t category, int32_t family) {
    const AbilityCategoryRange& range = AbilityCategoryRanges[static_cast<size_t>(category)];
    for (int32_t p = range.first, count = 0; p < range.last; ++p, ++count) {
        // The range starts on its category-0 separator, which takes number 0 and fails the
        // category test, so real entries count from 1. For pilots, first is 127 and a match at
        // position 130 gives 3. The highest pilot number, 191, still fits the byte.
        const AbilityIndexEntry& slot = AbilityIndex[static_cast<size_t>(p)];
        if (slot.category == category && slot.id == family) {
            // An entry that was never resolved gives 0, the same as no match, so the record is not
            // handed a number with nothing behind it.
            return slot.entry != nullptr ? static_cast<uint8_t>(count) : 0;
        }
    }
    return 0;
}

// Whether a unit of the director's list holds the pilot while it is excluded from the lists.
bool IsPilotHeldExcluded(const PilotObject* pilot) {
    vela::mt::DirectorOfCoordinator* director = vela::mt::FindDirector();
    if (director == nullptr) return false;
    // Reads the record without a null test, so the caller must have made it. Testing the bit here
    // also spares the list copy for other pilots.
    if ((pilot->data->status & kExcludedStatus) == 0) return false;
    CoordinatorListMng units;
    director->GetCoordinatorList().CopyTo(units);
    units.Begin(nullptr);
    for (Coordinator* unit = units.Next(); unit != nullptr; unit = units.Next()) {
        if (unit->pilot == pilot) return true;
    }
    return false;
}

// Steps 3 and 4 shared by pilots and robots: the entry's own text, or the stale byte's repair.
template <class Repair>
void EntryText(int32_t category, uint8_t& byte, int32_t family, Repair&& repair,
               std::span<char, kAbilityTextSize> out, int32_t& value) {
    const AbilityEntry* entry = LookUpAbility(category, byte);
    // A number can be in range and still belong to another owner, so finding an entry is not
    // enough: its id must equal the family.
    if (entry != nullptr && entry->id == family) {
        value = 0;
        if (!LookUpText(entry->textKeys.keys[kNameKey], out, value)) Placeholder("Com_Blank", out, value);
        return;
    }
    // The repaired byte shows from the next call on; this call still answers with the blank.
    repair();
    Placeholder("Com_Blank", out, value);
}

}  // namespace

int32_t GetSceneText(const char* key, std::span<char, kAbilityTextSize> out) {
    int32_t value = 1;
    if (!LookUpText(key, out, value)) CopyText(out, key);
    return value;
}

bool IsRobotFullyUpgraded(const RobotData* robot) {
    if (robot == nullptr) return false;
    const uint8_t* u = robot->upgrades;
    // The levels are packed two to a byte, and the low half of the first byte is not among them.
    // Bytes 0x50, 0x55, 0x55 give five levels of 5 and pass; with 0x54 in the middle one level is
    // 4 and the test fails.
    const int levels[] = {u[0] >> 4, u[1] & 0xF, u[1] >> 4, u[2] & 0xF, u[2] >> 4};
    return std::all_of(std::begin(levels), std::end(levels), [](int level) { return level >= 5; });
}

void GetPilotAbilityText(PilotObject* pilot, std::span<char, kAbilityTextSize> outText, int32_t& outValue) {
    if (pilot == nullptr || pilot->data == nullptr || pilot->definition == nullptr ||
        IdFamily(pilot->definition->pilotId) == kGenericPilotFamily) {
        Placeholder("Com_Blank", outText, outValue);
        return;
    }
    PilotData& data = *pilot->data;
    if (data.pilotAbility == 0) {
        const bool plain = pilot->definition->baseStats[0] == 0 && !IsPilotHeldExcluded(pilot);
        Placeholder(plain ? "Com_Bar7" : "Com_Q7", outText, outValue);
        return;
    }
    // The callback captures the record by reference, so both of its branches change the stored
    // byte.
    EntryText(kAbilityPilot, data.pilotAbility, IdFamily(pilot->definition->pilotId),
              [&] {
                  if (data.killRank > 0) {
                      AssignPilotAbility(pilot);
                  } else {
                      data.pilotAbility = 0;
                  }
              },
              outText, outValue);
}

const char* GetPilotAbilityTextBuffer(PilotObject* pilot) {
    static char buffer[kAbilityTextSize];
    int32_t value = 0;
    GetPilotAbilityText(pilot, buffer, value);
    return buffer;
}

void GetRobotAbilityText(RobotObject* robot, std::span<char, kAbilityTextSize> outText, int32_t& outValue) {
    if (robot == nullptr || robot->data == nullptr || robot->definition == nullptr ||
        IdFamily(robot->definition->robotId) == kGenericRobotFamily) {
        Placeholder("Com_Blank", outText, outValue);
        return;
    }
    RobotData& data = *robot->data;
    if (data.robotAbility == 0) {
        Placeholder("Com_Q7", outText, outValue);
        return;
    }
    EntryText(kAbilityRobot, data.robotAbility, IdFamily(robot->definition->robotId),
              [&] {
                  if (IsRobotFullyUpgraded(&data)) {
                      AssignRobotAbility(robot);
                  } else {
                      data.robotAbility = 0;
                  }
              },
              outText, outValue);
}

void AssignPilotAbility(PilotObject* pilot) {
    if (pilot == nullptr || pilot->data == nullptr || pilot->definition == nullptr) return;
    const int32_t family = IdFamily(pilot->definition->pilotId);
    if (family == kGenericPilotFamily) return;
    pilot->data->pilotAbility = AbilityNumberOfFamily(kAbilityPilot, family);
}

void AssignRobotAbility(RobotObject* robot) {
    if (robot == nullptr || robot->data == nullptr || robot->definition == nullptr) return;
    const int32_t family = IdFamily(robot->definition->robotId);
    if (family == kGenericRobotFamily) return;
    robot->data->robotAbility = AbilityNumberOfFamily(kAbilityRobot, family);
}

// Tests only for a nonzero byte. A stale byte therefore counts as an ability until the text getter
// repairs it.
bool HasPilotAbility(const PilotObject* pilot) {
    return pilot != nullptr && pilot->data != nullptr && pilot->data->pilotAbility != 0;
}

bool HasRobotAbility(const RobotObject* robot) {
    return robot != nullptr && robot->data != nullptr && robot->data->robotAbility != 0;
}

bool HasUnitRobotAbility(const Coordinator* unit) { return unit != nullptr && HasRobotAbility(unit->robot); }
