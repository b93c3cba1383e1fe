// The world of one battle playback: the root object that owns the two teams' robot slots, the scene, the window, the
// camera chain, the screen fader, the title overlay, the overlay layer and the step program that sequences the
// playback act by act. It lives in one block allocated per playback; everything else it uses is in BtlSystem.
#pragma once
#include <array>
#include <cstdint>

#include "battleanim/scene/anim_layer.h"
#include "battleanim/scene/anim_object.h"
#include "battleanim/playback/battle_act.h"
#include "battleanim/resources/battle_archives.h"
#include "battleanim/resources/battle_loaders.h"
#include "battleanim/scene/battle_scene_object.h"
#include "battleanim/window/battle_screen_text.h"
#include "battleanim/playback/battle_sound.h"
#include "battleanim/window/battle_window_object.h"
#include "battleanim/scene/robot_object.h"
#include "battleanim/playback/step_queue.h"
#include "battleanim/scene/transform_node.h"
#include "battleanim/playback/world_steps.h"

struct BattlePlaybackInput;
struct BattleSideRecord;
struct BtlSystem;
struct PlaybackFlags;

// Step numbers the world itself pushes.
inline constexpr uint16_t kStepWindowLoad = 5;
inline constexpr uint16_t kStepBuildAct = 8;
inline constexpr uint16_t kStepTeamBackground = 13;
inline constexpr uint16_t kStepFadeOut = 21;
inline constexpr uint16_t kStepFadeIn = 22;
inline constexpr uint16_t kStepEndRequest = 42;

namespace Telmar {

inline constexpr int kTeamSlots = 3;

struct BtlRobotSlot {
    ObjRobot robot;
    int32_t unit = -1;        // the unit it shows
    int32_t castIndex = -1;   // the participant it is cast for; negative when not cast in the current act
    int32_t sceneIndex = 0;
    int32_t modelSlot = -1;
    uint8_t replaceModel = 0;
    uint8_t loadRequested = 0;
    uint8_t show = 0;
    uint8_t acting = 0;
};

struct BtlTeam {
    BattleSideRecord* side = nullptr;
    std::array<BtlRobotSlot, kTeamSlots> slots{};
    BattleArchiveLoader background;  // the team's background entry
    int32_t loadedEntry = -1;
    int32_t index = 0;
    BackgroundTable backgroundTable;
    TeamQuotes quotes;
};

enum class FaderStep : uint8_t { Idle = 0, FadingIn, FadingOut, Done };

struct ScreenFader {
    int16_t level = 0;  // 0 clear .. 5 covered
    FaderStep step = FaderStep::Idle;
};

class ObjWorld;
using WorldFrameCallback = void (*)(ObjWorld& world, int32_t& frame);

class ObjWorld : public LibObj::Object {
public:
    ObjWorld() { kind = LibObj::ObjKind::World; }
    // Once per playback before Start: the running values, the teams, the acts of `input`, the window, the scene,
    // the title and the step functions.
    void SetUp(BattlePlaybackInput& input, BtlSystem& system);
    void Start(void* startData) override;
    void Update() override;
    void End() override;
    // Step 8: the steps of the next act (waits while a voice plays).
    void BuildActSteps();

    std::array<TransformNode, 4> camera{};
    PlaybackFlags* flags = nullptr;
    StepQueue steps;
    ObjWindow window;
    ScreenFader fader;
    ScreenFader* faderPointer = nullptr;
    int32_t callbackFrame = 0;
    WorldFrameCallback frameCallback = nullptr;  // only ever BlurInStep
    TransformNode titleNode;
    BtlCaption::TitleSprite titleSprite;
    std::array<WorldStep, kWorldSteps> stepFunctions{};
    std::array<BtlTeam, 2> teams{};
    ObjScene scene;
    int32_t sceneCount = 0;
    std::array<BattleArchiveLoader, 2> barrierLoaders{};
    std::array<BattleArchiveLoader, 2> explosionLoaders{};
    std::array<int32_t, 2> explosionModels{-1, -1};  // the robot model each explosion loader loads
    uint8_t loadStarted = 0;                         // a loading step has started its load
    BattleSoundRequest sound;
    BattleSoundRequest* soundPointer = nullptr;
    int32_t releaseDelay = 0;  // 0 while an act runs, 1 after its end
    AnmLayer overlay;
    uint8_t endRequested = 0;
    uint8_t finished = 0;
    int32_t sheetRowOffset = 0;  // 48 x the cut-in banner's variant

    BattlePlaybackInput* input = nullptr;
    BtlSystem* system = nullptr;
    std::array<RunningValues, 10> running{};

private:
    void BuildActs(BattlePlaybackInput& input, BtlSystem& system);
    void UpdateCameraChain();
    void DrawFrame();
    void HandleEnd();
};

// The opening blur: on frame i (0..9) the blur layer takes row i of the blur-in table; then it clears itself.
void BlurInStep(ObjWorld& world, int32_t& frame);

struct BlurInRow {
    int16_t passes;
    float spread;
};
inline constexpr std::array<BlurInRow, 10> kBlurInTable{{
    {4, 0.0146484375f}, {3, 0.0146484375f}, {2, 0.0146484375f}, {1, 0.0146484375f}, {1, 0.029296875f},
    {1, 0.05859375f}, {1, 0.1171875f}, {1, 0.234375f}, {1, 0.46875f}, {1, 0.9375f},
}};

}  // namespace Telmar

// Fast-forward: held (flag 5) while the movie layer is idle.
bool IsFastForwardActive(const PlaybackFlags& flags);
