// The POS, SCREEN and MAPOS commands.
#include "script/commands/position_commands.h"

#include <lua.hpp>

#include "script/commands/script_args.h"
#include "script/map_position.h"
#include "data/providers/placement_search.h"
#include "map/providers/map_positions.h"

namespace {

constexpr uint32_t kNearFromFlags = kMoveTargetKeepBitmap;

// The screen offset (x, or else y) of the cell the command's pairs name.
int ScreenOffsetCommand(lua_State* state, bool x) {
    // The whole stack is taken as position pairs, so its height has to be read before
    // EndScriptArgs sets it to 0.
    const MapPosition cell = UnpackMapPosition(EvaluatePositionPairs(state, 1, lua_gettop(state)));
    EndScriptArgs(state);
    int32_t dx = 0;
    int32_t dy = 0;
    CellScreenOffset(cell.x, cell.y, dx, dy);
    return PushScriptInt(state, x ? dx : dy);
}

}  // namespace

// Takes any number of pairs and returns the single packed position they evaluate to.
int ScPos(lua_State* state) {
    const int32_t packed = EvaluatePositionPairs(state, 1, lua_gettop(state));
    EndScriptArgs(state);
    return PushScriptInt(state, packed);
}

int ScScreenX(lua_State* state) { return ScreenOffsetCommand(state, true); }

int ScScreenY(lua_State* state) { return ScreenOffsetCommand(state, false); }

int ScMaposEmptySearchInit(lua_State* state) {
    EndScriptArgs(state);
    BuildBlockedCellBitmap();
    return 0;
}

int ScMaposEmptySearchAdd(lua_State* state) {
    const MapPosition cell = ReadPositionArg(state, 1);
    EndScriptArgs(state);
    AddEmptySearchCell(cell.x, cell.y);
    return 0;
}

int ScMaposEmptySearchDel(lua_State* state) {
    const MapPosition cell = ReadPositionArg(state, 1);
    EndScriptArgs(state);
    UnblockCell(cell.x, cell.y);
    return 0;
}

// With one argument the search runs around the target alone; a second argument that is neither
// absent nor nil makes it resolve the target as seen from that cell. Returns two results, x and
// then y.
int ScMaposEmptySearchGetNear(lua_State* state) {
    const MapPosition target = ReadPositionArg(state, 1);
    // Tested while the arguments are still on the stack; the position read from argument 2 is used
    // only when this is true.
    const bool withFrom = !lua_isnoneornil(state, 2);
    const MapPosition from = ReadPositionArg(state, 2);
    EndScriptArgs(state);
    // Starting from the target means that a failed ResolveMoveTargetFrom returns the target's own
    // coordinates, so the script cannot tell this from a target that was found unchanged.
    int32_t x = target.x;
    int32_t y = target.y;
    if (withFrom) {
        const MoveTarget found = ResolveMoveTargetFrom(from.x, from.y, target.x, target.y, kNearFromFlags);
        if (found.found) {
            x = found.x;
            y = found.y;
        }
    } else {
        FindNearestFreeCell(x, y);
    }
    PushScriptInt(state, x);
    PushScriptInt(state, y);
    return 2;
}

int ScMaposEmptySearchChk(lua_State* state) {
    const MapPosition cell = ReadPositionArg(state, 1);
    EndScriptArgs(state);
    // The test is inverted: the script gets 1 for a cell that is not blocked and 0 for a blocked
    // one.
    return PushScriptTruth(state, !IsCellBlocked(cell.x, cell.y));
}

int ScMaposVirtualForbidFlag(lua_State* state) {
    const int32_t on = ScriptIntArg(state, 1);
    EndScriptArgs(state);
    // Only exactly 1 passes 1; an absent argument, 2 or -1 passes 0. The call is made in either
    // case.
    ClearForbiddenCells(on == 1 ? 1 : 0);
    return 0;
}

// Each argument is one packed position. The stack is emptied only after the loop, because every
// pass still reads from it; with no arguments nothing is added.
int ScMaposVirtualForbidPosAdd(lua_State* state) {
    const int count = lua_gettop(state);
    for (int index = 1; index <= count; ++index) {
        const MapPosition cell = ReadPositionArg(state, index);
        AddForbiddenCell(cell.x, cell.y);
    }
    EndScriptArgs(state);
    return 0;
}

int ScMaposVirtualForbidRectAdd(lua_State* state) {
    const MapPosition a = ReadPositionArg(state, 1);
    const MapPosition b = ReadPositionArg(state, 2);
    EndScriptArgs(state);
    // The corners are passed on in argument order, without sorting them.
    AddForbiddenRect(a.x, a.y, b.x, b.y);
    return 0;
}
