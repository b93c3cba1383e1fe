// The upgrade scene: the player spends money on a unit's robot, raising its five stat levels and its weapon level
// row by row, sees the values after and the total cost, and pays for every pending row at once. Reaching level 5
// in all stats grants the robot's custom bonus; reaching 10 lets it choose one full custom bonus out of eight.
// The scene is a window set whose window callbacks take the input; all of its state is one static record.
#pragma once
#include <cstdint>

class CoordinatorListMng;
namespace vela::mt {
class Coordinator;
}

// The sortie menu's entry: the list is copied into the top scene's unit list 1 (cursor on the unit) and the scene is
// set up on the unit with that list (no list: none); returns 1.
int32_t OpenUpgradeSceneWithList(vela::mt::Coordinator* unit, CoordinatorListMng* list);
// The sortie menu's frame: 1 once the scene is over (the top scene's unit list cleared), 0 while it runs.
int32_t StepUpgradeScene();

#include <array>

#include "data/records/master_rows.h"
#include "data/records/unit_objects.h"

class KZT_UIT_OkButton;

// Rows of the scene: 0 HP, 1 EN, 2..4 combat stats 1..3, 5 the weapon level.
inline constexpr int32_t kUpgradeRowCount = 6;
inline constexpr int32_t kUpgradeWeaponRow = 5;
inline constexpr int32_t kUpgradeWeaponsPerPage = 6;
inline constexpr int32_t kUpgradeFormCapacity = 21;
inline constexpr int32_t kUpgradeWindowCount = 9;
// The money the scene compares and shows at most.
inline constexpr int32_t kUpgradeMoneyCap = 99999999;

// Windows of the scene's window set.
enum UpgradeWindow : int32_t {
    kUpgradeWinBonusFull = 0,
    kUpgradeWinQuestion = 1,
    kUpgradeWinReport = 2,
    kUpgradeWinWeapons = 3,
    kUpgradeWinHeader = 4,
    kUpgradeWinStatRows = 5,
    kUpgradeWinWeaponRow = 6,
    kUpgradeWinCustomNotice = 7,
    kUpgradeWinAwardWait = 8,
};

// The cost kind of each row's stat (the unit rules' stat kinds: 0 HP, 1 EN, 2 sight, 3 mobility, 4 armour); the
// weapon row's cost class is the robot's own.
inline constexpr std::array<int32_t, kUpgradeRowCount - 1> kUpgradeRowCostKinds = {0, 1, 4, 3, 2};

// One cell of the full-custom-bonus grid (cell = row + 4 x column): the bonus id, the summary key, the robot families
// (upper 16 bits of a robot id) that cannot take it, ending with -1 (null: no list), and the flag set from the
// loaded unit's family.
struct FullCustomBonusRow {
    int32_t id;
    const char* summaryKey;
    const int16_t* families;
    uint8_t disabled;
};
inline constexpr int32_t kFullCustomBonusCells = 8;
inline constexpr int32_t kFullCustomBonusRangeCell = 6;
// The row of a cell (its disabled flag follows the last unit loaded); null outside 0..7.
const FullCustomBonusRow* GetFullCustomBonusRow(int32_t cell);

// The name and summary keys of each full-custom-bonus id (0 none, 1..8 the bonuses, 9 the choice still open, 10 no
// robot).
struct FullCustomBonusText {
    const char* nameKey;
    const char* summaryKey;
};
inline constexpr int32_t kFullCustomBonusTextCount = 11;
extern const std::array<FullCustomBonusText, kFullCustomBonusTextCount> FullCustomBonusTextTable;
// The entry shown for a robot: its bonus id when set, 9 when it has none but may choose, 0 when it may not yet, 10
// without robot; an index above 10 reads 10.
int32_t GetFullCustomBonusTextIndex(const RobotObject* robot);
// The name text of that entry (the status pages show it); "" while the scene texts lack it.
const char* GetRobotBonusText(const RobotObject* robot);

struct UpgradeForm {
    vela::mt::Coordinator* unit;
    RobotObject* robot;
    int32_t linkKind;
};
struct UpgradeWeaponEntry {
    const WeaponRecord* weapon;
    int32_t power;
};

struct UpgradeSceneState {
    int32_t bonusRow = 0;
    int32_t bonusColumn = 0;
    int32_t currentRow = 0;
    int32_t weaponPage = 0;
    int32_t lastWeaponPage = 0;
    int32_t dialogChoice = 0;
    int32_t pendingCost = 0;
    float rowPitch = 0;
    CoordinatorListMng* unitList = nullptr;
    uint8_t weaponUpgradeBlocked = 0;
    std::array<uint8_t, 8> targets{};
    std::array<UpgradeForm, kUpgradeFormCapacity> forms{};
    int32_t formCount = 0;
    int32_t formShown = 0;
    std::array<UpgradeWeaponEntry, kWeaponSlotCount> weapons{};
    int32_t weaponCount = 0;
    KZT_UIT_OkButton* okButtonTask = nullptr;
    int32_t stepState = 0;
};

UpgradeSceneState& GetUpgradeSceneState();
// Closes the notice's OK button and zeroes the state (the soft reset's and the tests' reset).
void ResetUpgradeScene();
// The unit the scene edits (forms entry 0) and the form shown; null before a set-up.
vela::mt::Coordinator* GetUpgradeSceneUnit();
vela::mt::Coordinator* GetUpgradeFormShown();
// The reference-space geometry (x / 960 - 1, y / 540 - 1) the rows are hit-tested and drawn with: a row's top, the
// gauges' left edge and the width of one gauge cell (0.026 with 15 levels, 0.039 with 10).
float UpgradeRowTop(int32_t row);
inline constexpr float kUpgradeGaugeLeft = -0.22f;
float UpgradeGaugeCellWidth();
// The scene's window set.
class SceneWindowSet;
SceneWindowSet& GetUpgradeWindows();

// The top menu's entry: state zeroed, row 5 when asked (else 0), the unit loaded, the windows shown, the list kept
// with its cursor on the unit.
void SetupUpgradeScene(vela::mt::Coordinator* unit, CoordinatorListMng* list, bool startOnWeaponRow);
// Draws the scene (the status image of the form shown while the header is up) and returns the current window's
// result: -2 the player leaves, 2 or 3 the status screen is asked for (3 from the weapon row), else -1 or 0.
int32_t DrawUpgradeScene();
// Puts the caller's list cursor on the scene's unit.
void SyncUpgradeListCursor();
void LoadUnitIntoUpgradeScene(vela::mt::Coordinator* unit);
void ShowUpgradeWindows();
void OpenFullCustomBonusChoice();
void BuildUpgradeWeaponList();
void ComputePendingUpgradeCost();
void ExecuteUpgrade();
void OpenSetFunctionQuestion();
// Left (-1) or Right (+1) on the current row: the target moves within the current level and the cap.
void ChangeUpgradeTarget(int32_t step);

// The window callbacks.
int32_t UpgradeRowsInput();
int32_t StatRowsInput();
int32_t WeaponPageInput();
int32_t FullCustomBonusChoiceInput();
int32_t SetFunctionQuestionInput();
int32_t ReportInput();
int32_t StatusFromChoiceInput();
int32_t CustomBonusNoticeInput();
int32_t WaitAwardNoticesInput();
