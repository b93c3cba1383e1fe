/*
 * Runs the status screen for the top menu and the pilot transfer. OpenStatusPhase records where to
 * return, enters the phase and opens the screen; the frame functions then step it until its result
 * is no longer "stay open", reset it and leave the phase. A request for the page's scene goes
 * through AllowedSubScene, which chooses by the screen's mode, and SetUpSubScene, which prepares
 * the scene. The list phase hands that scene to the phase machine, while the transfer keeps it in
 * g_transferScene and steps it itself.
 */
#include "unitdev/topmenu/status_requests.h"

#include "data/providers/im_resources.h"
#include "intermission/topmenu/top_scene.h"
#include "rules/effects/effect_params.h"
#include "rules/pilots/pilot_relations.h"
#include "rules/roster/unit_masks.h"
#include "unitdev/lists/list_openers.h"
#include "unitdev/scenes/parts_scene.h"
#include "unitdev/scenes/pilot_transfer_status.h"
#include "unitdev/scenes/upgrade_scene.h"
#include "app/progress/skill_programs.h"
#include "unitdev/status/status_screen.h"
#include "unitdev/topmenu/top_phases.h"
#include "unitdev/training/skill_program_scene.h"

using vela::mt::Coordinator;

namespace {

// The parts scene's entry kind when the status screen opens it.
constexpr int32_t kPartsFromStatus = 2;

// The chosen unit takes precedence over the shown one. The result is null when neither is set,
// which AllowedSubScene turns into a refusal.
Coordinator* StatusUnit() {
    const StatusScreenState& s = GetStatusScreenState();
    return s.chosen != nullptr ? s.chosen : s.shown;
}

// The scene a sub-scene request opens.
enum class SubScene { None, Parts, SkillProgram, Upgrade };

// Whether the page's scene may open, and which; the refusals of the status screen's own rules.
SubScene AllowedSubScene(Coordinator* unit) {
    const StatusScreenState& s = GetStatusScreenState();
    if (unit == nullptr || ImTopScene::State().finalStage != 0) return SubScene::None;
    // The squad test uses the shown unit's owner even when the unit asked about is the chosen one;
    // the unit's own owner counts only when nothing is shown.
    const rask::mt::TagDun* squad = s.shown != nullptr ? s.shown->owner : unit->owner;
    if (IsTagOnMap(squad) || IsStatusModeLocked()) return SubScene::None;
    switch (GetStatusScreenMode()) {
        case kStatusModeUnit: return SubScene::Parts;
        case kStatusModePilot: return CanUnitUsePilotSkills(unit) ? SubScene::None : SubScene::SkillProgram;
        // Robot and weapon pages lead to the same scene; SetUpSubScene reads the mode again to
        // tell them apart.
        case kStatusModeRobot:
        case kStatusModeWeapon: return SubScene::Upgrade;
        default: return SubScene::None;
    }
}

// Sets the scene up for the unit (after its phase was entered, when it has one).
void SetUpSubScene(SubScene scene, Coordinator* unit) {
    switch (scene) {
        case SubScene::Parts: {
            // The list has to be built first, because the linked unit is searched in it. Without a
            // match the unit itself is set up, and the switch below is given the original unit in
            // both cases.
            InitPartsUnitList();
            Coordinator* linked = FindLinkedUnitByMask(GetPartsUnitList(), unit);
            SetupPartsScene(-1, kPartsFromStatus, linked != nullptr ? linked : unit);
            SwitchPartsUnit(unit);
            break;
        }
        case SubScene::SkillProgram: OpenSkillProgramForUnit(unit, &ImTopList1(), kSkillProgramNoKind); break;
        case SubScene::Upgrade:
            SetupUpgradeScene(unit, &ImTopList1(), GetStatusScreenMode() == kStatusModeWeapon);
            break;
        case SubScene::None: break;
    }
}

// None gives -1, the same value the frame functions pass to ChangePhase to leave a phase, so
// callers must rule out None before using the result.
int32_t PhaseOf(SubScene scene) {
    switch (scene) {
        case SubScene::Parts: return kPhasePartsScene;
        case SubScene::SkillProgram: return kPhaseSkillProgram;
        case SubScene::Upgrade: return kPhaseUpgradeScene;
        case SubScene::None: break;
    }
    return -1;
}

// The list window the unit goes back to, by the phase it came from.
void SelectInListOf(int32_t phase, const Coordinator* unit) {
    switch (phase) {
        case 0: SelectUnitInPilotList(unit); break;
        case 1: SelectUnitInTrainingList(unit); break;
        case 5: SelectUnitInRobotList(unit); break;
        case 6: SelectUnitInUpgradeList(unit); break;
        case 7: SelectUnitInEnhanceList(unit); break;
        case 8: SelectUnitInEquipList(unit); break;
        default: break;
    }
}

// ---- the pilot transfer's status screen ----

SubScene g_transferScene = SubScene::None;

// One frame of the scene the transfer's status screen opened: -2 once it has ended, else -1.
int32_t StepTransferSubScene() {
    // Each scene reports its end differently: parts with -1, upgrade with -2, and the skill
    // program with anything other than -1, -3 or -4. This turns them into one convention.
    switch (g_transferScene) {
        case SubScene::Parts: return StepPartsScene() == -1 ? -2 : -1;
        case SubScene::SkillProgram: {
            const int32_t result = StepSkillProgramScene();
            if (result == -1 || result == -3 || result == -4) return -1;
            CloseSkillProgramScene();
            return -2;
        }
        case SubScene::Upgrade:
            if (DrawUpgradeScene() != -2) return -1;
            SyncUpgradeListCursor();
            return -2;
        case SubScene::None: break;
    }
    return -2;
}

}  // namespace

bool OpenStatusPhase(int32_t from, int32_t to, bool skipLeave, Coordinator* unit, int32_t mode, uint32_t flags) {
    // A missing unit is refused before the history is touched, so there is nothing to undo.
    if (unit == nullptr) {
        PlaySe(kImSeRefuse);
        return false;
    }
    ImTopScene::PushHistory(from);
    if (ImTopScene::ChangePhase(to, 0, skipLeave, false) != 0) {
        ImTopSceneState& scene = ImTopScene::State();
        // The entry pushed above is dropped only if it is still on top, so a history that the
        // attempted change has altered is not cut by mistake.
        if (scene.historyCount > 0 && ImTopScene::PeekHistory() == from) --scene.historyCount;
        PlaySe(kImSeRefuse);
        return false;
    }
    OpenStatusForUnit(mode, to == kPhaseStatusFromList ? &ImTopList1() : nullptr, unit, flags);
    if (to == kPhaseStatusFromScene) ImTopScene::SetBackgroundDim();
    return true;
}

int32_t StatusFromListFrame() {
    const int32_t result = StepStatusScreen();
    if (result == kStatusStayOpen) return 0;
    if (result == kStatusSpecial1) {
        Coordinator* unit = StatusUnit();
        const SubScene scene = AllowedSubScene(unit);
        // None is tested first and short-circuits, so no phase change is attempted for it. Setup
        // follows only once the phase has really changed.
        if (scene == SubScene::None || ImTopScene::ChangePhase(PhaseOf(scene), 0, true, false) != 0) {
            PlaySe(kImSeRefuse);
            return 0;
        }
        SetUpSubScene(scene, unit);
        PlaySe(kImSeConfirm);
        // Pushed after the change succeeded, unlike in OpenStatusPhase, so a refusal leaves the
        // history as it was.
        ImTopScene::PushHistory(kPhaseStatusFromList);
        ImTopScene::SetBackgroundDim();
        return 0;
    }
    // Both the unit and the origin phase are read before the screen is reset and the phase left.
    SelectInListOf(ImTopScene::PeekHistory(), StatusUnit());
    ResetStatusScreen();
    ImTopScene::ChangePhase(-1, 0, false, true);
    return 0;
}

// Opened from a scene, the screen grants no further scene: the request plays the refusal and the
// screen stays open.
int32_t StatusFromSceneFrame() {
    const int32_t result = StepStatusScreen();
    if (result == kStatusSpecial1) {
        PlaySe(kImSeRefuse);
    } else if (result != kStatusStayOpen) {
        ResetStatusScreen();
        ImTopScene::ChangePhase(-1, 0, false, true);
    }
    return 0;
}

void ReturnUnitToStatusScreen(Coordinator* unit) { GetStatusScreenState().SetUnit(unit); }

int StatusFromTransfer() {
    ImTopSceneState& scene = ImTopScene::State();
    // While a sub-scene runs, the status screen is not stepped. The frame in which the scene ends
    // still returns -1, and the status screen resumes on the next one.
    if (g_transferScene != SubScene::None) {
        scene.backgroundColour = 1;
        if (StepTransferSubScene() == -2) g_transferScene = SubScene::None;
        return -1;
    }
    scene.backgroundColour = 0;
    int result = StepStatusScreen();
    if (result == kStatusSpecial1) {
        Coordinator* unit = StatusUnit();
        const SubScene sub = AllowedSubScene(unit);
        if (sub == SubScene::None) {
            PlaySe(kImSeRefuse);
        } else {
            SetUpSubScene(sub, unit);
            g_transferScene = sub;
            PlaySe(kImSeConfirm);
        }
        // The request is handled here whether granted or refused, so the caller never receives
        // kStatusSpecial1.
        result = kStatusStayOpen;
    }
    if (result != kStatusStayOpen) ResetStatusScreen();
    return result;
}
