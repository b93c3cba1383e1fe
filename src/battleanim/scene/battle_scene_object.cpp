#include "battleanim/scene/battle_scene_object.h"

#include <algorithm>

#include "battleanim/resources/anim_resources.h"
#include "battleanim/scene/anim_layer_object.h"
#include "battleanim/resources/battle_archives.h"
#include "battleanim/resources/battle_pools.h"
#include "battleanim/resources/battle_system.h"
#include "battleanim/playback/battle_world.h"
#include "battle/providers/playback_input.h"
#include "battleanim/playback/world_loading.h"

namespace Telmar {
namespace {

constexpr uint8_t kCutInResourceKind = 7;
constexpr uint8_t kWeaponResourceKind = 2;
constexpr uint8_t kDamageFigureSequence = 2;
constexpr uint8_t kPanelAnimationBase = 4;
constexpr int8_t kPanelSlideSpeed = 8;
constexpr int kClassQuoteKind = 32;  // the first of the class quote kinds
// Caption styles and the plate byte of a name caption.
constexpr uint8_t kStyleShield = 0;
constexpr uint8_t kStyleBarrier = 1;
constexpr uint8_t kStyleGuard = 2;
// Screen pixels per design unit of the 1280 x 720 text pass.
constexpr int32_t kPixelsPerUnit = 2;

using SceneStep = void (*)(ObjScene& scene, uint8_t* argument);

PlaybackFlags& Flags() { return GetBtlSystem().flags; }
const BtlAct* CurrentAct() { return GetBtlSystem().actList.current; }
const BattleActorEntry* LeaderEntry() {
    const BtlAct* act = CurrentAct();
    return act != nullptr ? ActLeader(*act) : nullptr;
}
bool HasSecondaryTargets() {
    const BtlAct* act = CurrentAct();
    return act != nullptr && act->secondaryTargetCount > 0;
}

// Every robot of this scene in either team (or only `team` when it is 0 or 1): only those cast in the current act
// unless `castOnly` is false.
template <class Visit>
void ForSceneRobots(ObjWorld& world, int sceneIndex, int team, Visit visit, bool castOnly = true) {
    for (int t = 0; t < 2; ++t) {
        if (team >= 0 && t != team) continue;
        for (BtlRobotSlot& slot : world.teams[static_cast<size_t>(t)].slots)
            if ((!castOnly || slot.castIndex >= 0) && slot.sceneIndex == sceneIndex) visit(slot);
    }
}

void ReleaseAnimatedRobots(ObjScene& scene, ObjWorld& world) {
    ForSceneRobots(world, scene.sceneIndex, -1, [](BtlRobotSlot& slot) {
        if (slot.robot.Animation() != nullptr) slot.robot.state = kRobotRelease;
    });
}

void Nothing(ObjScene&, uint8_t*) {}
void AdvanceAtOnce(ObjScene& scene, uint8_t*) { scene.steps.Advance(); }

void LoadWeapon(ObjScene& scene, uint8_t*) {
    if (!RunLoadingPattern(scene.loadStarted, scene.weaponLoader, Flags(), [&scene] {
            StartWeaponLoad(scene.weaponLoader, scene.weaponEntry, scene.unitLayer.identity[0]);
        }))
        return;
    scene.bar00Offset = PackageHeaderByte(scene.weaponLoader, 4);
    scene.pci00Offset = PackageHeaderByte(scene.weaponLoader, 5);
    const uint8_t flags = PackageHeaderByte(scene.weaponLoader, 6);
    scene.carryOver = flags & 1u;
    scene.destructionVariant = (flags >> 3) & 1u;
    scene.backgroundVariant = PackageHeaderByte(scene.weaponLoader, 3) >= 2 ? (flags >> 5) & 1u : 0;
    scene.steps.Advance();
}

void LoadCutIn(ObjScene& scene, uint8_t*) {
    if (!RunLoadingPattern(scene.loadStarted, scene.cutInLoader, Flags(), [&scene] {
            const bool pilot = scene.cutInSource == 0;
            const int32_t entry = pilot ? scene.cutInEntry + scene.pci00Offset : scene.cutInEntry;
            StartCutInLoad(scene.cutInLoader, pilot, entry);
        }))
        return;
    if (scene.cutInLoader.data != nullptr) {
        scene.cutInLoaded = 1;
        scene.cutInUnmirrored = IsCutInUnmirrored(scene.cutInLoader) ? 1 : 0;
    }
    scene.steps.Advance();
}

void EndUnitAndCutInLayers(ObjScene& scene) {
    scene.layerDriven = 0;
    EndLayerAnimation(scene.unitLayer);
    EndLayerAnimation(scene.cutInLayer);
}

// The unit layer plays sequence `variant` of the weapon animation (resource kind 2 at the layer's slot).
void StartUnitAnimation(ObjScene& scene) {
    EndLayerAnimation(scene.unitLayer);
    AnimStartRequest request{};
    request[2] = kWeaponResourceKind;
    request[3] = scene.unitLayer.identity[0];
    request[4] = scene.variant;
    request[5] = 1;
    StartLayerAnimation(scene.unitLayer, request, &scene, 0);
}

// The leader's opening quote (role 0, continuing) tagged with the scene; the window follows the speaker.
void OpeningQuote(ObjScene& scene, uint8_t*) {
    if (!Flags().IsSet(kFlagSkipAct)) {
        StartQuote(scene.quotes, 0, 0x80, scene.sceneIndex);
        static_cast<ObjWorld*>(scene.data)->window.facePanel.portraitState = PortraitState::Speaker;
    }
    scene.steps.Advance();
}

void WaitSceneVoice(ObjScene& scene, uint8_t*) {
    if (!IsVoiceActive(scene.sceneIndex)) {
        scene.steps.Advance();
        return;
    }
    if (IsFastForwardActive(Flags())) {
        StopVoices();
        scene.steps.Advance();
    }
}

// {who, slot}: the quote record of the leader (who 0) or of the first target (who 1) into its team's quote loader,
// unless the team holds it already; then bound to the quote slot. A unit without a quote set binds none.
void LoadQuotes(ObjScene& scene, uint8_t* argument) {
    const int who = argument != nullptr ? argument[0] & 1 : 0;
    const int slot = argument != nullptr ? argument[1] & 1 : 0;
    const BtlAct* act = CurrentAct();
    const BattleUnitEntry* unit = nullptr;
    if (act != nullptr && act->action != nullptr) {
        if (who == 0 && LeaderEntry() != nullptr) unit = LeaderEntry()->unit;
        else if (who == 1 && act->targetCount > 0) unit = act->action->targets[0].unit;
    }
    const QuoteSet*& bound = scene.quotes.sets[static_cast<size_t>(who)][static_cast<size_t>(slot)];
    if (unit == nullptr || unit->quoteSet < 0) {
        bound = nullptr;
        scene.steps.Advance();
        return;
    }
    const int team = ((act->side & 1) ^ who) & 1;
    TeamQuotes& loader = static_cast<ObjWorld*>(scene.data)->teams[static_cast<size_t>(team)].quotes;
    if (scene.loadStarted == 0) {
        StartTeamQuoteLoad(loader, unit->quoteSet);
        scene.loadStarted = 1;
        Flags().Set(kFlagLoading, true);
    }
    if (PollTeamQuoteLoad(loader)) return;
    scene.loadStarted = 0;
    Flags().Set(kFlagLoading, false);
    bound = &loader.quotes;
    scene.steps.Advance();
}

void EndExchange(ObjScene& scene, uint8_t*) {
    ReleaseAnimatedRobots(scene, *static_cast<ObjWorld*>(scene.data));
    scene.panels[GetBtlSystem().attackerSide & 1u].StartGauge(1);
    scene.steps.Advance();
}

void MoveDefenders(ObjScene& scene, uint8_t*) {
    const BtlSystem& system = GetBtlSystem();
    const bool turned = system.currentSide != system.previousSide;
    const BtlAct* act = CurrentAct();
    const int defending = act != nullptr ? (act->side ^ 1) & 1 : 1;
    ForSceneRobots(*static_cast<ObjWorld*>(scene.data), scene.sceneIndex, defending, [turned](BtlRobotSlot& slot) {
        SetRobotMove(slot.robot, turned, false, false, false, false);
        slot.robot.state = kRobotMoving;
    });
    scene.steps.Advance();
}

void WaitDefenders(ObjScene& scene, uint8_t*) {
    const BtlAct* act = CurrentAct();
    const int defending = act != nullptr ? (act->side ^ 1) & 1 : 1;
    bool idle = true;
    ForSceneRobots(*static_cast<ObjWorld*>(scene.data), scene.sceneIndex, defending,
                   [&idle](BtlRobotSlot& slot) { idle = idle && slot.robot.state == kRobotIdle; });
    if (idle) scene.steps.Advance();
}

void RestartUnitLayer(ObjScene& scene, uint8_t*) {
    EndUnitAndCutInLayers(scene);
    StartUnitAnimation(scene);
    if (HasSecondaryTargets()) ReleaseAnimatedRobots(scene, *static_cast<ObjWorld*>(scene.data));
    scene.steps.Advance();
}

void EndUnitAndCutIn(ObjScene& scene, uint8_t*) {
    EndUnitAndCutInLayers(scene);
    scene.steps.Advance();
}

void EndCaptions(ObjScene& scene) {
    for (SceneTargetRecord& record : scene.targets) record.captions.Release();
}

void ReleaseAct(ObjScene& scene, uint8_t*) {
    ResetLoader(scene.weaponLoader);
    ResetLoader(scene.cutInLoader);
    scene.cutInLoaded = 0;
    EndUnitAndCutInLayers(scene);
    EndCaptions(scene);
    scene.steps.Advance();
}

void StartUnitLayer(ObjScene& scene, uint8_t*) {
    StartUnitAnimation(scene);
    scene.steps.Advance();
}

constexpr std::array<SceneStep, kSceneSteps> kSceneStepTable{
    &Nothing,        &LoadWeapon,     &LoadCutIn,     &RestartUnitLayer, &EndUnitAndCutIn, &ReleaseAct,
    &StartUnitLayer, &Nothing,        &OpeningQuote,  &WaitSceneVoice,   &LoadQuotes,      &Nothing,
    &Nothing,        &AdvanceAtOnce,  &EndExchange,   &MoveDefenders,    &WaitDefenders};

int32_t UnitNumber(const BattleUnitEntry* unit) { return unit != nullptr ? unit->unitIndex : -1; }

// The panel shows the unit's HP and EN going from their values before the act to those after it.
void ShowOnPanel(UnitPanel& panel, const BattleUnitEntry* unit, const UnitValueChange& change) {
    panel.unit = unit;
    panel.gauges[0].maximum = unit != nullptr ? unit->maxHp : 0;
    panel.gauges[0].start = change.hpBefore;
    panel.gauges[0].end = change.hpAfter;
    panel.gauges[1].maximum = unit != nullptr ? unit->maxEn : 0;
    panel.gauges[1].start = change.enBefore;
    panel.gauges[1].end = change.enAfter;
}

// One participant of the act to cast: its unit, team, participant index and whether it is shown.
struct Participant {
    const BattleUnitEntry* unit;
    int team;
    int index;
    uint8_t show;
    UnitValueChange* change;
};

int CollectParticipants(BtlAct& act, std::array<Participant, 6>& out) {
    int n = 0;
    if (act.action == nullptr) return 0;
    const int acting = act.side & 1;
    for (int i = 0; i < act.actorCount; ++i) {
        const BattleActorEntry& actor = act.action->actors[static_cast<size_t>(i)];
        out[static_cast<size_t>(n++)] = {actor.unit, acting, i, static_cast<uint8_t>(i == act.leaderIndex ? 1 : 0),
                                         &act.actors[static_cast<size_t>(i)]};
    }
    for (int i = 0; i < act.targetCount; ++i)
        out[static_cast<size_t>(n++)] = {act.action->targets[static_cast<size_t>(i)].unit, acting ^ 1, 2 + i, 1,
                                         &act.targets[static_cast<size_t>(i)]};
    for (int i = 0; i < act.secondaryTargetCount; ++i)
        out[static_cast<size_t>(n++)] = {act.action->secondary.units[static_cast<size_t>(i)], acting ^ 1, 4 + i, 1,
                                         &act.secondaryTargets[static_cast<size_t>(i)]};
    return n;
}

void Assign(BtlRobotSlot& slot, int slotIndex, const Participant& p, int sceneIndex) {
    slot.castIndex = p.index;
    slot.show = p.show;
    slot.sceneIndex = sceneIndex;
    slot.unit = UnitNumber(p.unit);
    slot.robot.unit = p.unit;
    p.change->robotSlot = slotIndex;
}

BtlRobotSlot* FindSlotOf(ObjWorld& world, int32_t unit, int team) {
    for (BtlRobotSlot& slot : world.teams[static_cast<size_t>(team)].slots)
        if (slot.unit == unit) return &slot;
    return nullptr;
}

void TakeModelSlot(BtlSystem& system, BtlRobotSlot& slot, int team, int modelSlot) {
    system.modelSlotOwners[static_cast<size_t>(modelSlot)] = RobotModelSlotOwner{slot.unit, team};
    slot.modelSlot = modelSlot;
    slot.loadRequested = 1;
}

void AssignModelSlot(ObjWorld& world, BtlSystem& system, BtlRobotSlot& slot, int team) {
    for (int k = 0; k < static_cast<int>(kRobotModelSlots); ++k) {
        if (system.modelSlotOwners[static_cast<size_t>(k)].unit < 0) {
            TakeModelSlot(system, slot, team, k);
            return;
        }
    }
    for (int k = 0; k < static_cast<int>(kRobotModelSlots); ++k) {
        const RobotModelSlotOwner owner = system.modelSlotOwners[static_cast<size_t>(k)];
        BtlRobotSlot* holder = owner.team >= 0 && owner.team < 2 ? FindSlotOf(world, owner.unit, owner.team) : nullptr;
        if (holder != nullptr && holder->show != 0) continue;
        if (holder != nullptr) {
            holder->modelSlot = -1;
            holder->replaceModel = 1;
        }
        TakeModelSlot(system, slot, team, k);
        return;
    }
}

}  // namespace

void SetUpDamageFigure(SceneTargetRecord& record, int32_t damage, int32_t displayKind) {
    record.damage = std::clamp(damage, 0, kMaxShownDamage);
    record.displayKind = displayKind;
    EndLayerAnimation(record.figureLayer);
    record.figure.Start(record.damage, displayKind);
    record.figure.popState = 0;
    // A damage of 0 shows no digits.
    if (record.damage == 0) record.figure.digitCount = 0;
    record.digitCount = record.figure.digitCount;
    for (int i = 0; i < record.digitCount; ++i) {
        const SpriteDamage& sprite = record.figure.digits[static_cast<size_t>(i)];
        DamageDigit& digit = record.digits[static_cast<size_t>(i)];
        digit.cell = {static_cast<int16_t>(sprite.rectA[0]), static_cast<int16_t>(sprite.rectA[2]),
                      static_cast<int16_t>(sprite.rectA[1]), static_cast<int16_t>(sprite.rectA[3])};
        digit.quad = {sprite.rectB[0], sprite.rectB[2], sprite.rectB[1], sprite.rectB[3]};
        digit.texture = sprite.bytes4[3];
    }
}

int ReactionVariant(const BattleTargetResult& result, int captionVariant, bool destructionVariant,
                    bool backgroundVariant, int backgroundCode) {
    const bool destroyed = result.resultKind == kResultDamaged && result.hpState == 0 && destructionVariant;
    if (captionVariant >= 0) {
        int base = 1;
        if (result.resultKind == kResultEvaded) base = 2;
        else if (destroyed && captionVariant == 2) base = 4;
        return captionVariant * 5 + base;
    }
    int variant = 0;
    switch (ReactionClass(result)) {
    case 0: variant = destroyed ? 4 : 1; break;
    case 1: variant = 3; break;
    default: variant = result.guardShown != 0 ? 5 : 2; break;
    }
    if (backgroundVariant) variant += backgroundCode * 6;
    return variant;
}

void ObjScene::SetUp(int index) {
    kind = LibObj::ObjKind::Scene;
    sceneIndex = index;
    unitLayer.identity[2] = static_cast<uint8_t>(index);
    cutInLayer.identity[2] = static_cast<uint8_t>(index);
    data = nullptr;
    for (int side = 0; side < 2; ++side) panels[static_cast<size_t>(side)].Setup(side);
    ResetTargetRecords();
}

void ObjScene::BindToStage(int mode) {
    cameraMode = static_cast<int8_t>(mode);
    GetBtlSystem().stage.cameraMode = static_cast<uint8_t>(mode & 3);
}

void ObjScene::Start(void* world) {
    data = world;
    for (AnmLayer* layer : {&unitLayer, &cutInLayer}) {
        layer->parent = nullptr;
        layer->child = nullptr;
    }
    steps.Reset();
    steps.Push(kSceneStepIdle, 0);
}

void ObjScene::Update() {
    const StepEntry entry = steps.Current();
    if (entry.step < kSceneSteps) kSceneStepTable[entry.step](*this, entry.argument);
}

void ObjScene::EndLayers() {
    EndUnitAndCutInLayers(*this);
    for (SceneTargetRecord& record : targets) EndLayerAnimation(record.figureLayer);
}

void ObjScene::End() {
    ResetLoader(weaponLoader);
    ResetLoader(cutInLoader);
    cutInLoaded = 0;
    EndLayers();
    EndCaptions(*this);
    for (UnitPanel& panel : panels) panel.ReleaseAnimation();
    data = nullptr;
}

void ObjScene::ResetTargetRecords() {
    for (SceneTargetRecord& record : targets) {
        record.counterA = StagedCounter{};
        record.counterB = StagedCounter{};
        record.digitCount = 0;
        record.panelSide = -1;
        EndLayerAnimation(record.figureLayer);
        record.captions.ResetForSide(GetBtlSystem().defenderSide != 0);
    }
}

void ObjScene::ResetProgram(uint16_t first) {
    steps.Reset();
    steps.Push(first, 0);
    steps.Push(kSceneStepIdle, 0);
}

void ObjScene::PrepareAct() {
    auto& world = World();
    BtlSystem& system = GetBtlSystem();
    for (BtlTeam& team : world.teams) {
        for (BtlRobotSlot& slot : team.slots) {
            slot.castIndex = -1;
            slot.sceneIndex = 0;
            slot.replaceModel = 0;
            slot.loadRequested = 0;
            ResetRobotFrame(slot.robot);
        }
    }
    system.actList.Advance();
    BtlAct* act = system.actList.current;
    ResetTargetRecords();
    GetPortraitList().count = 0;
    targetCount = act != nullptr ? static_cast<uint8_t>(std::min(act->targetCount, 2)) : 0;
    world.sceneCount = act != nullptr ? act->sceneCount : 0;
    if (act == nullptr) return;

    std::array<Participant, 6> participants{};
    const int count = CollectParticipants(*act, participants);
    std::array<bool, 6> placed{};
    for (int i = 0; i < count; ++i) {
        const Participant& p = participants[static_cast<size_t>(i)];
        if (p.unit == nullptr) continue;
        auto& slots = world.teams[static_cast<size_t>(p.team)].slots;
        for (int s = 0; s < kTeamSlots && !placed[static_cast<size_t>(i)]; ++s) {
            if (slots[static_cast<size_t>(s)].unit != UnitNumber(p.unit)) continue;
            Assign(slots[static_cast<size_t>(s)], s, p, sceneIndex);
            placed[static_cast<size_t>(i)] = true;
        }
    }
    for (int i = 0; i < count; ++i) {
        const Participant& p = participants[static_cast<size_t>(i)];
        if (p.unit == nullptr || placed[static_cast<size_t>(i)]) continue;
        auto& slots = world.teams[static_cast<size_t>(p.team)].slots;
        int chosen = -1;
        for (int s = 0; s < kTeamSlots && chosen < 0; ++s)
            if (slots[static_cast<size_t>(s)].unit < 0) chosen = s;
        if (chosen < 0) {
            for (int s = 0; s < kTeamSlots && chosen < 0; ++s) {
                BtlRobotSlot& slot = slots[static_cast<size_t>(s)];
                if (slot.castIndex >= 0) continue;
                chosen = s;
                if (slot.modelSlot < 0) continue;
                slot.replaceModel = 1;
                if (p.show != 0) {
                    system.modelSlotOwners[static_cast<size_t>(slot.modelSlot)] =
                        RobotModelSlotOwner{UnitNumber(p.unit), p.team};
                    slot.loadRequested = 1;
                }
            }
        }
        if (chosen < 0) continue;
        Assign(slots[static_cast<size_t>(chosen)], chosen, p, sceneIndex);
        placed[static_cast<size_t>(i)] = true;
    }
    for (int i = 0; i < count; ++i) {
        const Participant& p = participants[static_cast<size_t>(i)];
        if (!placed[static_cast<size_t>(i)]) continue;
        BtlRobotSlot& slot = world.teams[static_cast<size_t>(p.team)].slots[static_cast<size_t>(p.change->robotSlot)];
        if (slot.show != 0 && slot.modelSlot < 0) AssignModelSlot(world, system, slot, p.team);
    }
}

void ObjScene::QueuePreparation() {
    steps.Reset();
    const BattleActorEntry* leader = LeaderEntry();
    const BtlAct* act = CurrentAct();
    leaderActionCode = leader != nullptr ? leader->actionCode : 1;
    if (leaderActionCode == 0 && leader != nullptr) {
        steps.Push(1, 0);
        weaponEntry = leader->weaponAnimation;
        variant = 0;
        if (leader->cutIn >= 0) {
            cutInSource = 1;
            cutInEntry = leader->cutIn;
            steps.Push(2, 0);
        } else if (leader->cutIn == -1) {
            cutInSource = 0;
            if (leader->unit != nullptr && leader->unit->pilotCutIn >= 0) {
                cutInEntry = leader->unit->pilotCutIn;
                steps.Push(2, 0);
            }
        }
    }
    uint8_t* quote = steps.Push(10, 2);
    if (quote != nullptr) quote[0] = 0;
    if (leaderActionCode == 0 && (quote = steps.Push(10, 2)) != nullptr) quote[0] = 1;
    steps.Push(kSceneStepPrepared, 0);

    unitLayer.identity[1] = 0;
    unitLayer.identity[4] = 0;
    ResolveLayerUnit(act, unitLayer.identity);
    // Both target records show on the defending side's panel: the second is linked like the first so that a gauge
    // never has to be reached through a missing link.
    const int8_t defender = act != nullptr ? static_cast<int8_t>((act->side ^ 1) & 1) : 1;
    for (int i = 0; i < targetCount; ++i) targets[static_cast<size_t>(i)].panelSide = defender;
    if (act == nullptr || act->action == nullptr) return;
    const int attacker = defender ^ 1;
    for (int team = 0; team < 2; ++team) {
        UnitPanel& panel = panels[static_cast<size_t>(team)];
        if (panel.plate.child == nullptr) panel.StartAnimation(this, static_cast<uint8_t>(kPanelAnimationBase + team));
    }
    if (leader != nullptr)
        ShowOnPanel(panels[static_cast<size_t>(attacker)], leader->unit, act->actors[static_cast<size_t>(act->leaderIndex)]);
    if (act->secondaryTargetCount > 0)
        ShowOnPanel(panels[static_cast<size_t>(defender)], act->action->secondary.units[0], act->secondaryTargets[0]);
    else if (act->targetCount > 0)
        ShowOnPanel(panels[static_cast<size_t>(defender)], act->action->targets[0].unit, act->targets[0]);
}

void ObjScene::QueueActProgram() {
    steps.Reset();
    for (uint16_t step : {15, 8, 9, 16}) steps.Push(step, 0);
    if (leaderActionCode == 0) {
        steps.Push(14, 0);
        steps.Push(kSceneStepAnimation, 0);
    }
    steps.Push(kSceneStepDone, 0);
}

void ObjScene::QueueExchange() {
    if (leaderActionCode != 0) return;
    steps.Reset();
    steps.Push(6, 0);
    steps.Push(kSceneStepPrepared, 0);
    variant = 0;
    captionVariant = -1;
    const BattleActorEntry* leader = LeaderEntry();
    const BtlAct* act = CurrentAct();
    if (leader != nullptr && leader->variantByte != 0) {
        variant = static_cast<uint8_t>(act->action->variantClass * 5);
        captionVariant = static_cast<int8_t>(act->action->variantClass);
    } else if (backgroundVariant != 0) {
        variant = static_cast<uint8_t>(GetBtlSystem().backgroundCode * 6);
    }
}

void ObjScene::QueueReaction() {
    steps.Reset();
    steps.Push(3, 0);
    steps.Push(kSceneStepAnimation, 0);
    steps.Push(kSceneStepDone, 0);
    const BtlAct* act = CurrentAct();
    if (act == nullptr || act->action == nullptr || act->targetCount <= 0) return;
    const BattleTargetResult& first = act->action->targets[0];
    variant = static_cast<uint8_t>(ReactionVariant(first, captionVariant, destructionVariant != 0,
                                                   backgroundVariant != 0, GetBtlSystem().backgroundCode));
    for (int i = 0; i < targetCount; ++i) {
        const BattleTargetResult& result = act->action->targets[static_cast<size_t>(i)];
        PrepareTargetRecord(targets[static_cast<size_t>(i)], result, act->targets[static_cast<size_t>(i)]);
    }
}

void ObjScene::PrepareTargetRecord(SceneTargetRecord& record, const BattleTargetResult& result,
                                   const UnitValueChange& change) {
    const ObjWindow& window = World().window;
    const bool defenderSide = GetBtlSystem().defenderSide != 0;
    ClearCaptionBytes();
    SetCaptionAnimationSide(defenderSide ? 1 : 0);
    record.captions.ResetForSide(defenderSide);
    if (result.barrierShown != 0)
        record.captions.Add(this, window.GetBarrierName(static_cast<uint32_t>(result.barrierId)), kStyleBarrier, 0);
    if (result.guardShown != 0)
        record.captions.Add(this, window.GetGuardName(static_cast<uint32_t>(result.guardValue)), kStyleGuard, 0);
    if (result.secondDefence != 0) record.captions.Add(this, window.GetSecondFormName(0), kStyleBarrier, 0);
    (void)kStyleShield;

    SetUpDamageFigure(record, result.damage, result.resultKind);
    AnimStartRequest request{};
    request[2] = kResourceCommon;
    request[4] = kDamageFigureSequence;
    StartLayerAnimation(record.figureLayer, request, this, 0);

    if (record.panelSide < 0) return;
    UnitPanel& panel = panels[static_cast<size_t>(record.panelSide)];
    panel.StopGauges(true);
    ShowOnPanel(panel, result.unit, change);
}

bool ObjScene::StartCutIn(int cutInKind) {
    if (cutInLoaded == 0 || cutInKind != kCutInResourceKind || cutInLayer.child != nullptr || !IsStarted()) return false;
    BtlSystem& system = GetBtlSystem();
    ObjAnm* animation = FindFreeObjAnm(system);
    if (animation == nullptr) return false;
    animation->resourceKind = kCutInResourceKind;
    animation->resourceIndex = static_cast<uint8_t>(sceneIndex);
    animation->sequenceNumber = 0;
    animation->playCount = 1;
    animation->mute = 0;
    animation->skipFrames = 0;
    animation->layerPool = &system.layerList;
    animation->Start(this);
    if (animation->IsFree()) {
        animation->data = nullptr;
        return false;
    }
    AttachClip(*animation, &cutInLayer, &World().camera[cutInUnmirrored != 0 ? 2 : 3]);
    cutInLayer.child = animation;
    return true;
}

void ObjScene::QueueDrawables() {
    BtlSystem& system = GetBtlSystem();
    BattleStage& stage = system.stage;
    const BtlAct* act = CurrentAct();
    UpdateStage(stage, SceneCameraBase(), World().camera[0], act != nullptr ? act->side & 1 : 0,
                system.targetView != 0);
    stage.layerDriven = 0;
    layerDriven = 0;
    auto* unit = static_cast<ObjAnm*>(unitLayer.child);
    const bool skip = Flags().IsSet(kFlagSkipAct);
    const uint16_t step = CurrentStep();
    // The program never runs past its last entry (step 12 closes the act programs, step 7 the preparation).
    const bool more = steps.currentIndex + 1 < steps.count;
    if (unit != nullptr) {
        if (step == kSceneStepAnimation || step == kSceneStepDone) {
            layerDriven = 1;
            stage.layerDriven = 1;
            if (!skip) unit->Update();
        }
        if ((unit->status != 0 || skip) && more) steps.Advance();
    } else if ((skip || step == kSceneStepAnimation) && more) {
        // Without an animation on the unit layer (its weapon set did not come in) nothing would ever end the
        // animation step: it ends at once.
        steps.Advance();
    }
    if (system.presentationFrozen == 0) {
        QueueStageBackground(stage);
        // A robot an earlier act left moving walks home although this act does not cast it: the world waits for
        // every robot of the scene to stand idle.
        ForSceneRobots(
            World(), sceneIndex, -1, [](BtlRobotSlot& slot) { UpdateRobotFrame(slot.robot); }, false);
    }
    if (const BattlePlaybackInput* input = World().input; input != nullptr) {
        if (FacesWithoutFinalSecond(*input))
            for (UnitPanel& panel : panels) panel.Update(World().camera[0]);
        for (SceneTargetRecord& record : targets) {
            if (input->options[kOptDamageFigures] != 0) {
                // The figure pops with counter B.
                record.figure.popState = record.counterB.stage;
                record.figure.frame = record.counterB.frame;
                record.figure.Place(World().camera[0]);
            }
            if (input->options[kOptCaptions] != 0) record.captions.Update(World().camera[0]);
        }
    }
    if (BattleFrameAdvance() == 0) return;
    for (UnitPanel& panel : panels) panel.StepGauges();
    for (SceneTargetRecord& record : targets) {
        record.captions.Step();
        StepCounter(record.counterA, kCounterAStages);
        StepCounter(record.counterB, kCounterBStages);
    }
}

void ObjScene::PlaceFacesForCaptions() {
    for (int side = 0; side < 2; ++side) {
        const UnitPanel& panel = panels[static_cast<size_t>(side)];
        const auto* unit = static_cast<const BattleUnitEntry*>(panel.unit);
        UnitIconSlot* slot = GetUnitIconSlot(side, 0);
        if (unit == nullptr || slot == nullptr || panel.countdown > 0 || panel.plate.child == nullptr) continue;
        slot->x = (panel.GetX() + 320) * kPixelsPerUnit;
        slot->y = (panel.GetY() + 180) * kPixelsPerUnit;
        slot->unitId = unit->robotNumber;
    }
    if (World().input == nullptr || World().input->options[kOptCaptions] == 0) return;
    // Record i writes label group i: only the first target's group has label records.
    for (size_t i = 0; i < targets.size(); ++i) targets[i].captions.WriteLabels(static_cast<int>(i));
}

void ObjScene::ResetFaceCounters() {
    for (UnitPanel& panel : panels) {
        panel.slide = 0;
        panel.slideSpeed = 0;
    }
}

void ObjScene::FaceFadeIn() {
    for (UnitPanel& panel : panels) panel.slideSpeed = kPanelSlideSpeed;
}

void ObjScene::FaceFadeOut() {
    for (UnitPanel& panel : panels) panel.slideSpeed = -kPanelSlideSpeed;
}

void ObjScene::StartTargetGauges() {
    for (int i = 0; i < targetCount; ++i) {
        SceneTargetRecord& record = targets[static_cast<size_t>(i)];
        if (record.panelSide >= 0) panels[static_cast<size_t>(record.panelSide)].StartGauge(1);
        record.captions.Start();
    }
}

void ObjScene::StartTargetRecord(int index) {
    if (index < 0 || index >= targetCount) return;
    SceneTargetRecord& record = targets[static_cast<size_t>(index)];
    record.counterA = StagedCounter{1, 0};
    record.counterB = StagedCounter{1, 0};
}

void ObjScene::AdvanceQuoteState() { UpdateQuotes(quotes, sceneIndex); }

void ObjScene::ResetQuoteState() {
    // No line is current and none continues; the lines the act's quotes picked stay for the act to play.
    for (QuoteDisplay& display : quotes.displays) {
        display.current = -1;
        display.continueFlag = 0;
    }
    ClearQuoteDisplay(GetQuoteWindowState());
}

void ObjScene::BeginCaptions() { ClearQuoteDisplay(GetQuoteWindowState()); }

namespace {

// One request of the quote plan: the candidates of quote group `kind` for the speaker's role, and a pick when
// there are any; true when one was found.
bool RequestQuote(QuoteContext& context, int kind, int speaker, int extra = -1) {
    QuoteRequest request;
    request.role = speaker;
    request.extraGroup = extra;
    context.lists[static_cast<size_t>(speaker)] = QuoteCandidateList{};
    if (CollectQuoteCandidates(context, request, kind)) return false;
    PickQuote(context, speaker, 0, -1);
    return true;
}

// Quote group of the first target's reaction; -1 none.
int ReactionQuoteKind(QuoteContext& context, const BattleTargetResult& result) {
    switch (result.resultKind) {
    case kResultDamaged:
        return result.hpState >= 0 && result.hpState <= 3 ? 8 + result.hpState : -1;
    case kResultNoDamage:
        if (result.secondDefence != 0) return 13;
        if (result.barrierShown != 0 && RequestQuote(context, 16, 3)) return -1;
        return 15;
    case kResultEvaded:
        if (result.guardShown != 0 && RequestQuote(context, 14, 3)) return -1;
        return 13;
    default: return 8;
    }
}

}  // namespace

void ObjScene::ChooseQuotes() {
    ObjWorld& world = World();
    FacePanel& face = world.window.facePanel;
    if (face.portraitState != PortraitState::None) face.portraitState = PortraitState::Keep;
    const BtlAct* act = CurrentAct();
    const BattleActorEntry* leader = LeaderEntry();
    if (act == nullptr || act->action == nullptr || leader == nullptr) return;

    const PlaybackAction& action = *act->action;
    const BattleUnitEntry* target = act->targetCount > 0 ? action.targets[0].unit : nullptr;
    const int acting = act->side & 1;
    quotes.input = world.input;
    quotes.quoteTexts = &world.window.common.tables[kQuoteTexts];
    const int speakers = world.input != nullptr ? BuildQuoteSpeakers(*world.input, speakerTable) : 0;
    quotes.speakers = std::span<const QuoteSpeaker>(speakerTable.data(), static_cast<std::size_t>(speakers));
    for (int role = 0; role < kQuoteRoles; ++role) {
        QuoteRoleUnits& units = quotes.roles[static_cast<size_t>(role)];
        const bool own = role < 2;
        units = QuoteRoleUnits{};
        units.ownLeader = own ? leader->unit : target;
        units.opponentLeader = own ? target : leader->unit;
        if (own)
            for (int i = 1; i < act->actorCount && i <= 3; ++i) units.supporters[static_cast<size_t>(i - 1)] = action.actors[static_cast<size_t>(i)].unit;
        units.second = own ? nullptr : act->secondaryTargetCount > 0 ? action.secondary.units[0] : target;
        const int side = own ? acting : acting ^ 1;
        if (world.input != nullptr) {
            units.ownTeam = &world.input->sides[static_cast<size_t>(side)].background;
            units.opponentTeam = &world.input->sides[static_cast<size_t>(side ^ 1)].background;
        }
    }

    switch (leader->actionCode) {
    case 2:
        if (!RequestQuote(quotes, 22, 0)) RequestQuote(quotes, 20, 0);
        break;
    case 3:
        if (!RequestQuote(quotes, 21, 0)) RequestQuote(quotes, 20, 0);
        break;
    case 1: RequestQuote(quotes, 20, 0); break;
    case 0: {
        QuoteRequest classRequest;
        classRequest.role = 1;
        quotes.lists[1] = QuoteCandidateList{};
        if (!CollectQuoteCandidates(quotes, classRequest, kClassQuoteKind + leader->quoteClass))
            PickQuote(quotes, 1, 0, -1);
        const int c = classRequest.groupFlags >> 5;
        if (action.bannerCode == 2 || action.bannerCode == 3) RequestQuote(quotes, action.bannerCode, 0);
        else if (c < 4) RequestQuote(quotes, c + 4, 0);
        else if (action.bannerCode != 1 || !RequestQuote(quotes, 1, 0)) RequestQuote(quotes, 0, 0);
        break;
    }
    default: break;
    }
    RequestQuote(quotes, 23, 2);
    if (act->targetCount > 0) {
        const int kind = ReactionQuoteKind(quotes, action.targets[0]);
        if (kind >= 0) RequestQuote(quotes, kind, 3);
    }
}

void ObjScene::StopDamageFigures() {
    for (SceneTargetRecord& record : targets) EndLayerAnimation(record.figureLayer);
}

bool ObjScene::RobotsIdle() const {
    const auto& world = *static_cast<const ObjWorld*>(data);
    for (const BtlTeam& team : world.teams)
        for (const BtlRobotSlot& slot : team.slots)
            if (slot.sceneIndex == sceneIndex && slot.robot.Animation() != nullptr && slot.robot.state != kRobotIdle)
                return false;
    return true;
}

bool ObjScene::FacesBusy() const {
    for (int i = 0; i < targetCount; ++i) {
        const SceneTargetRecord& record = targets[static_cast<size_t>(i)];
        if (record.counterB.stage != 0) return true;
        if (record.panelSide >= 0 && panels[static_cast<size_t>(record.panelSide)].IsGaugeRunning()) return true;
    }
    return false;
}

}  // namespace Telmar
