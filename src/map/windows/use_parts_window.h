// The use-parts window (task kind 21): the consumable parts a robot of the acting squad carries, with the squad's
// robot list beside it. A part is used by its class: on the robot itself at once, or after a squad chosen on the
// map (a pilot with the part-range skill), a crew pilot, or a confirmation on the map for the whole squad around
// it. The use plays the part's effect (map plates, or an area effect), then applies the part through the unit rules,
// marks its slot used and gives the unit command menu back its focus.
#pragma once
#include "data/lists/unit_list_mng.h"
#include "draw2d/skin/skin.h"
#include "ui/dialogs/list_dialogs.h"

#include <array>
#include <cstdint>

struct BoostPartRow;
class KZT_UIT_SelectMapTarget;
struct MapTargetDefinition;

inline constexpr int kUsePartsTask = 21;
// The list definitions of the command.
inline constexpr int32_t kPartUserRobotListId = 8;
inline constexpr int32_t kPartsListId = 9;
inline constexpr int32_t kPartTargetRobotListId = 11;
inline constexpr int32_t kPartTargetPilotListId = 12;
inline constexpr int32_t kPartPilotOtherListId = 26;
inline constexpr int32_t kPartPilotOwnListId = 27;
inline constexpr int32_t kPartRowCapacity = 4;
inline constexpr int32_t kPartRobotRowCapacity = 2;
// The map windows of the command: a squad for the part, and the confirmation of a whole-squad part.
inline constexpr uint32_t kMapTargetPartsConfirm = 9;

// One row of the usable-part table: the effect played at the target and the flags of the use.
inline constexpr uint16_t kPartUseShowsGauges = 0x2;
inline constexpr uint16_t kPartUseListsAreaUnits = 0x8;
struct UsablePartRow {
    int32_t code;
    int16_t effect;
    uint16_t flags;
};
inline constexpr std::array<UsablePartRow, 13> kUsablePartTable = {{
    {42, 59, 2},
    {43, 59, 0},
    {44, 55, 2},
    {45, 56, 2},
    {46, 55, 2},
    {47, 65, 0},
    {48, 65, 0},
    {49, 65, 0},
    {50, 60, 0},
    {51, 71, 0},
    {52, 68, 8},
    {53, 73, 8},
    {0, 60, 0},
}};
// The table row of a part code; the first row for a code not in the table.
const UsablePartRow& FindUsablePartRow(int32_t code);

// A row of the parts list: the part's master row (null: no part), its code, its state (-1 used, 0 no valid target
// now, 1 usable), the slot it is in and the slot's description selector (non-zero: the second description).
struct PartListRow {
    const BoostPartRow* record = nullptr;
    int32_t code = 0;
    int32_t state = 0;
    int32_t slot = -1;
    uint8_t descriptionSelector = 0;
};
// The part's name, its first or second description (by the row's selector); "" when missing.
const char* PartRowName(const PartListRow* row);
const char* PartRowDescription(const PartListRow* row);

// The focus (the family's chosen counter) is 1 on the parts list, 0 on the robot list (the embedded list).
class KZT_UIT_Cmd_UseParts : public KZT_UIT_UserSelectCmd {
public:
    // `parameters` points at a ListDialogOpenParams {parts list, -, robot list}; the link is the squad and the
    // member whose parts are listed first.
    int Open(void* parameters, const KZT_TagCoordSet* link) override;
    int Update(int argument) override;
    void Close(int) override;
    // Shown again (1, 1, bits 0 and 1): the robot rows read anew.
    int OnMessage(int message, int operation, void* value) override;
    // The parts of that robot row's unit, which becomes the user; the cursor on the first row not disabled.
    void RebuildCandidates(int32_t robotRow) override;

    // The part row under the parts cursor; null when none.
    const PartListRow* CurrentPartRow() const;
    // The squad member at the member index.
    vela::mt::Coordinator* UserUnit() const;

    int32_t memberIndex = 0;
    std::array<PartListRow, kPartRowCapacity> partRows{};
    int32_t partCount = 0;
    DrawParam dimmed;
    TagListMng squads;  // the candidate squads handed to a map window

private:
    void ReadRobotRows();
    void DisableFirstRobotWithoutParts();
};

// The usable parts of the unit into the window's rows (at most its parts definition's rows): every slot holding a
// part with a master row, its state by the unit rules; rows of state 0 disabled. The row count; 0 without a unit,
// robot or crew slot in the window's squad.
// Rows of state -1 are disabled too: a used part is shown but not used again.
int32_t ListUsableParts(KZT_UIT_Cmd_UseParts* window, vela::mt::Coordinator* unit);
// Whether the unit holds an unused part with a valid target now (in its squad of the window's link).
bool CountUsableParts(rask::mt::TagDun* tag, vela::mt::Coordinator* unit);

// Uses the part row of the use-parts window at or above the caller (the window itself, or the map or pilot window
// opened over it): its effect played on the map in a wait task over the caller, then FinishPartUse or
// FinishAreaPartUse. `pilot` is the chosen crew pilot of a crew part. False when nothing was started (cue 6 when the
// wait task could not open: the windows then stay as they were).
bool UsePart(KZT_UITask* caller, vela::mt::Coordinator* user, vela::mt::Coordinator* target,
             const PartListRow* row, PilotObject* pilot);
// Opens the crew pilot window of the list definition for the unit of the link over the caller, which takes the flags
// while it is open (input off under the map window, suspended under the parts list). False when it did not open.
bool OpenPartPilotWindow(KZT_UITask* caller, int32_t definitionId, const KZT_TagCoordSet& link, uint16_t callerFlags);
// The end callbacks of the plate wait (kind 44) and of the area effect wait (kind 29).
int FinishPartUse(KZT_UITask* wait, void* argument);
int FinishAreaPartUse(KZT_UITask* wait);
// A part use cut short (the soft reset while its effect plays) ends without its effect: the job is dropped and the
// units an area part reached are let go while the node pool is still the one the list's nodes came from.
void AbandonPartUse();

// The open use-parts window of the manager (the first of kind 21); null when none.
KZT_UIT_Cmd_UseParts* FindUsePartsWindow(KZT_UI_TaskMng& manager);

// List callbacks of the command's definitions.
int ConfirmPartChoice(KZT_UIT_MultiLineSelectDlg* window, int32_t row, int32_t argument);
int CancelPartChoice(KZT_UIT_MultiLineSelectDlg* window, int32_t row, int32_t argument);
int ConfirmPartUserRobot(KZT_UIT_MultiLineSelectDlg* window, int32_t row, int32_t argument);
int ConfirmPartTargetUnit(KZT_UIT_MultiLineSelectDlg* window, int32_t row, int32_t argument);
int ConfirmPartPilotOwn(KZT_UIT_MultiLineSelectDlg* window, int32_t row, int32_t argument);
int ConfirmPartPilotOther(KZT_UIT_MultiLineSelectDlg* window, int32_t row, int32_t argument);
int CancelPartPilot(KZT_UIT_MultiLineSelectDlg* window, int32_t row, int32_t argument);
// The crew of the pilot window's unit (its link), each pilot row disabled when the part under the open use-parts
// window's cursor does nothing for that pilot; at most 16 rows.
int32_t BuildPartPilotList(KZT_UIT_MultiLineSelectDlg* window, void** items, void* data);
// The squad's robot (a squad holds one unit) with its HP and EN, in the list family's unit choice rows.
int32_t ListPartUserRobots(KZT_UIT_MultiLineSelectDlg* window, void** items, void* data);

// The map windows' definitions and callbacks (the parts target window, type 13, and the whole-squad confirmation,
// type 9).
const MapTargetDefinition& PartTargetDefinition();
const MapTargetDefinition& PartConfirmDefinition();
int ConfirmPartTargetTag(KZT_UIT_SelectMapTarget* window, void* parameters, int32_t x, int32_t y, int32_t check);
int UsePartOnOwnUnit(KZT_UIT_SelectMapTarget* window, void* parameters, int32_t x, int32_t y, int32_t check);
int CancelPartTarget(KZT_UIT_SelectMapTarget* window, void* parameters, int32_t x, int32_t y, int32_t check);

// The pane callbacks of the parts list, the part panel and the map windows.
void DrawPartRows(SkinRecord record, DrawParam* param);
void DrawPartTextOneLine(SkinRecord record, DrawParam* param);
void DrawPartTextTwoLines(SkinRecord record, DrawParam* param);
void DrawPartPlain(SkinRecord record, DrawParam* param);
void DrawGuideFriend(SkinRecord record, DrawParam* param);
void DrawGuideAction(SkinRecord record, DrawParam* param);
void DrawPartFixedStyle(SkinRecord record, DrawParam* param);
// Registers definitions 8, 9, 11, 12, 26 and 27 with the list family.
void RegisterUsePartsLists();
