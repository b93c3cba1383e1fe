/*
 * Stateless tests that read a unit, an id or a script command and change nothing. The id-list
 * lookup goes through GetElementChangeIdList, so its range check and the table stay in one place.
 */
#include "data/exchange/exchange_hooks.h"

#include <array>

#include "data/coordinator.h"
#include "data/scenario/data_setup_by_lua.h"
#include "data/services/seen_entries.h"

namespace vela::mt {

namespace {

constexpr std::array<std::array<int32_t, 1>, kElementChangeIdListCount> kElementChangeIdLists = {{{-1}, {-1}, {-1}}};

constexpr int64_t kLastMessageCommandKind = 14;
constexpr int64_t kNoSpeakerFlags = 0x200 | 0x400;

}  // namespace

bool IsAboard(const Coordinator* unit) {
    const RobotGroupRecord* record = unit != nullptr ? unit->GetGroupRecord() : nullptr;
    return record != nullptr && record->carrierLink >= 0;
}

std::span<const int32_t> GetElementChangeIdList(int32_t list) {
    if (list < 0 || list >= kElementChangeIdListCount) return {};
    return kElementChangeIdLists[static_cast<size_t>(list)];
}

bool IsInElementChangeIdLists(int32_t id) {
    // An empty slot holds -1 itself, so without this test -1 would be found in the lists.
    if (id == -1) return false;
    for (int32_t list = 0; list < kElementChangeIdListCount; ++list) {
        for (int32_t listed : GetElementChangeIdList(list)) {
            if (listed == id) return true;
        }
    }
    return false;
}

bool AlwaysFalseAfterPilotCheck(const Coordinator* /*unit*/) { return false; }
bool OwnerChangeHook(const Coordinator* /*unit*/) { return false; }

bool IsPilotInEncyclopedia(int32_t pilotId) { return pilotId != -1 && GetEncyclopediaIndexOfPilot(pilotId) != -1; }

bool CommandLacksSpeakerName(const ScriptCommandRecord* command) {
    // The flags are read only for kinds 0 to 14. A value of 0x210 has bit 0x200 and so lacks a
    // name, while 0x810 has neither bit and keeps it.
    if (command == nullptr || command->kind < 0 || command->kind > kLastMessageCommandKind) return true;
    return (command->value3.number & kNoSpeakerFlags) != 0;
}

}  // namespace vela::mt
