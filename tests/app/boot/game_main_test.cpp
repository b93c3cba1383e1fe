#include "app/boot/debug_trace.h"
#include "base/exe_paths.h"
#include "app/files/file_loader.h"
#include "app/boot/frame_clock.h"
#include "app/boot/game_main.h"
#include "app/settings/game_options.h"
#include "app/input/input_devices.h"
#include "app/flow/main_sequence.h"
#include "base/main_sequence_services.h"
#include "app/settings/display_modes.h"
#include "app/flow/main_sequence_wiring.h"
#include "base/memory.h"
#include "app/sound/sound_manager.h"
#include "app/boot/window_proc.h"
#include "contentkit/archive_writer.h"
#include "draw2d/screen_fade.h"
#include "platform/os/clock.h"
#include "platform/os/instance_lock.h"
#include "ui/providers/save_operations.h"
#include "data/lua/event_skip.h"
#include "support/data_folder.h"
#include "support/scripted_services.h"
#include "support/fatal_trap.h"
#include "support/log_capture.h"
#include "support/save_slots.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

TEST(SingleInstance, ASecondInstanceEndsWithTheMessage) {
    testsupport::TempDir dir;
    testsupport::ScopedEnv runtime("XDG_RUNTIME_DIR", dir.Path().c_str());
    plat::os::InstanceLock first;
    first.Acquire(kInstanceMutexName);
    AcquireInstanceLock();
    EXPECT_EQ(testsupport::FatalTextOf(CheckSingleInstance), kAnotherInstanceMessage);
    ReleaseInstanceLock();
}

TEST(SingleInstance, TheOnlyInstanceGoesOnAndLetsGoAtQuit) {
    testsupport::TempDir dir;
    testsupport::ScopedEnv runtime("XDG_RUNTIME_DIR", dir.Path().c_str());
    AcquireInstanceLock();
    CheckSingleInstance();  // returns
    plat::os::InstanceLock next;
    EXPECT_FALSE(next.Acquire(kInstanceMutexName));
    next.Release();
    ReleaseInstanceLock();
    EXPECT_TRUE(next.Acquire(kInstanceMutexName));
    ReleaseInstanceLock();  // a second release does nothing
}

class QuitTest : public testing::Test {
protected:
    void SetUp() override {
        ResetGameOptions();
        SetGameOptionsFolder(dir.Path());
        testsupport::UseEmptySaveStorage();
        ResetGameMainState();
    }
    void TearDown() override {
        SetSoundMuted(0);
        GetSoundManager().Reset();
        ResetGameMainState();
        testsupport::UseEmptySaveStorage();
        SetGameOptionsFolder({});
        ResetGameOptions();
    }
    testsupport::TempDir dir;
};

TEST_F(QuitTest, ClosingTheWindowWaitsForTheSaveAndClosesTheSettings) {
    OpenGameOptionsFile();
    ASSERT_EQ(GetGameOptions().fileAccess, 1);
    ASSERT_NE(StartSaveOperation(16), 0);
    ASSERT_TRUE(IsSaveOperationRunning());

    plat::window::WindowEvent close;
    close.kind = plat::window::EventKind::Close;
    WindowProc(close);
    EXPECT_FALSE(IsSaveOperationRunning());  // waited for
    EXPECT_EQ(GetGameOptions().fileAccess, 0);
    EXPECT_EQ(IsInactive(), 1);
    EXPECT_TRUE(GetSoundManager().IsMuted());
    EXPECT_EQ(IsRunning(), 0);
}

TEST_F(QuitTest, TheQuitConfirmationQuitsThroughTheSeam) {
    CoreMainSequenceServices().requestQuit();
    EXPECT_EQ(IsRunning(), 0);
}

// The fast loop runs frames while the event layer skips behind a held fade; the seam's sound hook, which every
// main-sequence frame calls, sees the fast-loop flag.
std::vector<int> g_fastLoopFlags;
// The skipped scene ends after this many frames (the dialogue engine ends the skip when its scene is done).
int g_skipFramesLeft = 0;
void RecordFastLoopFlag() {
    g_fastLoopFlags.push_back(IsFastLoopActive());
    if (g_skipFramesLeft > 0 && --g_skipFramesLeft == 0) EndEventSkip();
}
void SkipForFrames(int frames) {
    g_skipFramesLeft = frames;
    if (frames > 0) {
        StartEventSkip();
    } else {
        ClearEventSkip();
    }
}

class FastLoopTest : public testing::Test {
protected:
    void SetUp() override {
        testsupport::ResetMainSequenceWorld();
        MainSequenceServices services = GetMainSequenceServices();
        services.updateSound = &RecordFastLoopFlag;
        SetMainSequenceServices(services);
        g_fastLoopFlags.clear();
    }
    void TearDown() override {
        SkipForFrames(0);
        ResetInputDevices();
        testsupport::ResetMainSequenceWorld();
    }
    static void HoldFade() {
        StartScreenFade(FadeColor{0, 0, 0, 0}, FadeColor{0, 0, 0, 1}, 0, 0.0f, 1);
        DrawScreenFade();
        ASSERT_EQ(GetScreenFadeState(), kScreenFadeHeld);
    }
};

TEST_F(FastLoopTest, RunsWhileTheEventLayerSkipsBehindAHeldFade) {
    HoldFade();
    SkipForFrames(3);
    EXPECT_EQ(RunFastLoop(1.0 / 60.0), 3);
    EXPECT_EQ(g_fastLoopFlags, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(IsFastLoopActive(), 0);
}

TEST_F(FastLoopTest, NeedsTheHeldFade) {
    SkipForFrames(3);
    EXPECT_EQ(RunFastLoop(1.0 / 60.0), 0);
    EXPECT_TRUE(g_fastLoopFlags.empty());
    HoldFade();
    SkipForFrames(0);
    EXPECT_EQ(RunFastLoop(1.0 / 60.0), 0);
    EXPECT_EQ(IsFastLoopActive(), 0);
}

// After a quit the process ends through main's return, which runs static destructors: nothing may still be mixing
// sound on the audio device's thread by then.
TEST(ShutDown, TheProcessEndsCleanlyWithSoundRunning) {
    EXPECT_EXIT(
        {
            testsupport::ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
            const testsupport::DataFolder data;
            plat::audio::InitConfig config;
            config.deviceFrames = 64;  // the device calls the mixer often
            InitSound(config);
            plat::os::SleepMs(50);
            ShutDownPlatform();
            ::alarm(20);  // a process end stuck on the mixer's lock fails instead of hanging
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

TEST(DebugLog, WritesTracesToStandardErrorOnlyWhenAskedFor) {
    {
        testsupport::ScopedEnv on("DUN_DEBUG_LOG", "1");
        InitDebugLogFromEnvironment();
    }
    testsupport::CaptureLog();
    DebugTrace("MAIN SEQUENCE");
    DebugTraceF("START UP %d %s", 3, "StartUpPlatform");
    EXPECT_EQ(testsupport::TakeCapturedErrorLog(), "MAIN SEQUENCE\nSTART UP 3 StartUpPlatform\n");
    // A text longer than a line's 511 characters is cut, and the line still ends.
    testsupport::CaptureLog();
    DebugTrace(std::string(600, 'x').c_str());
    EXPECT_EQ(testsupport::TakeCapturedErrorLog(), std::string(510, 'x') + "\n");

    for (const char* value : {"0", "yes", ""}) {
        testsupport::ScopedEnv off("DUN_DEBUG_LOG", value);
        InitDebugLogFromEnvironment();
        EXPECT_FALSE(IsDebugLogEnabled()) << value;
    }
    {
        testsupport::ScopedEnv unset("DUN_DEBUG_LOG", nullptr);
        InitDebugLogFromEnvironment();
    }
    testsupport::CaptureLog();
    DebugTrace("MAIN SEQUENCE");
    EXPECT_EQ(testsupport::TakeCapturedErrorLog(), "");
}

// The seam's one entry load at a time, over the real file layer.
class SeamEntryLoadTest : public testing::Test {
protected:
    void SetUp() override {
        contentkit::ArchiveWriter archive;
        archive.Add("A.BIN", std::vector<uint8_t>(300, 7));
        std::string error;
        ASSERT_TRUE(archive.WriteFile(folder.Dir() / "pack.cpk", error)) << error;
        services = CoreMainSequenceServices();
        baseline = CountRegisteredAllocations();
    }
    void TearDown() override { ResetCoreEntryLoad(); }

    // One frame's pump; the reads run on the file system's thread meanwhile.
    void Pump() {
        services.pumpFileLoads();
        plat::os::SleepMs(1);
    }
    // Pumps until the layer is idle.
    void Drain() {
        for (int i = 0; i < 1000 && services.isLoadLayerBusy(); ++i) Pump();
    }

    testsupport::DataFolder folder;
    MainSequenceServices services{};
    int baseline = 0;
};

TEST_F(SeamEntryLoadTest, OneLoadAtATimeDeliveredAndFreed) {
    ASSERT_EQ(services.startEntryLoad("pack.cpk", "a.bin"), 0);
    EXPECT_EQ(services.startEntryLoad("pack.cpk", "a.bin"), -1);  // one at a time
    std::span<const uint8_t> data;
    int polled = 0;
    for (int i = 0; i < 1000 && (polled = services.pollEntryLoad(&data)) == 0; ++i) Pump();
    ASSERT_EQ(polled, 1);
    ASSERT_EQ(data.size(), 300u);
    EXPECT_EQ(data[299], 7);
    services.releaseEntryLoad();
    EXPECT_EQ(CountRegisteredAllocations(), baseline);
    EXPECT_EQ(services.pollEntryLoad(&data), -1);
    EXPECT_EQ(services.startEntryLoad("pack.cpk", "a.bin"), 0);  // free again
}

TEST_F(SeamEntryLoadTest, ALoadLetGoWhileRunningIsFreedWhenItArrives) {
    ASSERT_EQ(services.startEntryLoad("pack.cpk", "a.bin"), 0);
    services.releaseEntryLoad();
    std::span<const uint8_t> data;
    EXPECT_EQ(services.pollEntryLoad(&data), -1);
    EXPECT_EQ(services.startEntryLoad("pack.cpk", "a.bin"), -1);  // still in flight
    Drain();
    EXPECT_EQ(CountRegisteredAllocations(), baseline);
    EXPECT_EQ(services.startEntryLoad("pack.cpk", "a.bin"), 0);
}

// A soft reset's release of every registered block, while the seam's load is in flight and again after it has
// arrived, leaves the seam's bytes alone: the screen that let the load go frees them once.
TEST_F(SeamEntryLoadTest, ASoftResetReleaseLeavesTheSeamLoadToTheSeam) {
    ASSERT_EQ(services.startEntryLoad("pack.cpk", "a.bin"), 0);
    RequestReleaseAll();
    FreeAllRegisteredAllocations();  // the teardown frame's end, the load still in flight
    std::span<const uint8_t> data;
    int polled = 0;
    for (int i = 0; i < 1000 && (polled = services.pollEntryLoad(&data)) == 0; ++i) Pump();
    ASSERT_EQ(polled, 1);
    EXPECT_EQ(data[299], 7);  // delivered into a block nobody freed
    FreeAllRegisteredAllocations();
    services.releaseEntryLoad();  // the title's release of the consent screen
    EXPECT_EQ(services.startEntryLoad("pack.cpk", "a.bin"), 0);
    Drain();
}

TEST(CoreServices, ActionBitsOutsideTheSetAnswerNo) {
    const MainSequenceServices services = CoreMainSequenceServices();
    EXPECT_FALSE(services.isTriggered(56));
    EXPECT_FALSE(services.isHeld(-1));
    EXPECT_FALSE(services.isRepeated(1000));
    ResetInputDevices();
}

}  // namespace
