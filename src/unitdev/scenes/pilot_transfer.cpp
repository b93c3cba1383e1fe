// The pilot transfer's flow: the robot list, the refused-robot caution, the pilot list with the previewed exchange,
// the confirmation and the status screen of a robot, one frame at a time.
#include "unitdev/scenes/pilot_transfer.h"

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "data/progress_display.h"
#include "draw2d/renderer2d.h"
#include "draw2d/skin/draw_param.h"
#include "draw2d/skin/skin.h"
#include "data/providers/im_resources.h"
#include "intermission/topmenu/top_scene.h"
#include "draw2d/providers/map_loop.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/dialogs/disp_dialog.h"
#include "ui/dialogs/general_dialog.h"
#include "ui/key_help.h"
#include "data/providers/sys_text.h"
#include "unitdev/lists/list_openers.h"
#include "ui/providers/list_rows.h"
#include "unitdev/lists/transfer_confirm_panes.h"
#include "unitdev/scenes/pilot_transfer_status.h"
#include "unitdev/scenes/scene_input.h"
#include "unitdev/status/status_screen.h"

namespace {

using unitdev_scene::Pressed;

using vela::mt::Coordinator;

constexpr int32_t kRobotListId = 0;
constexpr int32_t kPilotListId = 1;
constexpr int32_t kPilotListMemoryId = 14;
constexpr uint8_t kSilentSpecial1 = 0x04;
constexpr uint8_t kSilentSpecial2 = 0x08;
constexpr int32_t kStatusRobotPage = 2;
constexpr int32_t kOkButtonMode = 1;
constexpr float kOkButtonOffset = 0.058f;
constexpr const char* kRefusedText = "BTKW_PILOTMARKER_ALLCLEAR_CONFIRM";

struct PilotWindowSlot {
    ListOpenParams params{};
    ListDefinition copy{};
};

// One slot serves the whole program, so the two addresses handed to OpenWithDefinition stay valid
// after ChooseTransferRobot returns. Each opening of the pilot list uses it again.
PilotWindowSlot& PilotSlot() {
    static PilotWindowSlot slot;
    return slot;
}


// A null list or a negative index, such as the -1 that stands for no choice, gives null. The upper
// bound is left to GetAt.
Coordinator* EntryOf(CoordinatorListMng* list, int32_t index) {
    return list != nullptr && index >= 0 ? static_cast<Coordinator*>(list->GetAt(index)) : nullptr;
}

// Resolves through the window's own unit list, so an index kept from before a rebuild or a sort
// may name another unit afterwards.
Coordinator* RobotEntry(int32_t index) { return EntryOf(GetRobotListWindow()->units, index); }

// The exchange of the chosen pilot into the chosen robot and the two snapshots; the "other" one before the exchange
// for a snapshot robot unless `otherAfter`.
void PreviewPilot(PilotTransferState& s, bool otherAfter) {
    Coordinator* robotUnit = RobotEntry(s.robotIndex);
    Coordinator* pilotUnit = EntryOf(&s.pilotList, s.pilotIndex);
    const bool otherBefore = !otherAfter && IsTransferSnapshotRobot(pilotUnit);
    // Has to come before ExchangePilots: for these robot kinds the exchange can move the robot
    // itself to another unit, and the comparison needs the pilot's unit with the robot it had.
    if (otherBefore && pilotUnit != nullptr) TakeUnitSnapshot(s.snapshots[1], pilotUnit, pilotUnit->robot, nullptr);
    // Read before the exchange as well, since afterwards the unit may hold another robot.
    // CommitTransfer looks for this pointer to decide which unit of the pair comes first.
    s.servedRobot = robotUnit != nullptr ? robotUnit->robot : nullptr;
    ExchangePilots(pilotUnit, robotUnit);
    // Taken after the exchange, so it shows the robot's unit with its new pilot.
    TakeUnitSnapshot(s.snapshots[0], robotUnit, nullptr, nullptr);
    if (!otherBefore) TakeUnitSnapshot(s.snapshots[1], pilotUnit, nullptr, nullptr);
}

void DrawBackground() {
    ResetShadersIfChanged(1, 0);
    DrawIntermissionBgAt(0);
    ResetShadersIfChanged(0, 0);
}

// The data pointer is untyped and travels in userData, so it must be of the type the given
// callbacks expect. Without a system skin nothing is drawn.
void DrawLayout(const char* key, void* data, SkinCallbacks callbacks) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr) return;
    DrawParam param;
    InitDrawParam(param);
    param.userData = data;
    skin->DrawPartByName(key, &param, callbacks);
}

int StepChoosingRobot(PilotTransferState& s) {
    int32_t kind = 0;
    int32_t index = -1;
    const int result = KZT_UIT_SF_ListWindow::RunModalStep(GetRobotListWindow(), false, &kind, kRobotListId, &index);
    if (result == -1) return -1;
    if (result == -2) {
        // The -2 passes through RunPilotTransfer, and StepPilotTransfer turns it into the -1 that
        // ends the flow.
        CloseRobotListWindow();
        return -2;
    }
    if (kind == kListChoiceOk) {
        // ChooseTransferRobot sets the next state and plays the cue itself. The status branch
        // below has to do both, because the list handler stays silent on choices.
        ChooseTransferRobot(result, false);
    } else if (kind == kListChoiceSpecial2) {
        dialoginput::PlayCue(dialoginput::kCueDecide);
        OpenStatusWithOptions(kStatusRobotPage, GetRobotListWindow()->units, RobotEntry(result), 0, false, false);
        s.state = kTransferStatusOpen;
    }
    return -1;
}

int StepRobotRefused(PilotTransferState& s) {
    int32_t kind = 0;
    // The list runs on behind the dialog, but its result is dropped, so only the dialog's answer
    // can change the state.
    KZT_UIT_SF_ListWindow::RunModalStep(GetRobotListWindow(), true, &kind, kRobotListId, nullptr);
    const int answer = OpenGeneralDialog(kDialogCaution, GetSysText(kRefusedText, 0), nullptr, nullptr, nullptr, 0, 1, 1,
                                         dialoginput::kCueDecide, dialoginput::kCueCancel, 0, 0, 0);
    if (answer != -1) s.state = kTransferChoosingRobot;
    return -1;
}

int StepChoosingPilot(PilotTransferState& s) {
    DrawLayout("KZFK_List_Nosekae2", GetRobotListWindow(), kTransferRobotSideCallbacks);
    KZT_UIT_SF_ListWindow* pilots = GetPilotListWindow();
    pilots->silenceFlags |= kSilentSpecial2;
    int32_t kind = 0;
    const int result = KZT_UIT_SF_ListWindow::RunModalStep(pilots, false, &kind, kPilotListId, nullptr);
    if (result == -2) {
        ClosePilotListWindow();
        s.state = kTransferChoosingRobot;
        RequestMapViewHidden(false);
        s.robotIndex = -1;
        return -1;
    }
    // Other results leave the state as it is. A row index returned here does no harm, since
    // StepPilotTransfer reacts to -2 alone.
    if (result < 0 || kind != kListChoiceOk) return result;
    s.pilotIndex = result;
    // Decided before the preview, while the unit still holds the chosen robot. The stored flag
    // then holds for the whole confirmation, even if the exchange moves robots.
    s.noCycle = IsNoCycleRobot(RobotEntry(s.robotIndex)) ? 1 : 0;
    PreviewPilot(s, false);
    s.state = kTransferConfirming;
    return -1;
}

int StepConfirming(PilotTransferState& s) {
    const int answer = ConfirmPilotTransfer(s.snapshots);
    // With noCycle set, a previous or next answer matches no branch and is returned at the end,
    // leaving the preview untouched.
    if ((answer == kConfirmTransferPrevious || answer == kConfirmTransferNext) && s.noCycle == 0) {
        // The running preview is undone first; otherwise the next exchange would start from units
        // that are already exchanged.
        RevertPreviewExchange();
        const int32_t count = s.pilotList.Count();
        const int32_t before = s.pilotIndex;
        if (count > 0) {
            // Stepping back adds count - 1 so the sum never goes negative: with 5 candidates,
            // previous from 0 gives (0 + 4) % 5 = 4, and next from 4 gives (4 + 1) % 5 = 0. A
            // single candidate stays at 0, so no cue is played, yet its preview is applied again.
            const int32_t step = answer == kConfirmTransferPrevious ? count - 1 : 1;
            s.pilotIndex = (s.pilotIndex + step) % count;
        }
        if (s.pilotIndex != before) dialoginput::PlayCue(dialoginput::kCueCursor);
        PreviewPilot(s, true);
        return -1;
    }
    if (answer == kConfirmTransferOk) {
        // The order matters: the commit puts the unit to select first in the pair, and
        // ReselectTransferRobot then rebuilds the list and moves the cursor to that unit before
        // the sort is applied.
        CommitTransfer(s.noCycle != 0);
        ReselectTransferRobot();
        GetRobotListWindow()->ApplySort(-1, GetRobotListWindow());
        s.state = kTransferChoosingRobot;
        ClosePilotListWindow();
        return -1;
    }
    if (answer == -2) {
        s.state = kTransferChoosingPilot;
        RevertPreviewExchange();
        // The undo keeps the pair's order, so the cursor returns to the robot's unit and the
        // returned unit is the one whose pilot was previewed.
        Coordinator* previewed = ReselectTransferRobot();
        KZT_UIT_SF_ListWindow* robots = GetRobotListWindow();
        robots->ApplySort(-1, robots);
        // The rebuild and sort can move the robot to another row, so its index is read anew. This
        // call refills and reopens the pilot list, sets the state again, and is quiet because the
        // confirmation has already played the cancel cue.
        ChooseTransferRobot(robots->EntryIndex(), true);
        GetPilotListWindow()->SelectUnit(previewed);
        return -1;
    }
    return answer;
}

int StepStatusOpen(PilotTransferState& s) {
    const int result = StatusFromTransfer();
    if (result == -1) return -1;
    s.state = kTransferChoosingRobot;
    // The result is a position in the robot list, so the cursor follows the unit chosen on the
    // status screen.
    if (result >= 0) GetRobotListWindow()->cursor.SetIndex(result);
    return result;
}

}  // namespace

// The single state shared by the frame steps and by the exchange, undo and commit functions.
PilotTransferState& GetPilotTransferState() {
    static PilotTransferState state;
    return state;
}

// The state outlives a visit, so the leftover button, pilots and indices are cleared here. The
// robot list is filled before the window opens on it.
void OpenPilotTransfer() {
    PilotTransferState& s = GetPilotTransferState();
    DestroyOkButtonWindow(s.okButton);
    s.robotList = &ImTopScene::State().lists[0];
    BuildTransferRobotList(*s.robotList);
    s.pilotList.Clear();
    s.robotIndex = s.pilotIndex = -1;
    s.noCycle = 0;
    OpenTransferRobotList(s.robotList, nullptr);
    s.state = kTransferChoosingRobot;
}

int StepPilotTransfer() { return RunPilotTransfer() == -2 ? -1 : 0; }

int RunPilotTransfer() {
    PilotTransferState& s = GetPilotTransferState();
    if (s.state != kTransferStatusOpen) DrawBackground();
    RequestMapViewHidden(false);
    // One state is stepped per call; a state set during a step takes effect on the next frame.
    switch (s.state) {
    case kTransferChoosingRobot:
        return StepChoosingRobot(s);
    case kTransferRobotRefused:
        return StepRobotRefused(s);
    case kTransferChoosingPilot:
        return StepChoosingPilot(s);
    case kTransferConfirming:
        return StepConfirming(s);
    case kTransferStatusOpen:
        return StepStatusOpen(s);
    default:
        return -1;
    }
}

void ChooseTransferRobot(int32_t robotIndex, bool quiet) {
    PilotTransferState& s = GetPilotTransferState();
    s.robotIndex = robotIndex;
    Coordinator* robotUnit = RobotEntry(robotIndex);
    // Reads the stored candidate flag and does not recount the candidates, so the flag must be up
    // to date. An index without a unit is refused too.
    if (robotUnit == nullptr || !HasTransferCandidates(robotUnit->robot)) {
        if (!quiet) dialoginput::PlayCue(dialoginput::kCueRefuse);
        s.state = kTransferRobotRefused;
        return;
    }
    s.pilotList.Clear();
    BuildTransferPilotList(s.pilotList, robotUnit);
    ListCursorEntry memory{0, 0};
    if (IsCursorMemoryEnabled()) memory = ReadListCursorMemory(kPilotListMemoryId);
    PilotWindowSlot& slot = PilotSlot();
    KZT_UIT_SF_ListWindow* pilots = GetPilotListWindow();
    KZT_UIT_SF_ListWindow::OpenWithDefinition(pilots, &slot.params, &slot.copy, "KZFK_List_Nosekae2p",
                                              memory.columnPage, memory.sortRow, &s.pilotList, nullptr, false);
    pilots->silenceFlags |= kSilentSpecial1;
    pilots->keyHelpKey = "KHKW_IM_NOSEKAE_PILOT";
    s.state = kTransferChoosingPilot;
    if (!quiet) dialoginput::PlayCue(dialoginput::kCueDecide);
}

int ConfirmPilotTransfer(UnitStatSnapshot* snapshots) {
    PilotTransferState& s = GetPilotTransferState();
    DrawLayout("KZFK_Jikko_Noseka_Kakuninn", snapshots, PilotTransferConfirmParts());
    // Created on the first frame of the confirmation and kept while the player steps between
    // pilots; the confirm, cancel and help paths destroy it.
    if (s.okButton == nullptr) s.okButton = CreateOkButtonWindow(kOkButtonMode, kOkButtonOffset);
    if (s.okButton != nullptr) {
        s.okButton->Update(0);
        KZT_UIT_OkButton::Draw(s.okButton);
    }
    // Tested before OK, so Cancel wins when both are pressed in one frame.
    if (Pressed(kActionCancel)) {
        dialoginput::PlayCue(dialoginput::kCueCancel);
        DestroyOkButtonWindow(s.okButton);
        return -2;
    }
    if (Pressed(kActionOk) || (s.okButton != nullptr && s.okButton->firstClicked != 0)) {
        dialoginput::PlayCue(dialoginput::kCueDecide);
        DestroyOkButtonWindow(s.okButton);
        return kConfirmTransferOk;
    }
    const int32_t wheel = GetMouseState().wheel;
    // No cue here: StepConfirming plays it only when the candidate really changes.
    if (Pressed(kActionPrevious) || wheel > 0) return kConfirmTransferPrevious;
    if (Pressed(kActionNext) || wheel < 0) return kConfirmTransferNext;
    if (Pressed(kActionHelp)) {
        OpenHelpMessage("KHKW_IM_NOSEKAE_KAKUNIN");
        dialoginput::PlayCue(dialoginput::kCueDecide);
        DestroyOkButtonWindow(s.okButton);
    }
    return -1;
}

// Returns 1 with the choice written to the parameter, -1 on Cancel and 0 when nothing was chosen.
// A null parameter is accepted and the kind is then not reported.
int TransferRobotListHandler(KZT_UIT_SF_ListWindow* window, void* parameter) {
    if (window == nullptr) return 0;
    auto* kind = static_cast<int32_t*>(parameter);
    if (kind != nullptr) *kind = 0;
    const float* area = window->pointerArea;
    const bool clicked = window->cursor.HandlePointer(area[0], area[1], area[2], area[3], true, 1) == 1;
    auto choose = [&](int32_t choice) {
        if (kind != nullptr) *kind = choice;
        return 1;
    };
    if (Pressed(kActionCancel)) {
        if (kind != nullptr) *kind = kListChoiceCancel;
        dialoginput::PlayCue(dialoginput::kCueCancel);
        return -1;
    }
    if (Pressed(kActionOk) || clicked) return choose(kListChoiceOk);
    if (Pressed(kActionSpecial1)) return choose(kListChoiceSpecial1);
    if (Pressed(kActionSpecial2)) return choose(kListChoiceSpecial2);
    const int32_t sortRow = window->sortRow;
    // Only one of these inputs is handled per frame, and plain cursor movement comes last.
    if (Pressed(kActionStart)) {
        window->cursor.ToggleFirstLast();
        dialoginput::PlayCue(dialoginput::kCueCursor);
    } else if (Pressed(kActionPrevious)) {
        window->SortRowBack();
        dialoginput::PlayCue(dialoginput::kCueCursor);
    } else if (Pressed(kActionNext)) {
        window->SortRowForward();
        dialoginput::PlayCue(dialoginput::kCueCursor);
    } else {
        const int32_t index = window->cursor.Index();
        window->cursor.HandleInput(nullptr, nullptr, 0);
        if (window->cursor.Index() != index) dialoginput::PlayCue(dialoginput::kCueCursor);
    }
    // Compared with the row read before the input, so the list is sorted again only when the sort
    // row really changed.
    if (window->sortRow != sortRow) window->ApplySort(window->sortRow, window);
    return 0;
}
