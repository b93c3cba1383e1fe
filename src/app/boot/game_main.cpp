#include "app/boot/game_main.h"

#include "app/boot/debug_trace.h"
#include "app/settings/display_host.h"
#include "app/settings/main_graphics.h"
#include "app/settings/display_modes.h"
#include "base/exe_paths.h"
#include "base/fatal_error.h"
#include "app/files/data_key.h"
#include "app/files/file_loader.h"
#include "app/files/unpack_worker.h"
#include "app/addons/addon_manager.h"
#include "app/boot/frame_clock.h"
#include "app/flow/game_flow.h"
#include "app/progress/play_time.h"
#include "app/flow/game_language.h"
#include "app/settings/game_options.h"
#include "app/progress/game_progress.h"
#include "app/input/input_devices.h"
#include "app/flow/main_sequence.h"
#include "app/flow/main_sequence_wiring.h"
#include "app/flow/road_probe.h"
#include "base/memory.h"
#include "app/movie/movie_playback.h"
#include "base/soft_reset.h"
#include "app/flow/ui_task_classes.h"
#include "app/sound/sound_manager.h"
#include "app/sound/sound_tables.h"
#include "app/store/steam_services.h"
#include "app/boot/threads.h"
#include "app/store/trophy_manager.h"
#include "app/boot/window_proc.h"
#include "battle/battle_rules.h"
#include "battleanim/playback/battle_animation.h"
#include "battleanim/resources/battle_attribute_tables.h"
#include "battleanim/playback/battle_demo.h"
#include "battleanim/window/battle_pictures.h"
#include "battleanim/window/battle_quotes.h"
#include "data/game_manager.h"
#include "data/master/runtime_build.h"
#include "data/scenario/scramble_key.h"
#include "data/services/face_images.h"
#include "data/tag_lists.h"
#include "data/windows/pilot_display.h"
#include "draw2d/effect/effect_slots.h"
#include "draw2d/glib.h"
#include "draw2d/renderer2d.h"
#include "draw2d/screen_fade.h"
#include "draw2d/texture_group.h"
#include "encyclopedia/pages/back_wall_icon.h"
#include "encyclopedia/screen/encyclopedia_screen.h"
#include "data/providers/story_window_layouts.h"
#include "graphics/core/graphics_context.h"
#include "data/providers/im_resources.h"
#include "intermission/seams/unit_skin_programs.h"
#include "intermission/pictures/status_pictures.h"
#include "map/map_resources.h"
#include "ui/providers/bgm_requests.h"
#include "data/providers/bgm_table.h"
#include "data/providers/music_lib.h"
#include "music/library/user_music_reload.h"
#include "music/screens/sound_select.h"
#include "musicwindows/lists/sortie_command_help.h"
#include "platform/audio/audio_kit.h"
#include "platform/fs/file_system.h"
#include "platform/gpu/context.h"
#include "platform/input/scripted_input.h"
#include "platform/os/clock.h"
#include "platform/os/instance_lock.h"
#include "platform/window/events.h"
#include "platform/window/message_presenter.h"
#include "save/files/save_manager.h"
#include "ui/providers/save_operations.h"
#include "data/event_manager.h"
#include "data/lua/event_skip.h"
#include "ui/ui_tasks.h"
#include "unitdev/help/help_shared.h"
#include "unitdev/status/status_encyclopedia.h"
#include "unitdev/status/status_screen.h"

#include <cstdint>
#include <iterator>
#include <memory>

namespace {

uint8_t g_running = 0;
uint8_t g_inactive = 0;
plat::os::InstanceLock g_instanceLock;
bool g_instanceLockHeld = false;
std::unique_ptr<SteamWrapper> g_steamWrapper;
void* g_mapViewBuffer = nullptr;
double g_startTime = 0.0;
int g_shutDownResult = 0;
uint32_t g_tracedMainState = UINT32_MAX;
uint32_t g_framePasses = 0;  // frame passes begun since start-up (the fast loop's passes are not counted)

constexpr int kFrameVirtualScreen = 4;  // 1920 x 1080

// ---- the sound manager's part of start-up, deactivation and quit ----

// A lockstep run's mixer has no device: each sound update pulls one frame's samples on the main thread, which also
// decodes, so that playbacks start, fade and end on the same frames in every run.
void StartSound() {
    if (plat::input::IsLockstepRun()) {
        InitSoundMixedPerUpdate();
    } else {
        InitSound();
    }
    LoadVoiceBank();
}

void LoadDefaultSeBank() { GetSoundManager().LoadDefaultSeBankAndWait(); }

void MuteSound(bool muted) { SetSoundMuted(muted ? 1 : 0); }

// ---- start-up ----

void TraceMainSequenceState() {
    const uint32_t state = GetMainSequence();
    if (state == g_tracedMainState) return;
    g_tracedMainState = state;
    DebugTraceF("MAIN SEQUENCE STATE %u FRAME %u", state, g_framePasses);
}

// A lockstep run's play time follows its frames, one frame period a frame, not the machine's clock: the time its
// saves keep is the same in every run of the same keys.
int64_t FramePlayTicks() {
    return static_cast<int64_t>(g_framePasses) * GetFrameTime() * (plat::os::kTicksPerSecond / 1'000'000);
}

// A lockstep frame that waits for the key file's next line says which frame waits, so that the writer knows where
// the game stands.
void TraceInputWait() {
    TraceRoadProbe(g_framePasses);
    DebugTraceF("INPUT WAIT FRAME %u", g_framePasses);
}

// A key file's "draws off" and "draws on" lines: draws reach the GPU context or return at once.
void SwitchDraws(bool on) {
    if (plat::gpu::Context* context = plat::gpu::Context::Current()) context->SetDrawsEnabled(on);
}

struct StartUpStep {
    const char* name;
    void (*run)();
};

// The start-up of GameMain, in order. None reports failure: a fatal problem ends the process inside its step.
constexpr StartUpStep kStartUpSteps[] = {
    // The program takes no command-line options; main() leaves its arguments alone.
    {"CommandLine", [] {}},
    {"Language", [] { GetSystemProgress().language = 0; }},
    {"StartUpPlatform", StartUpPlatform},
    {"ClearThreadRegistry", ClearThreadRegistry},
    {"SelectLanguageFromSteam", SelectLanguageFromSteam},
    {"StoreAppliedLanguage", [] { StoreAppliedLanguage(GetLanguageIndex()); }},
    {"LoadBgmBank", LoadBgmBank},
    {"LoadBgmTable", LoadBgmTable},
    {"LoadEffectArchive", LoadEffectArchive},
    {"StartIntermissionBackgroundEffect", StartIntermissionBackgroundEffect},
    {"AllocMapViewBuffer", [] { g_mapViewBuffer = AllocMapViewBuffer(); }},
    // The game screens' skin programs (and the sortie placement's command help) are in their slots before the UI
    // layer loads its skins, and the UI task kinds have their classes before the task system starts.
    {"InitUILayer",
     [] {
         RegisterUnitSkinPrograms();
         RegisterUITaskClasses();
         RegisterSortieCommandHelp();
         InitUILayer();
     }},
    {"InitUITaskSystem", InitUITaskSystem},
    {"InitBattleAndMapRules", InitBattleAndMapRules},
    {"PrepareSoundSelectDefaults", PrepareSoundSelectDefaults},
    {"InitSystemProgress", InitSystemProgress},
    {"ResetGameProgress", [] { ResetGameProgress(0); }},
    {"ResetGameFlowServices", ResetGameFlowServices},
    {"GameManager", [] { GameManager::Instance(); }},
    {"SelectProtagonist",
     [] {
         InitProtagonistRecords();
         SelectProtagonist(1, nullptr);
     }},
    {"InterfaceMusicLib", [] { InterfaceMusicLib::Instance().ResetCursor(); }},
    // The battle animation's descriptor tables come with its base: a battle reads them from its first frame.
    {"ResetBattleAnimationBase",
     [] {
         LoadBattleDescriptorTables();
         ResetBattleAnimationBase();
         SetBattleFacePictures(
             [](int32_t id, int32_t parameter, uint32_t flags, float x, float y, float scale) {
                 return DrawPicture(id, parameter, flags, x, y, 0.0f, scale, 1.0f, 1.0f);
             },
             [](int32_t id, int32_t variant, int32_t) { return PrefetchPicture(id, variant, pictureflag::kFace); });
         // A quote set is spoken by the pilot whose definition names it.
         SetQuoteSetSpeakerNames(&QuoteSetPilotName);
         // A demo waits for its BGM only while the sound manager's BGM commands are full.
         SetDemoBgmRequest([](int32_t bgm) {
             if (PlayBgmById(bgm, 0, 0) == 0) return 0;
             return GetSoundManager().Ring(kSoundRingBgm).Count() < kSoundRingCapacity ? 0 : 1;
         });
     }},
    {"InitImResources",
     [] {
         InitImResources();
         SetStatusEncyclopediaCalls({StartEncyclopedia, StepEncyclopedia, CloseEncyclopedia, ResetCharacterFrameFlag});
         // The encyclopedia's character and robot pages draw the status screens' back-wall icon.
         MtA::Ency::SetBackWallIconDrawer(::DrawBackWallIcon);
         // The list faces and the dialogue's busts are pilots' status pictures.
         SetFaceImageCalls({RequestPilotPictureState, DrawPilotPicture, SetPictureTint, ResetPictureTint});
         InitStatusRelatedList();
     }},
    {"BuildPlayerTagsForward", BuildPlayerTagsForward},
    {"ResetSoftResetForStart", ResetSoftResetForStart},
    {"LoadDefaultSeBankAndWait", LoadDefaultSeBank},
    {"ResetBgmSettings", ResetBgmSettings},
    {"SetupGlyphAtlases", [] { SetupGlyphAtlases(-1); }},
    // The map layer's language images load with the first map view (the title never draws them); the step keeps
    // its place in the start-up order.
    {"LoadLanguageImages", [] {}},
    {"SetDisplayScale", SetDisplayScale},
    {"StartClock",
     [] {
         TakePacingStamp();
         g_startTime = GetTimeSeconds();
     }},
};
static_assert(std::size(kStartUpSteps) == 31);

// One frame pass: false once the program is to end (ShutDownPlatform has run then).
bool RunFramePass(double elapsed) {
    ++g_framePasses;
    if (plat::input::IsLockstepRun()) {
        // What the file layer's thread was asked for in the frames before is done before this frame looks.
        plat::fs::WaitReaderIdle();
        WaitUnpackIdle();
        while (IsSaveWorkerRunning()) plat::os::SleepMs(1);
    }
    RunSteamCallbacks();
    BeginFrame(elapsed);
    MainSequence(elapsed);
    TraceMainSequenceState();
    EndFrame();
    if (IsRunning() == 0) {
        g_shutDownResult = ShutDownPlatform();
        return false;
    }
    RunFastLoop(elapsed);
    PaceFrame();
    return true;
}

}  // namespace

void AcquireInstanceLock() {
    g_instanceLock.Release();
    g_instanceLock.Acquire(kInstanceMutexName);
    g_instanceLockHeld = true;
}

void CheckSingleInstance() {
    if (g_instanceLock.AlreadyRunning()) FatalError("%s", kAnotherInstanceMessage);
}

void ReleaseInstanceLock() {
    if (!g_instanceLockHeld) return;
    g_instanceLock.Release();
    g_instanceLockHeld = false;
}

void StartUpPlatform() {
    g_running = 1;
    g_inactive = 0;
    plat::window::InstallMessagePresenter();
    // A second instance ends before it opens a window, a sound device or a GL context.
    CheckSingleInstance();
    InitAllocationRegistry();
    GetExeDirectory();
    InitFileSystem();
    StartSound();
    InitTimer();
    InitFramePacingFromEnvironment();
    if (plat::input::IsLockstepRun()) SetPlayTimeCounter(&FramePlayTicks);
    g_steamWrapper = std::make_unique<SteamWrapper>();
    StartSteamClient();
    plat::window::SetEventHandler(WindowProcHandler, nullptr);
    StartUpDisplay();
    ResetMovieState();
    CreateGLibInstance();
    InitInputDevices(GetMainWindowHandle());
    plat::input::SetScriptedInputWaitNotice(TraceInputWait);
    plat::input::SetScriptedDrawSwitch(SwitchDraws);
    plat::fs::SetSettledStatuses(plat::input::IsLockstepRun());
    SetSettledUnpackState(plat::input::IsLockstepRun());
    SetSettledAddonMounts(plat::input::IsLockstepRun());
    InstallCoreMainSequenceServices();
}

void BeginFrame(double elapsedSeconds) {
    SetVirtualScreen(kFrameVirtualScreen);
    if (ExistingInputDevices().keyboard == nullptr) InitInputDevices(GetMainWindowHandle());
    CheckAltEnterRelease();
    UpdateInput(elapsedSeconds);
    if (sce::SampleUtil::Graphics::GraphicsContext* context = GetGraphicsContext()) {
        if (context->GetDefaultRenderTarget() != nullptr) {
            context->SetRenderTarget(context->GetDefaultRenderTarget(), context->GetDefaultDepthStencilSurface());
        }
    }
    SetDepthRemap2D(false);
    KZT_GLib& glib = CreateGLibInstance();
    glib.BeginFrame();
    glib.Clear(0, 0, 0, 255);
    glib.SelectVertexShader(0);
    glib.SelectFragmentShader(2, 1);
    SetDepthMode2D(0, 6, 1);
    SetVirtualScreen(kFrameVirtualScreen);
}

void EndFrame() {
    sce::SampleUtil::Graphics::GraphicsContext* context = GetGraphicsContext();
    if (context == nullptr) {
        // Without a context there is nothing to present, but the window's events still reach the procedure.
        if (plat::window::PumpEvents()) RequestQuit();
        return;
    }
    // The 2D frame drawn into off-screen target 0 goes onto the back buffer, with the bars of a non-16:9 window.
    EndFrame2DScaled();
    context->ResetRenderTarget();
    context->Flip(1);
}

const char* QuoteSetPilotName(int32_t set) {
    PilotDefinition* pilot = nullptr;
    PilotDefinition* end = nullptr;
    if (!rask::mt::DataOfRuntimeBuild::Instance()->GetPilotTable(pilot, end)) return nullptr;
    for (; pilot != end; ++pilot)
        if (pilot->battleQuoteSet == set + 1) return GetPilotNameTextById(pilot->pilotId);
    return nullptr;
}

uint8_t IsRunning() { return g_running; }

uint8_t IsInactive() { return g_inactive; }

void EnterInactiveState() {
    g_inactive = 1;
    MuteSound(true);
    SetMoviePaused(1);
}

void LeaveInactiveState() {
    g_inactive = 0;
    MuteSound(false);
    SetMoviePaused(0);
}

uint8_t RequestQuit() {
    ReleaseInstanceLock();
    EnterInactiveState();
    FlushGameOptionsFile();
    RestoreDesktopMode();
    ReleaseCommonTextures();
    while (IsSaveOperationRunning()) {
        if (PollSaveOperation() != 0) break;
        plat::os::SleepMs(1);
    }
    g_running = 0;
    return 0;
}

int ShutDownPlatform() {
    // A user-music scan still running is cancelled and waited for: nothing may write the library as the program ends.
    StopUserMusicScan();
    FreeMapViewBuffer(g_mapViewBuffer);
    g_mapViewBuffer = nullptr;
    ReleaseEffectPackages();
    ReleaseAllTextureGroups();
    ResetAchievementStats();
    ShutDownSteam();
    g_steamWrapper.reset();
    // The 5 ms timer period of other systems has no counterpart here, so there is nothing to end. The process end
    // here runs static destructors while the audio device's thread would still mix: the movie's sound and the sound
    // manager are taken down first, which closes the device.
    ResetMovieState();
    ShutdownSound();
    return 0;
}

int RunFastLoop(double elapsedSeconds) {
    int frames = 0;
    if (IsEventSkipping() && GetScreenFadeState() == kScreenFadeHeld) {
        SetFastLoopFlag();
        while (IsEventSkipping()) {
            BeginFrame(elapsedSeconds);
            MainSequence(elapsedSeconds);
            TraceMainSequenceState();
            ++frames;
        }
    }
    ClearFastLoopFlag();
    return frames;
}

void ResetGameMainState() {
    g_running = 1;
    g_inactive = 0;
    ReleaseInstanceLock();
    g_tracedMainState = UINT32_MAX;
    g_framePasses = 0;
}

int GameMain() {
    InitDebugLogFromEnvironment();
    // Settings that would make every archive unreadable stop the game here; the others fall back with a line.
    if (!CheckDataKeySetting()) return 1;
    CheckScrambleKeySetting();
    AcquireInstanceLock();
    InitPlatformHook();
    int number = 0;
    for (const StartUpStep& step : kStartUpSteps) {
        DebugTraceF("START UP %d %s", ++number, step.name);
        step.run();
    }
    // Unpaced runs (DUN_FRAME_PACING=0) play frame by frame: each frame counts one frame period, so what counts
    // seconds (the title's idle time) reaches the same point at the same frame however fast or slow frames run.
    const double framePeriod = GetFrameTime() / 1e6;
    double previous = g_startTime;
    double elapsed = ArePacingSleepsOn() ? g_startTime : framePeriod;
    while (RunFramePass(elapsed)) {
        const double now = GetTimeSeconds();
        elapsed = ArePacingSleepsOn() ? now - previous : framePeriod;
        previous = now;
    }
    return g_shutDownResult < 0 ? -1 : 0;
}
