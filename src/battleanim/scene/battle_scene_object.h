// The battle scene object: casts the act's units into robot slots, loads the leader's weapon animation and cut-in,
// runs its own step program for each act (the world resets and fills it), plays the weapon animation on its unit
// layer, keeps one record per target (damage figure digits and counters) and queues the scene's drawables every
// frame.
#pragma once
#include <array>
#include <cstdint>

#include "battleanim/scene/anim_layer.h"
#include "battleanim/scene/anim_object.h"
#include "battleanim/window/battle_hud.h"
#include "battleanim/resources/battle_loaders.h"
#include "battleanim/window/battle_quotes.h"
#include "battleanim/window/battle_screen_text.h"
#include "battleanim/playback/step_queue.h"
#include "battleanim/scene/transform_node.h"

struct BattleTargetResult;
struct UnitValueChange;
struct BtlAct;

namespace Telmar {

class ObjWorld;

// Scene steps the world reads or sets.
inline constexpr uint16_t kSceneStepIdle = 0;
inline constexpr uint16_t kSceneStepPrepared = 7;
inline constexpr uint16_t kSceneStepAnimation = 11;
inline constexpr uint16_t kSceneStepDone = 12;
inline constexpr int kSceneSteps = 17;

// A staged frame counter: stage 1..N each lasting its frame count, 0 idle.
struct StagedCounter {
    uint8_t stage = 0;
    uint8_t frame = 0;
};
// Counter A's and counter B's (the damage pop's) stage lengths in frames.
inline constexpr std::array<uint8_t, 4> kCounterAStages{2, 8, 15, 34};
inline constexpr std::array<uint8_t, 8> kCounterBStages{1, 1, 1, 1, 1, 49, 4, 1};

// One frame of a counter with the given stage lengths: past the last stage it returns to 0.
template <std::size_t N>
void StepCounter(StagedCounter& counter, const std::array<uint8_t, N>& stages) {
    if (counter.stage == 0) return;
    if (++counter.frame < stages[counter.stage - 1u]) return;
    counter.frame = 0;
    counter.stage = counter.stage < N ? static_cast<uint8_t>(counter.stage + 1) : 0;
}

inline constexpr int kDamageDigits = 6;
inline constexpr int32_t kMaxShownDamage = 999999;

// One digit of the damage figure: its source cell on the digit sheet and its quad, both in design units.
struct DamageDigit {
    std::array<int16_t, 4> cell{};  // x0, x1, y0, y1
    std::array<int16_t, 4> quad{};  // x0, x1, y0, y1
    int16_t texture = 0;
};

struct SceneTargetRecord {
    int32_t damage = 0;  // 0..999999
    int32_t displayKind = 0;
    uint8_t digitCount = 0;
    std::array<DamageDigit, kDamageDigits> digits{};
    int8_t panelSide = -1;  // the side panel the record is linked to; -1 none
    StagedCounter counterA;
    StagedCounter counterB;
    AnmLayer figureLayer;
    DamageFigure figure;
    CaptionSet captions;
};

// Splits `damage` (kept within 0..999999) into the figure's digits, least significant first, with their cells and
// centred quads; a damage of 0 gives no digit.
void SetUpDamageFigure(SceneTargetRecord& record, int32_t damage, int32_t displayKind);

class ObjScene : public LibObj::Object {
public:
    ObjScene() { kind = LibObj::ObjKind::Scene; }
    void SetUp(int sceneIndex);
    void BindToStage(int cameraMode);
    // `world` is the ObjWorld that owns the scene.
    void Start(void* world) override;
    void Update() override;
    void End() override;

    // Casting for the next act: clears every robot slot's casting, advances the act list and casts its units.
    void PrepareAct();
    // The programs the world has the scene run (each after a reset of the scene's queue).
    void QueuePreparation();
    void QueueActProgram();
    void QueueExchange();
    void QueueReaction();
    // Sets the program to {first, 0}.
    void ResetProgram(uint16_t first);
    // Starts the cut-in when it is loaded, `cutInKind` is 7 and none plays; false otherwise (also with no free
    // animation object).
    bool StartCutIn(int cutInKind);
    // Registers the scene's drawables in the sprite layer and moves the scene's animation steps on.
    void QueueDrawables();
    // Hands the face positions to the screen texts.
    void PlaceFacesForCaptions();
    // One frame of the scene's quote state.
    void AdvanceQuoteState();
    // The act's quotes: the context of its leader and first target, then a pick for each speaker.
    void ChooseQuotes();
    // The quote window emptied for the act (the act's picks stay for its lines).
    void BeginCaptions();
    // No quote shown and none to continue (the act's picked lines stay).
    void ResetQuoteState();
    void StopDamageFigures();
    // The side panels' slide: both in place and still; both sliding out (+8 a frame) or back in (-8).
    void ResetFaceCounters();
    void FaceFadeIn();
    void FaceFadeOut();
    // Each target record's panel starts its EN gauge and its captions start.
    void StartTargetGauges();
    // A hit reached target record `index`: its counters start at stage 1 and its damage figure pops with counter B.
    void StartTargetRecord(int index);
    // True while no robot of this scene has an animation outside the idle state.
    bool RobotsIdle() const;
    // True while a target record's pop counter runs.
    bool FacesBusy() const;
    uint16_t CurrentStep() const { return steps.Current().step; }

    const TransformNode* parentNode = nullptr;
    int32_t sceneIndex = 0;
    int8_t cameraMode = -1;
    StepQueue steps;
    AnmLayer unitLayer;
    AnmLayer cutInLayer;
    BattleArchiveLoader weaponLoader;
    BattleArchiveLoader cutInLoader;
    int16_t weaponEntry = -1;
    int16_t cutInEntry = -1;
    uint8_t cutInSource = 0;  // 1 the weapon's cut-in, 0 the pilot's
    uint8_t cutInLoaded = 0;
    uint8_t cutInUnmirrored = 0;
    uint8_t bar00Offset = 0;
    uint8_t pci00Offset = 0;
    std::array<UnitPanel, 2> panels{};  // panel i for side i
    QuoteContext quotes;
    std::array<QuoteSpeaker, kPlaybackUnits> speakerTable{};  // the speakers the quotes' lines name
    std::array<SceneTargetRecord, 2> targets{};
    uint8_t targetCount = 0;
    uint8_t variant = 0;
    int8_t captionVariant = -1;
    uint8_t destructionVariant = 0;
    uint8_t carryOver = 0;
    uint8_t backgroundVariant = 0;
    uint8_t leaderActionCode = 0;
    uint8_t layerDriven = 0;  // the unit layer drives the stage this frame
    uint8_t loadStarted = 0;  // a loading step has started its load

private:
    ObjWorld& World() const { return *static_cast<ObjWorld*>(data); }
    void EndLayers();
    void ResetTargetRecords();
    void PrepareTargetRecord(SceneTargetRecord& record, const BattleTargetResult& result, const UnitValueChange& change);
};

// The scene's reaction variant for the first target's result: the sequence its unit layer plays.
int ReactionVariant(const BattleTargetResult& result, int captionVariant, bool destructionVariant,
                    bool backgroundVariant, int backgroundCode);

}  // namespace Telmar
