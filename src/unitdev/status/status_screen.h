// The status screen: one unit shown on four pages (unit, pilot, robot, weapons), each with a help overlay. There is
// one screen for the process: one state record and one set of 24 windows. A caller opens it on a unit (and the list
// it came from), steps it once a frame until it answers something other than -1, and resets it when it leaves.
#pragma once
#include "data/lists/unit_list_mng.h"
#include "intermission/scenekit/cursor_base.h"
#include "intermission/scenekit/scene_window_set.h"
#include "rules/weapons/weapon_usability.h"
#include "unitdev/display/pilot_display_record.h"
#include "unitdev/display/robot_display_record.h"

#include <array>
#include <cstdint>

namespace rask::mt {
class TagDun;
}
namespace vela::mt {
class Coordinator;
}

// Option bits of the screen.
namespace statusflag {
inline constexpr uint32_t kNoList = 0x0001;      // Previous/Next do nothing
inline constexpr uint32_t kKeepChosen = 0x0002;  // result and paging by the chosen unit; no related-unit paging
inline constexpr uint32_t kLocked = 0x0008;      // Left/Right and tab clicks only sound the buzzer
inline constexpr uint32_t kPassive = 0x0010;     // the pages react to nothing (the host window handles input)
inline constexpr uint32_t kBattle100 = 0x0100;
inline constexpr uint32_t kBattle400 = 0x0400;
inline constexpr uint32_t kBonusHeader = 0x1000;  // header of the full-custom-bonus preview
inline constexpr uint32_t kRangeBonus = 0x2000;   // weapon rows with the range bonus applied
inline constexpr uint32_t kBattleView = 0x4000;   // header of the battle weapon view, battle values in the rows
inline constexpr uint32_t kWeaponNibble = 0xf000; // any of these: the screen starts on the weapon page
inline constexpr uint32_t kBattleViewFlags = 0x440A;
}  // namespace statusflag

// Pages (modes) and window indices of the set.
inline constexpr int32_t kStatusModeUnit = 0;
inline constexpr int32_t kStatusModePilot = 1;
inline constexpr int32_t kStatusModeRobot = 2;
inline constexpr int32_t kStatusModeWeapon = 3;
inline constexpr int32_t kStatusWindowCount = 24;
namespace statuswin {
inline constexpr int32_t kUnitA = 0, kUnitB = 1, kPilot = 2, kPilotA = 3, kPilotB = 4, kRobot = 5, kRobotA = 6,
                         kRobotB = 7, kWeapon = 8, kWeaponA = 9, kWeaponB = 10, kMapWeapon = 11, kTabBar = 12,
                         kSelectHeader = 13, kBonusHeader = 14, kHelpUnit = 18, kHelpUnitBack = 19, kHelpPilot = 20,
                         kHelpPilotBack = 21, kHelpRobot = 22, kHelpWeapon = 23;
}

// Results of a step besides a list position.
inline constexpr int32_t kStatusStayOpen = -1;
inline constexpr int32_t kStatusNoList = -2;
inline constexpr int32_t kStatusSpecial1 = -3;

namespace pelk::scene::statusinfo {

// The help overlay's cursor: the grid's column (Left/Right) and row (Up/Down), the window to go back to, and the
// item or text the overlay explains. The help text lives in the base's label.
class SIHelpCursor : public pelk::CursorBase {
public:
    SIHelpCursor();
    void Reset() override;

    // The column is kept in the base's y, the row in its x.
    int32_t Column() const { return y; }
    int32_t Row() const { return x; }
    void SetCell(int32_t column, int32_t row) {
        y = column;
        x = row;
    }

    int32_t returnWindow = 0;
    int32_t returnSubWindow = -1;
    int32_t cleared = 0;
    int32_t iconIndex = 0;
    const SlotTextRecord* helpItem = nullptr;  // the spirit command explained
};

}  // namespace pelk::scene::statusinfo

// One weapon row of the weapon page.
struct WeaponStatusRow {
    int32_t slot = -1;
    int32_t battleValueA = 0;
    int32_t battleValueB = 0;
    int16_t power = 0;
    int16_t hit = 0;
    int16_t critical = 0;
    int16_t minimumRange = 0;
    int16_t maximumRange = 0;
    int16_t enCost = 0;
    int16_t ammunition = 0;
    int16_t maximumAmmunition = 0;
    int32_t effectKind = 0;
    int32_t needsSkill = 0;
    int16_t requiredWill = 0;
    int32_t requiredPilot = -1;
    uint8_t barrierPenetration = 0;
    uint8_t sizeGapIgnoring = 0;
    uint8_t combination = 0;
    uint8_t mapWeapon = 0;
};

struct CombinationMembers {
    int32_t count = 0;
    std::array<int32_t, 3> robotIds{};
    std::array<uint8_t, 3> flags{};
};

struct WeaponHelpRecord {
    int32_t skillKeySet = 0;
    std::array<uint8_t, 12> flags{};
    std::array<const char*, 6> helpKeys{};
    std::array<const char*, 6> effectNames{};
};

// What the battle weapon view replaced.
struct StatusSavedView {
    uint32_t flags = 0;
    CoordinatorListMng* callerList = nullptr;
    vela::mt::Coordinator* chosen = nullptr;
    int32_t page = 0, pageCount = 0, row = 0, rowsOnPage = 0;
    uint8_t held = 0;  // a view is saved
};

inline constexpr int32_t kStatusPageRows = 7;

struct StatusScreenState {
    uint32_t flags = 0;
    int32_t mode = 0;
    CoordinatorListMng* callerList = nullptr;
    CoordinatorListMng relatedList;
    vela::mt::Coordinator* chosen = nullptr;
    vela::mt::Coordinator* shown = nullptr;
    rask::mt::TagDun* squad = nullptr;
    PilotDisplayRecord pilotRecord;
    RobotDisplayRecord robotRecord;
    pelk::scene::statusinfo::SIHelpCursor helpCursor;
    // "Com_Bar11" (the filler of empty text cells), "Com_RangeBar", "Com_Parentheses".
    std::array<const char*, 3> barTexts{};
    // The weapon rows in page order (a fixed block: a unit has at most 21 weapon slots).
    std::array<WeaponStatusRow, kWeaponSlotCount> weaponRows{};
    int32_t weaponRowCount = 0;
    std::array<WeaponStatusRow*, kStatusPageRows> pageRows{};
    int32_t page = 0, pageCount = 0, row = 0, rowsOnPage = 0;
    CombinationMembers combination;
    std::array<const char*, 3> effectTexts{};
    const char* noteText = nullptr;
    std::array<uint8_t, 4> weaponTerrainRanks{5, 5, 5, 5};
    uint8_t squadUnitMark = 0;
    uint8_t skillMark = 0;
    uint8_t featureMark = 0;
    StatusSavedView savedView;
    WeaponHelpRecord weaponHelp;

    // -1 for a null unit; else Reset, the list, unit and flags stored, Refresh, the bar texts loaded; 0.
    int32_t Begin(CoordinatorListMng* list, vela::mt::Coordinator* unit, uint32_t optionFlags);
    void Reset();
    // The shown unit, the squad, both display records, the weapon rows, the related list and the squad marks.
    void Refresh();
    // The position of the chosen (flag 0x0002) or shown unit in the caller list (the count when absent); -2
    // without a caller list.
    int32_t IndexOfCurrent() const;
    // Ignored for null and, with a caller list, for a unit the list does not hold; else the unit becomes the chosen
    // unit (the list's cursor on it, the range-bonus flag cleared) and Refresh runs.
    void SetUnit(vela::mt::Coordinator* unit);

    // The weapon page (its rows, page and detail).
    void BuildWeaponRows();
    void ClearWeaponPage();
    void FillWeaponPage();
    void SelectWeaponRow();
    WeaponStatusRow* CurrentWeaponRow();
    WeaponStatusRow* WeaponRowAt(int32_t n);
};

StatusScreenState& GetStatusScreenState();
SceneWindowSet& GetStatusWindows();
// The 24 window rows, filled once (every row hidden).
void InitStatusWindows();
const SceneWindowDef& GetStatusWindow(int32_t n);

// Openers: -1 (nothing changed) for a null unit or a list index that does not exist, else 0. Flags with any bit of
// 0xf000 start the weapon page whatever mode is asked.
int32_t OpenStatusForUnit(int32_t mode, CoordinatorListMng* list, vela::mt::Coordinator* unit, uint32_t flags);
int32_t OpenStatusForListEntry(int32_t mode, CoordinatorListMng* list, int32_t index, uint32_t flags);
int32_t OpenStatusWithOptions(int32_t mode, CoordinatorListMng* list, vela::mt::Coordinator* unit, uint32_t flags,
                              bool keepChosen, bool passive);
// The battle preparation's weapon page with battle values: the record becomes the weapon list's battle weapon
// record and the screen shows the record's unit (see status_battle_view.cpp).
void OpenBattleWeaponStatus(const FollowUpRecord* record);

// A negative mode becomes 3, 4 or more becomes 0; the mode's windows opened (others hidden), the weapon page set for
// the way in, the header restored. 0.
int32_t StartStatusScreen(int32_t mode);
void RestoreStatusHeader();
// One frame: -1 stay open; -3 Special1 pressed; otherwise the screen was closed by Cancel and the value is
// IndexOfCurrent.
int32_t StepStatusScreen();
// The intermission background first; -3 is answered as -1.
int32_t StepStatusScreenOverBackground();
void ResetStatusScreen();
int32_t GetStatusScreenMode();
bool IsStatusPilotMissing();
bool IsStatusRobotMissing();
bool IsStatusModeLocked();
bool HasStatusFlag(uint32_t mask);
// At intermission start-up: the related list emptied without giving its nodes back.
void InitStatusRelatedList();
