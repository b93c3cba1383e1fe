// The thin service wrappers of the roster wrapper: what the data model, the Lua loaders, the dialogue layer and the
// AI reach of other subsystems through one place. Free functions; the wrapper singleton keeps only the
// notifications and the script path map.
#pragma once
#include <cstdint>
#include <memory>

#include "data/roster/wrap_dabrin.h"

struct PilotDefinition;

namespace vela::mt {

// Event and stage queries.
bool IsEventSkippingNow();
bool IsCurrentBonusScenario();
// False for a null slot or entry name; else the entry's state and true.
bool GetStageEntryState(const char* slotName, const char* entryName, int32_t& state);
// Null for null, an empty text for an empty text, else the full-width form (a shared 1024-character buffer).
const char* ToFullWidthText(const char* text);

// Text and names.
int32_t TextWidth(const char* text);
int32_t TextWidthWithSize(const char* text, float width, float height, float charSpacing, float lineSpacing);
// The stored name of the protagonist's robot, or the content's default name.
const char* GetProtagonistRobotNameOrDefault();
inline constexpr const char* kDefaultProtagonistRobotName = "Vanguard";
// The three name texts of protagonist record `index` (0 or 1) copied into the record's buffers (81, 89 and 97
// characters, cut to fit); answers the stored record's first byte (0 for another index).
struct ProtagonistNames {
    uint8_t flag = 0;
    char name[81] = {};
    char secondText[89] = {};
    char thirdText[97] = {};
};
ProtagonistNames LoadProtagonistNames(int32_t index);
bool IsProtagonistRecordActive(int32_t index);
// The variant byte that name entry stores beside the selected protagonist.
int32_t GetProtagonistVariant();
int32_t GetCodeForRecordByte(uint8_t value);  // 10, 11 or 12
// Which protagonist a pilot definition is, as GetCodeForRecordByte codes its protagonist-kind byte; 12 for null.
int32_t GetPilotProtagonistKind(const PilotDefinition* definition);
int32_t GetDisplayValue();
void SetDisplayValue(int32_t value);

// AI and rule wrappers.
// The weapon of `index` of the unit reaches the target: Manhattan distance between the units' cells within the low
// bytes of the weapon's minimum and maximum range.
bool IsTargetInWeaponRange(Coordinator* unit, Coordinator* target, int32_t index);
// Whether the unit's squad holds that robot in this very unit.
bool UnitHoldsRobot(const Coordinator* unit, const RobotObject* robot);
// {unit, its robot slot, the code of index 0..17}; code -1 for another index.
ShapeTarget MakeShapeTarget(Coordinator* unit, int32_t index);
int32_t CountNothing();

// The top-left 32 x 32 cells of the AI's grid set unset (-1) or set (1); nothing when cell (0, 0) already is.
void FillGridUnset();
void FillGridSet();
// False for x or y above 31 or a cell not set; else the cell's value.
bool GetGridValue(int32_t x, int32_t y, int16_t& value);

// A counted array of 32-bit integers.
struct IntArray {
    int32_t count = 0;
    std::unique_ptr<int32_t[]> values;
};
IntArray AllocateIntArray(int32_t count);  // n zeroed elements; empty for n <= 0
void ReleaseIntArray(IntArray& array);
// a - b elementwise over the shorter count.
IntArray DifferenceOfIntArrays(const IntArray& a, const IntArray& b);

}  // namespace vela::mt
