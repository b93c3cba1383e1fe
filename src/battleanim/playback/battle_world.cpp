/*
 * Runs one battle playback: it turns the input's actions into a list of acts, starts the robots,
 * scene and window, and then advances everything one frame per Update. SetUp has to come before
 * Start, because it links the input and system and builds the acts that Start reads. From then on
 * each Update runs the current step from the queue, updates the scene and robots, draws, and
 * checks for an end. The playback driver reads `finished` after each Update and calls End when its
 * countdown is over.
 */
#include "battleanim/playback/battle_world.h"

#include <algorithm>

#include "battleanim/scene/anim_layer_object.h"
#include "battleanim/resources/battle_system.h"
#include "battle/providers/playback_input.h"
#include "battleanim/drawing/screen_layers.h"
#include "battleanim/drawing/sprite_layer.h"
#include "draw2d/glib.h"
#include "draw2d/renderer2d.h"

namespace {

// The camera chain: the design space shrunk a little about the screen centre and pushed back.
constexpr float kCameraScale = 0.8f;
constexpr float kCameraDepth = 267.0f;
// The opening fade-in's argument: 128 as a 16-bit value and a byte the step does not read.
constexpr uint8_t kFadeInArgument[4] = {128, 0, 1, 0};
// The fader's levels, each a fifth of the battle fade.
constexpr float kFaderStep = 0.2f;
constexpr float kNearDepth = 0.0f;

// The opening act takes just the records of its actors. No cost is applied to the running values,
// so the first numbered act starts from the HP and EN of the input.
BtlAct& PushOpeningAct(BtlActList& list, const PlaybackAction& action) {
    BtlAct& act = list.Push();
    act = BtlAct{};
    act.action = &action;
    act.side = action.side;
    act.kind = 0;
    act.actorCount = std::min<int32_t>(action.actorCount, kActionActors);
    act.leaderIndex = 0;
    for (int32_t i = 0; i < act.actorCount; ++i) act.actors[static_cast<size_t>(i)].record = &action.actors[static_cast<size_t>(i)];
    act.sceneCount = 1;
    return act;
}

}  // namespace

bool IsFastForwardActive(const PlaybackFlags& flags) {
    return flags.IsSet(kFlagFastForward) && MovieLayer::IsIdle();
}

namespace Telmar {

void ObjWorld::SetUp(BattlePlaybackInput& playbackInput, BtlSystem& blockSystem) {
    kind = LibObj::ObjKind::World;
    data = nullptr;
    input = &playbackInput;
    system = &blockSystem;
    flags = &blockSystem.flags;

    // HP and EN are copied into the world so that the acts can change them while the units' own hp
    // and en fields keep their starting values. The link from unit to copy has to be in place
    // before BuildActs, which skips the value changes of a unit without one.
    for (size_t i = 0; i < playbackInput.units.size(); ++i) {
        running[i] = RunningValues{playbackInput.units[i].hp, playbackInput.units[i].en};
        playbackInput.units[i].running = &running[i];
    }

    for (int t = 0; t < 2; ++t) {
        BtlTeam& team = teams[static_cast<size_t>(t)];
        team.side = &playbackInput.sides[static_cast<size_t>(t)];
        team.index = t;
        team.background.step = nullptr;
        team.loadedEntry = -1;
        team.backgroundTable = BackgroundTable{};
        ResetTeamQuotes(team.quotes);
        for (int s = 0; s < kTeamSlots; ++s) {
            BtlRobotSlot& slot = team.slots[static_cast<size_t>(s)];
            slot.robot.Init(t, s);
            slot.castIndex = -1;
            slot.modelSlot = -1;
            slot.replaceModel = 0;
            slot.loadRequested = 0;
        }
    }

    BuildActs(playbackInput, blockSystem);
    // The units point at their running values only while the acts are built.
    for (BattleUnitEntry& unit : playbackInput.units) unit.running = nullptr;

    const bool title = playbackInput.options[kOptTitle] != 0;
    // The blur callback is installed for title playbacks alone; a map battle has no frame
    // callback.
    frameCallback = title ? &BlurInStep : nullptr;
    callbackFrame = 0;

    window.SetUp(this);
    scene.SetUp(0);
    SetUpTitleSprite(titleSprite, playbackInput.options[kOptTitleKind]);
    ResetSoundRequest(sound);
    // This pointer and faderPointer refer to members of the world itself, so they hold only while
    // the world stays at its address.
    soundPointer = &sound;
    fader = ScreenFader{};
    faderPointer = &fader;
    int16_t presentationValue = 0;
    // The 16-bit value is assembled bytewise from neighbouring option bytes, which avoids a
    // misaligned read. On a little-endian machine the bytes 0x34 and 0x12 give 0x1234.
    std::copy_n(&playbackInput.options[kOptPresentationValue20], sizeof presentationValue,
                reinterpret_cast<uint8_t*>(&presentationValue));
    SetQuoteOverride(playbackInput.options[kOptPresentationValue19], presentationValue,
                     playbackInput.options[kOptTitleKind]);

    stepFunctions = GetWorldStepTable();
}

// The acts: the opening for action 0, one act for each further action with the HP and EN its participants show,
// then the closing. The running values carry each unit's HP and EN from act to act.
void ObjWorld::BuildActs(BattlePlaybackInput& playbackInput, BtlSystem& blockSystem) {
    BtlActList& list = blockSystem.actList;
    list.Clear();
    // The count includes the opening, so 3 actions give 4 acts: the opening, actions 1 and 2, and
    // the closing. A count of 0 or 1 still gives an opening and a closing.
    const int actionCount = std::min<int>(playbackInput.options[kOptActionCount], kPlaybackActions);
    PushOpeningAct(list, playbackInput.actions[0]);
    const bool keepStates = playbackInput.options[kOptKeepStates] != 0;

    for (int k = 1; k < actionCount; ++k) {
        PlaybackAction& action = playbackInput.actions[static_cast<size_t>(k)];
        BtlAct& act = list.Push();
        act = BtlAct{};
        act.action = &action;
        act.side = action.side;
        act.kind = 1;
        act.sceneCount = 1;

        act.actorCount = std::min<int32_t>(action.actorCount, kActionActors);
        for (int32_t i = 0; i < act.actorCount; ++i) {
            const BattleActorEntry& actor = action.actors[static_cast<size_t>(i)];
            UnitValueChange& change = act.actors[static_cast<size_t>(i)];
            // Costs are applied to the shared running values in action order, so reordering the
            // actions would change the HP and EN that later acts show. An actor without a linked
            // unit keeps its record alone.
            if (actor.unit != nullptr && actor.unit->running != nullptr) change.ApplyCost(actor, *actor.unit->running);
            else change.record = &actor;
        }

        const bool multiTarget = GetMultiTarget(action.actors[0]);
        const int secondaryCount = std::min<int>(action.secondary.count, kSecondaryTargets);
        for (int i = 0; i < secondaryCount; ++i) {
            BattleUnitEntry* unit = action.secondary.units[static_cast<size_t>(i)];
            UnitValueChange& change = act.secondaryTargets[static_cast<size_t>(i)];
            change.record = unit;
            if (unit != nullptr && unit->running != nullptr) change.Keep(*unit->running);
        }
        act.secondaryTargetCount = secondaryCount;

        // Several targets are walked only for a multi-target action without secondary units. With
        // three targets and no secondary units the act gets three entries; with one secondary unit
        // it gets just targets[0].
        const int targetCount =
            multiTarget && secondaryCount == 0 ? std::min<int>(GetTargetCount(action), kActionTargets) : 1;
        act.targetCount = 0;
        for (int i = 0; i < targetCount; ++i) {
            BattleTargetResult& result = action.targets[static_cast<size_t>(i)];
            UnitValueChange& change = act.targets[static_cast<size_t>(act.targetCount++)];
            if (result.unit == nullptr || result.unit->running == nullptr) {
                change.record = &result;
                continue;
            }
            change.ApplyDamage(result, result.unit->maxHp, *result.unit->running);
            // The hit class depends on hpAfter, so it can be worked out only after ApplyDamage. It
            // is written back into the input's result, unless the input asks to keep the states it
            // came with.
            if (!keepStates) result.hpState = UnitValueChange::ClassifyHit(change.hpAfter, result.unit->maxHp, result.damage);
        }
    }

    BtlAct& closing = list.Push();
    closing = BtlAct{};
    closing.kind = 2;
}

void ObjWorld::Start(void* startData) {
    data = startData;
    endRequested = 0;
    callbackFrame = 0;

    for (BtlTeam& team : teams) {
        for (BtlRobotSlot& slot : team.slots) {
            ResetNode(slot.robot.node);
            slot.robot.BindToStage(0);
            slot.robot.Start(this);
        }
    }

    window.data = nullptr;
    scene.data = nullptr;
    scene.BindToStage(0);
    scene.Start(this);
    scene.parentNode = &camera[0];
    BindStageCameras(system->stage, camera);

    // The queue opens with one background step per team, its single argument byte being the team
    // index, followed by the window load, the fade-in and the building of the first act.
    steps.Reset();
    *steps.Push(kStepTeamBackground, 1) = 0;
    *steps.Push(kStepTeamBackground, 1) = 1;
    steps.Push(kStepWindowLoad, 0);
    sceneCount = 1;

    const BtlActList& list = system->actList;
    // Act 1 is the one after the opening, so its side decides which side is current at the start.
    // With a single action that is the closing act, whose side was never set and keeps its
    // default.
    const uint8_t firstSide = list.count > 1 ? static_cast<uint8_t>(list.acts[1].side) : 0;
    system->currentSide = firstSide;
    system->resourceSide = firstSide;

    uint8_t* fadeIn = steps.Push(kStepFadeIn, sizeof kFadeInArgument);
    if (fadeIn != nullptr) std::copy_n(kFadeInArgument, sizeof kFadeInArgument, fadeIn);
    steps.Push(kStepBuildAct, 0);
}

// Each node is composed on the one before it, so they must be rebuilt in this order, parents
// first. Scale and depth are set on fresh copies of the default nodes; changing last frame's nodes
// instead would make the 0.8 scale shrink further every frame.
void ObjWorld::UpdateCameraChain() {
    const DefaultNodes& defaults = system->defaultNodes;
    camera[0] = defaults.root;
    ComposeNode(camera[0], nullptr);
    camera[1] = defaults.identity;
    camera[1].s[0] *= kCameraScale;
    camera[1].s[1] *= kCameraScale;
    ComposeNode(camera[1], &camera[0]);
    camera[2] = defaults.identity;
    camera[2].t[2] = kCameraDepth;
    ComposeNode(camera[2], &camera[1]);
    camera[3] = defaults.identity;
    const BtlAct* act = system->actList.current;
    // An act of side 1 gets an x scale of -1, which mirrors it left to right; without a current
    // act nothing is mirrored. As the chain is built before the step runs, an act changed by that
    // step is mirrored from the next frame on.
    camera[3].s[0] *= act != nullptr && act->side == 1 ? -1.0f : 1.0f;
    ComposeNode(camera[3], &camera[2]);
}

void ObjWorld::Update() {
    flags = &system->flags;
    UpdateCameraChain();

    const StepEntry entry = steps.Current();
    // The early return also skips HandleEnd and leaves `finished` as it was, so a cancel takes no
    // effect while the frame is frozen.
    if (entry.step >= kWorldSteps) return;  // a frozen frame: nothing else is updated or drawn
    if (WorldStep step = stepFunctions[entry.step]; step != nullptr) step(*this, entry.argument);

    // Cleared before HandleEnd decides again, so the value the driver reads belongs to this frame.
    finished = 0;
    MovieLayer::Poll();
    if (scene.IsStarted()) scene.Update();
    for (BtlTeam& team : teams)
        for (BtlRobotSlot& slot : team.slots) slot.robot.Update();

    // Once an end is asked for, nothing more is drawn and the window is no longer updated, so the
    // speaker caption has to be cleared here.
    if (!flags->IsSet(kFlagDemoEnd) && !flags->IsSet(kFlagCancel)) DrawFrame();
    else window.ClearSpeakerCaption();

    HandleEnd();

    if (scene.IsStarted()) scene.AdvanceQuoteState();
    if (frameCallback != nullptr) frameCallback(*this, callbackFrame);
    // Level 5 gives a fade of 1.0 and level 2 gives 0.4. While the fader is idle the fade is left
    // alone, so the full cover set when the world was created stays until a step starts the fader.
    if (fader.step != FaderStep::Idle) {
        ResetShadersIfChanged(1, 0);
        SetBattleFadeLevel(static_cast<float>(fader.level) * kFaderStep);
    }
}

void ObjWorld::DrawFrame() {
    SpriteLayer& layer = GetSpriteLayer();
    if (scene.IsStarted()) {
        // The layer is emptied before the scene queues its sprites; otherwise last frame's sprites
        // would be drawn again by DrawAll.
        layer.Clear();
        scene.QueueDrawables();
    }
    if (window.IsStarted()) window.Update();
    if (input->options[kOptTitle] != 0) PlaceScreenOverlay(titleNode, system->defaultNodes.identity, titleSprite);

    overlay.node = system->defaultNodes.identity;
    ComposeNode(overlay.node, &camera[0]);
    if (overlay.child != nullptr) {
        overlay.child->Update();
        auto* animation = static_cast<ObjAnm*>(overlay.child);
        // A positive status ends the overlay animation and unlinks it, so the next frame does not
        // update an object that has already ended.
        if (animation->status > 0) {
            animation->End();
            overlay.child = nullptr;
        }
    }

    // Sprites test greater-or-equal, so that later and higher-bucket sprites win; the frame's clear of target 0 left
    // the far depth (1.0), which no sprite reaches, so the pass starts from the near one.
    ClearDepthStencil2D(kNearDepth);
    // The remap is on just for the sprite pass and is switched off again so that later 2D drawing
    // keeps its own depths.
    SetDepthRemap2D(true);
    layer.DrawAll();
    SetDepthRemap2D(false);
    SetVirtualScreen(2);

    if (scene.IsStarted()) scene.PlaceFacesForCaptions();
}

// A requested end finishes the world at once; a cancel or a demo end request sets the end latch first and finishes
// on a later frame, once no load is in progress and the movie layer is idle.
void ObjWorld::HandleEnd() {
    // This path finishes without stopping the movie or the voices; the cancel path below stops
    // both.
    if (endRequested != 0) {
        finished = 1;
        return;
    }
    if (!flags->IsSet(kFlagDemoEnd) && !flags->IsSet(kFlagCancel)) return;
    MovieLayer::Stop();
    // A cancel on frame n sets the latch, so the earliest finish is frame n + 1. While a load runs
    // or the movie is still stopping, the test simply repeats each frame.
    if (!flags->IsSet(kFlagEndLatch)) {
        flags->Set(kFlagEndLatch, true);
    } else if (!flags->IsSet(kFlagLoading) && MovieLayer::IsIdle()) {
        StopVoices();
        finished = 1;
    }
}

// Resets the loaders and ends the parts, but the world's block stays allocated until the driver
// releases it. ReleaseBattleAnimation ends whatever world exists, started or not, hence the
// IsStarted checks.
void ObjWorld::End() {
    for (BtlTeam& team : teams) {
        ResetLoader(team.background);
        team.background.step = nullptr;
        team.loadedEntry = -1;
        team.backgroundTable = BackgroundTable{};
        ResetTeamQuotes(team.quotes);
        team.backgroundTable = BackgroundTable{};
        ResetTeamQuotes(team.quotes);
        for (BtlRobotSlot& slot : team.slots) slot.robot.End();
    }
    if (window.IsStarted()) window.End();
    if (scene.IsStarted()) scene.End();
    for (BattleArchiveLoader& loader : barrierLoaders) ResetLoader(loader);
    for (BattleArchiveLoader& loader : explosionLoaders) ResetLoader(loader);
    data = nullptr;
}

// `frame` is the world's own callbackFrame, so the count survives between calls. Frame 9 uses the
// last row, then the increment to 10 removes the callback; Update does not touch the pointer again
// that frame.
void BlurInStep(ObjWorld& world, int32_t& frame) {
    if (frame >= 0 && frame < static_cast<int32_t>(kBlurInTable.size())) {
        const BlurInRow& row = kBlurInTable[static_cast<size_t>(frame)];
        GetSpriteLayer().blur.Set(1, row.passes, row.spread);
    }
    if (++frame >= static_cast<int32_t>(kBlurInTable.size())) world.frameCallback = nullptr;
}

}  // namespace Telmar
