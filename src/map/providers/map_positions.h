// What the position commands remember and compute: the packed position of a list of (kind, value) pairs, the key of
// the unit the last of them pointed at, the screen offset of a cell, and the unit of the running battle event.
// Main thread only.
#pragma once
#include <cstdint>

struct lua_State;
struct ScriptKey;
namespace vela::mt {
class Coordinator;
}

// The key of the last unit a position command resolved; kind 131 with number -1 is none.
inline constexpr int32_t kLastPositionNone = 131;
struct LastPositionKey {
    int32_t kind = kLastPositionNone;
    int32_t number = -1;
};
const LastPositionKey& GetLastPositionKey();
void ForgetLastPositionKey();

// Packs a cell as scripts pass it: y + x x 65536 with x kept in 16 bits.
int32_t PackMapPosition(int32_t x, int32_t y);

// The packed position of the (kind, value) pairs from stack position `first` to `last` (an odd last argument
// ignored): kinds -127..128 add themselves to x and the value to y; kinds 139 and 140 add the cell of a squad or
// layout record table; kinds above 128 add the cell of the position key they name (nothing when it names none);
// kinds below -127 are ignored. The last position key is forgotten, then set by a key of kind 129, 130, 137, 143,
// 144 or 146 that resolves.
int32_t EvaluatePositionPairs(lua_State* state, int first, int last);

// The unit key a position key kind stands for: 129 and 137 the pilot (selector 0), 143 and 146 the pilot's group
// (selector 1), 130 the robot (selector 2), 144 the robot's link key (selector 3); false for any other kind. A key
// text, when given, names the pilot or robot instead of the number.
bool UnitKeyOfPositionKind(int32_t kind, int32_t number, const char* text, ScriptKey& key);

// The screen offset from the centre of the 1280 x 720 screen of a cell's ground point; false (0, 0) without a map
// view.
bool CellScreenOffset(int32_t x, int32_t y, int32_t& dx, int32_t& dy);

// The pair of units the event layer records for the running battle event; GetEventUnit is the first of them (null
// when none).
void RecordEventUnits(vela::mt::Coordinator* first, vela::mt::Coordinator* second);
vela::mt::Coordinator* GetEventUnit();
