/*
 * Lets scripts read and change integer works: local works are addressed by index through
 * GetLocalWork and SetLocalWork, unit works through the pointer GetRputWork finds for a kind and
 * key. The commands take their arguments first, close them with EndScriptArgs and only then touch
 * a work, and they return the number of values pushed for the script. Cells, rectangles and
 * distances fit in a single work because they are packed into one 32-bit value. A missing unit
 * work is not an error: nothing is written, and the set, add and get commands answer 0.
 */
#include "script/work/work_commands.h"

#include "script/commands/int_arg_command.h"
#include "script/commands/script_args.h"
#include "script/map_position.h"
#include "script/work/local_work.h"
#include "map/providers/unit_work.h"

namespace {

constexpr int32_t kLworkCtrlRead = 0;
constexpr int32_t kLworkCtrlSet = 1;
constexpr int32_t kLworkCtrlAdd = 2;

// A rectangle from two packed corners: x1, y1 of the first, x2, y2 of the second.
int32_t PackRect(int32_t corner1, int32_t corner2) {
    const MapPosition a = UnpackMapPosition(corner1);
    const MapPosition b = UnpackMapPosition(corner2);
    return PackLocalWorkBytes(a.x, a.y, b.x, b.y);
}

// Same four-value layout as PackRect, with the distance in the place of x2 and 0 in the place of
// y2.
int32_t PackDistance(int32_t position, int32_t distance) {
    const MapPosition cell = UnpackMapPosition(position);
    return PackLocalWorkBytes(cell.x, cell.y, distance, 0);
}

int PushXy(lua_State* state, int32_t packed) {
    const MapPosition cell = UnpackMapPosition(packed);
    PushScriptInt(state, cell.x);
    // Only y is narrowed to 16 signed bits, so a y held as 0xFFFF reaches the script as -1.
    PushScriptInt(state, static_cast<int16_t>(cell.y));
    return 2;
}

// Callback for ForEachRputWork in ScRputWorkClear; the unnamed last parameter only completes the
// callback signature.
bool SetEveryWork(int32_t& work, int32_t value, int32_t) {
    work = value;
    return true;
}

}  // namespace

int ScLworkSet(lua_State* state) {
    const int32_t index = ScriptIntArg(state, 1);
    const int32_t value = ScriptIntArg(state, 2);
    EndScriptArgs(state);
    // A refused store answers 0, which the script cannot tell from a successful store of the value
    // 0.
    return PushScriptInt(state, SetLocalWork(index, value) ? value : 0);
}

int ScLworkAdd(lua_State* state) {
    const int32_t index = ScriptIntArg(state, 1);
    const int32_t amount = ScriptIntArgOr(state, 2, 1);
    EndScriptArgs(state);
    // The sum is stored and then read back, so the script receives what the work really holds.
    // Without a second argument the work goes up by 1, for example from 5 to 6.
    SetLocalWork(index, GetLocalWork(index) + amount);
    return PushScriptInt(state, GetLocalWork(index));
}

int ScLworkGet(lua_State* state) { return PushQueryOfIntArg(state, GetLocalWork); }

// One command for three operations on a local work. The third argument defaults to 1, so op 2
// without it increments and op 1 without it stores 1; a read ignores it. An unknown op leaves the
// work alone and answers 0.
int ScLworkCtrl(lua_State* state) {
    const int32_t index = ScriptIntArg(state, 1);
    const int32_t op = ScriptIntArg(state, 2);
    const int32_t value = ScriptIntArgOr(state, 3, 1);
    EndScriptArgs(state);
    switch (op) {
    case kLworkCtrlRead: return PushScriptInt(state, GetLocalWork(index));
    case kLworkCtrlSet: return PushScriptInt(state, SetLocalWork(index, value) ? value : 0);
    case kLworkCtrlAdd:
        SetLocalWork(index, GetLocalWork(index) + value);
        return PushScriptInt(state, GetLocalWork(index));
    default: return PushScriptInt(state, 0);
    }
}

int ScLworkSetXy(lua_State* state) {
    const int32_t index = ScriptIntArg(state, 1);
    const int32_t packed = ScriptIntArg(state, 2);
    EndScriptArgs(state);
    SetLocalWork(index, packed);
    // The coordinates come from the argument, not from the work, so they are pushed whether or not
    // the store succeeded.
    return PushXy(state, packed);
}

int ScLworkSetRect(lua_State* state) {
    const int32_t index = ScriptIntArg(state, 1);
    const int32_t corner1 = ScriptIntArg(state, 2);
    // Without a second corner the rectangle covers the single cell corner1.
    const int32_t corner2 = ScriptIntArgOr(state, 3, corner1);
    EndScriptArgs(state);
    SetLocalWork(index, PackRect(corner1, corner2));
    return 0;
}

int ScLworkSetDistance(lua_State* state) {
    const int32_t index = ScriptIntArg(state, 1);
    const int32_t position = ScriptIntArg(state, 2);
    const int32_t distance = ScriptIntArg(state, 3);
    EndScriptArgs(state);
    SetLocalWork(index, PackDistance(position, distance));
    return 0;
}

int ScRputWorkSet(lua_State* state) {
    const int32_t kind = ScriptIntArg(state, 1);
    const ScriptKey key = ReadScriptKey(state, 2);
    // The key takes argument positions 2 and 3, which is why the value is read from position 4.
    const int32_t value = ScriptIntArg(state, 4);
    EndScriptArgs(state);
    int32_t* work = GetRputWork(kind, key);
    if (work == nullptr) return PushScriptInt(state, 0);
    *work = value;
    return PushScriptInt(state, value);
}

int ScRputWorkAdd(lua_State* state) {
    const int32_t kind = ScriptIntArg(state, 1);
    const ScriptKey key = ReadScriptKey(state, 2);
    const int32_t amount = ScriptIntArgOr(state, 4, 1);
    EndScriptArgs(state);
    int32_t* work = GetRputWork(kind, key);
    if (work == nullptr) return PushScriptInt(state, 0);
    *work += amount;
    return PushScriptInt(state, *work);
}

int ScRputWorkGet(lua_State* state) {
    const int32_t kind = ScriptIntArg(state, 1);
    const ScriptKey key = ReadScriptKey(state, 2);
    EndScriptArgs(state);
    const int32_t* work = GetRputWork(kind, key);
    return PushScriptInt(state, work != nullptr ? *work : 0);
}

int ScRputWorkSetXy(lua_State* state) {
    const int32_t kind = ScriptIntArg(state, 1);
    const ScriptKey key = ReadScriptKey(state, 2);
    const int32_t packed = ScriptIntArg(state, 4);
    EndScriptArgs(state);
    // A missing work skips the store only; the script still gets x and y.
    if (int32_t* work = GetRputWork(kind, key)) *work = packed;
    return PushXy(state, packed);
}

int ScRputWorkSetRect(lua_State* state) {
    const int32_t kind = ScriptIntArg(state, 1);
    const ScriptKey key = ReadScriptKey(state, 2);
    const int32_t corner1 = ScriptIntArg(state, 4);
    const int32_t corner2 = ScriptIntArgOr(state, 5, corner1);
    EndScriptArgs(state);
    if (int32_t* work = GetRputWork(kind, key)) *work = PackRect(corner1, corner2);
    return 0;
}

// Writes the value, 0 by default, to the works ForEachRputWork visits for this kind, and hands
// that function's result to the script.
int ScRputWorkClear(lua_State* state) {
    const int32_t kind = ScriptIntArg(state, 1);
    const int32_t value = ScriptIntArgOr(state, 2, 0);
    EndScriptArgs(state);
    return PushScriptInt(state, ForEachRputWork(kind, SetEveryWork, value, 0));
}

int ScRputWorkClearByParam(lua_State* state) {
    const int32_t kind = ScriptIntArg(state, 1);
    const int32_t parameter = ScriptIntArg(state, 2);
    EndScriptArgs(state);
    SnapshotParameterIntoRputWork(kind, parameter);
    // The answer is a constant 0 and says nothing about what the snapshot did.
    return PushScriptInt(state, 0);
}
