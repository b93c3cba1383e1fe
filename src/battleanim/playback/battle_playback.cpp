// The entry points the main sequence calls for a map battle and for the title's demo battles, and the playback
// driver that runs the world frame by frame and counts down its last frames.
#include "battleanim/playback/battle_playback.h"

#include <cstddef>
#include <cstring>
#include <new>

#include "app/boot/frame_clock.h"
#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "app/progress/game_progress.h"
#include "base/memory.h"
#include "battleanim/playback/battle_animation.h"
#include "battleanim/playback/battle_demo.h"
#include "battleanim/resources/battle_pool_services.h"
#include "battleanim/resources/battle_pools.h"
#include "battleanim/window/battle_quotes.h"
#include "battleanim/window/battle_screen_text.h"
#include "battleanim/playback/battle_sound.h"
#include "battleanim/resources/battle_system.h"
#include "battleanim/playback/battle_world.h"
#include "battleanim/drawing/screen_layers.h"
#include "battle/providers/playback_input.h"
#include "battleanim/drawing/sprite_layer.h"
#include "battleanim/drawing/texture_banks.h"
#include "draw2d/renderer2d.h"

namespace {

constexpr int kLastDemoBattle = 2;

// A new playback starts with both voice players idle, no quote in the window and no speaker caption: the last
// battle's speaker names and lines may no longer exist, and the caption is drawn from the playback's first frame on,
// before the window has shown a quote of its own.
void ClearQuotePlayback() {
    ClearVoiceState();
    ClearQuoteDisplay(GetQuoteWindowState());
    GetSpeakerCaption() = SpeakerCaption{};
}
// The texture sets of the scene's archives, released when the world ends; the demo records' set comes after them.
constexpr int kSceneTextureSets = 12;
constexpr int kFrameRate60 = 1;
constexpr int kFrameRate30 = 2;
constexpr uint32_t kLeftMouseButton = 1;

Telmar::ObjWorld* g_world = nullptr;
uint8_t g_battleState = 0;
uint8_t g_demoState = 0;
DemoLoader g_demoLoader;

// The world block: allocated, zeroed and registered once per playback, released when it ends.
Telmar::ObjWorld* CreateWorld() {
    CreateTextureBanks(kBattleTextureSets);
    void* block = AlignedAlloc16(sizeof(Telmar::ObjWorld));
    if (block == nullptr) return nullptr;
    std::memset(block, 0, sizeof(Telmar::ObjWorld));
    g_world = new (block) Telmar::ObjWorld();
    RegisterAllocation(block, sizeof(Telmar::ObjWorld));
    RelinkPools(GetBtlSystem());
    ZeroBattleFadeValues();
    SetBattleFadeLevel(1.0f);
    return g_world;
}

void ReleaseWorld() {
    if (g_world == nullptr) return;
    // A load still with the file layer writes into its loader inside the world: it finishes first.
    if (IsFileLoadBusy() != 0) WaitFileLoads();
    g_world->~ObjWorld();
    UnregisterAllocation(g_world);
    AlignedFree(g_world);
    g_world = nullptr;
}

// The end of a playback: the banks destroyed, the world released, no input current, the screen uncovered.
void FinishPlayback() {
    DestroyTextureBanks();
    ReleaseWorld();
    ClearCurrentPlaybackInput();
    SetBattleFadeLevel(0.0f);
}

// The player's inputs into the flags: cancel, fast-forward (Turbo or the left button held on an active mouse) and
// the skip toggle.
void ReadPlaybackInputs(PlaybackFlags& flags) {
    InputManager& input = GetInputManager();
    if (input.IsTriggered(kActionCancel)) flags.Set(kFlagCancel, true);
    const MouseState& mouse = GetMouseState();
    const bool leftHeld = mouse.enabled != 0 && (mouse.buttonsHeld & kLeftMouseButton) != 0;
    flags.Set(kFlagFastForward, input.IsHeld(kActionTurbo) || leftHeld);
    if (input.IsTriggered(kActionSkipBattle)) flags.Set(kFlagSkipAct, !flags.IsSet(kFlagSkipAct));
}

// The quotes' story flags are the game flags, 96 to a row: row r holds flags 96r to 96r + 95. The flag words are
// stored little-endian, so flag n is bit n % 8 of byte n / 8 of the words.
void UseGameFlagsAsStoryFlags() {
    const auto* progress = reinterpret_cast<const uint8_t*>(&GetGameProgress());
    SetStoryFlagTable({progress + offsetof(GameProgress, gameFlags), sizeof(GameProgress::gameFlags)});
}

}  // namespace

Telmar::ObjWorld* GetBattleWorld() { return g_world; }

uint8_t& BattlePlaybackState() { return g_battleState; }

int32_t GetSheetRowOffset() { return g_world != nullptr ? g_world->sheetRowOffset : 0; }

void SetUpBattleAnimSystem() {
    ClearCurrentPlaybackInput();
    GetSpriteLayer().Build();
    // A block not made yet is made with its pools as built when first used (not at start-up, where most runs show
    // the title long before any battle).
    if (IsBtlSystemMade()) {
        BuildObjectPools(GetBtlSystem());
    } else {
        ZeroBattleFadeValues();
    }
}

void BeginPlayback(uint8_t& state, BattlePlaybackInput& input) {
    BtlSystem& system = GetBtlSystem();
    ResetSystemForPlayback(system);
    GetSpriteLayer().ResetAnimResources();
    UseGameFlagsAsStoryFlags();
    g_world->SetUp(input, system);
    SetBattleLanguageCells(static_cast<int>(input.language));
    ResolvePlaybackInput(input);
    g_world->Start(nullptr);
    SetOverlayTextsEnabled(true);
    state = kPlaybackRunning;
}

int AdvancePlayback(uint8_t& state) {
    if (g_world == nullptr || g_world->input == nullptr || state == 0) return 0;
    Telmar::ObjWorld& world = *g_world;
    PlaybackFlags& flags = GetBtlSystem().flags;
    const auto& options = world.input->options;
    if (options[kOptNoInput] == 0 && options[kOptTitle] == 0) ReadPlaybackInputs(flags);

    if ((state & 0x80) != 0) {
        world.Update();
        if (world.finished != 0) {
            state = kPlaybackCountdown;
            SetOverlayTextsEnabled(false);
        }
        return 0;
    }
    if (--state != 0) return 0;
    world.End();
    SpriteLayer::ReleaseBanks(kSceneTextureSets);
    return flags.IsSet(kFlagDemoEnd) ? 2 : 1;
}

// The main sequence's entry points.

void ResetBattleAnimationBase() {
    g_world = nullptr;
    SetUpBattleAnimSystem();
}

void ReleaseBattleAnimation() {
    if (g_world != nullptr) {
        // Loads still with the file layer write into the loaders and the banks: they finish before either goes, and
        // the world's parts then free what their loaders hold.
        if (IsFileLoadBusy() != 0) WaitFileLoads();
        g_world->End();
        DestroyTextureBanks();
        ReleaseWorld();
    }
    SetUpBattleAnimSystem();
}

void CreateBattleAnimation() {
    BattlePlaybackInput* input = CurrentPlaybackInput();
    if (input == nullptr || g_world != nullptr || CreateWorld() == nullptr) return;
    ClearQuotePlayback();
    BeginPlayback(g_battleState, *input);
}

bool StepBattleAnimation() {
    if (g_world == nullptr) {
        SetBattleFadeLevel(0.0f);
        return true;
    }
    SetVirtualScreen(2);
    BeginBattleScreenFrame();
    const bool fast = IsFastForwardActive(GetBtlSystem().flags);
    SetFrameRate(fast ? kFrameRate60 : kFrameRate30);
    SetBattleMovieSpeed(fast ? 2 : 1);
    const int result = AdvancePlayback(g_battleState);
    EndBattleScreenFrame(false);
    if (result == 0) return false;
    FinishPlayback();
    return true;
}

void StartDemoBattle(int demoIndex) {
    if (demoIndex < 0 || demoIndex > kLastDemoBattle || g_world != nullptr || CreateWorld() == nullptr) return;
    ClearQuotePlayback();
    g_demoLoader = DemoLoader{};
    g_demoLoader.playbackState = &g_demoState;
    StartDemoLoad(g_demoLoader, demoIndex);
}

int StepDemoBattle() {
    if (g_world == nullptr) {
        SetBattleFadeLevel(0.0f);
        return 2;
    }
    BeginBattleScreenFrame();
    const int32_t result = RunDemoStep(g_demoLoader);
    EndBattleScreenFrame(false);
    if (result == 0) return 0;
    SpriteLayer::ReleaseBank(kDemoTextureSet);
    FinishPlayback();
    return result;
}
