/*
 * Runs the upgrade scene, where stat and weapon levels are bought and custom bonuses are given.
 * SetupUpgradeScene loads a unit and shows its windows; StepUpgradeScene then draws the scene call
 * by call and acts on the codes that come back from the input handlers. The handlers move the
 * cursor and change targets, and ExecuteUpgrade turns the targets into levels. They share
 * g_upgrade, g_windows and g_bonusRows, and the pane callbacks read the state and the bonus rows
 * too. After a change of target, unit or form ComputePendingUpgradeCost has to run, because
 * payment uses the stored cost.
 */
#include "base/design_screen.h"
#include "unitdev/scenes/upgrade_scene.h"

#include <algorithm>

#include "app/progress/game_progress.h"
#include "data/progress_display.h"
#include "intermission/scenekit/scene_text_format.h"
#include "intermission/scenekit/scene_window_set.h"
#include "rules/providers/text_table.h"
#include "data/providers/im_resources.h"
#include "intermission/topmenu/top_scene.h"
#include "rules/robots/robot_values.h"
#include "rules/robots/unit_links.h"
#include "rules/tables/ability_texts.h"
#include "rules/weapons/weapon_values.h"
#include "ui/dialogs/disp_dialog.h"
#include "ui/dialogs/general_dialog.h"
#include "ui/key_help.h"
#include "unitdev/progress/production_unlocks.h"
#include "data/unlock_tracking.h"
#include "rules/robots/upgrade_levels.h"
#include "unitdev/scenes/scene_input.h"
#include "unitdev/scenes/upgrade_panes.h"
#include "unitdev/status/status_screen.h"
#include "unitdev/weapons/weapon_list_panel.h"

using vela::mt::Coordinator;
using namespace unitdev_scene;

namespace {

// Codes compared with the upper 16 bits of a robot's robotId; -1 ends the list. Robots of these
// families cannot choose the cells that name the list.
constexpr int16_t kAirSpaceFamilies[] = {0x2850, 0x0580, -1};
constexpr int16_t kNoFamilies[] = {-1};

// The order is that of the grid: entries 0 to 3 are the left column from the top, 4 to 7 the right
// one. kTerrainBonusCells and kPartSlotBonusCell rely on it. The cell is not the id that gets
// stored as the bonus: cell 2 holds id 5.
FullCustomBonusRow g_bonusRows[kFullCustomBonusCells] = {
    {1, "FCB_S_Air", kAirSpaceFamilies, 0},  {2, "FCB_S_Grd", kNoFamilies, 0},
    {5, "FCB_S_Move", nullptr, 0},           {7, "FCB_S_Barrier", nullptr, 0},
    {3, "FCB_S_Wtr", nullptr, 0},            {4, "FCB_S_Spc", kAirSpaceFamilies, 0},
    {6, "FCB_S_Range", nullptr, 0},          {8, "FCB_S_RobotParts", kNoFamilies, 0},
};

UpgradeSceneState g_upgrade;
SceneWindowSet g_windows;

// Row r's top in the reference space (y / 540 - 1); a row is 0.066 high.
constexpr float kRowTops[kUpgradeRowCount] = {0.175f, 0.281f, 0.385f, 0.488f, 0.592f, 0.738f};
constexpr float kRowHeight = 0.066f;


// Windows are addressed by their position here, so the order must match the kUpgradeWin numbers.
// The stat rows and the weapon row use one layout with different callbacks and input.
SceneWindowDef g_rows[kUpgradeWindowCount] = {
    {"KZFK_DL_Hanyo_BonusFull", UpgradeBonusGridPanes(), FullCustomBonusChoiceInput},
    {"KZFK_DL_Hanyo_Question", nullptr, SetFunctionQuestionInput},
    {"KZFK_DL_Hanyo_Report", nullptr, ReportInput},
    {"KZFK_Jikko_Kaizo_Weapon", UpgradeWeaponListPanes(), UpgradeRowsInput},
    {"KZFK_Jikko_Kaizo_A", UpgradeHeaderPanes(), StatusFromChoiceInput},
    {"KZFK_Jikko_Kaizo_B", UpgradeStatRowsPanes(), StatRowsInput},
    {"KZFK_Jikko_Kaizo_B", UpgradeWeaponRowPanes(), WeaponPageInput},
    {"KZFK_DL_Hanyo_BonusCustom", UpgradeCustomNoticePanes(), CustomBonusNoticeInput},
    {"KZFK_DL_Hanyo_BonusCustom", UpgradeCustomNoticePanes(), WaitAwardNoticesInput},
};

int32_t CurrentLevel(int32_t row) { return GetUnitUpgradeLevel(GetUpgradeSceneUnit(), row); }

int32_t FamilyCode(const Coordinator* unit) {
    const RobotObject* robot = unit != nullptr ? unit->robot : nullptr;
    if (robot == nullptr || robot->definition == nullptr) return -1;
    // The unsigned cast keeps the shift from spreading a sign bit, so the code is 0 to 0xFFFF:
    // 0x28500001 gives 0x2850. The -1 returned without a definition matches no family, since it is
    // the value that ends the lists.
    return static_cast<int32_t>(static_cast<uint32_t>(robot->definition->robotId) >> 16);
}

// Filters both the page count in LoadUnitIntoUpgradeScene and the list in BuildUpgradeWeaponList,
// so combo weapons are in neither.
bool IsUsableWeapon(Coordinator* unit, const WeaponRecord* weapon) {
    return weapon != nullptr && IsWeaponPresent(unit, weapon) && !IsComboWeapon(weapon);
}

// The custom bonus (the robot's own ability) is still to come and every stat level is at least 5.
bool WillGainCustomBonus(const Coordinator* unit) {
    const RobotData* data = vela::mt::RobotRecordOf(unit);
    return data != nullptr && data->robotAbility == 0 && IsRobotFullyUpgraded(data);
}

void ShowStatRowsWindow() {
    g_windows.Hide(kUpgradeWinWeaponRow);
    g_windows.Hide(kUpgradeWinWeapons);
    g_windows.Show(kUpgradeWinStatRows);
    g_windows.SetCurrent(kUpgradeWinStatRows);
}

void ShowWeaponRowWindows() {
    g_windows.Hide(kUpgradeWinStatRows);
    g_windows.Show(kUpgradeWinWeaponRow);
    g_windows.Show(kUpgradeWinWeapons);
    g_windows.SetCurrent(kUpgradeWinWeaponRow);
    // Entering the weapon row starts at its first page. currentRow is left to the callers.
    g_upgrade.weaponPage = 0;
}

void ResetTargets() {
    // A target equal to the level means nothing is pending for that row.
    for (int32_t row = 0; row < kUpgradeRowCount; ++row) g_upgrade.targets[row] = static_cast<uint8_t>(CurrentLevel(row));
}

// The cursor is reset here and not in OpenFullCustomBonusChoice, so returning from the status
// screen through StatusFromChoiceInput keeps the cell.
void OpenBonusChoiceWithPopIn() {
    OpenFullCustomBonusChoice();
    g_windows.StartPopIn(kUpgradeWinBonusFull, -30.0f);
    g_upgrade.bonusRow = 0;
    g_upgrade.bonusColumn = 0;
}

void CloseOkButton() {
    DestroyOkButtonWindow(g_upgrade.okButtonTask);
}

// The gauge cell (1-based) of row `row` under the pointer, or 0.
int32_t GaugeCellAt(float x, float y, int32_t& row) {
    const int32_t cap = GetMaxUpgradeLevel();
    const float w = UpgradeGaugeCellWidth();
    for (int32_t r = 0; r < kUpgradeRowCount; ++r) {
        // The ranges are half open, so a shared edge belongs to one cell only. y = 0.30 lies in
        // row 1 (0.281 to 0.347), while y = 0.26 falls into the gap below row 0 and finds no cell.
        if (!(y >= kRowTops[r] && y < kRowTops[r] + kRowHeight)) continue;
        for (int32_t j = 1; j <= cap; ++j) {
            if (x >= static_cast<float>(j - 1) * w + kUpgradeGaugeLeft && x < static_cast<float>(j) * w + kUpgradeGaugeLeft) {
                row = r;
                return j;
            }
        }
    }
    return 0;
}

void ChangeCurrentRow(int32_t row) {
    const int32_t old = g_upgrade.currentRow;
    if (row == old) return;
    // Leaving a row with the pointer drops its pending levels; the up and down keys keep them.
    g_upgrade.targets[old] = static_cast<uint8_t>(CurrentLevel(old));
    g_upgrade.currentRow = row;
    if (row == kUpgradeWeaponRow) {
        ShowWeaponRowWindows();
    } else if (old == kUpgradeWeaponRow) {
        ShowStatRowsWindow();
    }
}

// The pointer over the gauges: a click on the current row's target cell executes that row alone; a move or click
// elsewhere moves the current row and the target.
void HandleGaugePointer() {
    const MouseState& mouse = GetMouseState();
    const bool clicked = Clicked();
    // A resting pointer is ignored, so it does not override what the keys have set.
    if (mouse.moved == 0 && !clicked) return;
    int32_t row = 0;
    const int32_t cell = GaugeCellAt(PointerX(), PointerY(), row);
    if (cell == 0) return;
    if (row == kUpgradeWeaponRow && g_upgrade.weaponUpgradeBlocked != 0) return;
    if (row == g_upgrade.currentRow && cell == g_upgrade.targets[row]) {
        if (!clicked) return;
        // ExecuteUpgrade buys every pending row, so to buy this one alone the others go back to
        // their levels and the cost is worked out again first.
        const std::array<uint8_t, 8> saved = g_upgrade.targets;
        for (int32_t r = 0; r < kUpgradeRowCount; ++r) {
            if (r != row) g_upgrade.targets[r] = static_cast<uint8_t>(CurrentLevel(r));
        }
        ComputePendingUpgradeCost();
        ExecuteUpgrade();
        // Rows other than the executed one get their pending targets back.
        for (int32_t r = 0; r < kUpgradeRowCount; ++r) {
            // A row at level 4 with a saved target of 6 gets the 6 back; max keeps the target from
            // lying below the level.
            if (r != row) g_upgrade.targets[r] = static_cast<uint8_t>(std::max<int32_t>(saved[r], CurrentLevel(r)));
        }
        ComputePendingUpgradeCost();
        return;
    }
    ChangeCurrentRow(row);
    const int32_t level = CurrentLevel(row);
    // Levels already bought cannot be a target, so pointing at them clears the row: at level 3,
    // cell 5 sets the target to 5, but cell 2 sets it to 3.
    if (cell > level) {
        PlaySe(73);
        g_upgrade.targets[row] = static_cast<uint8_t>(cell);
    } else {
        g_upgrade.targets[row] = static_cast<uint8_t>(level);
    }
    ComputePendingUpgradeCost();
}

}  // namespace

// Entries 1 to 8 stand at the bonus ids used in g_bonusRows, and 0, 9 and 10 are returned by
// GetFullCustomBonusTextIndex, so the order is fixed.
const std::array<FullCustomBonusText, kFullCustomBonusTextCount> FullCustomBonusTextTable = {{
    {"FCB_N_None", "FCB_S_None"},
    {"FCB_N_Air", "FCB_S_Air"},
    {"FCB_N_Grd", "FCB_S_Grd"},
    {"FCB_N_Wtr", "FCB_S_Wtr"},
    {"FCB_N_Spc", "FCB_S_Spc"},
    {"FCB_N_Move", "FCB_S_Move"},
    {"FCB_N_Range", "FCB_S_Range"},
    {"FCB_N_Barrier", "FCB_S_Barrier"},
    {"FCB_N_RobotParts", "FCB_S_RobotParts"},
    {"FCB_N_Stable", "FCB_S_Stable"},
    {"FCB_N_Disable", "FCB_S_Disable"},
}};

const FullCustomBonusRow* GetFullCustomBonusRow(int32_t cell) {
    return cell >= 0 && cell < kFullCustomBonusCells ? &g_bonusRows[cell] : nullptr;
}

// A bonus that is set is its own index, limited to 10 so that larger ids stay inside the 11 texts.
// Without one, 9 means that a bonus can be chosen and 0 that it cannot; 10 also covers a robot
// without data.
int32_t GetFullCustomBonusTextIndex(const RobotObject* robot) {
    if (robot == nullptr || robot->data == nullptr) return 10;
    const int32_t id = GetCustomBonus(robot);
    if (id != 0) return std::min(id, 10);
    return CanChooseCustomBonus(robot) ? 9 : 0;
}

const char* GetRobotBonusText(const RobotObject* robot) {
    const size_t index = static_cast<size_t>(GetFullCustomBonusTextIndex(robot));
    const char* text = TextTable::GetLine(FullCustomBonusTextTable[index].nameKey, 0, {});
    return text != nullptr ? text : "";
}

UpgradeSceneState& GetUpgradeSceneState() { return g_upgrade; }

// Both widths fill the same span, as 15 * 0.026 and 10 * 0.039 are both 0.39. DrawLevelGauges and
// GaugeCellAt take the width from here, which keeps the drawn cells and the hit areas aligned.
float UpgradeGaugeCellWidth() { return GetMaxUpgradeLevel() >= 15 ? 0.026f : 0.039f; }
float UpgradeRowTop(int32_t row) { return row >= 0 && row < kUpgradeRowCount ? kRowTops[row] : 0.0f; }
SceneWindowSet& GetUpgradeWindows() { return g_windows; }

// Form 0 is the unit that was loaded, so levels are read from it and bought for it whichever form
// is shown.
Coordinator* GetUpgradeSceneUnit() { return g_upgrade.formCount > 0 ? g_upgrade.forms[0].unit : nullptr; }

Coordinator* GetUpgradeFormShown() {
    return g_upgrade.formShown >= 0 && g_upgrade.formShown < g_upgrade.formCount ? g_upgrade.forms[g_upgrade.formShown].unit
                                                                            : nullptr;
}

void ResetUpgradeScene() {
    // The button goes first, because clearing g_upgrade drops the pointer to it.
    CloseOkButton();
    g_upgrade = UpgradeSceneState{};
    g_windows.Init(g_rows, kUpgradeWindowCount, -1);
}

void SetupUpgradeScene(Coordinator* unit, CoordinatorListMng* list, bool startOnWeaponRow) {
    CloseOkButton();
    g_upgrade = UpgradeSceneState{};
    g_windows.Init(g_rows, kUpgradeWindowCount, -1);
    // Set before loading: LoadUnitIntoUpgradeScene moves the cursor to row 0 if the weapon row is
    // blocked, and ShowUpgradeWindows then picks the windows by the row that is left.
    g_upgrade.currentRow = startOnWeaponRow ? kUpgradeWeaponRow : 0;
    LoadUnitIntoUpgradeScene(unit);
    ShowUpgradeWindows();
    g_upgrade.unitList = list;
    if (list != nullptr) list->Begin(unit);
}

int32_t OpenUpgradeSceneWithList(Coordinator* unit, CoordinatorListMng* list) {
    CoordinatorListMng* kept = nullptr;
    if (list != nullptr) {
        CoordinatorListMng& top = ImTopScene::State().lists[1];
        // The scene works on the top scene's lists[1], which StepUpgradeScene clears on leaving.
        // If the caller passes that very list, there is nothing to copy. With a null list unitList
        // stays null and unit switching is off.
        if (list != &top) CoordinatorListMng::CopyUnitsTo(*list, top);
        top.Begin(unit);
        kept = &top;
    }
    SetupUpgradeScene(unit, kept, false);
    g_upgrade.stepState = 0;
    return 1;
}

int32_t DrawUpgradeScene() { return g_windows.Draw(); }

int32_t StepUpgradeScene() {
    // State 1 means the status screen is open. It alone is stepped while it returns -1; after that
    // the next call draws this scene again.
    if (g_upgrade.stepState == 1) {
        if (StepStatusScreen() != -1) g_upgrade.stepState = 0;
        return 0;
    }
    DrawImTopBackground();
    const int32_t result = DrawUpgradeScene();
    // UpgradeRowsInput returns 2 from a stat row and 3 from the weapon row when Special2 is
    // pressed, and the number is passed on to the status screen. -2 is Cancel with nothing
    // pending; returning 1 then tells the caller that the scene is over.
    if (result == 2 || result == 3) {
        OpenStatusWithOptions(result, g_upgrade.unitList, GetUpgradeFormShown(), 0, false, false);
        g_upgrade.stepState = 1;
    } else if (result == -2) {
        ImTopScene::State().lists[1].Clear();
        return 1;
    }
    return 0;
}

// Puts the list's cursor on the loaded unit, so that previous and next go on from there.
void SyncUpgradeListCursor() {
    if (g_upgrade.unitList != nullptr) g_upgrade.unitList->Begin(GetUpgradeSceneUnit());
}

// Replaces everything that depends on the unit: forms, targets, pages, weapon list, cost and
// disabled bonus cells. Pending targets are lost. A null unit leaves one form entry without a
// unit.
void LoadUnitIntoUpgradeScene(Coordinator* unit) {
    g_upgrade.weaponUpgradeBlocked = 0;
    FullRestore(unit);
    std::array<LinkedUnitEntry, kLinkedUnitCapacity> linked{};
    const int32_t count = unit != nullptr ? vela::mt::CollectLinkedUnits(unit, linked, kLinkMaskTransformWithSelf, 0)
                                          : 0;
    g_upgrade.formCount = 0;
    // Entry 0 is the unit itself whether or not the link lookup lists it first.
    g_upgrade.forms[0] = {unit, unit != nullptr ? unit->robot : nullptr, 0};
    g_upgrade.formCount = 1;
    for (int32_t i = 0; i < count && g_upgrade.formCount < kUpgradeFormCapacity; ++i) {
        if (linked[static_cast<size_t>(i)].unit == unit) continue;
        const LinkedUnitEntry& e = linked[static_cast<size_t>(i)];
        g_upgrade.forms[static_cast<size_t>(g_upgrade.formCount++)] = {e.unit, e.robot, e.kind};
    }
    g_upgrade.formShown = 0;
    // Needs forms[0] and formCount to be set, since CurrentLevel finds the unit through
    // GetUpgradeSceneUnit.
    ResetTargets();
    int32_t usable = 0;
    const WeaponTable* table = unit != nullptr ? unit->GetWeaponTable() : nullptr;
    for (int32_t slot = 0; table != nullptr && slot < kWeaponSlotCount; ++slot) {
        const WeaponRecord* weapon = table->weapons[slot];
        if (!IsUsableWeapon(unit, weapon)) continue;
        ++usable;
        // One usable weapon of kind 2 is enough to block the weapon row for the whole unit.
        if (weapon->weaponKind == 2) g_upgrade.weaponUpgradeBlocked = 1;
    }
    g_upgrade.lastWeaponPage = usable < 7 ? 0 : (usable - 1) / kUpgradeWeaponsPerPage;
    if (g_upgrade.weaponUpgradeBlocked != 0 && g_upgrade.currentRow == kUpgradeWeaponRow) {
        g_upgrade.currentRow = 0;
        ShowStatRowsWindow();
    }
    if (g_upgrade.weaponPage >= g_upgrade.lastWeaponPage) g_upgrade.weaponPage = 0;
    BuildUpgradeWeaponList();
    ComputePendingUpgradeCost();
    const int32_t family = FamilyCode(unit);
    for (FullCustomBonusRow& row : g_bonusRows) {
        // The table is shared by all units loaded in turn, so the flag is cleared before the
        // families are compared. A null list and a list with just -1 both leave the cell enabled.
        row.disabled = 0;
        for (const int16_t* f = row.families; f != nullptr && *f != -1; ++f) {
            if (*f == family) row.disabled = 1;
        }
    }
}

// Also the way back from the bonus grid and its dialogs, as HideAll closes whatever they left
// open.
void ShowUpgradeWindows() {
    g_windows.HideAll();
    g_windows.Show(kUpgradeWinHeader);
    if (g_upgrade.currentRow == kUpgradeWeaponRow) {
        g_windows.Show(kUpgradeWinWeaponRow);
        g_windows.Show(kUpgradeWinWeapons);
        g_windows.SetCurrent(kUpgradeWinWeaponRow);
    } else {
        g_windows.Show(kUpgradeWinStatRows);
        g_windows.SetCurrent(kUpgradeWinStatRows);
    }
}

namespace {

// The upgrade's weapon rows: by current power, weakest first (equal powers in no fixed order).
bool CompareUpgradeWeaponPower(const UpgradeWeaponEntry& a, const UpgradeWeaponEntry& b) { return a.power < b.power; }

}  // namespace

// Reads the form shown, so it has to run again when the form changes. Without a form or a weapon
// table the list is empty.
void BuildUpgradeWeaponList() {
    g_upgrade.weaponCount = 0;
    Coordinator* form = GetUpgradeFormShown();
    const WeaponTable* table = form != nullptr ? form->GetWeaponTable() : nullptr;
    for (int32_t slot = 0; table != nullptr && slot < kWeaponSlotCount; ++slot) {
        const WeaponRecord* weapon = table->weapons[slot];
        if (!IsUsableWeapon(form, weapon)) continue;
        g_upgrade.weapons[static_cast<size_t>(g_upgrade.weaponCount++)] = {weapon,
                                                                        GetWeaponPower(form, weapon, kWeaponSourceAll)};
    }
    // Only the filled part is sorted; entries past weaponCount may be left over from a longer
    // list.
    std::sort(g_upgrade.weapons.begin(), g_upgrade.weapons.begin() + g_upgrade.weaponCount,
              CompareUpgradeWeaponPower);
}

void ComputePendingUpgradeCost() {
    const Coordinator* form = GetUpgradeFormShown();
    int32_t cost = 0;
    for (int32_t row = 0; row < kUpgradeWeaponRow; ++row) {
        cost += GetStatUpgradeCost(kUpgradeRowCostKinds[static_cast<size_t>(row)], CurrentLevel(row),
                                   g_upgrade.targets[static_cast<size_t>(row)]);
    }
    const RobotObject* robot = form != nullptr ? form->robot : nullptr;
    // The cost class belongs to the form shown, so switching the form can change the cost while
    // the targets stay. Without a robot definition class 0 is used.
    const int32_t costClass = robot != nullptr && robot->definition != nullptr ? robot->definition->weaponCostRow : 0;
    cost += GetWeaponUpgradeCost(costClass, CurrentLevel(kUpgradeWeaponRow), g_upgrade.targets[kUpgradeWeaponRow]);
    g_upgrade.pendingCost = cost;
}

void ChangeUpgradeTarget(int32_t step) {
    const int32_t row = g_upgrade.currentRow;
    const int32_t old = g_upgrade.targets[static_cast<size_t>(row)];
    // Kept between the level already bought and the maximum. At level 3 with target 3, a step of
    // -1 gives 2, which is raised to 3 again; that equals the old target and is refused.
    const int32_t value = std::min(std::max(old + step, CurrentLevel(row)), GetMaxUpgradeLevel());
    if (value == old) {
        PlaySe(kImSeRefuse);
        return;
    }
    g_upgrade.targets[static_cast<size_t>(row)] = static_cast<uint8_t>(value);
    ComputePendingUpgradeCost();
    PlaySe(73);
}

// Ok has two uses: it buys the pending levels if the money covers them, or with nothing pending it
// opens the bonus grid if a bonus can be chosen. Everything else gets the refusing sound and
// changes nothing.
void ExecuteUpgrade() {
    Coordinator* unit = GetUpgradeSceneUnit();
    if (unit == nullptr) {
        PlaySe(kImSeRefuse);
        return;
    }
    // Read before the levels change, so that fullNew is true only for the upgrade that makes the
    // choice possible.
    const bool eligibleBefore = CanChooseCustomBonus(unit->robot);
    const int32_t money = std::min(GetMoney(), kUpgradeMoneyCap);
    if (g_upgrade.pendingCost > 0 && money >= g_upgrade.pendingCost) {
        std::array<uint8_t, kUpgradeLevelKinds> levels{};
        std::copy_n(g_upgrade.targets.begin(), kUpgradeLevelKinds, levels.begin());
        SetUnitUpgradeLevels(unit, levels);
        SubtractMoney(g_upgrade.pendingCost);
        g_upgrade.pendingCost = 0;
        PlaySe(72);
        const bool customNew = WillGainCustomBonus(unit);
        const bool fullNew = !eligibleBefore && CanChooseCustomBonus(unit->robot);
        FullRestore(unit);
        ComputePendingUpgradeCost();
        NotifyUpgradeForUnlocks(unit->robot);
        // If both bonuses come at once, the grid is opened first and the custom notice then takes
        // over the input. After the notice WaitAwardNoticesInput finds neither row window shown
        // and hands the input to the grid.
        if (fullNew) OpenBonusChoiceWithPopIn();
        if (customNew) {
            NotifyCustomBonusForUnlocks();
            PlaySe(11);
            g_windows.Show(kUpgradeWinCustomNotice);
            g_windows.SetCurrent(kUpgradeWinCustomNotice);
            g_windows.StartPopIn(kUpgradeWinCustomNotice, -30.0f);
            CloseOkButton();
            g_upgrade.okButtonTask = CreateOkButtonWindow(1, 0.0f);
        } else if (IsAwardNoticePending()) {
            g_windows.SetCurrent(kUpgradeWinAwardWait);
        }
        return;
    }
    if (g_upgrade.pendingCost == 0 && eligibleBefore) {
        OpenBonusChoiceWithPopIn();
        PlaySe(72);
        return;
    }
    PlaySe(kImSeRefuse);
}

void OpenFullCustomBonusChoice() {
    g_windows.HideAll();
    g_windows.Show(kUpgradeWinBonusFull);
    g_windows.SetCurrent(kUpgradeWinBonusFull);
    Coordinator* form = GetUpgradeFormShown();
    // Only a robot without a bonus comes in here, so writing 0 afterwards restores what was set.
    // The 6 is the id of the range row in g_bonusRows.
    if (form != nullptr && GetCustomBonus(form->robot) == 0) {
        // The panel reads the ranges the range bonus would give.
        SetNibble132AndRestore(form, 6);
        WeaponListPanel::Open(form, 2, 0, nullptr, -1, 0);
        SetNibble132AndRestore(form, 0);
    }
}

void OpenSetFunctionQuestion() {
    const FullCustomBonusRow* row = GetFullCustomBonusRow(g_upgrade.bonusRow + 4 * g_upgrade.bonusColumn);
    const char* name = nullptr;
    if (row != nullptr) {
        // The id picks the name, not the cell: cell 2 has id 5, which is "FCB_N_Move".
        name = TextTable::GetLine(FullCustomBonusTextTable[static_cast<size_t>(row->id)].nameKey, 0, {});
    }
    char text[128];
    FormatSceneText(text, TextTable::GetLine("Com_SetFanction", 0, {}), {name});
    OpenGeneralDialog(3, text, nullptr, nullptr, nullptr, 0, 0, 0, -1, -1, 0, 0, 0);
}

// Both row windows end up here once their own keys are handled. The order of the checks decides
// which input wins when several arrive in one frame. 0 stays in the scene; the other codes are for
// StepUpgradeScene.
int32_t UpgradeRowsInput() {
    if (Repeat(kActionLeft) || Repeat(kActionRight)) {
        ChangeUpgradeTarget(Repeat(kActionLeft) ? -1 : 1);
        return 0;
    }
    if (Pressed(kActionSpecial1)) {
        PlaySe(31);
        if (g_upgrade.formCount > 1) {
            // The targets stay, but weapons and cost class differ between forms, so the list and
            // the cost are worked out again.
            g_upgrade.formShown = (g_upgrade.formShown + 1) % g_upgrade.formCount;
            BuildUpgradeWeaponList();
            ComputePendingUpgradeCost();
            return 0;
        }
    }
    if (Pressed(kActionOk)) {
        ExecuteUpgrade();
        return 0;
    }
    // Loading another unit resets the targets, so switching waits until nothing is pending.
    if (g_upgrade.unitList != nullptr && g_upgrade.pendingCost == 0) {
        const int32_t wheel = GetMouseState().wheel;
        Coordinator* next = nullptr;
        if (Repeat(kActionPrevious) || wheel > 0) {
            next = g_upgrade.unitList->PrevCyclic();
        } else if (Repeat(kActionNext) || wheel < 0) {
            next = g_upgrade.unitList->NextCyclic();
        }
        if (next != nullptr) {
            LoadUnitIntoUpgradeScene(next);
            PlaySe(kImSeMove);
            return 0;
        }
    }
    if (Pressed(kActionCancel)) {
        PlaySe(kImSeCancel);
        // Cancel first drops the pending levels, and leaves the scene only when there is no cost.
        if (g_upgrade.pendingCost == 0) return -2;
        ResetTargets();
        ComputePendingUpgradeCost();
        return 0;
    }
    if (Pressed(kActionHelp)) {
        OpenHelpMessage("KHKW_IM_KAIZO_EXEC");
        return 0;
    }
    if (Pressed(kActionSpecial2)) return g_upgrade.currentRow == kUpgradeWeaponRow ? 3 : 2;
    HandleGaugePointer();
    return 0;
}

int32_t StatRowsInput() {
    const bool up = Repeat(kActionUp);
    if (up || Repeat(kActionDown)) {
        PlaySe(kImSeMove);
        const int32_t rows = g_upgrade.weaponUpgradeBlocked != 0 ? kUpgradeWeaponRow : kUpgradeRowCount;
        // Up adds rows - 1 to step back without going negative: with 6 rows, row 0 goes to (0 + 5)
        // % 6 = 5, the weapon row. If that is blocked there are 5 rows and the same key leads to
        // row 4. Targets are kept, so one Ok can buy several rows.
        g_upgrade.currentRow = (g_upgrade.currentRow + (up ? rows - 1 : 1)) % rows;
        if (g_upgrade.currentRow == kUpgradeWeaponRow) ShowWeaponRowWindows();
        return 0;
    }
    return UpgradeRowsInput();
}

int32_t WeaponPageInput() {
    const bool up = Repeat(kActionUp);
    if (up || Repeat(kActionDown)) {
        PlaySe(kImSeMove);
        // The pages act as further steps of the cursor: up from the first page goes to stat row 4,
        // down from the last wraps round to row 0, and in between only the page changes.
        if (up && g_upgrade.weaponPage == 0) {
            g_upgrade.currentRow = 4;
            ShowStatRowsWindow();
        } else if (!up && g_upgrade.weaponPage >= g_upgrade.lastWeaponPage) {
            g_upgrade.currentRow = 0;
            ShowStatRowsWindow();
        } else {
            g_upgrade.weaponPage += up ? -1 : 1;
        }
        return 0;
    }
    if (Clicked()) {
        const float x = DesignXToSkin(static_cast<float>(GetMouseState().posX));
        const float y = DesignYToSkin(static_cast<float>(GetMouseState().posY));
        // The click areas of the two page arrows, the left one for the page before and the right
        // one for the page after. A click that does not change the page goes on to
        // UpgradeRowsInput.
        if (y >= 0.96f && y <= 1.08f) {
            int32_t page = g_upgrade.weaponPage;
            if (x >= 0.945f && x <= 0.995f) page = std::max(page - 1, 0);
            if (x >= 1.0f && x <= 1.05f) page = std::min(page + 1, g_upgrade.lastWeaponPage);
            if (page != g_upgrade.weaponPage) {
                g_upgrade.weaponPage = page;
                PlaySe(kImSeMove);
                return 0;
            }
        }
    }
    return UpgradeRowsInput();
}

int32_t FullCustomBonusChoiceInput() {
    if (Repeat(kActionLeft) || Repeat(kActionRight)) {
        // With two columns, left and right do the same.
        g_upgrade.bonusColumn = (g_upgrade.bonusColumn + 1) % 2;
        PlaySe(kImSeMove);
        return 0;
    }
    if (Repeat(kActionUp) || Repeat(kActionDown)) {
        // Adding 3 modulo 4 is one step up, so row 0 goes to row 3.
        g_upgrade.bonusRow = (g_upgrade.bonusRow + (Repeat(kActionUp) ? 3 : 1)) % 4;
        PlaySe(kImSeMove);
        return 0;
    }
    if (Pressed(kActionCancel)) {
        PlaySe(kImSeCancel);
        // Leaving without a choice is allowed. The report leads back to the upgrade windows, where
        // Ok with nothing pending opens the grid again while a bonus can still be chosen.
        g_windows.Show(kUpgradeWinReport);
        g_windows.SetCurrent(kUpgradeWinReport);
        OpenGeneralDialog(1, TextTable::GetLine("FCB_Report", 0, {}), nullptr, nullptr, nullptr, 0, 0, 0, -1, -1, 0,
                          0, 0);
        return 0;
    }
    // The cell under the pointer.
    const float x = PointerX();
    const float y = PointerY();
    int32_t cellRow = -1;
    int32_t cellColumn = -1;
    for (int32_t j = 0; j < 4; ++j) {
        // Rows begin at -0.31 and are 0.11 high; columns begin at -0.77 and are 0.77 wide. The
        // point x = 0.2, y = -0.05 lies in row 2 (-0.09 to 0.02) and column 1, which is cell 6.
        if (y >= 0.11f * static_cast<float>(j) - 0.31f && y < 0.11f * static_cast<float>(j + 1) - 0.31f) cellRow = j;
    }
    for (int32_t i = 0; i < 2; ++i) {
        if (x >= 0.77f * static_cast<float>(i) - 0.77f && x < 0.77f * static_cast<float>(i + 1) - 0.77f) cellColumn = i;
    }
    const bool overCell = cellRow >= 0 && cellColumn >= 0;
    const bool clicked = overCell && Clicked();
    // The cursor moves first, so that the Ok branch below works on the clicked cell.
    if (clicked) {
        g_upgrade.bonusRow = cellRow;
        g_upgrade.bonusColumn = cellColumn;
    }
    if (Pressed(kActionOk) || clicked) {
        const FullCustomBonusRow* row = GetFullCustomBonusRow(g_upgrade.bonusRow + 4 * g_upgrade.bonusColumn);
        if (row == nullptr || row->disabled != 0) {
            PlaySe(kImSeRefuse);
            return 0;
        }
        g_windows.Show(kUpgradeWinQuestion);
        g_windows.SetCurrent(kUpgradeWinQuestion);
        OpenSetFunctionQuestion();
        PlaySe(kImSeConfirm);
        return 0;
    }
    if (Pressed(kActionSpecial2)) {
        PlaySe(kImSeConfirm);
        // Only the range cell opens the status screen. The header window is made current for the
        // sake of its handler, StatusFromChoiceInput, which steps that screen and then reopens the
        // grid.
        if (g_upgrade.bonusRow + 4 * g_upgrade.bonusColumn == kFullCustomBonusRangeCell) {
            OpenStatusWithOptions(3, nullptr, GetUpgradeFormShown(), 0x200A, false, false);
            g_windows.HideAll();
            g_windows.SetCurrent(kUpgradeWinHeader);
        }
        return 0;
    }
    if (Pressed(kActionStart)) {
        PlaySe(16);
        return 0;
    }
    // Follows the pointer only when it moves, so a resting pointer does not pull the cursor back
    // after a key.
    if (overCell && GetMouseState().moved != 0 &&
        (cellRow != g_upgrade.bonusRow || cellColumn != g_upgrade.bonusColumn)) {
        g_upgrade.bonusRow = cellRow;
        g_upgrade.bonusColumn = cellColumn;
        PlaySe(kImSeMove);
    }
    return 0;
}

int32_t SetFunctionQuestionInput() {
    const int32_t result = PollGeneralDialog();
    if (result >= 0) g_upgrade.dialogChoice = result;
    // A negative result means the dialog has no answer yet, and only then does Cancel return to
    // the grid.
    if (Pressed(kActionCancel) && result < 0) {
        PlaySe(kImSeCancel);
        g_windows.Hide(kUpgradeWinQuestion);
        g_windows.SetCurrent(kUpgradeWinBonusFull);
        return 0;
    }
    if (result < 0 && !Pressed(kActionOk)) return 0;
    // Choice 0 stores the cell's bonus id for the form shown and returns to the upgrade windows;
    // another choice goes back to the grid with its cursor kept.
    if (g_upgrade.dialogChoice == 0) {
        const FullCustomBonusRow* row = GetFullCustomBonusRow(g_upgrade.bonusRow + 4 * g_upgrade.bonusColumn);
        if (row != nullptr) SetNibble132AndRestore(GetUpgradeFormShown(), row->id);
        ShowUpgradeWindows();
        PlaySe(25);
    } else {
        g_windows.Hide(kUpgradeWinQuestion);
        g_windows.SetCurrent(kUpgradeWinBonusFull);
        PlaySe(kImSeConfirm);
    }
    return 0;
}

int32_t ReportInput() {
    const int32_t result = PollGeneralDialog();
    const bool cancel = Pressed(kActionCancel);
    if (!(Pressed(kActionOk) || cancel || result >= 0)) return 0;
    // An answer from the dialog in the same frame outranks Cancel for the sound; the windows shown
    // next are the same.
    PlaySe(cancel && result < 0 ? kImSeCancel : kImSeConfirm);
    ShowUpgradeWindows();
    return 0;
}

int32_t StatusFromChoiceInput() {
    if (StepStatusScreen() != -1) OpenFullCustomBonusChoice();
    return 0;
}

int32_t CustomBonusNoticeInput() {
    KZT_UIT_OkButton* button = g_upgrade.okButtonTask;
    if (button != nullptr) button->Update(0);
    // Without a button the notice can still be closed with Ok or Cancel. A click on the button
    // closes it without a sound from here.
    const bool buttonPressed = button != nullptr && button->firstClicked != 0;
    if (Pressed(kActionOk)) {
        PlaySe(kImSeConfirm);
    } else if (Pressed(kActionCancel)) {
        PlaySe(kImSeCancel);
    } else if (!buttonPressed) {
        return 0;
    }
    g_windows.Hide(kUpgradeWinCustomNotice);
    // Award notices come next; WaitAwardNoticesInput then gives the input back to a row window or
    // the grid.
    g_windows.SetCurrent(kUpgradeWinAwardWait);
    CloseOkButton();
    return 0;
}

int32_t WaitAwardNoticesInput() {
    if (!StepAwardNotices()) return 0;
    // The window still shown tells where to go back to. The grid is the remaining case, as
    // OpenFullCustomBonusChoice hides both row windows.
    if (g_windows.IsShown(kUpgradeWinStatRows)) {
        g_windows.SetCurrent(kUpgradeWinStatRows);
    } else if (g_windows.IsShown(kUpgradeWinWeaponRow)) {
        g_windows.SetCurrent(kUpgradeWinWeaponRow);
    } else {
        g_windows.SetCurrent(kUpgradeWinBonusFull);
    }
    return 0;
}
