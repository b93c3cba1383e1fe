/*
 * Supplies the callbacks that run the unit lists, their scenes and the system windows as phases of
 * the top scene, and registers them. A list phase fills the shared list 1 by a mask, opens its
 * window on it and turns the window's result into a phase change. Scenes reached from a list are
 * set up by the code that leads to them, and several read the newest history entry to decide where
 * their unit is handed on the way back. List 1 is shared, so the enter callbacks that use it fill
 * it before opening anything on it.
 */
#include "unitdev/topmenu/top_phases.h"

#include "app/input/input_actions.h"
#include "rules/providers/unit_filter.h"
#include "intermission/settings/settings_window.h"
#include "data/providers/im_resources.h"
#include "intermission/topmenu/top_scene.h"
#include "unitdev/lists/list_openers.h"
#include "unitdev/scenes/equipment_change_scene.h"
#include "unitdev/scenes/parts_scene.h"
#include "unitdev/scenes/pilot_transfer.h"
#include "unitdev/scenes/scene_input.h"
#include "unitdev/scenes/upgrade_scene.h"
#include "unitdev/search/unit_search_task.h"
#include "app/progress/skill_programs.h"
#include "unitdev/status/status_screen.h"
#include "unitdev/topmenu/status_requests.h"
#include "unitdev/topmenu/sub_order.h"
#include "unitdev/training/crystal_scene.h"
#include "unitdev/training/skill_program_scene.h"
#include "unitdev/training/skill_route_window.h"
#include "ui/task_manager.h"

using vela::mt::Coordinator;
using namespace unitdev_scene;

namespace {

Coordinator* List1At(int32_t index) { return static_cast<Coordinator*>(ImTopList1().GetAt(index)); }

// Doubles as an upper bound: SkillRouteFrame folds a row above this value, or a kind that is not
// open, back to it.
constexpr int32_t kNoProgramRow = kSkillProgramNoKind;
constexpr int kBgmShop = 124;
constexpr int32_t kCrystalBackDelay = 6;

void Back() { ImTopScene::ChangePhase(-1, 0, false, false); }
// The way back for scenes entered with skipLeave: the list window below was never closed, so
// running its enter again would refill list 1 and open the window a second time.
void BackSkippingEnter() { ImTopScene::ChangePhase(-1, 0, false, true); }

// Pushes `from` and changes to `to`; a refused change takes the entry off again and plays the refusal.
bool PushAndChange(int32_t from, int32_t to, bool skipLeave) {
    // Pushed before the change is tried, so the entry has to come off again when the change is
    // refused.
    ImTopScene::PushHistory(from);
    // Zero means the change was accepted. Callers that set up the new scene afterwards depend on
    // this result.
    if (ImTopScene::ChangePhase(to, 0, skipLeave, false) == 0) return true;
    ImTopSceneState& scene = ImTopScene::State();
    // Lowering the count is the whole pop. The entry is dropped when it is still the newest, so an
    // older entry stays untouched.
    if (scene.historyCount > 0 && ImTopScene::PeekHistory() == from) --scene.historyCount;
    PlaySe(kImSeRefuse);
    return false;
}

constexpr uint32_t kKeepChosen = statusflag::kKeepChosen;

// A list window's frame: -2 back, an action 1..3 on an entry, else -1 (still open).
int32_t ListAction(int (*step)(int32_t*, bool, int32_t*), int32_t& index) {
    // The step call reports through three channels: its result says whether something was chosen,
    // index receives the row and kind the action. A result of 4 with kind 1 therefore yields 1,
    // and the caller reads the row from index.
    int32_t kind = 0;
    const int result = step(&index, false, &kind);
    if (result == -2) return -2;
    // Negative results other than -2 collapse to -1, which matches no action, so callers do
    // nothing that frame.
    return result >= 0 ? kind : -1;
}

using ListStep = int (*)(int32_t*, bool, int32_t*);
using ListChoice = void (*)(Coordinator* unit);

// The frame of a unit list that leads on to a scene: -2 goes back, Ok goes to `ok` and Special1 to `special1` (when
// given) with the entry's unit, Special2 opens status page `mode` over the list.
int32_t UnitListFrame(int32_t phase, ListStep step, ListChoice ok, ListChoice special1, int32_t mode, uint32_t flags) {
    int32_t index = 0;
    const int32_t action = ListAction(step, index);
    if (action == -2) {
        Back();
    } else if (action == kListChoiceOk) {
        ok(List1At(index));
    } else if (action == kListChoiceSpecial1 && special1 != nullptr) {
        // Without a special1 callback this branch is skipped and the press has no effect, as the
        // last branch tests for Special2.
        special1(List1At(index));
    } else if (action == kListChoiceSpecial2) {
        OpenStatusPhase(phase, kPhaseStatusFromList, false, List1At(index), mode, flags);
    }
    return 0;
}

// ---- 0 and 5: the pilot and robot lists ----

void PilotListEnter() {
    // The window works on list 1 itself, so the row it reports can be used directly as an index
    // into that list.
    FillCoordinatorListByMask(ImTopList1(), kPilotListMask);
    OpenPilotList(&ImTopList1(), nullptr);
}
int32_t PilotListFrame() {
    int32_t index = 0;
    const int32_t action = ListAction(StepPilotList, index);
    if (action == -2) Back();
    // No scene lies behind this list, so Ok and Special2 both lead to the pilot's status page. The
    // action holds one value, so this test cannot follow a Back in the same frame.
    if (action == kListChoiceOk || action == kListChoiceSpecial2) {
        OpenStatusPhase(kPhasePilotList, kPhaseStatusFromList, true, List1At(index), kStatusModePilot, kKeepChosen);
    }
    return 0;
}
void PilotListLeave() { ClosePilotListWindow(); }

void RobotListEnter() {
    FillCoordinatorListByMask(ImTopList1(), kRobotListMask);
    OpenRobotList(&ImTopList1(), nullptr);
}
int32_t RobotListFrame() {
    int32_t index = 0;
    const int32_t action = ListAction(StepRobotList, index);
    if (action == -2) Back();
    if (action == kListChoiceOk || action == kListChoiceSpecial2) {
        OpenStatusPhase(kPhaseRobotList, kPhaseStatusFromList, false, List1At(index), kStatusModeRobot, 0);
    }
    return 0;
}
// Also registered as the leave callback of the upgrade, parts and equipment lists.
void RobotListLeave() { CloseRobotListWindow(); }

// ---- 1, 2 and 35: the training pilot list, the skill-route window and the skill-program scene ----

void TrainingListEnter() {
    FillCoordinatorListByMask(ImTopList1(), kTrainingPilotMask);
    OpenTrainingPilotList(&ImTopList1(), nullptr, false);
    // The returned window is not needed here. TrainingListLeave closes it together with the list.
    GetSkillRouteWindow();
}
void ChooseTrainingPilot(Coordinator* unit) {
    SelectUnitInTrainingList(unit);
    // The program is opened after the change is accepted, so a refusal leaves the list as it was
    // with no program opened behind it. Skipping the leave callback keeps the list window for the
    // return.
    if (PushAndChange(kPhaseTrainingList, kPhaseSkillProgram, true)) {
        OpenSkillProgramForUnit(unit, &ImTopList1(), kNoProgramRow);
    }
}
int32_t TrainingListFrame() {
    return UnitListFrame(kPhaseTrainingList, StepTrainingPilotList, ChooseTrainingPilot, nullptr, kStatusModePilot,
                         kKeepChosen);
}
void TrainingListLeave() {
    ClosePilotListWindow();
    CloseSkillRouteWindow();
}

Coordinator* List1Current() {
    Coordinator* unit = ImTopList1().Current();
    // Falls back to the first entry when the list has no current one.
    return unit != nullptr ? unit : List1At(0);
}

void SkillRouteEnter() {
    FillCoordinatorListByMask(ImTopList1(), kTrainingPilotMask);
    // The cursor goes to the first pilot, the same one the program is opened for, so that
    // List1Current later finds that pilot. When the window is reached from the program scene, this
    // enter is skipped and the pilot in hand is kept.
    ImTopList1().SetCursor(0);
    OpenSkillProgramForUnit(List1At(0), &ImTopList1(), kNoProgramRow);
    GetSkillRouteWindow();
}
int32_t SkillRouteFrame() {
    ImTopSceneState& scene = ImTopScene::State();
    int32_t row = kNoProgramRow;
    const int32_t result = StepSkillRouteWindow(row);
    // Set anew in each frame; the plain way back below is the one path here that puts it to 0
    // again.
    scene.sortieGuard = -1;
    // The history tells the two ways in apart: with the program scene beneath, the window has to
    // return to it, otherwise it leads on to it.
    const bool underProgram = ImTopScene::PeekHistory() == kPhaseSkillProgram;
    if (result == -2) {
        PlaySe(kImSeCancel);
        // With the program scene beneath, a cancel does not stop here: it falls through, reopens
        // the program and returns to that scene.
        if (!underProgram) {
            Back();
            scene.sortieGuard = 0;
            return 0;
        }
    } else if (result == 0) {
        // This refusal concerns a confirmed row. A cancel has already passed by it and still gets
        // back to the program scene with these conditions met.
        if (ImTopList1().Count() == 0 || scene.finalStage != 0) {
            PlaySe(kImSeRefuse);
            return 0;
        }
        PlaySe(kImSeConfirm);
    } else {
        return 0;
    }
    if (row > kNoProgramRow || !IsSkillProgramKindOpen(row)) row = kNoProgramRow;
    // The program phase has no enter callback, so its scene must be opened here, before the
    // change.
    OpenSkillProgramForUnit(List1Current(), &ImTopList1(), row);
    if (underProgram) {
        ImTopScene::ChangePhase(-1, 0, true, true);
    } else {
        ImTopScene::PushHistory(kPhaseSkillRoute);
        ImTopScene::ChangePhase(kPhaseSkillProgram, 0, true, true);
    }
    return 0;
}
void SkillRouteLeave() { CloseSkillRouteWindow(); }

int32_t SkillProgramFrame() {
    const int32_t result = StepSkillProgramScene();
    const int32_t newest = ImTopScene::PeekHistory();
    // -1 means the scene is still running. -3 asks for the status screen, -4 for the skill-route
    // window, and other results end the scene.
    if (result == -1) return 0;
    if (result == -4 || result == -3) {
        // A scene that was itself opened from the status screen refuses both requests, so the
        // status screen is not stacked on itself.
        if (newest == kPhaseStatusFromList) {
            PlaySe(kImSeRefuse);
        } else if (result == -3) {
            if (OpenStatusPhase(kPhaseSkillProgram, kPhaseStatusFromScene, false,
                                pelk::scene::skillprogram::GetLocalInfo().unit, kStatusModePilot, 0)) {
                PlaySe(kImSeConfirm);
            }
        } else {
            PlaySe(kImSeConfirm);
            // Going back instead of pushing keeps the history from growing while the player
            // switches between the two. From the training list, the first -4 pushes the program
            // phase; SkillRouteFrame then finds it on top and pops it, leaving the history as it
            // was before.
            if (newest == kPhaseSkillRoute) {
                ImTopScene::ChangePhase(-1, 0, true, true);
            } else {
                ImTopScene::PushHistory(kPhaseSkillProgram);
                ImTopScene::ChangePhase(kPhaseSkillRoute, 0, true, true);
            }
        }
        return 0;
    }
    // Read before the scene is closed, because the unit is needed afterwards to place the cursor
    // or to inform the status screen.
    Coordinator* unit = pelk::scene::skillprogram::GetLocalInfo().unit;
    CloseSkillProgramScene();
    if (newest == kPhaseTrainingList) SelectUnitInTrainingList(unit);
    if (newest == kPhaseStatusFromList) ReturnUnitToStatusScreen(unit);
    BackSkippingEnter();
    return 0;
}

// ---- 4: the sub-order scene ----

void SubOrderEnter() {
    // StartSubOrder sorts the list and counts its pilots, so it has to be filled first.
    FillCoordinatorListByMask(ImTopList1(), kTrainingPilotMask);
    StartSubOrder(&ImTopList1());
}
int32_t SubOrderFrame() {
    const int32_t result = DrawSubOrder();
    if (result == -2) Back();
    if (result == -3) {
        OpenStatusPhase(kPhaseSubOrder, kPhaseStatusFromScene, false, GetSubOrderCursorUnit(), kStatusModePilot, 0);
    }
    return 0;
}

// ---- 6 and 34: the upgrade list and scene ----

void UpgradeListEnter() {
    FillCoordinatorListByMask(ImTopList1(), kUpgradeListMask);
    OpenUpgradeRobotList(&ImTopList1(), nullptr);
}
void ChooseUpgradeRobot(Coordinator* unit) {
    SelectUnitInUpgradeList(unit);
    // Set up after the change is accepted; a refused change leaves the upgrade scene's state
    // untouched.
    if (PushAndChange(kPhaseUpgradeList, kPhaseUpgradeScene, true)) SetupUpgradeScene(unit, &ImTopList1(), false);
}
int32_t UpgradeListFrame() {
    return UnitListFrame(kPhaseUpgradeList, StepUpgradeRobotList, ChooseUpgradeRobot, nullptr, kStatusModeRobot, 0);
}

int32_t UpgradeSceneFrame() {
    const int32_t result = DrawUpgradeScene();
    const int32_t newest = ImTopScene::PeekHistory();
    if (result == -2) {
        // The unit the scene ends on is handed to whichever screen lies beneath, as that screen's
        // enter callback will not run.
        if (newest == kPhaseUpgradeList) SelectUnitInUpgradeList(GetUpgradeSceneUnit());
        if (newest == kPhaseStatusFromList) ReturnUnitToStatusScreen(GetUpgradeSceneUnit());
        BackSkippingEnter();
    } else if (result == 2 || result == 3) {
        // Here the result, 2 or 3, is also the status page to open: it is passed on unchanged as
        // the mode.
        if (newest == kPhaseStatusFromList) {
            PlaySe(kImSeRefuse);
        } else if (OpenStatusPhase(kPhaseUpgradeScene, kPhaseStatusFromScene, false, GetUpgradeSceneUnit(), result, 0)) {
            PlaySe(kImSeConfirm);
        }
    }
    return 0;
}
// Runs on the way back too, since BackSkippingEnter skips the list's enter but not this leave.
void UpgradeSceneLeave() { SyncUpgradeListCursor(); }

// ---- 7, 32 and 33: the parts robot list, the parts scene and the holders of every part ----

void PartsListEnter() {
    FillCoordinatorListByMask(ImTopList1(), kPartsListMask);
    OpenEnhanceRobotList(&ImTopList1(), nullptr);
}
void ChoosePartsRobot(Coordinator* unit) {
    SelectUnitInEnhanceList(unit);
    // The parts scene has no enter callback, so its unit list and state are prepared before the
    // change. If the change is refused, the robot list simply stays open.
    InitPartsUnitList();
    SetupPartsScene(-1, 0, unit);
    PushAndChange(kPhasePartsList, kPhasePartsScene, true);
}
// Special1: the holders of every part, from the robot at the cursor.
void OpenPartHolders(Coordinator* unit) {
    SelectUnitInEnhanceList(unit);
    // Zero means the holder list did not open, and the phase is then left alone.
    if (OpenPartHolderListMarking(0, 0) == 0) {
        PlaySe(kImSeRefuse);
    } else if (PushAndChange(kPhasePartsList, kPhasePartHolders, true)) {
        // Reached after an accepted change. PushAndChange plays the refusal itself, so one sound
        // is heard on each path.
        PlaySe(kImSeConfirm);
    }
}
int32_t PartsListFrame() {
    return UnitListFrame(kPhasePartsList, StepEnhanceRobotList, ChoosePartsRobot, OpenPartHolders, kStatusModeRobot,
                         0);
}

int32_t PartsSceneFrame() {
    const int32_t result = StepPartsScene();
    const int32_t newest = ImTopScene::PeekHistory();
    // Switching robots needs an idle scene (result 0) that was not opened from the status screen.
    // Otherwise the frame ends in this block, and goes back if the result is -1.
    if (newest == kPhaseStatusFromList || result != 0) {
        if (result != -1) return 0;
        if (newest == kPhasePartsList) SelectUnitInEnhanceList(GetPartsSceneState().currentUnit);
        if (newest == kPhaseStatusFromList) ReturnUnitToStatusScreen(GetPartsSceneState().currentUnit);
        BackSkippingEnter();
        return 0;
    }
    // Previous wins when both are pressed in one frame.
    const bool previous = Pressed(kActionPrevious);
    if (!previous && !Pressed(kActionNext)) return 0;
    PlaySe(kImSeMove);
    // The scene returns to its starting unit first, and the list is then positioned on that unit,
    // so previous and next are counted from it and not from a unit visited in between.
    ReturnToStartingPartsUnit();
    ImTopList1().Begin(GetPartsSceneState().startingUnit);
    Coordinator* next = previous ? ImTopList1().PrevCyclic() : ImTopList1().NextCyclic();
    if (next != nullptr) ChangePartsSceneUnit(next);
    return 0;
}

// Shares the step function with the parts scene but acts on -1 alone. The robot was already
// selected in the list by OpenPartHolders.
int32_t PartHoldersFrame() {
    if (StepPartsScene() == -1) BackSkippingEnter();
    return 0;
}

// ---- 8 and 36: the equipment-change robot list and scene ----

void EquipListEnter() {
    FillCoordinatorListByMask(ImTopList1(), kEquipListMask);
    OpenEquipRobotList(&ImTopList1(), nullptr);
}
void ChooseEquipRobot(Coordinator* unit) {
    SelectUnitInEquipList(unit);
    // Done before the change because the equipment scene has no enter callback.
    SetupEquipChangeScene(unit);
    PushAndChange(kPhaseEquipList, kPhaseEquipScene, true);
}
int32_t EquipListFrame() {
    return UnitListFrame(kPhaseEquipList, StepEquipRobotList, ChooseEquipRobot, nullptr, kStatusModeRobot, 0);
}

int32_t EquipSceneFrame() {
    const int32_t result = StepEquipChangeScene(&ImTopList1());
    if (result == kEquipPreviousUnit || result == kEquipNextUnit) {
        ImTopList1().Begin(GetEquipChangeSceneState().unit);
        Coordinator* next = result == kEquipPreviousUnit ? ImTopList1().PrevCyclic() : ImTopList1().NextCyclic();
        // Another robot is a new setup within the same phase. The history does not grow, so a
        // single back still returns to the robot list however many robots were visited.
        if (next != nullptr) SetupEquipChangeScene(next);
    } else if (result == kEquipStatusScreen) {
        OpenStatusPhase(kPhaseEquipScene, kPhaseStatusFromScene, true, GetEquipChangeSceneState().unit,
                        kStatusModeRobot, 0);
    } else if (result == kEquipBack) {
        BackSkippingEnter();
    }
    return 0;
}

// ---- 9: the pilot transfer ----

void TransferEnter() { OpenPilotTransfer(); }
int32_t TransferFrame() {
    // Here -1 is the end of the transfer, unlike the list windows, where it means still open.
    if (StepPilotTransfer() == -1) {
        Back();
    } else {
        ImTopScene::State().sortieGuard = -1;
    }
    return 0;
}

// ---- 10: the unit search ----

// The search's candidates: the pilots (list 3) and the robots (list 2) of the army; its results go into list 1.
CoordinatorListMng& ImTopList2() { return ImTopScene::State().lists[1]; }
// The lists are numbered from one but stored from zero: list 3 is lists[2].
CoordinatorListMng& ImTopList3() { return ImTopScene::State().lists[2]; }

void SearchEnter() {
    // List 1 serves twice: first as the source both candidate lists are filtered from, then, once
    // cleared, as the place for the results. Clearing it before both filters have run would leave
    // the search without candidates.
    FillCoordinatorListByMask(ImTopList1(), 0);
    FillCoordinatorListByMask(ImTopList3(), ImTopList1(), kPilotListMask);
    FillCoordinatorListByMask(ImTopList2(), ImTopList1(), kRobotListMask);
    ImTopList1().Clear();
    OpenUnitSearch(&ImTopList3(), &ImTopList2(), &ImTopList1(), nullptr);
}
int32_t SearchFrame() {
    // Taken before the poll, so the page chosen below follows the category as it stood when the
    // frame began.
    const int32_t category = GetUnitSearchCategory();
    const int32_t result = PollUnitSearchResult();
    const bool cancel = Pressed(kActionCancel);
    // The result alone does not leave the search: the cancel press must fall in the same frame.
    if (result == -2 && cancel) {
        Back();
    } else if (result == -1 && cancel) {
        ImTopScene::State().sortieGuard = -1;
    } else if (result >= 0) {
        // Special2 chose the row: the unit page; Ok: the pilot for spirits and skills, the robot for abilities.
        int32_t mode = kStatusModeRobot;
        if (Pressed(kActionSpecial2)) {
            mode = kStatusModeUnit;
        } else if (category < kSearchAbilities) {
            mode = kStatusModePilot;
        }
        // The cursor follows the chosen row, so that list 1's current entry matches the unit shown
        // on the status screen.
        ImTopList1().SetCursor(result);
        // The search stays open under the status screen, so that the way back finds it as it was.
        OpenStatusPhase(kPhaseSearch, kPhaseStatusFromList, true, List1At(result), mode, kKeepChosen);
    }
    return 0;
}
void SearchLeave() { CloseUnitSearch(); }

// ---- 19 and 20: the system windows ----

constexpr int32_t kSystemWindowBackDelay = 10;

void SystemSettingsEnter() { OpenIntermissionSystemSettings(); }
void SystemLibraryEnter() { OpenIntermissionSystemWindow(true); }
// The window runs on the auxiliary manager; once it has ended (or could not open), back after 10 frames.
int32_t SystemWindowFrame() {
    // The delayed change leaves this callback running while it is pending; -1 means no change is
    // waiting.
    if (ImTopScene::State().pendingPhase != -1) return 0;
    if (StepIntermissionOptions()) ImTopScene::ChangePhase(-1, kSystemWindowBackDelay, false, false);
    return 0;
}
int32_t SystemSettingsFrame() { return SystemWindowFrame(); }
int32_t SystemLibraryFrame() { return SystemWindowFrame(); }
// Both system windows share this leave callback, as both are stepped through the same options
// call.
void SystemWindowLeave() { CloseIntermissionOptions(); }

// ---- 25: crystal customisation ----

// Whether the crystal scene could begin when the phase was entered.
bool g_crystalStarted = false;

void CrystalEnter() {
    BgmPlay(kBgmShop, 0);
    // A failed setup does not change the phase here. The flag makes the first frame go back, which
    // also restores the music started above.
    g_crystalStarted = SetupCrystalScene() == 0;
    if (!g_crystalStarted) PlaySe(kImSeRefuse);
}
int32_t CrystalFrame() {
    // The way back is delayed: the frame runs on until the fade has ended, and must not go back twice.
    if (ImTopScene::State().pendingPhase != -1) return 0;
    // The flag is tested first, so a scene that could not begin is never stepped.
    if (!g_crystalStarted || StepCrystalScene() < 0) {
        ImTopScene::ChangePhase(-1, kCrystalBackDelay, false, false);
        // The music switches when the way back is requested, without waiting for the delay to run
        // out.
        BgmPlay(kImBgmIntermission, 0);
    }
    return 0;
}

}  // namespace

// Callbacks not named in an entry keep their defaults. Scene phases without an enter must
// therefore be set up by the code that changes to them.
void RegisterUnitDevImTopPhases() {
    RegisterImTopPhase(kPhasePilotList, {.enter = PilotListEnter, .frame = PilotListFrame, .leave = PilotListLeave});
    RegisterImTopPhase(kPhaseTrainingList,
                       {.enter = TrainingListEnter, .frame = TrainingListFrame, .leave = TrainingListLeave});
    RegisterImTopPhase(kPhaseSkillRoute, {.enter = SkillRouteEnter, .frame = SkillRouteFrame, .leave = SkillRouteLeave});
    RegisterImTopPhase(kPhaseSubOrder, {.enter = SubOrderEnter, .frame = SubOrderFrame});
    RegisterImTopPhase(kPhaseRobotList, {.enter = RobotListEnter, .frame = RobotListFrame, .leave = RobotListLeave});
    RegisterImTopPhase(kPhaseUpgradeList,
                       {.enter = UpgradeListEnter, .frame = UpgradeListFrame, .leave = RobotListLeave});
    RegisterImTopPhase(kPhasePartsList, {.enter = PartsListEnter, .frame = PartsListFrame, .leave = RobotListLeave});
    RegisterImTopPhase(kPhaseEquipList, {.enter = EquipListEnter, .frame = EquipListFrame, .leave = RobotListLeave});
    RegisterImTopPhase(kPhaseTransfer, {.enter = TransferEnter, .frame = TransferFrame});
    RegisterImTopPhase(kPhaseSearch, {.enter = SearchEnter, .frame = SearchFrame, .leave = SearchLeave});
    RegisterImTopPhase(kPhaseSystemSettings,
                       {.enter = SystemSettingsEnter, .frame = SystemSettingsFrame, .leave = SystemWindowLeave});
    RegisterImTopPhase(kPhaseSystemLibrary,
                       {.enter = SystemLibraryEnter, .frame = SystemLibraryFrame, .leave = SystemWindowLeave});
    RegisterImTopPhase(kPhasePartsScene, {.frame = PartsSceneFrame});
    RegisterImTopPhase(kPhasePartHolders, {.frame = PartHoldersFrame});
    RegisterImTopPhase(kPhaseUpgradeScene, {.frame = UpgradeSceneFrame, .leave = UpgradeSceneLeave});
    RegisterImTopPhase(kPhaseEquipScene, {.frame = EquipSceneFrame});
    RegisterImTopPhase(kPhaseSkillProgram, {.frame = SkillProgramFrame});
    RegisterImTopPhase(kImPhaseCrystal, {.enter = CrystalEnter, .frame = CrystalFrame});
    // The scenes above compare the newest history entry with this phase to learn that they were
    // opened from the status screen. The second status phase is the one scenes ask for, while
    // lists and the search ask for this one.
    RegisterImTopPhase(kPhaseStatusFromList, {.frame = StatusFromListFrame});
    RegisterImTopPhase(kPhaseStatusFromScene, {.frame = StatusFromSceneFrame});
}
