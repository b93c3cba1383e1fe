// The 19 list definitions of the list window: layouts, callback tables, column pages, the sort key of every sort
// row, cursor memory ids, secondary keys and handlers.
#include "music/screens/robot_list_callbacks.h"
#include "ui/providers/list_rows.h"
#include "ui/providers/list_window.h"
#include "unitdev/lists/map_target_list_actions.h"
#include "unitdev/lists/team_list.h"
#include "unitdev/sortie/select_list.h"

namespace {

using W = KZT_UIT_SF_ListWindow;

// Row copies these four numbers into each definition; the lists with another pointer area
// overwrite them afterwards.
constexpr float kPointerDefault[4] = {-0.96f, -0.58f, 1.91f, 0.1115f};

// ---- callback tables (entry 0 empty) ----
constexpr SkinCallback kTeamUnitMain[] = {nullptr, DrawTeamListFrame, DrawUnitRows, DrawListCursorBarShifted,
                                          RunFooterElement};
// Same frame and cursor bar as the unit table above, but with squad rows and no footer element.
constexpr SkinCallback kTeamSquadMain[] = {nullptr, DrawTeamListFrame, DrawSquadRows, DrawListCursorBarShifted};
constexpr SkinCallback kSortieMain[] = {nullptr, DrawSortieListHeader, DrawSortieListRows, DrawListCursorBar};
constexpr SkinCallback kMotherShipMain[] = {nullptr, DrawMothershipListRows, DrawMothershipListPane,
                                            DrawListCursorBar};
constexpr SkinCallback kSpiritTargetMain[] = {nullptr, DrawSpiritTargetPane, DrawSpiritTargetRows, DrawListCursorBar,
                                              DrawSpiritTargetListKey};
constexpr SkinCallback kTargetTagMain[] = {nullptr, DrawTargetTagPane, DrawTargetTagRows, DrawListCursorBar,
                                           DrawListFrame};
constexpr SkinCallback kTargetUnitMain[] = {nullptr, DrawTargetUnitPane, DrawTargetUnitRows, DrawListCursorBar,
                                            DrawListFrame};
constexpr SkinCallback kRobotMain[] = {nullptr, DrawLaunchListFrame, DrawRobotRows, DrawListCursorBar,
                                        DrawRobotListFrame};
// Borrows the robot rows and keeps entry 4 as an explicit null, so the table is as long as
// kRobotMain.
constexpr SkinCallback kEquipMain[] = {nullptr, DrawEquipListFrame, DrawRobotRows, DrawListCursorBar, nullptr};
constexpr SkinCallback kTransferRobotMain[] = {nullptr, DrawTransferListDetail, DrawTransferRobotListRows,
                                                DrawListCursorBar};
// The page tables share one shape: sort labels at entry 1, the column contents at entry 2. The
// five robot tables serve the robot, enhance and upgrade pages alike, so a change to one shows in
// all of those lists.
constexpr SkinCallback kRobotP1[] = {nullptr, DrawPageSortLabels, DrawRobotPage1};
constexpr SkinCallback kRobotP2[] = {nullptr, DrawPageSortLabels, DrawRobotPage2};
constexpr SkinCallback kRobotP3[] = {nullptr, DrawPageSortLabels, DrawRobotPage3};
constexpr SkinCallback kRobotP4[] = {nullptr, DrawPageSortLabels, DrawRobotPage4};
constexpr SkinCallback kRobotP5[] = {nullptr, DrawPageSortLabels, DrawRobotPage5};
constexpr SkinCallback kPilotMain[] = {nullptr, DrawPilotListFrame, DrawPilotRows, DrawListCursorBar, RunFooterElement};
constexpr SkinCallback kLaunchMain[] = {nullptr, DrawLaunchListFrame, DrawUnitRows, DrawListCursorBar, RunLaunchFooter};
// Serves both kShotDown and kKill, which differ in their pages and sort keys rather than in this
// table.
constexpr SkinCallback kKillMain[] = {nullptr, DrawKillListFrame, DrawUnitRows, DrawListCursorBar};
constexpr SkinCallback kTransferPilotMain[] = {nullptr,           DrawListImageRows,    DrawTransferPilotRows,
                                               DrawListCursorBar, DrawPageIndicatorRow, DrawTransferPilotPanel};

constexpr SkinCallback kUnitP1[] = {nullptr, DrawPageSortLabels, DrawUnitPageP1};
constexpr SkinCallback kUnitP2[] = {nullptr, DrawPageSortLabels, DrawUnitPageP2};
constexpr SkinCallback kUnitP3[] = {nullptr, DrawPageSortLabels, DrawUnitPageP3};
constexpr SkinCallback kUnitP4[] = {nullptr, DrawPageSortLabels, DrawUnitPageP4};
constexpr SkinCallback kUnitP5[] = {nullptr, DrawPageSortLabels, DrawUnitPageP5};
constexpr SkinCallback kLabelsOnly[] = {nullptr, DrawPageSortLabels, nullptr};
constexpr SkinCallback kPilotP1[] = {nullptr, DrawPageSortLabels, DrawPilotPage1};
constexpr SkinCallback kPilotP4[] = {nullptr, DrawPageSortLabels, DrawPilotPage4};
constexpr SkinCallback kSquadP1[] = {nullptr, DrawPageSortLabels, DrawSquadPageP1};
constexpr SkinCallback kSquadP2[] = {nullptr, DrawPageSortLabels, DrawSquadPageP2};
constexpr SkinCallback kSquadP3[] = {nullptr, DrawPageSortLabels, DrawSquadPageP3};
constexpr SkinCallback kSquadP4[] = {nullptr, DrawPageSortLabels, DrawSquadPageP4};
constexpr SkinCallback kSquadP5[] = {nullptr, DrawPageSortLabels, DrawSquadPageP5};
constexpr SkinCallback kUpgradeP1[] = {nullptr, DrawPageSortLabels, DrawUpgradePage};
constexpr SkinCallback kTrainingMain[] = {nullptr, DrawTrainingListFrame, DrawTrainingPilotRows, DrawListCursorBar,
                                          RunFooterElement};
constexpr SkinCallback kEnhanceMain[] = {nullptr, DrawEnhanceListFrame, DrawPartsRobotRows, DrawListCursorBar,
                                         RunPartsFooter};
constexpr SkinCallback kUpgradeMain[] = {nullptr, DrawUpgradeListFrame, DrawRobotRows, DrawListCursorBar,
                                         RunFooterElement};
constexpr SkinCallback kPilotP2[] = {nullptr, DrawPageSortLabels, DrawPilotPage2};
constexpr SkinCallback kPilotP3[] = {nullptr, DrawPageSortLabels, DrawPilotPage3};
constexpr SkinCallback kKillPage[] = {nullptr, DrawPageSortLabels, DrawKillPage};
constexpr SkinCallback kShotDownPage[] = {nullptr, DrawPageSortLabels, DrawShotDownPage};

// ---- column pages ----
constexpr ListColumnPage kTeamUnitPages[] = {
    {"KZFK_TeamList_UNIT_P1", kUnitP1, 2, 3},  {"KZFK_TeamList_UNIT_P2", kUnitP2, 5, 4},
    {"KZFK_TeamList_UNIT_P3", kUnitP3, 9, 2},  {"KZFK_TeamList_UNIT_P4", kUnitP4, 11, 2},
    {"KZFK_TeamList_UNIT_P5", kUnitP5, 13, 4}, {nullptr, nullptr, 0, 0},
};
// Only one row comes before the first page here, so the pages start at 1 and run to 19+10=29, the
// length of kTeamSquadKeys.
constexpr ListColumnPage kTeamSquadPages[] = {
    {"KZFK_TeamList_TAG_P1", kSquadP1, 1, 2},   {"KZFK_TeamList_TAG_P2", kSquadP2, 3, 6},
    {"KZFK_TeamList_TAG_P3", kSquadP3, 9, 6},   {"KZFK_TeamList_TAG_P4", kSquadP4, 15, 4},
    {"KZFK_TeamList_TAG_P5", kSquadP5, 19, 10}, {nullptr, nullptr, 0, 0},
};
constexpr ListColumnPage kRobotPages[] = {
    {"KZFK_List_Robot_1p", kRobotP1, 2, 2},  {"KZFK_List_Robot_2p", kRobotP2, 4, 6},
    {"KZFK_List_Robot_3p", kRobotP3, 10, 7}, {"KZFK_List_Robot_4p", kRobotP4, 17, 2},
    {"KZFK_List_Robot_5p", kRobotP5, 19, 5}, {nullptr, nullptr, 0, 0},
};
// The robot pages moved down by one row, because kEnhanceKeys holds one more key ahead of them.
constexpr ListColumnPage kEnhancePages[] = {
    {"KZFK_List_Robot_1p", kRobotP1, 3, 2},  {"KZFK_List_Robot_2p", kRobotP2, 5, 6},
    {"KZFK_List_Robot_3p", kRobotP3, 11, 7}, {"KZFK_List_Robot_4p", kRobotP4, 18, 2},
    {"KZFK_List_Robot_5p", kRobotP5, 20, 5}, {nullptr, nullptr, 0, 0},
};
// The upgrade page takes rows 2 and 3, which pushes the shared robot pages down by two: the first
// starts at 4 instead of 2.
constexpr ListColumnPage kUpgradePages[] = {
    {"KZFK_List_RobotKaizou_1p", kUpgradeP1, 2, 2},
    {"KZFK_List_Robot_1p", kRobotP1, 4, 2},
    {"KZFK_List_Robot_2p", kRobotP2, 6, 6},
    {"KZFK_List_Robot_3p", kRobotP3, 12, 7},
    {"KZFK_List_Robot_4p", kRobotP4, 19, 2},
    {"KZFK_List_Robot_5p", kRobotP5, 21, 5},
    {nullptr, nullptr, 0, 0},
};
// Shared by the pilot and training lists. Three rows come first, and 16+3=19 matches the length of
// kPilotKeys.
constexpr ListColumnPage kPilotPages[] = {
    {"KZFK_List_Pilot_1p", kPilotP1, 3, 1},
    {"KZFK_List_Pilot_2p", kPilotP2, 4, 6},
    {"KZFK_List_Pilot_3p", kPilotP3, 10, 6},
    {"KZFK_List_Pilot_4p", kPilotP4, 16, 3},
    {nullptr, nullptr, 0, 0},
};
// Mixes unit and robot contents under layouts of its own. The second page, for instance, draws
// DrawRobotPage2 on rows 7 to 12, while the robot list has the same contents on rows 4 to 9.
constexpr ListColumnPage kSortiePages[] = {
    {"KZFK_List_Shutugeki_1p", kUnitP2, 3, 4}, {"KZFK_List_Shutugeki_2p", kRobotP2, 7, 6},
    {"KZFK_TeamList_UNIT_P3", kUnitP3, 13, 2}, {"KZFK_TeamList_UNIT_P4", kUnitP4, 15, 2},
    {"KZFK_TeamList_UNIT_P5", kUnitP5, 17, 4}, {nullptr, nullptr, 0, 0},
};
constexpr ListColumnPage kShotDownPages[] = {{"KZFK_List_GekituiHi_p", kShotDownPage, 2, 2}, {nullptr, nullptr, 0, 0}};
constexpr ListColumnPage kKillPages[] = {{"KZFK_List_Gekitui_p", kKillPage, 2, 3}, {nullptr, nullptr, 0, 0}};
constexpr SkinCallback kTransferRobotP1[] = {nullptr, DrawPageSortLabels, DrawTransferListPilotPage};
constexpr ListColumnPage kTransferRobotPages[] = {{"KZFK_List_Nosekae1p", kTransferRobotP1, 2, 2},
                                                  {nullptr, nullptr, 0, 0}};

// ---- sort keys by sort row ----
constexpr int32_t kTeamUnitKeys[] = {63, 59, 4, 5, 3, 60, 26, 29, 47, 27, 61, 2, 21, 6, 7, 38, 39};
// Up to row 19 the key is the row plus one, but row 20 has key 26 and row 24 has key 21. The key
// can't be worked out from the row, so the order must follow the columns.
constexpr int32_t kTeamSquadKeys[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                      16, 17, 18, 19, 20, 26, 27, 28, 29, 21, 22, 23, 24, 25};
constexpr int32_t kRobotKeys[] = {59, 63, 60, 26, 16, 12, 13, 14, 4, 3, 18, 19,
                                  20, 22, 23, 24, 25, 2,  21, 6,  7, 9, 79, 10};
constexpr int32_t kPilotKeys[] = {60, 26, 62, 59, 40, 41, 42, 43, 44, 45, 29, 46, 32, 33, 34, 35, 36, 37, 48};
// Equals kRobotKeys with 58 put in at row 2; everything after it moves down one row, in step with
// kEnhancePages.
constexpr int32_t kEnhanceKeys[] = {59, 63, 58, 60, 26, 16, 12, 13, 14, 4, 3,  18, 19,
                                    20, 22, 23, 24, 25, 2,  21, 6,  7,  9, 79, 10};
// Equals kRobotKeys with 56 and 57 put in at rows 2 and 3, the two rows of the upgrade page. A
// change to the robot columns has to be made in all three key tables.
constexpr int32_t kUpgradeKeys[] = {59, 63, 56, 57, 60, 26, 16, 12, 13, 14, 4, 3,  18,
                                    19, 20, 22, 23, 24, 25, 2,  21, 6,  7,  9, 79, 10};
constexpr int32_t kSortieKeys[] = {32, 1, 33, 34, 4, 5, 6, 20, 26, 27, 28, 2, 3, 11, 12, 35, 36, 37, 38, 24, 25};
constexpr int32_t kShotDownKeys[] = {77, 59, 60, 26};
constexpr int32_t kKillKeys[] = {63, 59, 30, 60, 26};
// Has 17 keys like kTeamUnitKeys because both are used with kTeamUnitPages, but the same row can
// sort differently: row 2 has key 2 here and key 4 there.
constexpr int32_t kTargetSquadKeys[] = {1, 33, 2, 40, 3, 34, 4, 5, 6, 11, 12, 35, 36, 37, 38, 24, 25};
constexpr int32_t kTransferRobotKeys[] = {59, 63, 60, 26};
constexpr int32_t kTransferPilotKeys[] = {62, 60, 26};

// Action handlers in the order Ok, Special1, Special2, Start, Help.
constexpr ListDefinition Row(const char* key, SkinCallbacks callbacks, ListInputHandler input, int32_t common,
                             const ListColumnPage* pages, const int32_t* keys, int32_t listId, int32_t secondary,
                             int32_t flags, ListActionHandler ok = nullptr, ListActionHandler special1 = nullptr,
                             ListActionHandler special2 = nullptr, ListActionHandler start = nullptr) {
    // The initialiser is positional, so its order must match the fields of ListDefinition. Help is
    // null in each definition built here, and the page size is the common one unless the caller
    // changes it later. The pointer numbers are listed singly because an array can't be
    // initialised from another array.
    return {key,
            callbacks,
            input,
            common,
            kListRowsPerPage,
            pages,
            keys,
            nullptr,
            {ok, special1, special2, start, nullptr},
            listId,
            secondary,
            flags,
            {kPointerDefault[0], kPointerDefault[1], kPointerDefault[2], kPointerDefault[3]}};
}

// Used by all the lists except kSortie and kMotherShip, which pass HandleSortieListInput instead.
constexpr ListInputHandler kTaskInput = W::HandleTaskInput;
constexpr int32_t kGroup = kListGroupByMarker;

// The number after the input handler is the count of sort rows ahead of the first page, 2 here as
// in kTeamUnitPages. The numbers after the keys are list id 4, secondary key 59 and the flags.
constexpr ListDefinition kTeamUnit =
    Row("KZFK_TeamList_UNIT", kTeamUnitMain, kTaskInput, 2, kTeamUnitPages, kTeamUnitKeys, 4, 59, kGroup,
        TeamListChooseUnit, ToggleUnitPilotMarker, nullptr, TeamListNextGroup);
// Has the same list id 4 as the unit view, so the two share one cursor memory id. Unlike that view
// it is not grouped by marker, although Special1 still toggles the marker.
constexpr ListDefinition kTeamSquad =
    Row("KZFK_TeamList_TAG", kTeamSquadMain, kTaskInput, 1, kTeamSquadPages, kTeamSquadKeys, 4, 1, 0,
        TeamListChooseSquad, ToggleUnitPilotMarker, nullptr, TeamListNextGroup);
// Ok is null and only Special1 has a handler, so the null before ToggleUnitPilotMarker must stay
// to keep it in the right slot.
constexpr ListDefinition kRobot = Row("KZFK_List_Robot", kRobotMain, kTaskInput, 2, kRobotPages, kRobotKeys, 0, 59,
                                      kGroup, nullptr, ToggleUnitPilotMarker);
constexpr ListDefinition kPilot = Row("KZFK_List_Pilot", kPilotMain, kTaskInput, 3, kPilotPages, kPilotKeys, 1, 60,
                                      kGroup, nullptr, ToggleUnitPilotMarker);
constexpr ListDefinition kEnhance =
    Row("KZFK_List_RobotParts_Kyouka", kEnhanceMain, kTaskInput, 3, kEnhancePages, kEnhanceKeys, 2, 59, kGroup);
// Takes the robot pages and keys unchanged, so it differs from kRobot in layout, callback table,
// list id and handlers.
constexpr ListDefinition kEquip =
    Row("KZFK_List_RobotParts_Kansou", kEquipMain, kTaskInput, 2, kRobotPages, kRobotKeys, 12, 59, kGroup);
constexpr ListDefinition kUpgrade =
    Row("KZFK_List_RobotKaizou", kUpgradeMain, kTaskInput, 2, kUpgradePages, kUpgradeKeys, 11, 59, kGroup);
constexpr ListDefinition kTraining =
    Row("KZFK_List_Pilot_5p", kTrainingMain, kTaskInput, 3, kPilotPages, kPilotKeys, 10, 60, kGroup);
// Shows the team list's unit pages and keys but has its own list id 5. Ok launches and Special2
// opens the detail; the null between them holds the Special1 slot.
constexpr ListDefinition kLaunch = Row("KZFK_List_Hassin", kLaunchMain, kTaskInput, 2, kTeamUnitPages, kTeamUnitKeys, 5,
                                       59, kGroup, LaunchFromCarrier, nullptr, OpenLaunchDetail);
// Row has no parameter for the pointer area, so a lambda run at compile time builds the definition
// and then changes it. No action handlers are given.
constexpr ListDefinition kSortie = [] {
    ListDefinition row =
        Row("KZFK_List_Shutugeki", kSortieMain, HandleSortieListInput, 3, kSortiePages, kSortieKeys, -1, 1, kGroup);
    row.pointerArea[0] = -1.0f, row.pointerArea[1] = -0.57f, row.pointerArea[2] = 2.0f, row.pointerArea[3] = 0.11f;
    return row;
}();
// Has neither pages nor sort keys, and so no leading rows, no secondary key and no grouping. It
// shows 8 rows a page instead of kListRowsPerPage, with a pointer area of its own.
constexpr ListDefinition kMotherShip = [] {
    ListDefinition row = Row("KZFK_DL_Select_Bokan", kMotherShipMain, HandleSortieListInput, 0, nullptr, nullptr, -1, 0, 0);
    row.rowsPerPage = 8;
    row.pointerArea[0] = -0.58f, row.pointerArea[1] = -0.46f, row.pointerArea[2] = 1.1f, row.pointerArea[3] = 0.111f;
    return row;
}();
constexpr ListDefinition kShotDown =
    Row("KZFK_List_GekituiHi", kKillMain, kTaskInput, 2, kShotDownPages, kShotDownKeys, 9, 59, kGroup);
constexpr ListDefinition kKill = Row("KZFK_List_Gekitui", kKillMain, kTaskInput, 2, kKillPages, kKillKeys, 8, 59,
                                     kGroup, nullptr, nullptr, OpenDetailWindowMode1);
// Differs from kTargetUnits only in the key table and the secondary key, 33 instead of 59. Layout,
// callbacks, pages, handlers and list id 6 are the same, so changes to those belong in both.
constexpr ListDefinition kTargetSquads =
    Row("KZFK_List_TaishouUNIT", kSpiritTargetMain, kTaskInput, 2, kTeamUnitPages, kTargetSquadKeys, 6, 33, kGroup,
        SpiritTargetList_OnConfirm, SpiritTargetList_OnToggle);
constexpr ListDefinition kTargetUnits =
    Row("KZFK_List_TaishouUNIT", kSpiritTargetMain, kTaskInput, 2, kTeamUnitPages, kTeamUnitKeys, 6, 59, kGroup,
        SpiritTargetList_OnConfirm, SpiritTargetList_OnToggle);
// Ok gets ListActionNothing here, where other lists without an Ok action pass null.
constexpr ListDefinition kTransferRobots =
    Row("KZFK_List_Nosekae1", kTransferRobotMain, kTaskInput, 2, kTransferRobotPages, kTransferRobotKeys, 13, 59,
        kGroup, ListActionNothing);
// A list without column pages: its three keys all belong to the leading rows, hence the 3. The
// pointer area starts at 0.1 instead of -0.96 and is changed after Row, as in kSortie.
constexpr ListDefinition kTransferPilots = [] {
    ListDefinition row =
        Row("KZFK_List_Nosekae2p", kTransferPilotMain, kTaskInput, 3, nullptr, kTransferPilotKeys, 14, 60, kGroup);
    row.pointerArea[0] = 0.1f, row.pointerArea[1] = -0.58f, row.pointerArea[2] = 0.8f, row.pointerArea[3] = 0.1115f;
    return row;
}();
constexpr ListDefinition kTargetDcom =
    Row("KZFK_List_TaishouDcom_UNIT", kTargetTagMain, kTaskInput, 1, kTeamUnitPages, kTeamUnitKeys, 6, 1, kGroup);
constexpr ListDefinition kTargetDcomUnits =
    Row("KZFK_List_TaishouDcom_UNIT", kTargetUnitMain, kTaskInput, 2, kTeamUnitPages, kTeamUnitKeys, 6, 59, kGroup);

}  // namespace

// The position is the list's index, so kSortie is 9 and kTargetDcomUnits 18; a new list inserted
// in the middle would renumber those after it. The null at index kListDefinitionCount closes the
// table. The definitions have static storage, so these pointers stay valid for the whole run.
const ListDefinition* const ListDefinitions[kListDefinitionCount + 1] = {
    &kTeamUnit,    &kTeamSquad,      &kRobot,          &kPilot,      &kEnhance,         &kEquip, &kUpgrade,
    &kTraining,    &kLaunch,         &kSortie,         &kMotherShip, &kShotDown,        &kKill,  &kTargetSquads,
    &kTargetUnits, &kTransferRobots, &kTransferPilots, &kTargetDcom, &kTargetDcomUnits, nullptr,
};
