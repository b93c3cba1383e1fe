// The one weapon list of the program: a paged list of a unit's weapons with the details of the weapon under the
// cursor, a second detail page, a caution window that explains why a weapon cannot be used, and a viewer of a map
// weapon's area. The battle weapon select opens it in a selection mode and runs Update once a frame until a weapon
// is chosen or the list is cancelled; the intermission screens open it in a view mode to bind a unit and its listed
// weapons and then use GetMaxRange and DrawMapWeaponArea.
//
// The panel is global state: one instance for the whole process, reset only by Open; between uses it keeps the last
// unit and list. Its scratch buffers (the row layout's sub-part cache and the viewer's two cell lists) are members,
// so nothing is allocated per frame. Main thread only.
#pragma once
#include <array>
#include <cstdint>

#include "data/records/unit_objects.h"
#include "draw2d/skin/skin.h"
#include "rules/ranges/range_cells.h"

namespace vela::mt {
class Coordinator;
}
namespace rask::mt {
class TagDun;
}
struct FollowUpRecord;

// The listing rules (the battle weapon select maps its own modes 0..5 to 1, 5, 3, 4, 6, 7).
enum WeaponListMode : int32_t {
    kWeaponListView = 0,            // status screen, parts equipment: the displayable weapons, all usable
    kWeaponListSelect = 1,          // attack: usability of each weapon within the squad
    kWeaponListUpgrade = 2,         // upgrade scene: as mode 0
    kWeaponListSupportOther = 3,    // the registered battle weapon record's usable slots
    kWeaponListSupportOwn = 4,      // as 3, with the committed weapon's ammunition and EN taken off
    kWeaponListCounter = 5,         // usability against a target squad, with the slot to preselect
    kWeaponListCombinationA = 6,    // nothing listed
    kWeaponListCombinationB = 7,    // nothing listed
};
inline constexpr int32_t kWeaponListModeCount = 8;

// Modes 1 and 3..7 choose a weapon (unusable weapons refused, shortfalls in the alert style); 0 and 2 only show.
inline bool IsWeaponListSelectionMode(int32_t mode) { return mode != kWeaponListView && mode != kWeaponListUpgrade; }

// The pulse timer of the row cursor.
inline constexpr int kWeaponListCursorPulse = 6;

// Update's results.
inline constexpr int32_t kWeaponListRunning = 0;
inline constexpr int32_t kWeaponListChosen = 1;
inline constexpr int32_t kWeaponListCancelled = 255;

inline constexpr int32_t kWeaponListRequirementLevels = 10;
inline constexpr int32_t kWeaponListEffectKinds = 6;
inline constexpr int32_t kWeaponListSubParts = 13;
inline constexpr int32_t kMapWeaponViewerCells = 4096;
inline constexpr int32_t kMapWeaponImpactCells = 1024;

// The six values of the weapon under consideration (LoadWeaponValues).
struct WeaponListValues {
    int32_t maxAmmo = 0;
    int32_t ammo = 0;
    int32_t en = 0;            // the current EN of the panel unit's robot
    int32_t enCost = 0;
    int32_t requiredWill = 0;
    int32_t will = 0;          // the panel unit's pilot's Will
};

// The map-weapon viewer's animation.
struct WeaponViewerAnimation {
    int32_t rotationFrames = 0;
    int32_t rotation = 0;      // 0..3
    int32_t impactFrames = 0;
    int32_t impactCell = 0;
};

// One entry of the row layout's sub-part cache: {sub-part, the record it refers to, that record's text size}.
struct WeaponListSubPartEntry {
    SkinRecord subPart = nullptr;
    SkinRecord record = nullptr;
    float textSize = 0;
};
using WeaponListSubPartCache = std::array<WeaponListSubPartEntry, kWeaponListSubParts>;

struct WeaponListPanel {
    vela::mt::Coordinator* unit = nullptr;
    rask::mt::TagDun* squad = nullptr;
    int32_t mode = kWeaponListView;
    int16_t cursorRow = 0;
    int16_t page = 0;
    int16_t lastPage = 0;
    int16_t rowsOnPage = 0;
    int32_t rowsPerPage = 7;
    int16_t count = 0;
    std::array<int8_t, kWeaponSlotCount> order{};        // listed slots in display order, -1 empty
    std::array<int32_t, kWeaponSlotCount> usable{};      // 1 usable, 0 listed but not usable, -1 not listed
    std::array<uint32_t, kWeaponSlotCount> reasons{};    // WeaponUnusableReason bits per slot
    int16_t committedSlot = 0;
    int16_t committedEnCost = 0;
    int32_t detailPageB = 0;
    int32_t cautionShown = 0;
    WeaponListValues values;
    std::array<uint8_t, kWeaponListRequirementLevels> requirementLevels{};  // 1: a listed kind-1 weapon has the level
    std::array<uint8_t, kWeaponListEffectKinds> effectKinds{};              // distinct kinds 1..11 ascending, 0 empty
    WeaponViewerAnimation viewer;

    // Fixed scratch of the drawing (not state).
    WeaponListSubPartCache subParts{};
    std::array<MapCellXY, kMapWeaponViewerCells> areaCells{};
    std::array<MapCellXY, kMapWeaponImpactCells> impactCells{};

    // The one panel.
    static WeaponListPanel& Get();

    // Binds the unit and lists its weapons by mode. `target` is the target squad of mode 5; `initialSlot` the slot
    // to put the cursor on (-1: the mode's default); `committedSlot` is read in mode 4 only.
    static void Open(vela::mt::Coordinator* unit, int32_t mode, int32_t ruleArgument, rask::mt::TagDun* target,
                     int32_t initialSlot, int16_t committedSlot);
    // One frame as a chooser: kWeaponListRunning, kWeaponListChosen (GetCursorWeaponSlot) or kWeaponListCancelled.
    static int32_t Update();
    // The slot under the cursor; -1 when that entry is empty.
    static int32_t GetCursorWeaponSlot();
    // The six values of a slot of the panel's unit (all 0 without unit, robot or weapon table).
    static void LoadWeaponValues(int32_t slot);
    // The highest maximum range over the listed slots that hold a weapon of the unit (map weapons skipped on
    // request); 0 when nothing is listed, for a null unit or one without weapon table.
    static int32_t GetMaxRange(vela::mt::Coordinator* unit, bool skipMapWeapons);
    // Draws the map-weapon viewer for the unit's weapon in the slot and advances its animation.
    static void DrawMapWeaponArea(vela::mt::Coordinator* unit, int32_t slot);
    // Rows of the current page.
    static int16_t RowsOnPage();
    // The row under the mouse; false when there is none.
    static bool HitTestRow(int32_t& row);

    // The battle weapon record modes 3 and 4 list from (the status screen's battle weapon view registers it).
    static void SetBattleWeaponRecord(const FollowUpRecord* record);
    static const FollowUpRecord* BattleWeaponRecord();
};

// Gives the battle weapon selection the panel as its weapon list (start-up).
void RegisterWeaponListPanel();

// Power order over two listed slots of the panel's unit: ascending power (a combination weapon by its combination
// power), equal powers by slot.
bool CompareWeaponsByPower(int8_t a, int8_t b);

// The caution window's lines 1..8 for a reason word: the text key and whether it is highlighted. Line 8 of a
// combination weapon without any of its bits shows "WeaponReason_Combi" without highlight.
struct WeaponReasonLine {
    const char* key;
    bool highlighted;
};
WeaponReasonLine GetWeaponReasonLine(int32_t line, uint32_t reasons, bool comboWeapon);

// The weapon record in a slot of the unit's weapon table; null without unit, table or weapon, or for a slot outside
// 0..20.
const WeaponRecord* WeaponInSlot(const vela::mt::Coordinator* unit, int32_t slot);

// The displayable slots of a unit: 1 for each present weapon, a combination weapon only when its members are
// available. Without unit or weapon table every entry is 0.
void ListDisplayableWeapons(vela::mt::Coordinator* unit, rask::mt::TagDun* squad,
                            std::array<uint8_t, kWeaponSlotCount>& out);
