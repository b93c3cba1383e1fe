// Small predicates of the exchange service's module that other layers consult: whether a unit is aboard a carrier,
// the element-change id lists and hooks of the shape-change holder (all empty or refusing in this game), and two
// tests the dialogue and encyclopedia layers ask.
#pragma once
#include <cstdint>
#include <span>

namespace vela::mt {

class Coordinator;
struct ScriptCommandRecord;

// The unit's group record has a carrier link (not negative); false without group record.
bool IsAboard(const Coordinator* unit);

inline constexpr int32_t kElementChangeIdListCount = 3;
// Id list 0..2 (each one slot, -1 = empty); an empty span outside.
std::span<const int32_t> GetElementChangeIdList(int32_t list);
// Whether any of the three lists holds the id (empty slots hold nothing); false for every id with these lists.
bool IsInElementChangeIdLists(int32_t id);
// Refusing hooks of the element change and the owning-tag setter.
bool AlwaysFalseAfterPilotCheck(const Coordinator* unit);
bool OwnerChangeHook(const Coordinator* unit);

// Not -1 and the encyclopedia has an index for the pilot.
bool IsPilotInEncyclopedia(int32_t pilotId);
// A dialogue command names no speaker: null, a command kind outside the message kinds 0..14, or a message command
// whose display-kind flags (value3) carry 0x200 or 0x400.
bool CommandLacksSpeakerName(const ScriptCommandRecord* command);

}  // namespace vela::mt
