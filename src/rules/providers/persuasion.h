// The stage's persuasion table (the stage's Lua global "PERSUADE_TBL", at most 16 entries): which pilot may persuade
// which, and the event whose ready flag a persuasion sets. An entry applies while its event and its second event have
// not started, its required event has, and its game flag is in the expected state; an entry that names an event
// number outside 0 to 255 (other than -1 for none) never applies.
#pragma once
#include <cstdint>
#include <span>

struct lua_State;
class TagListMng;
namespace vela::mt {
class Coordinator;
}

inline constexpr int32_t kPersuadeEntryCapacity = 16;

struct PersuadeEntry {
    int16_t event = -1;
    int16_t secondEvent = -1;    // must not have started; -1 none
    int16_t requiredEvent = -1;  // must have started; -1 none
    int16_t gameFlag = -1;       // -1 none
    int32_t expectedState = 0;   // the game flag's state, 0 or 1
    int32_t persuaderPilotId = -1;
    int32_t targetPilotId = -1;
};

// Empties the table, then reads "PERSUADE_TBL" from the state's globals when it is a table of version 100 or more:
// the count, then per entry event, game flag, expected state, persuading pilot key, target pilot key, second event,
// required event (pilot keys through PilotIdFromName; a value that is not a key string reads as -1). The count read.
int32_t ReadPersuadeTable(lua_State* state);
// Replaces the table with the first 16 entries given (what the reader stores).
void SetPersuadeEntries(std::span<const PersuadeEntry> entries);
std::span<const PersuadeEntry> GetPersuadeEntries();
// Whether the entry's conditions hold now.
bool IsPersuadeEntryUsable(const PersuadeEntry& entry);
// The map's persuade command: the first usable entry of the unit's pilot whose target pilot is the target unit's sets
// its event's ready flag; whether one did.
bool ApplyPersuade(const vela::mt::Coordinator* unit, const vela::mt::Coordinator* target);
// Appends the squads in play whose slot-0 unit has the target pilot of a usable entry of the unit's pilot; how many.
int32_t CollectPersuadeTargets(const vela::mt::Coordinator* unit, TagListMng& out);
