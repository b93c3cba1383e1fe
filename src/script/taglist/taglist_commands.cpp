// The tag-list commands that build and combine lists and change the members' settings and values.
#include "script/taglist/taglist_commands.h"

#include <lua.hpp>

#include <algorithm>
#include <array>
#include <span>

#include "data/coordinator.h"
#include "data/lists/unit_list_mng.h"
#include "data/records/pilot_data.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_list_ops.h"
#include "map/geometry/squad_marks.h"
#include "platform/os/random.h"
#include "rules/roster/unit_lists.h"
#include "rules/script_rules/name_lookups.h"
#include "rules/squad_queries.h"
#include "script/commands/script_args.h"
#include "script/entry/unit_entry_model.h"
#include "data/lua/event_skip.h"
#include "script/motions/special_motions.h"
#include "script/taglist/tag_list_slots.h"
#include "script/tagops/script_effects.h"
#include "data/providers/tag_map_ops.h"
#include "script/unit_parameters.h"
#include "script/commands/int_arg_command.h"

using rask::mt::TagDun;
using vela::mt::Coordinator;

namespace {

// Builds and edits the numbered squad lists for scripts and applies settings, parameters, spirits
// and effects to their members. Commands fetch the arguments, find the list by its number and walk
// its squads, or the slot-0 unit of each squad that has one; the set operations go through one
// dispatcher to the slot functions. A number that names no list leaves the walks with nothing to
// do. Queries answer with a number or a pilot key, using a fixed key where no pilot can be named.
constexpr const char* kNoPilot = "pid_Invalid";
constexpr int32_t kListOpInclude = 0;
constexpr int32_t kListOpExclude = 1;
constexpr int32_t kListOpSqueeze = 2;
constexpr uint32_t kActionsShift = 3;
// Two bits, 0x18, directly below the 0x20 flag, so the field holds 0 to 3.
constexpr uint32_t kActionsMask = 3u << kActionsShift;
constexpr uint32_t kNotSelectableFlag = 0x20;
constexpr int32_t kMaxListSpirits = 5;
constexpr uint16_t kSidePlayerMask = 1;
// Also the ceiling of the answer, since the search for the minimum starts from it.
constexpr int32_t kShootNumStart = 1000;
constexpr int32_t kNoAilmentChange = 1;

// Calls visit(tag) for every squad of the list the argument names; nothing when it names none.
template <class Visit>
void ForEachListTag(lua_State* state, int index, Visit&& visit) {
    // Reads the argument itself, so a command has to call this before EndScriptArgs.
    // ForEachListUnit takes a list already looked up and can run after it.
    const TagListMng* list = GetTagList(ScriptIntArg(state, index));
    if (list == nullptr) return;
    list->ForEachInPlace([&](TagDun* tag) {
        visit(tag);
        return false;
    });
}

// The same for the slot-0 unit of every squad that has one.
template <class Visit>
void ForEachListUnit(const TagListMng* list, Visit&& visit) {
    if (list == nullptr) return;
    list->ForEachInPlace([&](TagDun* tag) {
        // A squad with an empty slot 0 is passed over, even if its other slots are filled.
        if (Coordinator* unit = tag->Unit()) visit(unit);
        return false;
    });
}

const char* PilotKeyOf(const Coordinator* unit) {
    // No unit, no pilot and an id without a text all end in the same key, so the caller always has
    // a string to push.
    if (unit == nullptr || unit->pilot == nullptr) return kNoPilot;
    const char* key = GetPilotText24ById(Coordinator::GetPilotId(unit));
    return key != nullptr ? key : kNoPilot;
}

int PushKey(lua_State* state, const char* key) {
    lua_pushstring(state, key);
    return 1;
}

// Picks random positions of the list (drawn modulo the count it had at the start) until one still exists and takes
// that squad out, again while the taken squad has no slot-0 unit; null for an empty list or one that runs out.
TagDun* RemoveRandomTag(TagListMng* list) {
    if (list == nullptr) return nullptr;
    // Fixed for the whole search although the list shrinks. Example: with 3 squads, if the first
    // one taken has no unit, draws still run from 0 to 2; a 2 now lies past the end and is drawn
    // again.
    const int32_t count = list->Count();
    while (list->Count() > 0) {
        const int32_t position = plat::os::GameRandom().Next() % count;
        if (position >= list->Count() || !list->SetCursor(position)) continue;
        TagDun* taken = list->Current();
        // The squad is only taken out of the list; it is still used below and by the caller.
        list->Remove(taken);
        list->ResetCursor();
        // Squads without a slot-0 unit are not put back, so a search that ends in null leaves the
        // list empty.
        if (taken->Unit() != nullptr) return taken;
    }
    return nullptr;
}

// A pilot's total kill count (the id groups of the game flow hold no group, so each pilot counts alone).
int32_t PilotTotalKills(const Coordinator* unit) {
    const PilotData* own = vela::mt::PilotRecordOf(unit);
    // A unit without a pilot record counts as 0 kills.
    return own != nullptr ? own->killCount2 : 0;
}

// Operation 0 include, 1 exclude, 2 squeeze: the list's new count; any other operation changes nothing (0).
int32_t ApplyListOperation(int32_t list, int32_t operation, const ScriptKey& key) {
    switch (operation) {
    case kListOpInclude: return IncludeInTagList(list, key);
    case kListOpExclude: return ExcludeFromTagList(list, key);
    case kListOpSqueeze: return SqueezeTagList(list, key);
    // The same answer as a list left empty, so a script cannot tell an unknown operation from an
    // empty result.
    default: return 0;
    }
}

int ListOperationCommand(lua_State* state, int32_t operation) {
    const int32_t list = ScriptIntArg(state, 1);
    // The key starts at argument 2 here; ScTaglistCalc has the operation there and its key starts
    // at 3.
    const ScriptKey key = ReadScriptKey(state, 2);
    EndScriptArgs(state);
    return PushScriptInt(state, ApplyListOperation(list, operation, key));
}

}  // namespace

int ScTaglistAssign(lua_State* state) {
    const ScriptKey key = ReadScriptKey(state, 1);
    EndScriptArgs(state);
    // The script gets the new list's number, or -1 when no list could be made.
    return PushScriptInt(state, CreateTagList(key));
}

int ScTaglistClear(lua_State* state) { return RunWithIntArg(state, ClearTagList); }

int ScTaglistInclude(lua_State* state) { return ListOperationCommand(state, kListOpInclude); }
int ScTaglistExclude(lua_State* state) { return ListOperationCommand(state, kListOpExclude); }
int ScTaglistSqueeze(lua_State* state) { return ListOperationCommand(state, kListOpSqueeze); }

int ScTaglistCalc(lua_State* state) {
    const int32_t list = ScriptIntArg(state, 1);
    const int32_t operation = ScriptIntArg(state, 2);
    const ScriptKey key = ReadScriptKey(state, 3);
    EndScriptArgs(state);
    return PushScriptInt(state, ApplyListOperation(list, operation, key));
}

int ScTaglistCarryOver(lua_State* state) { return RunWithIntArg(state, SetTagListCarryOver); }

int ScTaglistAssignToTagctrl(lua_State* state) {
    const int32_t list = ScriptIntArg(state, 1);
    const int32_t remove = ScriptIntArgOr(state, 2, 0);
    EndScriptArgs(state);
    // The slot is assigned before the squad is taken out, while it is still the first. With the
    // remove argument at 1, repeated calls work through the list one squad at a time.
    const int32_t slot = AssignFirstToTagCtrl(list);
    TagListMng* existing = GetTagList(list);
    // Needs its own checks, because the removal does not depend on whether a slot was given.
    if (remove == 1 && existing != nullptr && existing->Count() > 0) existing->Remove(existing->First());
    return PushScriptInt(state, slot);
}

int ScTaglistFlagSet(lua_State* state) {
    const auto mask = static_cast<uint32_t>(ScriptIntArg(state, 2));
    // Omitted means 1; a given value other than 1 clears the masked flags.
    const int32_t value = ScriptIntArgOr(state, 3, 1) == 1 ? 1 : 0;
    ForEachListTag(state, 1, [&](TagDun* tag) { SetTagFlags(tag, mask, value); });
    EndScriptArgs(state);
    return 0;
}

int ScTaglistSetBelong(lua_State* state) {
    // Narrowed to a byte: 257 from a script would become side 1.
    const auto side = static_cast<uint8_t>(ScriptIntArg(state, 2));
    ForEachListTag(state, 1, [&](TagDun* tag) { SetTagSide(tag, side); });
    EndScriptArgs(state);
    return 0;
}

int ScTaglistActnumSet(lua_State* state) {
    const bool full = ScriptIntArgOr(state, 2, 1) == 1;
    ForEachListTag(state, 1, [&](TagDun* tag) {
        // Asked per squad, so a full refill can differ between members; without it the field
        // becomes 0.
        const auto count = full ? static_cast<uint32_t>(GetActionCount(tag)) : 0u;
        uint32_t& flags = tag->State().stateFlags;
        // The old count is cleared before the new one goes in. A count of 2 stores 0x10. The
        // second mask matters: a count of 4 would shift to 0x20 and switch the not-selectable
        // flag, so only the low two bits are kept (5 stores 1).
        flags = (flags & ~kActionsMask) | ((count << kActionsShift) & kActionsMask);
    });
    EndScriptArgs(state);
    return 0;
}

int ScTaglistPieceColSet(lua_State* state) {
    const bool set = ScriptIntArg(state, 2) == 1;
    const TagListMng* list = GetTagList(ScriptIntArg(state, 1));
    EndScriptArgs(state);
    if (list == nullptr) return 0;
    list->ForEachInPlace([set](TagDun* tag) {
        uint32_t& flags = tag->State().stateFlags;
        // Touches bit 0x20 alone; the action count beside it in the same word is kept.
        flags = set ? flags | kNotSelectableFlag : flags & ~kNotSelectableFlag;
        return false;
    });
    MarkAllUnitsSelectable();
    return 0;
}

int ScTaglistParamCtrl(lua_State* state) {
    const TagListMng* list = GetTagList(ScriptIntArg(state, 1));
    const int32_t kind = ScriptIntArg(state, 2);
    const int32_t op = ScriptIntArg(state, 3);
    const int32_t value = ScriptIntArgOr(state, 4, 0);
    EndScriptArgs(state);
    ForEachListUnit(list, [&](Coordinator* unit) { ChangeUnitParameter(unit, kind, op, value); });
    // Only the two will parameters can set off motions. They are triggered in a second pass, once
    // every unit has its new value, and for all units in one call.
    if (kind == kParamWillShared || kind == kParamWill) {
        EntryUnitList changed;
        ForEachListUnit(list, [&](Coordinator* unit) { changed.Add(unit); });
        TriggerMotionsForUnits(changed);
    }
    return 0;
}

int ScTaglistSetSpwp(lua_State* state) {
    const TagListMng* list = GetTagList(ScriptIntArg(state, 1));
    const int32_t ailment = ScriptIntArg(state, 2);
    const int32_t on = ScriptIntArgOr(state, 3, 1) == 1 ? 1 : 0;
    const int32_t fourth = ScriptIntArgOr(state, 4, 2);
    EndScriptArgs(state);
    // A fourth argument of 1 turns the whole command into a no-op; omitted it is 2, which lets the
    // change through.
    if (fourth == kNoAilmentChange) return 0;
    ForEachListUnit(list, [&](Coordinator* unit) { SetUnitAilment(unit, ailment, on, true); });
    return 0;
}

int ScTaglistSpReflect(lua_State* state) {
    const TagListMng* list = GetTagList(ScriptIntArg(state, 1));
    const int32_t mode = ScriptIntArg(state, 2);
    // Must be read before EndScriptArgs. The spirits start at argument 3: 5 arguments give 3
    // spirits, and those past the fifth are ignored.
    const int32_t count = std::clamp(lua_gettop(state) - 2, 0, kMaxListSpirits);
    std::array<int32_t, kMaxListSpirits> spirits{};
    for (int32_t i = 0; i < count; ++i) spirits[static_cast<size_t>(i)] = ScriptIntArg(state, 3 + i);
    EndScriptArgs(state);
    // Covers just the spirits given, so the zeros left in the array are not taken for spirit
    // numbers.
    const std::span<const int32_t> taken(spirits.data(), static_cast<size_t>(count));
    ForEachListUnit(list, [&](Coordinator* unit) {
        // Mode 1 applies the spirits; every other mode clears them.
        if (mode == 1) ApplySpiritCommands(unit, taken);
        else ClearSpiritEffects(unit, taken);
    });
    return 0;
}

int ScTaglistRemoveRandPid(lua_State* state) {
    TagListMng* list = GetTagList(ScriptIntArg(state, 1));
    EndScriptArgs(state);
    // The draw takes the squad out of the list, so repeated calls do not name the same entry
    // again. Squads without a slot-0 unit met on the way are lost from the list too.
    const TagDun* taken = RemoveRandomTag(list);
    return PushKey(state, taken != nullptr ? PilotKeyOf(taken->Unit()) : kNoPilot);
}

int ScTaglistRemoveRandPidX2(lua_State* state) {
    TagListMng* list = GetTagList(ScriptIntArg(state, 1));
    EndScriptArgs(state);
    const TagDun* taken = RemoveRandomTag(list);
    // Both paths leave two values for the script: PushKey returns 1 for each key, and the sum is
    // the result count Lua expects.
    if (taken == nullptr) return PushKey(state, kNoPilot) + PushKey(state, kNoPilot);
    return PushKey(state, PilotKeyOf(taken->Unit())) + PushKey(state, PilotKeyOf(TagDun::GetSlot(taken, 1)));
}

int ScTaglistGetMinimumShootNum(lua_State* state) {
    // The default of -1 names no list, so without an argument no unit is left out.
    const TagListMng* list = GetTagList(ScriptIntArgOr(state, 1, -1));
    EndScriptArgs(state);
    CoordinatorListMng units;
    CollectUnitsBySideMask(units, kSidePlayerMask, false);
    CollectByDefaultMask(units);
    // The list names the squads to leave out, not the ones to count: all their units are removed
    // from the collected ones.
    if (list != nullptr) {
        CoordinatorListMng listed;
        rask::mt::AppendTagUnits(*list, listed);
        rask::mt::RemoveAll(units, listed);
    }
    // No units at all answers 0, whereas units without a pilot among them would leave the starting
    // value of 1000.
    if (units.Count() == 0) return PushScriptInt(state, 0);
    int32_t least = kShootNumStart;
    units.ForEachInPlace([&least](Coordinator* unit) {
        // Example: kill counts of 12, 7 and 1500 give 7; if every pilot had more than 1000, the
        // answer would be 1000.
        if (unit->pilot != nullptr) least = std::min(least, PilotTotalKills(unit));
        return false;
    });
    return PushScriptInt(state, least);
}

int ScTaglistMapeffStickTagN(lua_State* state) {
    const TagListMng* list = GetTagList(ScriptIntArg(state, 1));
    const int32_t effect = ScriptIntArg(state, 2);
    const int32_t loop = ScriptIntArgOr(state, 3, 0);
    const bool mute = ScriptIntArgOr(state, 4, 0) == 1;
    EndScriptArgs(state);
    // During an event skip no effect is started at all, so there is no slot to mute either.
    if (list == nullptr || IsEventSkipping()) return 0;
    list->ForEachInPlace([&](TagDun* tag) {
        const int32_t slot = StartMapEffectOnTag(effect, tag, loop);
        // A negative slot means there is no effect to mute, so the sound call is left out.
        if (mute && slot >= 0) MuteEffectStartSound(slot);
        return false;
    });
    return 0;
}

int ScTaglistMapeffStickTagStop(lua_State* state) {
    ForEachListTag(state, 1, StopTagEffect);
    EndScriptArgs(state);
    return 0;
}
