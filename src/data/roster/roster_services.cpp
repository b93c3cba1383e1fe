/*
 * Gives callers one set of free functions over event state, text measuring, protagonist records,
 * weapon range and the AI cell grid. Most check their arguments, then hand over to the subsystem
 * that owns the data, with a fixed answer for null or out-of-range input. State kept here is
 * small: the display value and the static text buffer. The grid fills and GetGridValue work on the
 * same AI cells, and a cell's value can be read only while its state is 1.
 */
#include "data/roster/roster_services.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "data/ai/ai_cell_grid.h"
#include "app/progress/game_progress.h"
#include "data/coordinator.h"
#include "data/records/master_rows.h"
#include "data/roster/unit_servicer.h"
#include "data/roster/weapon_servicer.h"
#include "data/scenario/scenario_table.h"
#include "data/squads/tag_dun.h"
#include "draw2d/text/text_style.h"
#include "data/event_manager.h"
#include "data/lua/event_skip.h"
#include "app/files/stage_package.h"
#include "base/text_utils.h"

namespace vela::mt {

namespace {

int32_t g_displayValue = 0;
constexpr int32_t kGridSide = 32;

// Indexed by MakeShapeTarget. The order is not regular, so a code cannot be computed from its
// index: 3 gives 4, 5 gives 2 and 6 gives 13. Index 0 gives -1, the same as an index outside the
// table.
constexpr int32_t kShapeTargetCodes[18] = {-1, 0, 1, 4, 3, 2, 13, 12, 5, 7, 6, 8, 9, 10, 11, 14, 16, 15};

void FillGrid(int8_t state) {
    int32_t width = 0;
    std::span<AiCell> cells = GetAiCellGrid(width);
    // The block needs 32 complete rows of the real width: a grid 40 wide must have at least 1280
    // cells. A smaller grid is left untouched.
    if (cells.empty() || width < kGridSide || cells.size() < static_cast<size_t>(width) * kGridSide) return;
    // Cell (0, 0) stands for the whole block, so cells elsewhere that differ are not rewritten
    // when it already has the state.
    if (cells[0].state == state) return;
    for (int32_t y = 0; y < kGridSide; ++y) {
        // Rows are stepped by the grid's own width, not by 32: with width 40, cell (3, 2) is
        // element 83. Only the state changes; the values stay.
        for (int32_t x = 0; x < kGridSide; ++x) cells[static_cast<size_t>(y) * width + x].state = state;
    }
}

}  // namespace

bool IsEventSkippingNow() { return IsEventSkipping(); }

bool IsCurrentBonusScenario() { return IsBonusScenarioCode(nullptr); }

bool GetStageEntryState(const char* slotName, const char* entryName, int32_t& state) {
    if (slotName == nullptr || entryName == nullptr) return false;
    state = GetStagePackageEntryState(slotName, entryName);
    return true;
}

const char* ToFullWidthText(const char* text) {
    // Static, so each conversion writes into the same storage; copy a result before converting
    // another text.
    static char buffer[1024];
    if (text == nullptr) return nullptr;
    if (text[0] == '\0') return "";
    return ToFullWidth(text, buffer, sizeof buffer);
}

int32_t TextWidth(const char* text) { return text != nullptr && text[0] != '\0' ? MeasureTextWidth(text) : 0; }

int32_t TextWidthWithSize(const char* text, float width, float height, float charSpacing, float lineSpacing) {
    if (text == nullptr || text[0] == '\0') return 0;
    return MeasureTextWidthWithSize(text, width, height, charSpacing, lineSpacing);
}

const char* GetProtagonistRobotNameOrDefault() {
    const char* stored = GetProtagonistRobotName();
    return stored != nullptr && stored[0] != '\0' ? stored : kDefaultProtagonistRobotName;
}

// Another index returns the default struct, with flag 0 and empty texts, which is why
// IsProtagonistRecordActive is false for it.
ProtagonistNames LoadProtagonistNames(int32_t index) {
    ProtagonistNames names;
    if (index < 0 || index > 1) return names;
    const ProtagonistNameRecord& record = GetGameProgress().protagonists[index];
    names.flag = record.flag;
    const auto copy = [](char* out, size_t size, const char* text, size_t textSize) {
        // The stored text may fill its field without a terminator, so the search for its end stops
        // at the field size.
        const size_t n = strnlen(text, textSize);
        // Leaves room for the terminator: an 81-byte buffer keeps all of an 80-byte text, and the
        // first 80 bytes of a longer one.
        const size_t kept = n < size ? n : size - 1;
        std::memcpy(out, text, kept);
        out[kept] = '\0';
    };
    copy(names.name, sizeof names.name, record.name, sizeof record.name);
    copy(names.secondText, sizeof names.secondText, record.secondText, sizeof record.secondText);
    copy(names.thirdText, sizeof names.thirdText, record.thirdText, sizeof record.thirdText);
    return names;
}

bool IsProtagonistRecordActive(int32_t index) { return LoadProtagonistNames(index).flag == 1; }

int32_t GetProtagonistVariant() { return GetGameProgress().protagonistVariant; }

int32_t GetCodeForRecordByte(uint8_t value) { return value == 0 ? 10 : value == 1 ? 11 : 12; }
int32_t GetPilotProtagonistKind(const PilotDefinition* definition) {
    return definition == nullptr ? 12 : GetCodeForRecordByte(definition->protagonistKind);
}
int32_t GetDisplayValue() { return g_displayValue; }
void SetDisplayValue(int32_t value) { g_displayValue = value; }

bool IsTargetInWeaponRange(Coordinator* unit, Coordinator* target, int32_t index) {
    if (unit == nullptr || target == nullptr) return false;
    const WeaponRecord* weapon = WeaponServicer(unit).GetWeapon(index);
    if (weapon == nullptr) return false;
    // From cell (3, 4) to (5, 7) the distance is 2 + 3 = 5. Both range ends count as inside, so a
    // weapon of range 2 to 5 reaches.
    const int32_t distance = std::abs(GetMapCellX(unit) - GetMapCellX(target)) +
                             std::abs(GetMapCellY(unit) - GetMapCellY(target));
    return distance >= (weapon->minRange & 0xFF) && distance <= (weapon->maxRange & 0xFF);
}

// Asks the owner's lookup instead of comparing unit->robot, so the answer is true only if that
// lookup ends at this very unit.
bool UnitHoldsRobot(const Coordinator* unit, const RobotObject* robot) {
    if (unit == nullptr || robot == nullptr || unit->owner == nullptr) return false;
    return unit->owner->FindUnitByRobotObject(robot) == unit;
}

ShapeTarget MakeShapeTarget(Coordinator* unit, int32_t index) {
    ShapeTarget target;
    target.unit = unit;
    target.robot = unit != nullptr ? unit->robot : nullptr;
    target.code = index >= 0 && index < 18 ? kShapeTargetCodes[index] : -1;
    return target;
}

int32_t CountNothing() {
    CoordinatorListMng empty;
    return 0;
}

void FillGridUnset() { FillGrid(-1); }
void FillGridSet() { FillGrid(1); }

bool GetGridValue(int32_t x, int32_t y, int16_t& value) {
    // Negative coordinates must be turned away before the index is computed in size_t, where they
    // would become huge. On each false return value keeps what it held.
    if (x < 0 || y < 0 || x >= kGridSide || y >= kGridSide) return false;
    int32_t width = 0;
    std::span<AiCell> cells = GetAiCellGrid(width);
    const size_t at = static_cast<size_t>(y) * width + x;
    if (width < kGridSide || at >= cells.size() || cells[at].state != 1) return false;
    value = cells[at].value;
    return true;
}

IntArray AllocateIntArray(int32_t count) {
    IntArray array;
    if (count <= 0) return array;
    array.count = count;
    // This form of make_unique zeroes the elements.
    array.values = std::make_unique<int32_t[]>(static_cast<size_t>(count));
    return array;
}

// Clears the storage and the count together, so that count never promises elements that are gone.
void ReleaseIntArray(IntArray& array) {
    array.values.reset();
    array.count = 0;
}

// {5, 7, 9} minus {1, 2} gives {4, 5}; if either array is empty, so is the result.
IntArray DifferenceOfIntArrays(const IntArray& a, const IntArray& b) {
    IntArray out = AllocateIntArray(std::min(a.count, b.count));
    for (int32_t i = 0; i < out.count; ++i) out.values[i] = a.values[i] - b.values[i];
    return out;
}

}  // namespace vela::mt
