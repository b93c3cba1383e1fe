// The tag-control commands.
#include "script/tags/tagctrl_commands.h"

#include <lua.hpp>

#include <algorithm>
#include <cstring>

#include "data/coordinator.h"
#include "data/squads/carriers.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_membership.h"
#include "data/squads/tag_registry.h"
#include "script/commands/script_args.h"
#include "data/lua/event_skip.h"
#include "script/lua/lua_host.h"
#include "data/providers/placement_search.h"
#include "script/script_camera.h"
#include "script/tagops/script_effects.h"
#include "data/providers/tag_map_ops.h"
#include "script/tags/tag_command_waits.h"
#include "script/unit_keys.h"

using rask::mt::TagDun;

namespace {

// Script handlers that act on the squad held in a tag-control slot. Each reads its arguments into
// locals, closes them with EndScriptArgs, and then does its work, with a free slot mostly ending
// the command quietly. The returned number is the count of results pushed for the script, unless a
// handler yields with a continuation so the script resumes after the wait. The slot returned by
// ScTagctrlAssign is what a script passes to the rest. Event skip drops animations, speed and some
// of the waits.
constexpr int32_t kDefaultSpeed = 16;
constexpr int32_t kDefaultLayerKind = 1;
constexpr int kTagNameBytes = 96;

// The slot's squad, or null for a free or invalid slot.
TagDun* SlotArgTag(lua_State* state, int index) { return GetTagCtrlTag(ScriptIntArg(state, index)); }

// Returns 2, the count of both pushes, so the script receives x and then y.
int PushCell(lua_State* state, int32_t x, int32_t y) {
    PushScriptInt(state, x);
    return 1 + PushScriptInt(state, y);
}

}  // namespace

// The key is looked up among the squads in play, and whatever AssignTagCtrlSlot returns becomes
// the script's single result.
int ScTagctrlAssign(lua_State* state) {
    const ScriptKey key = ReadScriptKey(state, 1);
    EndScriptArgs(state);
    return PushScriptInt(state, AssignTagCtrlSlot(FindUnitByKey(rask::mt::InPlayTagList(), key)));
}

int ScTagctrlClear(lua_State* state) {
    // Tested on the raw argument, because the integer read on the next line cannot tell a missing
    // slot from a given one.
    const bool all = lua_isnoneornil(state, 1);
    const int32_t slot = ScriptIntArg(state, 1);
    EndScriptArgs(state);
    if (all) {
        ReleaseTagCtrlSlot(kTagCtrlAllSlots);
    } else if (GetTagCtrlEntry(slot) != nullptr) {
        ReleaseTagCtrlSlot(slot);
    }
    return 0;
}

// Starts the move and returns without yielding; a script that needs the squad to arrive follows it
// with ScTagctrlWaitB.
int ScTagctrlMoveN(lua_State* state) {
    const int32_t slot = ScriptIntArg(state, 1);
    const MapPosition cell = ScriptCellArg(state, 2);
    const int32_t cam = ScriptIntArgOr(state, 3, kTagCommandCam);
    int32_t speed = ScriptIntArgOr(state, 4, kDefaultSpeed);
    const auto flags = static_cast<uint32_t>(ScriptIntArgOr(state, 5, 0));
    const int32_t effect = ScriptIntArgOr(state, 6, kNoTagEffect);
    EndScriptArgs(state);
    TagDun* tag = GetTagCtrlTag(slot);
    if (tag == nullptr) return 0;
    // Called ahead of the target search, so it happens even when the command stops below for lack
    // of a target.
    rask::mt::ForwardTagState3Action(tag, nullptr);
    const MoveTarget target = ResolveMoveTarget(tag, cell.x, cell.y, flags);
    // A squad already on the map stays where it is when no target is found, while one that is off
    // the map carries on with the coordinates in the result.
    if (!target.found && tag->State().onMap != 0) return 0;
    SelectTagCtrlSubSlot(slot);
    const bool skipping = IsEventSkipping();
    if (skipping) speed = 0;
    // The flags word serves twice: whole in the target search above, and here as two separate
    // switches.
    MoveTagTo(tag, target.x, target.y, speed, cam, TagMoveFlag(flags, kTagMoveStraight),
              TagMoveFlag(flags, kTagMoveKeepFacing));
    if (!skipping && effect != kNoTagEffect) StartMapEffectOnTag(effect, tag, 0);
    return 0;
}

int ScTagctrlScrollB(lua_State* state) {
    TagDun* tag = SlotArgTag(state, 1);
    const int32_t cam = ScriptIntArgOr(state, 2, kTagCommandCam);
    const int32_t jump = ScriptIntArgOr(state, 3, 0);
    const int32_t wait = ScriptIntArgOr(state, 4, 1);
    EndScriptArgs(state);
    if (tag == nullptr) return 0;
    // Skipping overrides the script's camera and jump arguments and never waits, whatever the wait
    // argument says.
    if (IsEventSkipping()) {
        ScrollCameraToTag(tag, 0, kCameraJump);
        return FinishTagCommandAtOnce(state);
    }
    const int32_t scrolled = ScrollCameraToTag(tag, cam, jump);
    // Yields only if a scroll was really started; with wait 0 the script runs on while the camera
    // moves.
    if (scrolled != 0 && wait != 0) return YieldWithContinuation(state, kCameraIdleWait);
    return 0;
}

int ScTagctrlWaitB(lua_State* state) {
    const bool all = lua_isnoneornil(state, 1);
    const int32_t slot = ScriptIntArg(state, 1);
    EndScriptArgs(state);
    if (IsEventSkipping()) return FinishTagCommandAtOnce(state);
    // The watch has to be set before yielding, since the shared continuation carries no slot
    // number of its own.
    WatchTagCtrlSlot(all ? kTagCtrlAllSlots : slot);
    return YieldWithContinuation(state, kTagCtrlIdleWait);
}

int ScTagctrlSetMapXy(lua_State* state) {
    TagDun* tag = SlotArgTag(state, 1);
    const MapPosition cell = ScriptCellArg(state, 2);
    EndScriptArgs(state);
    if (tag == nullptr) return 0;
    rask::mt::DisembarkTag(tag);
    // The cell is used exactly as given, narrowed to 16 bits, without the target search of
    // ScTagctrlMoveN.
    rask::mt::SetTagMapPosition(tag, static_cast<int16_t>(cell.x), static_cast<int16_t>(cell.y));
    rask::mt::ForwardTagState3Action(tag, nullptr);
    return 0;
}

int ScTagctrlGetMapXy(lua_State* state) {
    TagDun* tag = SlotArgTag(state, 1);
    EndScriptArgs(state);
    int16_t x = -1;
    int16_t y = -1;
    // The script gets two values in this case too, so -1, -1 is its sign that the squad has no
    // cell.
    if (!GetScriptTagCell(tag, x, y)) return PushCell(state, -1, -1);
    return PushCell(state, x, y);
}

int ScTagctrlMapAreaChk(lua_State* state) {
    TagDun* tag = SlotArgTag(state, 1);
    const MapPosition a = ScriptCellArg(state, 2);
    // Without a second corner the area shrinks to the single cell a.
    const MapPosition b = ScriptCellArgOr(state, 3, a);
    EndScriptArgs(state);
    int16_t x = 0;
    int16_t y = 0;
    if (!GetScriptTagCell(tag, x, y)) return PushScriptTruth(state, false);
    // The corners may come in any order and the borders count as inside: (8, 3) and (5, 6) cover x
    // 5 to 8 and y 3 to 6, so (5, 6) is inside and (9, 4) is not.
    const bool inside = x >= std::min(a.x, b.x) && x <= std::max(a.x, b.x) && y >= std::min(a.y, b.y) &&
                        y <= std::max(a.y, b.y);
    return PushScriptTruth(state, inside);
}

int ScTagctrlEscapeB(lua_State* state) {
    const int32_t slot = ScriptIntArg(state, 1);
    int32_t kind = ScriptIntArgOr(state, 2, 0);
    EndScriptArgs(state);
    if (GetTagCtrlTag(slot) == nullptr) return 0;
    // Skipping changes just the kind; unlike ScTagctrlScrollB, the command still yields below if a
    // withdrawal starts.
    if (IsEventSkipping()) kind = kWithdrawAtOnce;
    if (StartTagWithdraw(slot, kind, 1, 0) == 0) return 0;
    SelectTagCtrlSubSlot(slot);
    return YieldWithContinuation(state, kTagWithdrawWait);
}

int ScTagctrlLayerChangeB(lua_State* state) {
    const int32_t slot = ScriptIntArg(state, 1);
    const int32_t kind = ScriptIntArgOr(state, 2, kDefaultLayerKind);
    const int32_t animate = ScriptIntArgOr(state, 3, 1);
    EndScriptArgs(state);
    if (GetTagCtrlTag(slot) == nullptr) return 0;
    const int32_t animated = animate != 0 && !IsEventSkipping() ? 1 : 0;
    // Any result other than 1 ends the command here, leaving the selection and the watch untouched
    // and the script running.
    if (ChangeTagCtrlLayer(slot, kind, animated) != 1) return 0;
    SelectTagCtrlSubSlot(slot);
    WatchTagCtrlSlot(slot);
    return YieldWithContinuation(state, kTagCtrlIdleWait);
}

int ScTagctrlLayerChangeN(lua_State* state) {
    const int32_t slot = ScriptIntArg(state, 1);
    const int32_t kind = ScriptIntArgOr(state, 2, kDefaultLayerKind);
    EndScriptArgs(state);
    if (GetTagCtrlTag(slot) == nullptr) return 0;
    // There is no animate argument here: the change is animated unless events are being skipped,
    // and the script does not wait for it.
    if (ChangeTagCtrlLayer(slot, kind, IsEventSkipping() ? 0 : 1) == 1) SelectTagCtrlSubSlot(slot);
    return 0;
}

int ScTagctrlFlagSet(lua_State* state) {
    TagDun* tag = SlotArgTag(state, 1);
    const auto mask = static_cast<uint32_t>(ScriptIntArg(state, 2));
    const int32_t value = ScriptIntArgOr(state, 3, 1);
    EndScriptArgs(state);
    // Only 1, also the default, sets the flags; any other value, such as 2, is passed on as 0.
    if (tag != nullptr) SetTagFlags(tag, mask, value == 1 ? 1 : 0);
    return 0;
}

int ScTagctrlSetTagname(lua_State* state) {
    TagDun* tag = SlotArgTag(state, 1);
    char name[kTagNameBytes + 1] = {};
    // The type test keeps numbers from being taken as names, and the buffer has one byte beyond
    // kTagNameBytes for the terminator.
    const bool isText = lua_type(state, 2) == LUA_TSTRING && ScriptTextArg(state, 2, name, sizeof name);
    EndScriptArgs(state);
    if (tag != nullptr && isText) tag->SetDisplayName(name);
    return 0;
}

int ScTagctrlSetBelong(lua_State* state) {
    TagDun* tag = SlotArgTag(state, 1);
    const auto side = static_cast<uint8_t>(ScriptIntArg(state, 2));
    EndScriptArgs(state);
    SetTagSide(tag, side);
    return 0;
}

int ScTagctrlDirection(lua_State* state) {
    TagDun* tag = SlotArgTag(state, 1);
    const int32_t direction = ScriptIntArg(state, 2);
    EndScriptArgs(state);
    // A squad aboard a carrier keeps its facing.
    if (tag != nullptr && !rask::mt::IsTagAboard(tag)) SetTagFacing(tag, direction);
    return 0;
}

int ScTagctrlDirectionTo(lua_State* state) {
    TagDun* tag = SlotArgTag(state, 1);
    const MapPosition cell = ScriptCellArg(state, 2);
    EndScriptArgs(state);
    if (tag != nullptr) FaceTagToCell(tag, cell.x, cell.y);
    return 0;
}
