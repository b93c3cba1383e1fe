/*
 * Keeps the stage's list of which pilot can persuade which, and answers queries against it.
 * ReadPersuadeTable fills the list from a Lua global; CollectPersuadeTargets then finds the squads
 * a unit can persuade, and ApplyPersuade marks the matching event ready. Both use
 * IsPersuadeEntryUsable, which checks the event flags and a game flag at the time of the call, so
 * the answers change as events start.
 */
#include "rules/providers/persuasion.h"

#include <algorithm>
#include <array>

#include "app/progress/game_progress.h"
#include "data/coordinator.h"
#include "data/squads/tag_registry.h"
#include "rules/script_rules/name_lookups.h"
#include "script/flow/event_flags.h"
#include "script/lua/lua_host.h"
#include "script/lua/lua_table_reader.h"

#include <lua.hpp>

namespace {

constexpr int32_t kNoEvent = -1;
constexpr int32_t kNoFlag = -1;

struct PersuadeTable {
    std::array<PersuadeEntry, kPersuadeEntryCapacity> entries{};
    std::size_t count = 0;
};

PersuadeTable g_persuade;

bool IsEventOrNone(int32_t number) { return number == kNoEvent || IsEventNumber(number); }

int32_t PilotKeyValue(lua_State* state, int index) {
    const char* text = nullptr;
    return NextTableString(state, &text, index) == kTableStringRead ? PilotIdFromName(text) : -1;
}

}  // namespace

// Replaces the whole list and drops entries beyond the capacity. The old list is cleared before
// the copy, so the span passed in must not be one from GetPersuadeEntries.
void SetPersuadeEntries(std::span<const PersuadeEntry> entries) {
    g_persuade = PersuadeTable{};
    g_persuade.count = std::min(entries.size(), g_persuade.entries.size());
    std::copy_n(entries.begin(), g_persuade.count, g_persuade.entries.begin());
}

// The span views the live table, so a later SetPersuadeEntries changes what it shows.
std::span<const PersuadeEntry> GetPersuadeEntries() {
    return std::span<const PersuadeEntry>(g_persuade.entries.data(), g_persuade.count);
}

// The list is emptied first, so a null state or a table of too low a version leaves no entries of
// an earlier stage. The Lua stack is put back to its height on entry.
int32_t ReadPersuadeTable(lua_State* state) {
    SetPersuadeEntries({});
    if (state == nullptr) return 0;
    const int base = lua_gettop(state);
    PushRawGlobal(state, "PERSUADE_TBL");
    const int index = base + 1;
    std::array<PersuadeEntry, kPersuadeEntryCapacity> read{};
    std::size_t count = 0;
    if (ReadTableVersion(state, true, index) >= kMinStageTableVersion) {
        const int32_t listed = NextTableInt(state, index);
        // Stops at the listed count or the capacity, whichever comes first; a listed count of 0 or
        // less reads nothing.
        while (count < read.size() && static_cast<int32_t>(count) < listed) {
            PersuadeEntry& entry = read[count++];
            entry.event = static_cast<int16_t>(NextTableInt(state, index));
            entry.gameFlag = static_cast<int16_t>(NextTableInt(state, index));
            entry.expectedState = NextTableInt(state, index);
            entry.persuaderPilotId = PilotKeyValue(state, index);
            entry.targetPilotId = PilotKeyValue(state, index);
            entry.secondEvent = static_cast<int16_t>(NextTableInt(state, index));
            entry.requiredEvent = static_cast<int16_t>(NextTableInt(state, index));
        }
    }
    lua_settop(state, base);
    SetPersuadeEntries(std::span<const PersuadeEntry>(read.data(), count));
    return static_cast<int32_t>(count);
}

// The main event must be a real event number, while the second and required events may be -1 for
// none. Neither the main nor the second event may have started, and the required one must have. A
// game flag of -1 means no flag condition.
bool IsPersuadeEntryUsable(const PersuadeEntry& entry) {
    if (!IsEventNumber(entry.event) || !IsEventOrNone(entry.secondEvent) || !IsEventOrNone(entry.requiredEvent)) {
        return false;
    }
    if (IsEventStarted(entry.event)) return false;
    if (entry.secondEvent != kNoEvent && IsEventStarted(entry.secondEvent)) return false;
    if (entry.requiredEvent != kNoEvent && !IsEventStarted(entry.requiredEvent)) return false;
    return entry.gameFlag == kNoFlag || GameFlagGet(entry.gameFlag) == entry.expectedState;
}

// Takes the first usable entry in table order and marks only that event. The event becomes ready,
// not started, so the same entry stays usable until the event starts.
bool ApplyPersuade(const vela::mt::Coordinator* unit, const vela::mt::Coordinator* target) {
    if (unit == nullptr || target == nullptr) return false;
    const int32_t pilot = vela::mt::Coordinator::GetPilotId(unit);
    const int32_t targetPilot = vela::mt::Coordinator::GetPilotId(target);
    if (pilot == -1 || targetPilot == -1) return false;
    for (const PersuadeEntry& entry : GetPersuadeEntries()) {
        if (entry.persuaderPilotId != pilot || entry.targetPilotId != targetPilot || !IsPersuadeEntryUsable(entry)) {
            continue;
        }
        MarkEventReady(entry.event);
        return true;
    }
    return false;
}

int32_t CollectPersuadeTargets(const vela::mt::Coordinator* unit, TagListMng& out) {
    if (unit == nullptr) return 0;
    const int32_t pilot = vela::mt::Coordinator::GetPilotId(unit);
    if (pilot == -1) return 0;
    int32_t count = 0;
    for (rask::mt::TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) {
        const int32_t targetPilot = vela::mt::Coordinator::GetPilotId(tag->Unit());
        if (tag->Unit() == nullptr || targetPilot == -1) continue;
        // This is the same test as in ApplyPersuade, so a squad listed here is one that call would
        // accept while the flags stay unchanged.
        const bool listed = std::ranges::any_of(GetPersuadeEntries(), [&](const PersuadeEntry& entry) {
            return entry.persuaderPilotId == pilot && entry.targetPilotId == targetPilot && IsPersuadeEntryUsable(entry);
        });
        // A squad counts only when the output list took it.
        if (listed && out.Append(tag)) ++count;
    }
    return count;
}
