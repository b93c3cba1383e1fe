// The skill-program scene's states and input; see skill_program_scene.h. The panes are in skill_program_panes.cpp.
#include "base/design_screen.h"
#include "unitdev/training/skill_program_scene.h"

#include <algorithm>
#include <array>
#include <span>

#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "app/progress/game_progress.h"
#include "data/coordinator.h"
#include "data/lists/unit_list_mng.h"
#include "data/squads/tag_list_ops.h"
#include "intermission/scenekit/notice_dialogs.h"
#include "intermission/scenekit/scene_text_format.h"
#include "rules/providers/text_table.h"
#include "data/providers/im_resources.h"
#include "rules/pilots/pilot_values.h"
#include "rules/tables/skill_tables.h"
#include "ui/dialogs/disp_dialog.h"
#include "ui/key_help.h"
#include "unitdev/progress/production_unlocks.h"
#include "data/unlock_tracking.h"
#include "unitdev/training/skill_program_panes.h"

namespace pelk::scene::skillprogram {
namespace {

// Runs the skill-program scene, where a pilot is taught programs from stock or new ones are
// developed. Each frame a step function draws the window set, whose current window's state
// function handles input and picks the next window: tab, list, then either count and question for
// teaching or the develop dialog, with message and notice windows leading back to the list. The
// states share one cursor object, g_info, whose entries point into its own infos array. Setup must
// fill it before the first step, and SyncSelection must follow a change of page or row. The
// develop dialog can also be opened alone, without a unit.
constexpr int kSeTaught = 11;
constexpr int kSeDeveloped = 15;
// These results differ from the -1 and -2 that StepSkillProgramScene uses itself, so it can pass
// them on unchanged.
constexpr int32_t kResultSwitchStatus = -3;
constexpr int32_t kResultSwitchOther = -4;
constexpr int32_t kOkButtonMode = 3;
constexpr float kOkButtonOffset = 0.08f;
constexpr int32_t kNoKindSelected = kSkillProgramNoKind;

// Kinds 3 and 2 are swapped here just as in the stat lines of the parameter pane, so the list runs
// in the same order as the figures beside it. The four terrain kinds follow.
constexpr std::array<int32_t, 10> kParameterOrder = {0, 1, 3, 2, 4, 5, 6, 7, 8, 9};
// Holds each kind from 10 to 37 once, in list order.
constexpr std::array<int32_t, 28> kSkillOrder = {18, 24, 10, 13, 12, 19, 20, 11, 22, 21, 23, 26, 25, 14,
                                                 15, 16, 17, 29, 30, 27, 28, 31, 37, 33, 35, 32, 36, 34};

int32_t TabState();
int32_t ListState();
int32_t TeachCountState();
int32_t DevelopDialogState();
int32_t MessageState();
int32_t TeachQuestionState();
int32_t NoticeState();

// The position is the window number. Each layout needs its tab, list and count rows together in
// this order, because the code reaches them as ModeWindow() plus 0, 1 or 2. Both layouts share
// their state functions, which tell them apart by the mode.
std::array<SceneWindowDef, kSkillProgramWindowCount> g_rows = {{
    {"KZFK_Jikko_Yousei_Parameter", kSkillProgramParameterPanes, TabState},
    {"KZFK_Jikko_Yousei_Parameter", kSkillProgramParameterPanes, ListState},
    {"KZFK_Jikko_Yousei_Parameter", kSkillProgramParameterPanes, TeachCountState},
    {"KZFK_Jikko_Yousei_Skill", kSkillProgramSkillPanes, TabState},
    {"KZFK_Jikko_Yousei_Skill", kSkillProgramSkillPanes, ListState},
    {"KZFK_Jikko_Yousei_Skill", kSkillProgramSkillPanes, TeachCountState},
    {"KZFK_DL_Hanyo_SkillRoot", kSkillProgramDevelopPanes, DevelopDialogState},
    {"KZFK_DL_Hanyo_Caution", nullptr, MessageState},
    {"KZFK_DL_Hanyo_Question", nullptr, TeachQuestionState},
    {"KZFK_DL_Hanyo_Question", nullptr, NoticeState},
}};

LocalInfo g_info;
SceneWindowSet g_windows;
KZT_UIT_OkButton* g_okButton = nullptr;

InputManager& Input() { return GetInputManager(); }
bool Pressed(int bit) { return Input().IsTriggered(bit); }
bool Repeated(int bit) { return Input().IsRepeated(bit); }
SceneWindowSet& Windows() {
    // The static initialiser binds the rows to the window set once, on first use. Code must come
    // through this function, since g_windows is not set up before that.
    static const bool bound = [] {
        g_windows.Init(g_rows.data(), kSkillProgramWindowCount, -1);
        return true;
    }();
    (void)bound;
    return g_windows;
}

// ---- The pointer, on the 1920 x 1080 reference as x / 960 and y / 540; every bound exclusive ----

struct Box {
    float left, right, top, bottom;
};
constexpr Box kSkillTab = {0.93f, 1.33f, 0.09f, 0.23f};
constexpr Box kParameterTab = {1.37f, 1.77f, 0.09f, 0.23f};
constexpr Box kPreviousPage = {1.61f, 1.67f, 0.825f, 0.895f};
constexpr Box kNextPage = {1.73f, 1.79f, 0.825f, 0.895f};
constexpr Box kDialogYes = {0.82f, 0.98f, 1.54f, 1.64f};
constexpr Box kDialogNo = {1.02f, 1.18f, 1.54f, 1.64f};
constexpr Box kDialogUp = {0.97f, 1.03f, 0.99f, 1.09f};
constexpr Box kDialogDown = {0.97f, 1.03f, 1.19f, 1.29f};
constexpr uint32_t kLeftClick = 1u;
// Row i spans 0.91 + 0.089 * i to the next step; row 2 lies between 1.088 and 1.177. Since the
// bounds are exclusive, a pointer exactly on a border is on no row.
constexpr float kRowLeft = 1.47f, kRowRight = 1.82f, kRowStep = 0.089f, kRowOrigin = 1.0f - 0.09f;

bool PointerOn() { return GetMouseState().enabled != 0; }
bool Clicked() { return PointerOn() && (GetMouseState().buttonsClicked & kLeftClick) != 0; }
bool Moved() { return PointerOn() && GetMouseState().moved != 0; }
bool Inside(const Box& box) {
    if (!PointerOn()) return false;
    const float x = DesignXToSkin(static_cast<float>(GetMouseState().posX));
    const float y = DesignYToSkin(static_cast<float>(GetMouseState().posY));
    return box.left < x && x < box.right && box.top < y && y < box.bottom;
}
// Tests the full page height, even where a short last page has no entry, so callers must still
// compare the result with rowsOnPage.
int32_t RowUnderPointer() {
    for (int32_t i = 0; i < kSkillProgramRowsPerPage; ++i) {
        const Box row = {kRowLeft, kRowRight, kRowOrigin + kRowStep * static_cast<float>(i),
                         kRowOrigin + kRowStep * static_cast<float>(i + 1)};
        if (Inside(row)) return i;
    }
    return -1;
}
int32_t WheelTurn() { return PointerOn() ? GetMouseState().wheel : 0; }

// ---- Shared steps ----

void MakeListCurrent() { Windows().SetCurrent(g_info.ModeWindow() + 1); }

// Leaves a finished question or dialog. Pending award notices come first, and their state returns
// to the list when they are done.
void AfterDecision() {
    Windows().SetCurrent(IsAwardNoticePending() ? kSkillProgramNoticeWindow : g_info.ModeWindow() + 1);
}

void OpenMessage(const char* key) {
    OpenNoticeDialogByKey(0, key);
    Windows().SetCurrent(kSkillProgramMessageWindow);
    PlaySe(kImSeRefuse);
}

// Special2, Special1 and Help of the tab and list states: a result, or 0 when none was pressed.
int32_t ScreenKeys() {
    if (Pressed(kActionSpecial2)) {
        PlaySe(kImSeConfirm);
        return kResultSwitchStatus;
    }
    if (Pressed(kActionSpecial1)) return kResultSwitchOther;
    // Help gives no result, so the calling state carries on with its other input in the same
    // frame.
    if (Pressed(kActionHelp)) OpenHelpMessageWithResult("KHKW_SKILLPROGRAM");
    return 0;
}

// Previous and Next page through the units of the list; true when handled.
bool PilotPaging() {
    const bool previous = Repeated(kActionPrevious);
    if (!previous && !Repeated(kActionNext)) return false;
    if (g_info.unitList == nullptr) {
        PlaySe(kImSeRefuse);
        // Without a unit list there is nothing to page through; returning false lets the caller go
        // on with its remaining input.
        return false;
    }
    PlaySe(kImSeMove);
    CoordinatorListMng& list = *g_info.unitList;
    list.Begin(g_info.unit);
    vela::mt::Coordinator* next = previous ? list.PrevCyclic() : list.NextCyclic();
    // The selected entry survives the change of pilot: the infos are refreshed in place, so the
    // pointer stays valid and its room now belongs to the new unit.
    if (next != nullptr) g_info.SetUnit(next);
    return true;
}

SkillProgramState* StateOf(const SkillProgramInfo& info) {
    return info.kind >= 0 && info.kind < kSkillProgramKinds ? &GetGameProgress().skillPrograms[info.kind] : nullptr;
}
int32_t StockOf(const SkillProgramInfo& info) {
    const SkillProgramState* state = StateOf(info);
    return state != nullptr ? state->stock : -1;
}

// The caller must set maximumCount first, because the dialog's count keys are limited by it.
// Choice 0 is yes.
void OpenDevelopDialog() {
    g_info.chosenCount = 1;
    g_info.Choice() = 0;
    Windows().Open(kSkillProgramDevelopWindow);
    PlaySe(kImSeConfirm);
}

// Ok (or a click on a row) in the list state.
void Decide() {
    SkillProgramInfo* s = g_info.selectedEntry;
    if (s == nullptr) return;
    bool teach = false;
    int32_t maximum = 0;
    // A returned key means refusal and ends here with a message. Otherwise teach picks between the
    // count window and the develop dialog, and maximum replaces the plain room that SyncSelection
    // had stored.
    if (const char* refusal = DecideSkillProgram(*s, teach, maximum)) return OpenMessage(refusal);
    g_info.maximumCount = maximum;
    if (!teach) return OpenDevelopDialog();
    g_info.chosenCount = 1;
    Windows().SetCurrent(g_info.ModeWindow() + 2);
    PlaySe(kImSeConfirm);
}

// Page and row moves of the list state; true when something changed.
bool CursorStep() {
    LocalInfo& c = g_info;
    bool changed = false;
    bool pageMoved = false;
    if (c.pageCount >= 2) {
        int32_t delta = 0;
        if (Repeated(kActionLeft) || WheelTurn() > 0 || (Clicked() && Inside(kPreviousPage))) delta = -1;
        if (Repeated(kActionRight) || WheelTurn() < 0 || (Clicked() && Inside(kNextPage))) delta = 1;
        if (delta != 0) {
            // Set even when the page turn is refused, so one input never moves both page and row.
            pageMoved = true;
            const int32_t page = c.listPage + delta;
            if (page < 0 || page >= c.pageCount) {
                PlaySe(kImSeRefuse);
            } else {
                c.listPage = page;
                PlaySe(kImSeMove);
                changed = true;
            }
        }
    }
    // With fewer than two rows there is nowhere to move, and the check also keeps 0 out of the
    // modulo below.
    if (!pageMoved && c.rowsOnPage >= 2) {
        if (Repeated(kActionUp)) {
            // Rows wrap, unlike pages: with 7 rows, Up from row 0 gives (0 + 7 - 1) % 7 = 6.
            c.row = (c.row + c.rowsOnPage - 1) % c.rowsOnPage;
            PlaySe(kImSeMove);
            changed = true;
        } else if (Repeated(kActionDown)) {
            c.row = (c.row + 1) % c.rowsOnPage;
            PlaySe(kImSeMove);
            changed = true;
        }
    }
    // The pointer picks a row only in a frame where it moved; a resting pointer would otherwise
    // undo each key move.
    if (!pageMoved && Moved()) {
        const int32_t row = RowUnderPointer();
        if (row >= 0 && row < c.rowsOnPage && row != c.row) {
            c.row = row;
            PlaySe(kImSeMove);
            changed = true;
        }
    }
    // Needed after a page turn as well, since the last page may be shorter than the row kept from
    // the page before.
    if (changed) c.SyncSelection();
    return changed;
}

// ---- The states ----

int32_t TabState() {
    LocalInfo& c = g_info;
    if (PilotPaging()) return 0;
    if (const int32_t result = ScreenKeys(); result != 0) return result;
    if (Pressed(kActionCancel)) {
        PlaySe(kImSeCancel);
        DestroyOkButtonWindow(g_okButton);
        return -1;
    }
    if (Pressed(kActionLeft) || Pressed(kActionRight)) {
        PlaySe(kImSeMove);
        // The mode is 0 or 1, so both directions switch to the other tab. SelectMode also sends
        // the cursor back to the first entry.
        c.SelectMode(1 - c.mode);
        return 0;
    }
    if (Pressed(kActionOk)) {
        PlaySe(kImSeConfirm);
        MakeListCurrent();
        // selectedIndex outlives Cancel in the list, so coming back lands on the same entry. An
        // empty list gives null, which Decide ignores.
        c.selectedEntry = c.entryCount > 0 ? c.entries[static_cast<std::size_t>(c.selectedIndex)] : nullptr;
        return 0;
    }
    // Hovering over the other tab only switches the mode, while a click also enters the list, as
    // Ok does.
    const int32_t tabMode = Inside(kSkillTab) ? 1 : Inside(kParameterTab) ? 0 : -1;
    if (tabMode < 0) return 0;
    if (Clicked()) {
        PlaySe(kImSeConfirm);
        if (tabMode != c.mode) c.SelectMode(tabMode);
        MakeListCurrent();
        c.selectedEntry = c.entryCount > 0 ? c.entries[static_cast<std::size_t>(c.selectedIndex)] : nullptr;
    } else if (Moved() && tabMode != c.mode) {
        PlaySe(kImSeMove);
        c.SelectMode(tabMode);
    }
    return 0;
}

int32_t ListState() {
    if (const int32_t result = ScreenKeys(); result != 0) return result;
    // When the pilot was changed the cursor stays put for this frame.
    if (!PilotPaging()) CursorStep();
    if (Pressed(kActionCancel)) {
        PlaySe(kImSeCancel);
        Windows().SetCurrent(g_info.ModeWindow());
        // Brings back the title pane, which is drawn only while nothing is selected.
        g_info.selectedEntry = nullptr;
        return 0;
    }
    if (Pressed(kActionOk)) {
        Decide();
    } else if (Clicked()) {
        // A click on a page arrow cannot hit a row: the arrow boxes end at y 0.895 and the first
        // row begins at 0.91.
        const int32_t row = RowUnderPointer();
        if (row >= 0 && row < g_info.rowsOnPage) {
            g_info.row = row;
            g_info.SyncSelection();
            Decide();
        }
    }
    return 0;
}

// Up and Down on the chosen count (wheel and, in the dialog, its arrows too), kept within 1..maximum.
void CountKeys(bool upArrow, bool downArrow) {
    LocalInfo& c = g_info;
    if (Repeated(kActionUp) || WheelTurn() > 0 || upArrow) {
        if (c.chosenCount < c.maximumCount) {
            ++c.chosenCount;
            PlaySe(kImSeMove);
        } else {
            PlaySe(kImSeRefuse);
        }
    } else if (Repeated(kActionDown) || WheelTurn() < 0 || downArrow) {
        if (c.chosenCount > 1) {
            --c.chosenCount;
            PlaySe(kImSeMove);
        } else {
            PlaySe(kImSeRefuse);
        }
    }
}

int32_t TeachCountState() {
    LocalInfo& c = g_info;
    if (g_okButton != nullptr) {
        // Update has to run before the click flags are read below.
        g_okButton->Update(0);
        KZT_UIT_OkButton::Draw(g_okButton);
    }
    CountKeys(false, false);
    const bool buttonCancel = g_okButton != nullptr && g_okButton->secondClicked != 0;
    const bool buttonOk = g_okButton != nullptr && g_okButton->firstClicked != 0;
    if (Pressed(kActionCancel) || buttonCancel) {
        // The flag is cleared once it has been used, so the same click does not act again in the
        // next frame. Cancel is tested first and wins if both were hit.
        if (g_okButton != nullptr) g_okButton->secondClicked = 0;
        PlaySe(kImSeCancel);
        MakeListCurrent();
        return 0;
    }
    if (Pressed(kActionOk) || buttonOk) {
        if (g_okButton != nullptr) g_okButton->firstClicked = 0;
        PlaySe(kImSeConfirm);
        if (c.mode == 1) {
            std::array<char, 512> question{};
            const char* name = c.selectedEntry != nullptr ? GetSkillProgramName(c.selectedEntry->kind) : "";
            FormatSceneText(question, TextTable::GetLine("Com_LearningSkill", 0, {}), {name});
            OpenNoticeDialog(3, question.data());
        } else {
            OpenNoticeDialog(2, TextTable::GetLine("Com_IsItOk", 0, {}));
        }
        Windows().SetCurrent(kSkillProgramQuestionWindow);
    }
    return 0;
}

int32_t TeachQuestionState() {
    LocalInfo& c = g_info;
    const int answer = DrawAndPollGeneralDialog();
    // -1 means the question is still open. Of the other answers only 0 teaches; the rest just
    // close the window.
    if (answer == -1) return 0;
    PlaySe(Pressed(kActionCancel) ? kImSeCancel : answer == 0 ? kSeTaught : kImSeConfirm);
    if (answer == 0 && c.selectedEntry != nullptr && c.unit != nullptr) {
        const PilotObject* pilot = c.pilotRecord.pilot;
        // The kill rank must be read before teaching, as it is compared with the rank afterwards
        // to see which steps were crossed.
        const int32_t r0 = GetPilotKillRank(pilot);
        int32_t status = 0;
        TeachSkillProgram(c.unit, c.selectedEntry->kind, c.chosenCount, status);
        // Teaching changes the pilot's values and the room left, so the records are rebuilt before
        // the second rank is read and before SyncSelection takes the new maximum.
        c.RebuildRecords();
        const int32_t r1 = GetPilotKillRank(c.pilotRecord.pilot);
        // The flags report leaving rank 0 and reaching rank 2 or more. Going from 0 to 2 sets
        // both, from 1 to 2 only the second, and an unchanged rank sets neither.
        NotifySkillTaught(c.pilotRecord.pilot, r0 == 0 && r1 != 0, r0 < 2 && r1 > 1);
        c.SyncSelection();
    }
    Windows().Hide(kSkillProgramQuestionWindow);
    AfterDecision();
    return 0;
}

int32_t DevelopDialogState() {
    LocalInfo& c = g_info;
    const bool yesBox = Inside(kDialogYes);
    const bool noBox = Inside(kDialogNo);
    if (Pressed(kActionOk) || (Clicked() && (yesBox || noBox))) {
        // The click sets the choice before it is read below, so clicking yes or no answers at
        // once, whatever was highlighted.
        if (Clicked() && (yesBox || noBox)) c.Choice() = yesBox ? 0 : 1;
        if (c.Choice() != 0) {
            PlaySe(kImSeConfirm);
        } else {
            // The new stock needs no copying back: list rows and decisions read it from the game
            // progress whenever they need it.
            if (c.selectedEntry != nullptr) DevelopSkillProgram(c.selectedEntry->kind, c.chosenCount);
            PlaySe(kSeDeveloped);
        }
        Windows().Hide(kSkillProgramDevelopWindow);
        AfterDecision();
        return 0;
    }
    if (Pressed(kActionCancel)) {
        PlaySe(kImSeCancel);
        Windows().Hide(kSkillProgramDevelopWindow);
        MakeListCurrent();
        return 0;
    }
    CountKeys(Clicked() && Inside(kDialogUp), Clicked() && Inside(kDialogDown));
    if (Repeated(kActionLeft) || Repeated(kActionRight)) {
        PlaySe(kImSeMove);
        // There are only two answers, so Left and Right both flip between them.
        c.Choice() = 1 - c.Choice();
    } else if (Moved() && (yesBox || noBox)) {
        const int32_t choice = yesBox ? 0 : 1;
        if (choice != c.Choice()) PlaySe(kImSeMove);
        c.Choice() = choice;
    }
    return 0;
}

int32_t MessageState() {
    if (DrawAndPollGeneralDialog() >= 0) MakeListCurrent();
    return 0;
}

int32_t NoticeState() {
    if (StepAwardNotices()) MakeListCurrent();
    return 0;
}

}  // namespace

// ---- LocalInfo ----

void LocalInfo::Reset() {
    CursorBase::Reset();
    mode = selectedIndex = entryCount = row = rowsOnPage = listPage = pageCount = 0;
    chosenCount = maximumCount = 0;
    unitList = nullptr;
    unit = nullptr;
    pilotRecord.Clear();
    skillGroups.fill(0);
    selectedEntry = nullptr;
    for (SkillProgramInfo& info : infos) InitSkillProgramInfo(info);
    entries.fill(nullptr);
}

// Loads the program infos without a unit first; SetUnit then works out the room on the pilot. A
// null unit leaves the pilot record cleared, which is how the develop dialog uses it. With no kind
// given the scene starts on the skill tab, otherwise in the list that holds the kind.
void LocalInfo::Setup(vela::mt::Coordinator* unitToShow, CoordinatorListMng* list, int32_t kind) {
    Reset();
    unitList = list;
    for (int32_t k = 0; k < kSkillProgramKinds; ++k) {
        LoadSkillProgramInfo(infos[static_cast<std::size_t>(k)], k, nullptr);
    }
    titles[0] = TextTable::GetLine("SklPrgTitle_Param", 0, {});
    titles[1] = TextTable::GetLine("SklPrgTitle_Skill", 0, {});
    if (kind == kNoKindSelected) {
        SelectMode(1);
        SetUnit(unitToShow);
        return;
    }
    const int32_t group = GetSkillProgramGroup(kind);
    // Group 1 is the skill list and group 2 the parameter list. Another group selects no mode, so
    // entryCount stays 0 and the search below finds nothing.
    if (group == 1 || group == 2) {
        SelectMode(group == 1 ? 1 : 0);
        Windows().SetCurrent(ModeWindow() + 1);
    }
    SetUnit(unitToShow);
    for (int32_t i = 0; i < entryCount; ++i) {
        if (entries[static_cast<std::size_t>(i)]->kind != kind) continue;
        selectedIndex = i;
        // If a page held 7 rows, entry 17 would be on page 2, row 3. A kind that is not open is
        // missing from the entries, so the search then leaves nothing selected.
        listPage = i / kSkillProgramRowsPerPage;
        row = i % kSkillProgramRowsPerPage;
        SyncSelection();
        break;
    }
}

// Rebuilds the list for a mode and puts the cursor on its start. Closed kinds are skipped, so the
// entries are packed from 0 to entryCount - 1. The selected entry is not touched here;
// SyncSelection or entering the list sets it.
void LocalInfo::SelectMode(int32_t newMode) {
    mode = newMode;
    Windows().HideAll();
    Windows().Open(ModeWindow());
    entries.fill(nullptr);
    entryCount = 0;
    for (const int32_t kind : GetSkillProgramModeOrder(newMode)) {
        if (!IsSkillProgramKindOpen(kind)) continue;
        entries[static_cast<std::size_t>(entryCount++)] = &infos[static_cast<std::size_t>(kind)];
    }
    selectedIndex = listPage = row = 0;
    // Rounds up to full pages. The integer division keeps an empty list at one page, because a
    // negative fraction is cut to 0 before 1 is added.
    pageCount = (entryCount - 1) / kSkillProgramRowsPerPage + 1;
    rowsOnPage = std::min(entryCount, kSkillProgramRowsPerPage);
}

void LocalInfo::SetUnit(vela::mt::Coordinator* unitToShow) {
    if (unitToShow == nullptr) return;
    unit = unitToShow;
    RebuildRecords();
}

// Must run after the unit or its pilot's skills change, since the record, the skill groups and
// each entry's room are copies worked out from them. A missing pilot gives group 0 in each slot,
// the same as an empty slot.
void LocalInfo::RebuildRecords() {
    BuildPilotDisplayRecord(pilotRecord, unit, nullptr);
    const PilotData* data = unit != nullptr && unit->pilot != nullptr ? unit->pilot->data : nullptr;
    for (std::size_t slot = 0; slot < skillGroups.size(); ++slot) {
        const int32_t id = data != nullptr ? data->effectiveSkills[slot].id : 0;
        skillGroups[slot] = id != 0 ? GroupOfSkillId(id) : 0;
    }
    for (SkillProgramInfo& info : infos) info.RefreshRoom(unit);
}

// Derives the row count, index, entry and maximum from listPage and row. With 17 entries and 7 to
// a page, page 2 holds 17 - 14 = 3 rows, so row 5 is pulled back to 2 and the index becomes 16. An
// empty list ends with no entry and a maximum of 0.
void LocalInfo::SyncSelection() {
    rowsOnPage = listPage == pageCount - 1 ? entryCount - listPage * kSkillProgramRowsPerPage
                                           : kSkillProgramRowsPerPage;
    row = std::clamp(row, 0, std::max(rowsOnPage - 1, 0));
    selectedIndex = listPage * kSkillProgramRowsPerPage + row;
    selectedEntry = selectedIndex >= 0 && selectedIndex < entryCount ? entries[static_cast<std::size_t>(selectedIndex)]
                                                                     : nullptr;
    // Only the room counts here; Decide later lowers the maximum to the stock or replaces it with
    // the number that can be developed.
    maximumCount = selectedEntry != nullptr ? selectedEntry->room : 0;
}

LocalInfo& GetLocalInfo() { return g_info; }
SceneWindowSet& GetWindows() { return Windows(); }
KZT_UIT_OkButton* GetOkButton() { return g_okButton; }

}  // namespace pelk::scene::skillprogram

namespace sp = pelk::scene::skillprogram;

std::span<const int32_t> GetSkillProgramModeOrder(int32_t mode) {
    if (mode == 1) return sp::kSkillOrder;
    return sp::kParameterOrder;
}

// Without a pilot it returns -1 and leaves the scene untouched. The old button window is destroyed
// before a new one is created, so opening twice does not leave two.
int32_t OpenSkillProgramForUnit(vela::mt::Coordinator* unit, CoordinatorListMng* list, int32_t kind) {
    if (unit == nullptr || unit->pilot == nullptr) return -1;
    sp::g_info.Setup(unit, list, kind);
    DestroyOkButtonWindow(sp::g_okButton);
    sp::g_okButton = CreateOkButtonWindow(sp::kOkButtonMode, sp::kOkButtonOffset);
    return 0;
}

// Returns -1 while the scene runs. After Cancel on the tab it returns the position of the unit
// shown last in the list, so the caller can follow the paging, or -2 if there was no list.
int32_t StepSkillProgramScene() {
    const int32_t result = sp::Windows().Draw();
    if (result == sp::kResultSwitchStatus || result == sp::kResultSwitchOther) return result;
    if (result >= 0) return -1;
    if (sp::g_info.unitList == nullptr) return -2;
    return rask::mt::IndexOf(*sp::g_info.unitList, sp::g_info.unit);
}

void CloseSkillProgramScene() {
    sp::Windows().HideAll();
    sp::g_info.Reset();
    DestroyOkButtonWindow(sp::g_okButton);
}

int32_t OpenSkillProgramDevelop(int32_t kind) {
    if (kind < 0 || kind >= kSkillProgramKinds) {
        PlaySe(kImSeRefuse);
        return -1;
    }
    sp::LocalInfo& c = sp::g_info;
    c.Setup(nullptr, nullptr, kind);
    // Setup may have opened a list layout for the kind. It is hidden again so that only the dialog
    // or the message appears.
    sp::Windows().HideAll();
    // Taken straight from the infos, because a kind that is not open has no place in the entries.
    c.selectedEntry = &c.infos[static_cast<std::size_t>(kind)];
    SkillProgramPair pair{};
    c.maximumCount = GetDevelopableCount(kind, pair);
    if (IsSkillProgramAvailable(kind)) {
        if (c.maximumCount > 0) {
            sp::OpenDevelopDialog();
            return 0;
        }
        // Nothing can be developed: if even one is too expensive the message is about funds,
        // otherwise about the limit. A shown message also returns 0, since it still has to be
        // stepped.
        sp::OpenMessage(GetChips() < GetSkillProgramCost(kind, 1) ? "SklPrg_CannotMake_LackOfFunds"
                                                                  : "SklPrg_CannotMake_Limit");
        return 0;
    }
    sp::OpenMessage(IsSkillProgramKindOpen(kind) ? "SklPrg_CannotMake_CloseRoute" : "SklPrg_CannotMake_Close");
    return 0;
}

int32_t StepSkillProgramDevelopDialog() {
    SceneWindowSet& windows = sp::Windows();
    // Reached once the dialog or message is gone; the remaining award notices are stepped here,
    // and -2 reports the end.
    if (!windows.IsShown(kSkillProgramDevelopWindow) && !windows.IsCurrent(kSkillProgramMessageWindow)) {
        return StepAwardNotices() ? -2 : -1;
    }
    // Draw comes before the key test so that the dialog's state can act on the same Ok or Cancel
    // that closes it here.
    windows.Draw();
    if (!sp::Pressed(kActionOk) && !sp::Pressed(kActionCancel)) return -1;
    windows.HideAll();
    windows.ClearCurrent();
    // With notices waiting it reports -1, and the next call goes to the branch above because
    // nothing is shown or current any more.
    return IsAwardNoticePending() ? -1 : -2;
}

int32_t GetSkillProgramDevelopCost() {
    const sp::LocalInfo& c = sp::g_info;
    if (!sp::Windows().IsCurrent(kSkillProgramDevelopWindow) || c.selectedEntry == nullptr) return 0;
    return GetSkillProgramCost(c.selectedEntry->kind, c.chosenCount);
}

// Returns the text key of a refusal, or null with teach and maximum filled in. The order of the
// tests decides the message: with no stock and too few chips the funds are named, even when the
// pilot has no room either.
const char* DecideSkillProgram(const SkillProgramInfo& entry, bool& teach, int32_t& maximum) {
    teach = false;
    maximum = 0;
    const int32_t stock = sp::StockOf(entry);
    if (stock < 0) return "SklPrg_CannotMake_Close";
    if (stock == 0 && GetChips() < GetSkillProgramCost(entry.kind, 1)) return "SklPrg_CannotMake_LackOfFunds";
    if (entry.room > 0 && stock > 0) {
        teach = true;
        // Both limits hold: room for 5 with 2 in stock allows 2.
        maximum = std::min(entry.room, stock);
        return nullptr;
    }
    // Here the stock is 0 and one can be paid for, so teach stays false and the develop dialog
    // follows, unless the developable count is 0.
    if (entry.room > 0) {
        SkillProgramPair pair{};
        maximum = GetDevelopableCount(entry.kind, pair);
        return maximum == 0 ? "SklPrg_CannotMake_Limit" : nullptr;
    }
    if (entry.code == kSkillProgramCodeRefused) return "SklPrg_Unusable_Unfit";
    return GetSkillProgramGroup(entry.kind) == 2 ? "SklPrg_Unusable" : "SklPrg_Unusable_Limit";
}

int32_t SkillProgramDevelopDistance(int32_t tacp, int32_t cost) { return cost > tacp ? cost - tacp : tacp - cost; }

int32_t SkillProgramNewStat(int32_t current, int32_t kind, int32_t count) {
    // With 396 now and a step total of 10 the result is 400, so a shown gain can be smaller than
    // the step total.
    return std::clamp(current + GetSkillProgramStepTotal(kind, count), 0, 400);
}

// A smaller number is the better rank. The result is not clamped; the count's maximum, taken from
// room and stock, is what bounds it.
int32_t SkillProgramNewTerrainRank(int32_t rank, int32_t count) { return rank - count; }
