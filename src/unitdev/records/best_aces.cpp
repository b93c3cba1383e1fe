/*
 * Shows the five best ace pilots and lets the player switch between seven ranking criteria.
 * Opening the window collects the flagged units and ranks them; each update draws the layout
 * through the element callbacks, then reads input and ranks again when the criterion changes. The
 * candidate list and the stat records are parallel: record i belongs to the unit at position i, so
 * the list must not be reordered without refilling the records. The callbacks find the window
 * through the draw parameter's user data.
 */
#include "unitdev/records/best_aces.h"

#include "app/input/mouse_state.h"
#include "data/coordinator.h"
#include "data/records/master_rows.h"
#include "data/windows/sort_rows.h"
#include "data/window_queries.h"
#include "draw2d/skin/draw_param.h"
#include "draw2d/skin/image_part.h"
#include "draw2d/skin/skin_format.h"
#include "rules/roster/unit_lists.h"
#include "ui/dialogs/dialog_input.h"
#include "unitdev/lists/list_row_draw.h"
#include "ui/window_layout.h"
#include "unitdev/training/action_glyph.h"

using namespace dialoginput;

namespace {

constexpr const char* kBest5Layout = "KZFK_Lsit_AcePilot_Best5";
// Criterion 0's passes in order, and the rows of criteria 1..6.
constexpr std::array<int32_t, 3> kCriterionZeroRows = {49, 26, 48};
// Indexed by the criterion itself, so criterion 3 sorts by row 42.
constexpr std::array<int32_t, kAceCriterionCount> kCriterionRows = {46, 40, 41, 42, 43, 44, 45};
// The stat record's order in the row's six numbers.
constexpr std::array<int32_t, 6> kShownStats = {0, 1, 3, 2, 4, 5};
// Pilots of this kind get the two labels below in place of their second number.
constexpr int32_t kPilotKindWithoutRanks = 4;
constexpr const char* kNoRankLabels[2] = {"RERI_VER_OZERI_ZIDADAVI", "VERA_ZAD_EVERO_VIR"};
constexpr int kDirectionGlyph = 49;

KZT_UIT_AcePilotBest5 g_best5;

// The row is used as an index without a range check, so callers must pass a valid row of the sort
// table.
void SortByRow(CoordinatorListMng& list, int32_t row) {
    SortUnitList(list, &UnitSortRows[static_cast<std::size_t>(row)], nullptr, 0);
}

const KZT_UIT_AcePilotBest5* Best5Of(const DrawParam* param) {
    return param != nullptr ? static_cast<const KZT_UIT_AcePilotBest5*>(param->userData) : nullptr;
}

// Element 1: the seven criterion tabs, then a row for each of the first five units.
void DrawAceRows(SkinRecord element, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    SkinRecord part = ImagePartOf(GetSystemSkin(), element);
    const KZT_UIT_AcePilotBest5* window = Best5Of(param);
    if (part == nullptr || window == nullptr) return;
    for (int32_t i = 0; i < kAceCriterionCount; ++i) {
        // The last value before the parameter is 1 for the selected tab and 0 for the other six.
        listdraw::Image(*skin, part, i, i == window->criterion ? 1 : 0, param);
    }
    auto& candidates = const_cast<CoordinatorListMng&>(window->candidates);
    for (int32_t i = 0; i < kAcesShown; ++i) {
        vela::mt::Coordinator* unit = static_cast<vela::mt::Coordinator*>(candidates.GetAt(i));
        listdraw::UnitElement(*skin, part, i, unit, param);
        // Rows 0 to 4 use sub-parts 7 to 11 of the table group.
        SkinRecord rowPart = skin->FindSubPart(part, skinfmt::kTablePartGroup, i + 7);
        if (rowPart != nullptr) rowPart = skin->GetSubPartTarget(rowPart);
        if (rowPart == nullptr) continue;
        // With fewer than five candidates the remaining rows end here, before the unit is
        // dereferenced below.
        if (unit == nullptr) {
            listdraw::Text(*skin, rowPart, 1, nullptr, param);
            listdraw::Text(*skin, rowPart, 2, nullptr, param);
            continue;
        }
        listdraw::Text(*skin, rowPart, 0, GetUnitPilotName(unit), param);
        listdraw::WordElement(*skin, rowPart, 0, GetUnitPilotKillCount(unit), param);
        const AceStatRecord& record = window->records[static_cast<std::size_t>(i)];
        const bool noRanks = unit->pilot != nullptr && unit->pilot->definition != nullptr &&
                             unit->pilot->definition->kind == kPilotKindWithoutRanks;
        for (int32_t n = 0; n < 6; ++n) {
            // Only number 1 is replaced: texts 1 and 2 take the labels and the number is passed as
            // 0 with the last argument true. The other five numbers are drawn as usual.
            if (n == 1 && noRanks) {
                listdraw::Text(*skin, rowPart, 1, kNoRankLabels[0], param);
                listdraw::Text(*skin, rowPart, 2, kNoRankLabels[1], param);
                listdraw::Number(*skin, rowPart, n, 0, param, true);
                continue;
            }
            // The shown order swaps two stats: position 2 takes stats[3] and position 3 takes
            // stats[2].
            listdraw::Number(*skin, rowPart, n, record.stats[kShownStats[static_cast<std::size_t>(n)]], param, false);
        }
    }
}

// Element 2: the direction glyph in its kind-21 sub-part 0.
void DrawDirectionGlyph(SkinRecord element, DrawParam* param) { DrawActionGlyph(element, param, 0, kDirectionGlyph); }

// The position in this array is the element number, so element 0 has no callback.
const SkinCallback kBest5Elements[3] = {nullptr, DrawAceRows, DrawDirectionGlyph};

}  // namespace

// A criterion outside 0 to 6 leaves the order alone, but the records are still refilled from the
// current first five.
void RankAces(CoordinatorListMng& candidates, int32_t criterion, std::array<AceStatRecord, kAcesShown>& records) {
    if (criterion == 0) {
        for (const int32_t row : kCriterionZeroRows) SortByRow(candidates, row);
    } else if (criterion > 0 && criterion < kAceCriterionCount) {
        SortByRow(candidates, kCriterionRows[static_cast<std::size_t>(criterion)]);
    }
    for (int32_t i = 0; i < kAcesShown; ++i) {
        AceStatRecord& record = records[static_cast<std::size_t>(i)];
        // Zeroed before the lookup, so a list of three units leaves records 3 and 4 empty instead
        // of holding an earlier ranking's stats.
        record = AceStatRecord{};
        auto* unit = static_cast<vela::mt::Coordinator*>(candidates.GetAt(i));
        if (unit != nullptr) GetUnitPilotStats(unit, unit->pilot, record.stats);
    }
}

KZT_UIT_AcePilotBest5& GetAcePilotBest5() { return g_best5; }

// Each opening starts again at criterion 0, and the list must be collected before RankAces can
// fill the records from it.
int KZT_UIT_AcePilotBest5::Open(void*, const KZT_TagCoordSet*) {
    criterion = 0;
    candidates.Clear();
    CollectFlaggedUnits(candidates);
    RankAces(candidates, criterion, records);
    return 0;
}

int KZT_UIT_AcePilotBest5::Update(int) {
    // Drawing comes before input, so a newly chosen criterion appears on the next update.
    if ((stateFlags & kTaskDrawOff) == 0) DrawWindowLayout(*this, kBest5Layout, kBest5Elements, 0);
    if ((stateFlags & kTaskInputOff) != 0) return 0;
    if (Triggered(kCancel)) {
        PlayCue(kCueCancel);
        return 1;
    }
    const MouseState& mouse = GetMouseState();
    // Wheel movement counts as 0 while the mouse is not enabled.
    const int32_t wheel = mouse.enabled != 0 ? mouse.wheel : 0;
    int32_t next = criterion;
    // The ends wrap: left from 0 goes to 6, right from 6 goes to 0. Both steps start from the
    // current criterion, so if both fire at 3, the second line wins and gives 4.
    if (Triggered(kLeft) || wheel > 0) next = criterion == 0 ? kAceCriterionCount - 1 : criterion - 1;
    if (Triggered(kRight) || wheel < 0) next = criterion == kAceCriterionCount - 1 ? 0 : criterion + 1;
    // The sort and the stat lookups run only on a real change, not on each update.
    if (next != criterion) {
        PlayCue(kCueCursor);
        criterion = next;
        RankAces(candidates, criterion, records);
    }
    return 0;
}

// Only the list is emptied; the criterion and records keep their values until the next Open.
void KZT_UIT_AcePilotBest5::Close(int) { candidates.Clear(); }
