/*
 * Runs the intermission's lists on two static windows, one for robots and one for pilots. An
 * opener picks the window, the definition key and the list id, and hands them to OpenOn, which
 * restores the remembered page and sort row; the opener then sets the key help and the marker
 * extras. The scene calls the matching step once per frame until the result is no longer -1.
 * Several lists share a window, so only one list per window can be open at a time, and the step
 * must use the same list id as the opener.
 */
#include "unitdev/lists/list_openers.h"

#include "data/progress_display.h"
#include "data/windows/window_lists.h"
#include "ui/dialogs/general_dialog.h"
#include "unitdev/scenes/pilot_transfer.h"

namespace {

// Or-ed into the window's silence flags, so the other bits keep the value they had.
constexpr uint8_t kSilentSpecial1 = 0x04;

// The parameter block and the definition copy of one static window.
struct StaticListWindow {
    // The three live together in static storage because OpenWithDefinition is handed pointers to
    // all of them. Each slot has its own definition copy, so an opener can change an action or the
    // input handler for its list alone.
    KZT_UIT_SF_ListWindow window;
    ListOpenParams params{nullptr, -1, 0, nullptr, nullptr, 0, 0};
    ListDefinition copy{};
};

// Built on the first call and kept until the program ends, so the window pointers handed out stay
// valid while lists are opened and closed on it.
StaticListWindow& RobotSlot() {
    static StaticListWindow slot;
    return slot;
}

// Separate from the robot slot, so opening a pilot list leaves the robot window's page, sort row
// and cursor alone.
StaticListWindow& PilotSlot() {
    static StaticListWindow slot;
    return slot;
}

void OpenOn(StaticListWindow& slot, const char* key, int32_t listId, CoordinatorListMng* units,
            vela::mt::Coordinator* select, bool keepOrder) {
    // With cursor memory off, the list opens on column page 0 and sort row 0.
    ListCursorEntry entry{0, 0};
    if (IsCursorMemoryEnabled()) entry = ReadListCursorMemory(listId);
    KZT_UIT_SF_ListWindow::OpenWithDefinition(&slot.window, &slot.params, &slot.copy, key, entry.columnPage,
                                              entry.sortRow, units, select, keepOrder);
}

// The marker question's extras of the robot, pilot, training and upgrade lists.
void WithMarkerQuestion(KZT_UIT_SF_ListWindow& window) {
    window.SetHoldHandler(kListSlotSpecial1, ConfirmClearAllPilotMarkers);
    window.silenceFlags |= kSilentSpecial1;
    // The window is shared between lists, so a question left pending by an earlier one is dropped
    // here; otherwise the first steps of the new list would go to the dialog.
    window.QuestionPending() = 0;
}

int StepWithMarkerQuestion(KZT_UIT_SF_ListWindow& window, int32_t listId, int32_t* index, bool inputOff,
                           int32_t* resultKind) {
    if (window.QuestionPending() != 0) {
        // The list still runs its frame under the question, but with its input off, and its result
        // is ignored, so the keys that answer the dialog choose nothing in the list.
        KZT_UIT_SF_ListWindow::RunModalStep(&window, true, resultKind, listId, index);
        DrawGeneralDialog();
        const int answer = PollGeneralDialog();
        // A negative answer means the dialog is still open. Answer 0 clears the markers of all
        // units in the list; a higher one only closes the question. In each case this frame
        // returns -1, so the list takes input again from the next step.
        if (answer >= 0) {
            window.QuestionPending() = 0;
            if (answer == 0) ResetUnitsPilotVariant(window.units);
        }
        return -1;
    }
    const int result = KZT_UIT_SF_ListWindow::RunModalStep(&window, inputOff, resultKind, listId, index);
    // A Special1 choice becomes a marker toggle: the kind is set back to 0 and the list stays
    // open, so the scene never sees it as a chosen entry. A caller that passes no result kind gets
    // the choice back unchanged.
    if (result >= 0 && resultKind != nullptr && *resultKind == kListChoiceSpecial1) {
        ToggleUnitPilotMarker(&window, nullptr);
        *resultKind = 0;
        return -1;
    }
    return result;
}

void SelectIn(KZT_UIT_SF_ListWindow& window, const vela::mt::Coordinator* unit) { window.SelectUnit(unit); }

}  // namespace

KZT_UIT_SF_ListWindow* GetRobotListWindow() { return &RobotSlot().window; }
KZT_UIT_SF_ListWindow* GetPilotListWindow() { return &PilotSlot().window; }

void OpenRobotList(CoordinatorListMng* units, vela::mt::Coordinator* select) {
    OpenOn(RobotSlot(), "KZFK_List_Robot", 0, units, select, false);
    RobotSlot().window.keyHelpKey = "KHKW_IM_ROBOT_LIST";
    WithMarkerQuestion(RobotSlot().window);
}

void OpenPilotList(CoordinatorListMng* units, vela::mt::Coordinator* select) {
    OpenOn(PilotSlot(), "KZFK_List_Pilot", 1, units, select, false);
    PilotSlot().window.keyHelpKey = "KHKW_IM_PILOT_LIST";
    WithMarkerQuestion(PilotSlot().window);
}

void OpenTrainingPilotList(CoordinatorListMng* units, vela::mt::Coordinator* select, bool keepOrder) {
    // The only list here that passes on the caller's wish to keep the order; the other openers
    // always give false.
    OpenOn(PilotSlot(), "KZFK_List_Pilot_5p", 10, units, select, keepOrder);
    PilotSlot().window.keyHelpKey = "KHKW_IM_YOUSEI_LIST";
    WithMarkerQuestion(PilotSlot().window);
}

void OpenUpgradeRobotList(CoordinatorListMng* units, vela::mt::Coordinator* select) {
    OpenOn(RobotSlot(), "KZFK_List_RobotKaizou", 11, units, select, false);
    RobotSlot().window.keyHelpKey = "KHKW_IM_KAIZO_LIST";
    WithMarkerQuestion(RobotSlot().window);
    // Changes the slot's own definition copy, after OpenOn has dealt with it, so that action 1
    // toggles the marker in this list.
    RobotSlot().copy.actions[1] = ToggleUnitPilotMarker;
}

void OpenEnhanceRobotList(CoordinatorListMng* units, vela::mt::Coordinator* select) {
    OpenOn(RobotSlot(), "KZFK_List_RobotParts_Kyouka", 2, units, select, false);
    RobotSlot().window.keyHelpKey = "KHKW_IM_KP_ROBOT";
    RobotSlot().window.silenceFlags |= kSilentSpecial1;
}

void OpenEquipRobotList(CoordinatorListMng* units, vela::mt::Coordinator* select) {
    OpenOn(RobotSlot(), "KZFK_List_RobotParts_Kansou", kEquipChangeListId, units, select, false);
    RobotSlot().window.keyHelpKey = "KHKW_IM_VP_ROBOT";
    RobotSlot().window.silenceFlags |= kSilentSpecial1;
}

void OpenTransferRobotList(CoordinatorListMng* units, vela::mt::Coordinator* select) {
    OpenOn(RobotSlot(), "KZFK_List_Nosekae1", 13, units, select, false);
    // As with the upgrade list, the change is made to the slot's copy after OpenOn; here it
    // replaces the input handler.
    RobotSlot().copy.input = TransferRobotListHandler;
    RobotSlot().window.silenceFlags |= kSilentSpecial1;
    RobotSlot().window.keyHelpKey = "KHKW_IM_NOSEKAE_ROBOT";
}

// The ids of the steps must match those of the openers, as OpenOn reads the cursor memory under
// the same id: 0 robots, 1 pilots, 10 training, 11 upgrades.
int StepRobotList(int32_t* index, bool inputOff, int32_t* resultKind) {
    return StepWithMarkerQuestion(RobotSlot().window, 0, index, inputOff, resultKind);
}
int StepPilotList(int32_t* index, bool inputOff, int32_t* resultKind) {
    return StepWithMarkerQuestion(PilotSlot().window, 1, index, inputOff, resultKind);
}
int StepTrainingPilotList(int32_t* index, bool inputOff, int32_t* resultKind) {
    return StepWithMarkerQuestion(PilotSlot().window, 10, index, inputOff, resultKind);
}
int StepUpgradeRobotList(int32_t* index, bool inputOff, int32_t* resultKind) {
    return StepWithMarkerQuestion(RobotSlot().window, 11, index, inputOff, resultKind);
}
// Goes straight to the modal step, since its opener sets up no marker question; a Special1 choice
// therefore reaches the caller.
int StepEnhanceRobotList(int32_t* index, bool inputOff, int32_t* resultKind) {
    return KZT_UIT_SF_ListWindow::RunModalStep(&RobotSlot().window, inputOff, resultKind, 2, index);
}
int StepEquipRobotList(int32_t* index, bool inputOff, int32_t* resultKind) {
    return KZT_UIT_SF_ListWindow::RunModalStep(&RobotSlot().window, inputOff, resultKind, kEquipChangeListId, index);
}

// The selects follow the sharing of the windows: pilot and training act on the pilot window, the
// other five on the robot window, whichever list is open there.
void SelectUnitInRobotList(const vela::mt::Coordinator* unit) { SelectIn(RobotSlot().window, unit); }
void SelectUnitInPilotList(const vela::mt::Coordinator* unit) { SelectIn(PilotSlot().window, unit); }
void SelectUnitInTrainingList(const vela::mt::Coordinator* unit) { SelectIn(PilotSlot().window, unit); }
void SelectUnitInUpgradeList(const vela::mt::Coordinator* unit) { SelectIn(RobotSlot().window, unit); }
void SelectUnitInEnhanceList(const vela::mt::Coordinator* unit) { SelectIn(RobotSlot().window, unit); }
void SelectUnitInEquipList(const vela::mt::Coordinator* unit) { SelectIn(RobotSlot().window, unit); }
void SelectUnitInTransferRobotList(const vela::mt::Coordinator* unit) { SelectIn(RobotSlot().window, unit); }

void CloseRobotListWindow() { RobotSlot().window.Close(0); }
void ClosePilotListWindow() { PilotSlot().window.Close(0); }

int32_t GetRobotListSortRow() { return RobotSlot().window.sortRow; }
int32_t GetRobotListColumnPage() { return RobotSlot().window.columnPage; }

void SetRobotListPageAndSortRow(int32_t sortRow, int32_t columnPage, bool keepOrder) {
    KZT_UIT_SF_ListWindow& window = RobotSlot().window;
    // Both values are checked before either is stored, so a bad one leaves the window wholly
    // unchanged. With 5 column pages, 4 is accepted and 5 is ignored.
    if (columnPage < 0 || columnPage >= window.columnPageCount) return;
    if (sortRow < 0 || sortRow >= window.TotalSortRows()) return;
    window.columnPage = columnPage;
    window.sortRow = sortRow;
    // With keepOrder the new sort row is only recorded, and the entries stay in the order they
    // have.
    if (!keepOrder) window.ApplySort(sortRow, &window);
}

void PresortEquipChangeCandidates(CoordinatorListMng& units) {
    // Uses the same key and list id as OpenEquipRobotList; if one changes the other must too, or
    // the two orders will differ.
    PresortUnitListForDefinition(units, "KZFK_List_RobotParts_Kansou", kEquipChangeListId);
}

void ResetIntermissionListWindows() {
    for (StaticListWindow* slot : {&RobotSlot(), &PilotSlot()}) {
        KZT_UIT_SF_ListWindow& window = slot->window;
        // The pointers to the caller's lists are dropped and the window's own lists emptied, so
        // nothing here refers to a unit afterwards. The slot's parameters and definition copy are
        // left alone, as the next opening hands them over again.
        window.definition = nullptr;
        window.units = nullptr;
        window.tags = nullptr;
        window.ownUnits.Clear();
        window.ownTags.Clear();
        window.scratchUnits.Clear();
        window.cursor.Clear();
        window.QuestionPending() = 0;
    }
}
