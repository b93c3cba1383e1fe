// The world's step program: the step functions by number, how the steps of an act are built, and the reaction
// phases that follow each action.
#include "battleanim/playback/world_steps.h"

#include <algorithm>

#include "battleanim/scene/anim_layer_object.h"
#include "battleanim/resources/anim_resources.h"
#include "battleanim/resources/battle_attribute_tables.h"
#include "battleanim/resources/battle_system.h"
#include "battleanim/playback/battle_world.h"
#include "battle/providers/playback_input.h"
#include "battleanim/drawing/screen_layers.h"
#include "battleanim/drawing/sprite_layer.h"
#include "battleanim/playback/world_loading.h"

namespace Telmar {
namespace {

constexpr int kFaderCovered = 5;
constexpr uint8_t kOverlaySequence = 2;
// Texture groups whose bound banks go when an act ends, in this order.
constexpr std::array<int, 9> kActBankKinds{2, 3, 4, 5, 6, 10, 9, 7, 8};
constexpr int kTargetParticipant = 2;  // participant index of target 0
constexpr uint8_t kTeamTargetView = 1;

BtlSystem& System(ObjWorld& world) { return *world.system; }
const BtlAct* Act(ObjWorld& world) { return world.system->actList.current; }
// Without a current act this answers side 0, so callers can index the teams with it, but they
// still have to test the act before reading it.
int ActingSide(ObjWorld& world) { return Act(world) != nullptr ? Act(world)->side & 1 : 0; }
int DefendingSide(ObjWorld& world) { return ActingSide(world) ^ 1; }
// The acting side's robots are mirrored when it is side 1; the defending side's the other way.
int ActingSign(ObjWorld& world) { return ActingSide(world) == 1 ? -1 : 1; }
int DefendingSign(ObjWorld& world) { return -ActingSign(world); }
bool Skipping(ObjWorld& world) { return world.flags->IsSet(kFlagSkipAct); }
bool HasSecondary(ObjWorld& world) { return Act(world) != nullptr && Act(world)->secondaryTargetCount > 0; }

// Target n is participant 2 + n and secondary target n is participant 4 + n. Null means nobody on
// that team holds the participant index, and callers then skip the robot.
BtlRobotSlot* CastSlot(ObjWorld& world, int team, int participant) {
    for (BtlRobotSlot& slot : world.teams[static_cast<size_t>(team)].slots)
        if (slot.castIndex == participant) return &slot;
    return nullptr;
}

void Advance(ObjWorld& world) { world.steps.Advance(); }

void ResetSprite(ObjRobot& robot) { ResetKeyValues(robot.displayed); }

// The moving state set last is what WaitTarget and WaitSecondary wait out: they hold the program
// until the robot is idle again.
void MoveRobot(ObjRobot& robot, std::array<uint8_t, 3> switches) {
    SetRobotMove(robot, switches[0] != 0, switches[1] != 0, switches[2] != 0, false, false);
    robot.state = kRobotMoving;
}

// 0: robots already cast idle; the others walk in from their entry position.
void PlaceCast(ObjWorld& world, uint8_t*) {
    for (int t = 0; t < 2; ++t) {
        for (BtlRobotSlot& slot : world.teams[static_cast<size_t>(t)].slots) {
            if (slot.castIndex >= 0 && slot.replaceModel == 0) {
                slot.robot.state = kRobotIdle;
                continue;
            }
            // The sign follows the team here, not the acting side: team 0 gets 1 and team 1 gets
            // -1.
            PlaceRobot(slot.robot, 0, t == 0 ? 1 : -1);
            slot.robot.state = kRobotMoving;
        }
    }
    Advance(world);
}

// 1: once every animated robot idles, the uncast ones go and the cast ones with a model to load get ready to load.
void WaitRobotsIdle(ObjWorld& world, uint8_t*) {
    if (!world.scene.RobotsIdle()) return;
    for (BtlTeam& team : world.teams) {
        for (BtlRobotSlot& slot : team.slots) {
            // State 1 in the second branch is one of the two states from which LoadRobot starts a
            // load. A cast robot without a load request keeps its state.
            if (slot.castIndex < 0 && slot.robot.Animation() != nullptr) slot.robot.state = kRobotRelease;
            else if (slot.castIndex >= 0 && slot.loadRequested != 0) slot.robot.state = 1;
        }
    }
    Advance(world);
}

// 2: robots whose model is replaced are ended and their bank released; the action's cut-in banner row.
void ReplaceModels(ObjWorld& world, uint8_t*) {
    for (int t = 0; t < 2; ++t) {
        for (int s = 0; s < kTeamSlots; ++s) {
            BtlRobotSlot& slot = world.teams[static_cast<size_t>(t)].slots[static_cast<size_t>(s)];
            if (slot.replaceModel == 0) continue;
            slot.robot.End();
            GetSpriteLayer().ReleaseBoundBank(t, s);
        }
    }
    const BtlAct* act = Act(world);
    if (act != nullptr && act->action != nullptr) {
        // bannerFlag wins over bannerCode. Without the flag only codes 2 and 3 give a banner, so
        // code 1 leaves variant at -1 and nothing starts; variant 1 is the one SecondBanner uses.
        int variant = -1;
        if (act->action->bannerFlag != 0) variant = 0;
        else if (act->action->bannerCode == 2 || act->action->bannerCode == 3) variant = act->action->bannerCode;
        if (variant >= 0) world.window.StartCutInBanner(&world.window, variant);
    }
    Advance(world);
}

// 3 {team, slot}: the robot loads its model and waits until it stands idle.
void LoadRobot(ObjWorld& world, uint8_t* argument) {
    const int team = argument != nullptr ? argument[0] & 1 : 0;
    int slotIndex = argument != nullptr ? argument[1] : 0;
    // A slot number outside the team falls back to slot 0 instead of indexing past the array.
    if (slotIndex >= kTeamSlots) slotIndex = 0;
    ObjRobot& robot = world.teams[static_cast<size_t>(team)].slots[static_cast<size_t>(slotIndex)].robot;
    // Runs over several frames on the same entry. The first call finds state 0 or 1 and starts the
    // load; later calls find another state, skip this block and only test for idle.
    if (robot.state == 0 || robot.state == 1) {
        const auto* unit = static_cast<const BattleUnitEntry*>(robot.unit);
        // Points into the unit entry rather than copying the number, so that entry has to stay in
        // place while the robot uses the pointer.
        robot.packageEntry = unit != nullptr ? &unit->robotNumber : nullptr;
        robot.state = kRobotStartLoad;
        world.flags->Set(kFlagLoading, true);
    }
    if (robot.state != kRobotIdle) return;
    world.flags->Set(kFlagLoading, false);
    Advance(world);
}

// 5: the window loads the common archive, then comes in and starts under the camera root; the backgrounds start
// scrolling.
void LoadWindow(ObjWorld& world, uint8_t*) {
    world.flags->Set(kFlagLoading, true);
    // Returns with the loading flag still set, and the next frame calls RunLoad again. Everything
    // below therefore happens once, after the load is complete.
    if (!world.window.RunLoad(static_cast<int>(world.input->language))) return;
    world.window.Start(&world);
    world.window.parentNode = &world.camera[0];
    StartBackgroundScroll(*world.input);
    world.flags->Set(kFlagLoading, false);
    Advance(world);
}

void BindScene(ObjWorld& world, uint8_t*) {
    world.scene.BindToStage(0);
    Advance(world);
}

void LoadExplosion(ObjWorld& world, uint8_t* argument) {
    const size_t i = argument != nullptr ? argument[0] & 1u : 0u;
    BattleArchiveLoader& loader = world.explosionLoaders[i];
    // world.loadStarted is shared with LoadBarrier and LoadBackground. That works because only the
    // current step runs and RunLoadingPattern clears the mark before the program advances. The
    // loader's side, slot and model were stored by SetUpEffectLoads under the same index.
    if (RunLoadingPattern(world.loadStarted, loader, *world.flags, [&] {
            StartExplosionLoad(loader, loader.target.side, loader.target.robotSlot, world.explosionModels[i]);
        }))
        Advance(world);
}

// Serves both shown barriers and second defences: SetUpEffectLoads has already prepared loader i
// for one or the other, and this step only starts and runs it.
void LoadBarrier(ObjWorld& world, uint8_t* argument) {
    const int i = argument != nullptr ? argument[0] & 1 : 0;
    BattleArchiveLoader& loader = world.barrierLoaders[static_cast<size_t>(i)];
    if (RunLoadingPattern(world.loadStarted, loader, *world.flags, [&] { StartBarrierLoad(loader, i); }))
        Advance(world);
}

// 11: the scene prepares the act (weapon, cut-in and quote loads) and stands at its step 7 when done.
void PrepareScene(ObjWorld& world, uint8_t*) {
    const uint16_t step = world.scene.CurrentStep();
    // BuildActSteps puts the scene on its idle step, so the first call lands here and queues the
    // preparation. While the scene stands on a step between idle and prepared, neither branch
    // applies and the program waits.
    if (step == kSceneStepIdle) {
        world.flags->Set(kFlagLoading, true);
        world.scene.QueuePreparation();
    } else if (step == kSceneStepPrepared) {
        world.flags->Set(kFlagLoading, false);
        Advance(world);
    }
}

void LoadBackground(ObjWorld& world, uint8_t* argument) {
    const int t = argument != nullptr ? argument[0] & 1 : 0;
    BtlTeam& team = world.teams[static_cast<size_t>(t)];
    const int32_t entry = team.side != nullptr ? team.side->backgroundNumber : -1;
    if (!RunLoadingPattern(world.loadStarted, team.background, *world.flags,
                           [&] { StartBackgroundLoad(team.background, t, entry); }))
        return;
    team.loadedEntry = entry;
    // Only team 1's background starts the blur-in, and only with the title option off. The frame
    // count is cleared so that the callback begins from zero.
    if (t == 1 && world.input->options[kOptTitle] == 0) {
        world.frameCallback = &BlurInStep;
        world.callbackFrame = 0;
    }
    Advance(world);
}

void QueueActProgram(ObjWorld& world, uint8_t*) {
    world.scene.QueueActProgram();
    Advance(world);
}

// 15: the acting phase ends once the voices are done and the scene stands at its end with nothing busy.
void EndActing(ObjWorld& world, uint8_t*) {
    // Skipping cuts the voices instead of waiting for them, but the scene still has to reach its
    // end and the faces have to finish.
    if (Skipping(world)) StopVoices();
    else if (!AllVoicesIdle()) return;
    if (world.scene.CurrentStep() != kSceneStepDone || world.scene.FacesBusy()) return;
    world.releaseDelay = 1;
    // The skip flag itself stays set here. EndSkipping clears it in a later restore step, so the
    // waits of the reaction phase are shortened too.
    if (Skipping(world)) {
        world.window.skipCountdown = kSkipIconFrames;
        MovieLayer::Stop();
    }
    world.flags->Set(kFlagActRunning, false);
    if (IsFastForwardActive(*world.flags)) StopVoices();
    Advance(world);
}

void WaitVoices(ObjWorld& world, uint8_t*) {
    // Fast forward and skipping pass at once, without stopping the voices; otherwise the program
    // stays here until they are idle.
    if (!IsFastForwardActive(*world.flags) && !Skipping(world) && !AllVoicesIdle()) return;
    Advance(world);
}

// 20: the second banner.
void SecondBanner(ObjWorld& world, uint8_t*) {
    world.window.StartCutInBanner(&world.window, 1);
    StartQuote(world.scene.quotes, 2, 0xFF, 0);
    Advance(world);
}

void Fade(ObjWorld& world, FaderStep direction) {
    ScreenFader& fader = world.fader;
    // The first call only sets the starting level, and each later call moves it by one. A fade-out
    // reads 0, 1, 2, 3, 4, 5 over six calls and advances on the sixth. Ending on Done lets the
    // next fade in the same direction start afresh.
    if (fader.step != direction) {
        fader.step = direction;
        fader.level = direction == FaderStep::FadingOut ? 0 : kFaderCovered;
        return;
    }
    // One level a frame: the layers' frame advance stops while the presentation is frozen, which a final action's
    // fade-out runs in.
    fader.level = static_cast<int16_t>(
        std::clamp(fader.level + (direction == FaderStep::FadingOut ? 1 : -1), 0, kFaderCovered));
    const int goal = direction == FaderStep::FadingOut ? kFaderCovered : 0;
    if (fader.level != goal) return;
    fader.step = FaderStep::Done;
    Advance(world);
}
void FadeOut(ObjWorld& world, uint8_t*) { Fade(world, FaderStep::FadingOut); }
void FadeIn(ObjWorld& world, uint8_t*) { Fade(world, FaderStep::FadingIn); }

// 23 {a, b, c, -, target, row}: the target's robot walks to a row of the placement table.
void PlaceTarget(ObjWorld& world, uint8_t* argument) {
    if (argument != nullptr) {
        // The mask limits the target to participants 2 and 3. If that participant is not cast,
        // nothing is placed and the program still advances.
        BtlRobotSlot* slot = CastSlot(world, DefendingSide(world), kTargetParticipant + (argument[4] & 1));
        if (slot != nullptr) {
            ResetSprite(slot->robot);
            PlaceRobot(slot->robot, argument[5], DefendingSign(world));
            MoveRobot(slot->robot, {argument[0], argument[1], argument[2]});
        }
    }
    Advance(world);
}

void EnterActing(ObjWorld& world, uint8_t*) {
    for (BtlRobotSlot& slot : world.teams[static_cast<size_t>(ActingSide(world))].slots) {
        // Only cast robots marked to be shown that have no animation yet are brought in; one
        // already on stage keeps its place and state.
        if (slot.castIndex < 0 || slot.robot.Animation() != nullptr || slot.show == 0) continue;
        PlaceRobot(slot.robot, 0, ActingSign(world));
        slot.robot.state = kRobotStartStanding;
    }
    Advance(world);
}

void ReleaseActing(ObjWorld& world, uint8_t*) {
    for (BtlRobotSlot& slot : world.teams[static_cast<size_t>(ActingSide(world))].slots)
        if (slot.robot.Animation() != nullptr) slot.robot.state = kRobotRelease;
    Advance(world);
}

// 26: the act's sound request, accepted once its step is done.
void SendSoundRequest(ObjWorld& world, uint8_t*) {
    BattleSoundRequest& sound = world.sound;
    // The request's step function runs once per frame until the pointer is null, which is why it
    // is tested again after the call. FillSoundRequest sets the pointer; with none set, this step
    // passes at once.
    if (sound.step != nullptr) sound.step(sound);
    if (sound.step != nullptr) return;
    Advance(world);
}

BtlRobotSlot* SecondarySlot(ObjWorld& world, int i) { return CastSlot(world, DefendingSide(world), 4 + i); }

void PlaceSecondary(ObjWorld& world, uint8_t*) {
    const int sign = ActingSide(world) == 1 ? 1 : -1;
    const int count = Act(world) != nullptr ? Act(world)->secondaryTargetCount : 0;
    for (int i = 0; i < count; ++i) {
        BtlRobotSlot* slot = SecondarySlot(world, i);
        if (slot == nullptr) continue;
        ResetSprite(slot->robot);
        // sign equals DefendingSign, so the first secondary target is placed like the other
        // defenders and any further one gets the opposite sign.
        PlaceRobot(slot->robot, 0, i == 0 ? sign : -sign);
        MoveRobot(slot->robot, {1, 1, 0});
    }
    Advance(world);
}

void WaitSecondary(ObjWorld& world, uint8_t*) {
    const int count = Act(world) != nullptr ? Act(world)->secondaryTargetCount : 0;
    if (!Skipping(world)) {
        for (int i = 0; i < count; ++i) {
            const BtlRobotSlot* slot = SecondarySlot(world, i);
            // One robot that is not idle holds the program. A secondary target without a slot is
            // ignored, as waiting for it would never end.
            if (slot != nullptr && slot->robot.state != kRobotIdle) return;
        }
    }
    Advance(world);
}

void WaitTarget(ObjWorld& world, uint8_t* argument) {
    // Reads the target from byte 4, the same place as in PlaceTarget's block, so both steps can be
    // given the same layout.
    const int target = argument != nullptr ? argument[4] & 1 : 0;
    const BtlRobotSlot* slot = CastSlot(world, DefendingSide(world), kTargetParticipant + target);
    if (!Skipping(world) && slot != nullptr && slot->robot.state != kRobotIdle) return;
    Advance(world);
}

void StartOverlay(ObjWorld& world, uint8_t*) {
    // An overlay still running is ended and its pointer cleared before the new one starts, because
    // WaitOverlay watches this one pointer.
    if (world.overlay.child != nullptr) {
        world.overlay.child->End();
        world.overlay.child = nullptr;
    }
    AnimStartRequest request{};
    request[2] = kResourceCommon;
    request[4] = kOverlaySequence;
    request[5] = 1;
    StartLayerAnimation(world.overlay, request, &world, 0);
    Advance(world);
}

void WaitOverlay(ObjWorld& world, uint8_t*) {
    if (world.overlay.child == nullptr) Advance(world);
}

// 36: the robots take their places for the exchange and the scene queues it.
void ArrangeExchange(ObjWorld& world, uint8_t*) {
    const int acting = ActingSide(world);
    for (BtlRobotSlot& slot : world.teams[static_cast<size_t>(acting)].slots) {
        if (slot.castIndex < 0) continue;
        ResetSprite(slot.robot);
        PlaceRobot(slot.robot, slot.show != 0 ? 1 : 0, ActingSign(world));
    }
    // Unlike the acting side, the defending side has its uncast slots placed too, all in row 0.
    for (BtlRobotSlot& slot : world.teams[static_cast<size_t>(acting ^ 1)].slots) {
        ResetSprite(slot.robot);
        PlaceRobot(slot.robot, 0, DefendingSign(world));
    }
    const auto flag = [&world](int side) {
        const BattleSideRecord* record = world.teams[static_cast<size_t>(side)].side;
        return record != nullptr && record->backgroundFlag != 0;
    };
    // The acting side without a flagged background adds 2 and the defending side adds 1. Both
    // flagged gives 0, only the acting side flagged gives 1, neither gives 3. A team without a
    // side record counts as not flagged.
    System(world).backgroundCode = static_cast<uint8_t>((flag(acting) ? 0 : 2) + (flag(acting ^ 1) ? 0 : 1));
    world.scene.QueueExchange();
    Advance(world);
}

// Gives a program its ending: either the presentation fades out and ends, or the next act is
// built, which replaces the program.
void PushClosingOrNext(ObjWorld& world) {
    if (System(world).actList.NextIsClosing()) {
        world.steps.Push(kStepFadeOut, 0);
        world.steps.Push(kStepEndRequest, 0);
    } else {
        world.steps.Push(kStepBuildAct, 0);
    }
}

void TurnToDefenders(ObjWorld& world) {
    BtlSystem& system = System(world);
    system.targetView = kTeamTargetView;
    // BuildActSteps compares this value with the next act's side. After an act of side 0 it is 1,
    // so a following act of side 1 counts as the same side and takes the branch without a change
    // of side.
    system.currentSide = static_cast<uint8_t>(ActingSide(world) ^ 1);
}

// 37: the reaction phase of the act.
void NextAct(ObjWorld& world, uint8_t*) {
    // Removes the cover left by a fade-out; MultiTargetReaction may push one right before this
    // step.
    world.fader = ScreenFader{};
    SetBattleFadeLevel(0.0f);
    TurnToDefenders(world);
    world.window.ShowFacePanel();
    world.scene.BindToStage(0);
    world.scene.ResetFaceCounters();
    world.releaseDelay = 0;
    // Replaces the program while one of its steps is running. The index is back at 0, so there
    // must be no Advance here, or the first step pushed below would be passed over.
    world.steps.Reset();
    // With secondary targets, MultiTargetReaction has run first and already set the resource side.
    if (!HasSecondary(world)) System(world).resourceSide = static_cast<uint8_t>(DefendingSide(world));
    world.scene.QueueReaction();
    *world.steps.Push(38, 1) = 0;
    *world.steps.Push(39, 1) = 0;
    world.steps.Push(41, 0);
    PushClosingOrNext(world);
}

// 38 {scene}: the reaction phase ends once the voices are done and the scene stands at its end.
void EndReaction(ObjWorld& world, uint8_t*) {
    if (Skipping(world)) {
        StopVoices();
        // Both gauges of each panel are finished at once, since a skipped reaction does not wait
        // for them to run out.
        for (UnitPanel& panel : world.scene.panels) {
            panel.FinishGauge(0);
            panel.FinishGauge(1);
        }
    } else if (!AllVoicesIdle()) {
        return;
    }
    if (world.scene.CurrentStep() != kSceneStepDone) return;
    world.releaseDelay = 1;
    // Skipping does not wait for the faces here, unlike in EndActing. The release delay is set
    // before this test and is simply set again on each repeated call.
    if (!Skipping(world) && world.scene.FacesBusy()) return;
    if (IsFastForwardActive(*world.flags)) StopVoices();
    if (world.scene.IsStarted()) world.scene.StopDamageFigures();
    Advance(world);
}

void EndSkipping(ObjWorld& world) {
    if (!Skipping(world)) return;
    world.window.skipCountdown = kSkipIconFrames;
    world.flags->Set(kFlagSkipAct, false);
    MovieLayer::Stop();
}

// 39: the defenders stand again where they belong; the effect loaders are released.
void RestoreDefenders(ObjWorld& world, uint8_t*) {
    const int defending = DefendingSide(world);
    System(world).resourceSide = static_cast<uint8_t>(defending);
    const int count = Act(world) != nullptr ? Act(world)->targetCount : 0;
    for (int i = 0; i < count; ++i) {
        // Loader i belongs to target i. Both resets come before the slot test, so they happen even
        // when the target has no robot.
        ResetLoader(world.barrierLoaders[static_cast<size_t>(i)]);
        ResetLoader(world.explosionLoaders[static_cast<size_t>(i)]);
        BtlRobotSlot* slot = CastSlot(world, defending, kTargetParticipant + i);
        if (slot == nullptr) continue;
        slot->robot.state = kRobotStartStanding;
        PlaceRobot(slot->robot, 0, DefendingSign(world));
    }
    EndSkipping(world);
    world.scene.ResetProgram(5);
    Advance(world);
}

// 40: the same for the acting participants; the presentation freezes.
void RestoreActing(ObjWorld& world, uint8_t*) {
    const int acting = ActingSide(world);
    System(world).resourceSide = static_cast<uint8_t>(acting);
    // Goes through the slots of the whole side, where RestoreDefenders goes by the act's target
    // count; uncast robots are left alone.
    for (BtlRobotSlot& slot : world.teams[static_cast<size_t>(acting)].slots) {
        if (slot.castIndex < 0) continue;
        slot.robot.state = kRobotStartStanding;
        PlaceRobot(slot.robot, 0, ActingSign(world));
    }
    EndSkipping(world);
    world.scene.ResetProgram(5);
    System(world).presentationFrozen = 1;
    Advance(world);
}

void ReleaseActBanks(ObjWorld& world, uint8_t*) {
    // EndActing and EndReaction set the delay to 1: the first call lowers it to 0 and returns, and
    // the second releases the banks. The banks thus outlive the phase by one more frame.
    if (world.releaseDelay > 0) {
        --world.releaseDelay;
        return;
    }
    for (int kind : kActBankKinds) GetSpriteLayer().ReleaseBoundBanks(kind);
    Advance(world);
}

// Does not advance, so the program stays on this step and repeats the request each frame.
void RequestEnd(ObjWorld& world, uint8_t*) { world.endRequested = 1; }

// 43: every target of a multi-target action reacts in turn.
void MultiTargetReaction(ObjWorld& world, uint8_t*) {
    world.window.ShowFacePanel();
    world.scene.ResetFaceCounters();
    TurnToDefenders(world);
    world.scene.ResetProgram(4);
    // As in NextAct, the new program starts at index 0 and this step must not advance. Its last
    // entry is step 37, which replaces the program once more with the reaction proper.
    world.steps.Reset();
    const int defending = DefendingSide(world);
    System(world).resourceSide = static_cast<uint8_t>(defending);
    const int sign = ActingSide(world) == 1 ? 1 : -1;
    const int count = Act(world) != nullptr ? Act(world)->secondaryTargetCount : 0;
    // The pass with i = -1 stands for target 0 and uses row 3; the secondary targets follow in
    // rows 4, 5 and so on. Robots already animated or not marked to be shown are left out.
    for (int i = -1; i < count; ++i) {
        BtlRobotSlot* slot = i < 0 ? CastSlot(world, defending, kTargetParticipant) : SecondarySlot(world, i);
        if (slot == nullptr || slot->robot.Animation() != nullptr || slot->show == 0) continue;
        PlaceRobot(slot->robot, i < 0 ? 3 : 4 + i, sign);
        slot->robot.state = kRobotStartStanding;
    }
    world.steps.Push(20, 0);
    // Read by PlaceTarget as switches 0, 1, 0, then an unused byte, target 0 and row 1.
    if (uint8_t* place = world.steps.Push(23, 6)) std::copy_n(std::array<uint8_t, 6>{0, 1, 0, 1, 0, 1}.data(), 6, place);
    // Five bytes are the least that reach byte 4, where WaitTarget looks for the target.
    if (uint8_t* wait = world.steps.Push(32, 5)) wait[4] = 0;
    world.steps.Push(30, 0);
    world.steps.Push(31, 0);
    world.steps.Push(16, 0);
    // The fade-out is left out when the scene carries over; otherwise NextAct clears the cover
    // again.
    if (world.scene.carryOver == 0) world.steps.Push(kStepFadeOut, 0);
    world.steps.Push(37, 0);
}

// Only prepares the loaders and pushes their steps; the loads start when those steps run. They sit
// between step 14, which queues the scene's act program, and step 15, which waits for its end.
// act.action must not be null, which BuildActSteps has checked.
void SetUpEffectLoads(ObjWorld& world, const BtlAct& act) {
    for (int i = 0; i < act.targetCount && i < kActionTargets; ++i) {
        const BattleTargetResult& result = act.action->targets[static_cast<size_t>(i)];
        const int32_t robotSlot = act.targets[static_cast<size_t>(i)].robotSlot;
        BattleArchiveLoader& barrier = world.barrierLoaders[static_cast<size_t>(i)];
        // A target has one barrier loader, so a shown barrier takes it and a second defence gets
        // it only when no barrier is shown.
        if (result.barrierShown != 0) {
            *world.steps.Push(10, 1) = static_cast<uint8_t>(i);
            SetUpBarrierLoader(barrier, result.barrierId, robotSlot, world.scene.bar00Offset);
        } else if (result.secondDefence != 0) {
            *world.steps.Push(10, 1) = static_cast<uint8_t>(i);
            SetUpSecondFormLoader(barrier, robotSlot);
        }
        // Only a damaged target with hpState 0 needs an explosion. This is independent of the
        // barrier test, so one target can push two loads.
        if (result.resultKind == kResultDamaged && result.hpState == 0) {
            *world.steps.Push(9, 1) = static_cast<uint8_t>(i);
            BattleArchiveLoader& explosion = world.explosionLoaders[static_cast<size_t>(i)];
            explosion.target.side = act.side ^ 1;
            explosion.target.robotSlot = robotSlot;
            world.explosionModels[static_cast<size_t>(i)] = result.unit != nullptr ? result.unit->robotNumber : -1;
        }
    }
}

void FillSoundRequest(ObjWorld& world, const BtlAct& act) {
    BattleSoundRequest& sound = world.sound;
    const BattleActorEntry& leader = act.action->actors[static_cast<size_t>(act.leaderIndex)];
    SetSoundValue(sound, 0, leader.unit != nullptr ? leader.unit->robotNumber : -1, false);
    SetSoundValue(sound, 0, leader.soundValue, true);
    for (int i = 0; i < act.targetCount && i < kActionTargets; ++i) {
        const BattleTargetResult& result = act.action->targets[static_cast<size_t>(i)];
        SetTargetSound(sound, result.unit != nullptr ? result.unit->robotNumber : -1, i);
        int16_t mark = 0;
        // The first match decides: a shown barrier takes the sound of its table row, or 0 without
        // a row, even if a second defence or guard is shown too. Then second defence gives 2,
        // guard 1 and none of them 0.
        if (result.barrierShown != 0) {
            const BarrierRow* row = FindBarrierRow(result.barrierId);
            mark = row != nullptr ? row->sound : 0;
        } else if (result.secondDefence != 0) {
            mark = 2;
        } else if (result.guardShown != 0) {
            mark = 1;
        }
        SetSoundValue(sound, kSoundMarkValue, mark, false);
    }
    // Set once the values are in place: SendSoundRequest calls this function each frame until the
    // pointer is cleared.
    sound.step = &PostSoundRequest;
}

}  // namespace

// 8: builds the steps of the next act.
void ObjWorld::BuildActSteps() {
    // Returning without a change leaves the program on this step, so the build is tried again next
    // frame until the voices are idle.
    if (!AllVoicesIdle()) return;
    BtlSystem& sys = *system;
    scene.PrepareAct();
    const BtlAct* act = sys.actList.current;
    // With nothing to play, the program becomes a fade-out followed by the end request.
    if (act == nullptr || act->action == nullptr) {
        steps.Reset();
        steps.Push(kStepFadeOut, 0);
        steps.Push(kStepEndRequest, 0);
        return;
    }
    // The old side is saved before it is overwritten, as the branch below depends on both. After a
    // reaction phase it is the side that defended, because TurnToDefenders changed it.
    sys.previousSide = sys.currentSide;
    sys.currentSide = static_cast<uint8_t>(act->side & 1);
    sys.attackerSide = sys.currentSide;
    sys.defenderSide = static_cast<uint8_t>(sys.currentSide ^ 1);
    sys.targetView = 0;

    fader = ScreenFader{};
    flags->Set(kFlagActRunning, true);
    releaseDelay = 0;
    MovieLayer::Reset();
    ResetSoundRequest(sound);
    window.ShowFacePanel();
    scene.ResetFaceCounters();
    steps.Reset();

    const int acting = act->side & 1;
    // The view already stands on the acting side, so the robots stay on stage: the cast is placed,
    // the scene prepared, and step 1 waits until the robots are idle.
    if (sys.previousSide == sys.currentSide) {
        for (BtlTeam& team : teams)
            for (BtlRobotSlot& slot : team.slots) slot.robot.state = 1;
        steps.Push(6, 0);
        if (act->action->presentationKind == 3) steps.Push(34, 0);
        for (uint16_t step : {0, 11, 1}) steps.Push(step, 0);
    } else {
        sys.resourceSide = static_cast<uint8_t>(acting);
        steps.Push(11, 0);
        // On a change of side the uncast animated robots of the acting side are released, and so
        // is every defending slot that has a unit. State 0 also lets LoadRobot start a load.
        for (BtlRobotSlot& slot : teams[static_cast<size_t>(acting)].slots)
            slot.robot.state = slot.castIndex < 0 && slot.robot.Animation() != nullptr ? kRobotRelease : 0;
        for (BtlRobotSlot& slot : teams[static_cast<size_t>(acting ^ 1)].slots)
            slot.robot.state = slot.unit >= 0 ? kRobotRelease : 0;
    }

    steps.Push(2, 0);
    for (int t = 0; t < 2; ++t) {
        for (int s = 0; s < kTeamSlots; ++s) {
            BtlRobotSlot& slot = teams[static_cast<size_t>(t)].slots[static_cast<size_t>(s)];
            // Each requested load gets its own entry, so the models load one after the other and
            // the program goes on only when the last robot is idle.
            if (slot.loadRequested == 0) continue;
            if (uint8_t* argument = steps.Push(3, 2)) {
                argument[0] = static_cast<uint8_t>(t);
                argument[1] = static_cast<uint8_t>(s);
            }
            // Gives 1 for the acting side and 0 for the other: with acting 1, t = 1 gives 1 ^ 1 ^
            // 1 = 1 and t = 0 gives 0.
            slot.acting = static_cast<uint8_t>(acting ^ 1 ^ t);
        }
    }
    const BattleActorEntry& leader = act->action->actors[static_cast<size_t>(act->leaderIndex)];
    // Stored before the tests further down, which use it to decide on effect loads and on a
    // reaction phase.
    scene.leaderActionCode = leader.actionCode;
    // Leaves the scene on its idle step, where PrepareScene expects to find it when it first runs.
    scene.steps.Reset();
    scene.steps.Push(kSceneStepIdle, 0);

    steps.Push(12, 0);
    if (input->options[kOptCaptions] != 0) steps.Push(18, 0);
    FillSoundRequest(*this, *act);
    steps.Push(26, 0);
    // Step 34 is pushed only when the side stays the same. After a change of side this wait passes
    // as soon as there is no overlay child, so it needs no matching start.
    if (act->action->presentationKind == 3) steps.Push(35, 0);
    for (uint16_t step : {24, 36, 14}) steps.Push(step, 0);
    if (scene.leaderActionCode == 0) SetUpEffectLoads(*this, *act);
    steps.Push(15, 0);

    // A final action has no reaction phase: the acting robots are restored, the banks released,
    // and the presentation fades out and ends.
    if (act->action->finalFlag != 0) {
        *steps.Push(40, 1) = 0;
        for (uint16_t step : {41, 21, 42}) steps.Push(step, 0);
    } else if (scene.leaderActionCode == 0) {
        steps.Push(25, 0);
        steps.Push(act->secondaryTargetCount > 0 ? 43 : 37, 0);
    } else {
        PushClosingOrNext(*this);
    }
}

}  // namespace Telmar

namespace {

// Gives the member function the signature the table needs; the step takes no argument.
void BuildAct(Telmar::ObjWorld& world, uint8_t*) { world.BuildActSteps(); }

constexpr std::array<WorldStep, kWorldSteps> BuildTable() {
    using namespace Telmar;
    // Numbers not assigned below, such as 4, 7 and 17, stay null. The index is the number given to
    // Push, so moving a function means changing each place that pushes it.
    std::array<WorldStep, kWorldSteps> table{};
    table[0] = &PlaceCast;
    table[1] = &WaitRobotsIdle;
    table[2] = &ReplaceModels;
    table[3] = &LoadRobot;
    table[5] = &LoadWindow;
    table[6] = &BindScene;
    table[8] = &BuildAct;
    table[9] = &LoadExplosion;
    table[10] = &LoadBarrier;
    table[11] = &PrepareScene;
    table[12] = [](ObjWorld& world, uint8_t*) {
        world.scene.ChooseQuotes();
        GetPortraitList().RequestAll();
        world.scene.BeginCaptions();
        world.steps.Advance();
    };
    table[13] = &LoadBackground;
    table[14] = &QueueActProgram;
    table[15] = &EndActing;
    table[16] = &WaitVoices;
    table[18] = [](ObjWorld& world, uint8_t*) {
        world.scene.ResetQuoteState();
        world.steps.Advance();
    };
    table[20] = &SecondBanner;
    table[21] = &FadeOut;
    table[22] = &FadeIn;
    table[23] = &PlaceTarget;
    table[24] = &EnterActing;
    table[25] = &ReleaseActing;
    table[26] = &SendSoundRequest;
    table[30] = &PlaceSecondary;
    table[31] = &WaitSecondary;
    table[32] = &WaitTarget;
    table[34] = &StartOverlay;
    table[35] = &WaitOverlay;
    table[36] = &ArrangeExchange;
    table[37] = &NextAct;
    table[38] = &EndReaction;
    table[39] = &RestoreDefenders;
    table[40] = &RestoreActing;
    table[41] = &ReleaseActBanks;
    table[42] = &RequestEnd;
    table[43] = &MultiTargetReaction;
    return table;
}

constexpr std::array<WorldStep, kWorldSteps> kWorldStepTable = BuildTable();

}  // namespace

// The table is built at compile time, so the reference is valid from program start to end and does
// not depend on initialisation order.
const std::array<WorldStep, kWorldSteps>& GetWorldStepTable() { return kWorldStepTable; }
