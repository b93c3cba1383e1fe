// The intermission's library played as a player plays it, in this process on the demo content set as the build makes
// it: the main sequence enters the intermission as a stage's bonus check leaves for it, the top menu's system item
// opens its sub-menu, whose library entry opens the system window on its library page; its sound select entry runs
// the sound select screen, Ok starts the first track and Cancel leaves the screen, which ends with the library's
// music (BGM 123) playing again, and the library takes input once more.
#include "app/flow/main_sequence.h"
#include "app/input/input_actions.h"
#include "app/sound/sound_manager.h"
#include "app/sound/sound_update.h"
#include "draw2d/skin/skin.h"
#include "intermission/topmenu/top_scene.h"
#include "music/screens/sound_select.h"
#include "musicwindows/standalone/sound_select_screen.h"
#include "support/demo_game_world.h"
#include "support/scripted_services.h"
#include "ui/task_manager.h"
#include "unitdev/library/library_window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

namespace {

constexpr int32_t kRunWidth = 160;
constexpr int32_t kRunHeight = 90;
// A limit for a run that hangs, not for a slow one: the music's stops and starts are real time.
constexpr std::chrono::seconds kHangLimit{240};
// The top menu's system item (column 2, row 1) and its sub-menu window; the library is the sub-menu's entry 1.
constexpr int32_t kSystemItem = 11;
constexpr int32_t kSystemSubMenuWindow = 2;
constexpr int32_t kLibrarySubMenuEntry = 1;
constexpr int kSystemWindowKind = 31;
constexpr int32_t kSoundSelectLibraryItem = 4;

class LibrarySoundSelectRunTest : public testing::Test {
protected:
    void SetUp() override {
        world_.emplace();
        std::string error;
        ASSERT_TRUE(world_->Start(DUN_DEMO_DATA_DIR, kRunWidth, kRunHeight, error)) << error;
        // The windows draw with the demo set's skin and run on the UI task system, as start-up makes them.
        LoadSkin();
        InitUITaskSystem();
        testsupport::Scripted().pumpFileLayer = true;  // the effect packages load through the real file layer
        skinLoaded_ = true;
    }
    void TearDown() override {
        DestroySoundSelectManager();
        ImTopScene::ResetAll();
        if (skinLoaded_) {
            InitSkinManager();
            GetSkinManager()->Unload();
        }
        world_.reset();
    }

    // One frame, and the sound update the game's frame runs (the scripted services count it only).
    static void Frame() {
        testsupport::DemoGameWorld::Frame();
        UpdateSound();
    }
    // The action for the next frame as a key press gives it (with the any-input bit), then `frames` frames.
    static void Press(int action, int frames = 4) {
        testsupport::Trigger(action);
        testsupport::Trigger(kActionAnyInput);
        for (int i = 0; i < frames; ++i) Frame();
    }
    template <typename Done>
    static bool FramesUntil(Done done) {
        const auto deadline = std::chrono::steady_clock::now() + kHangLimit;
        while (!done()) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            Frame();
        }
        return true;
    }
    static KZT_UIT_SystemWindow_IM* SystemWindow() {
        return static_cast<KZT_UIT_SystemWindow_IM*>(GetAuxTaskMng().FindTaskByKind(kSystemWindowKind));
    }

    std::optional<testsupport::DemoGameWorld> world_;
    bool skinLoaded_ = false;
};

TEST_F(LibrarySoundSelectRunTest, TheSoundSelectOfTheIntermissionsLibraryLeavesWithTheLibraryMusic) {
    SetMainSequence(kSeqIntermissionPrepare);  // where a stage's bonus check leaves for the intermission
    ASSERT_TRUE(FramesUntil([] { return GetMainSequence() == kSeqTopScene; }));
    ImTopSceneState& scene = ImTopScene::State();
    ASSERT_TRUE(FramesUntil([&] { return scene.currentPhase == kImPhaseMenu && scene.pendingPhase == -1; }));
    for (int i = 0; i < 60; ++i) Frame();  // the menu's fade in

    // The system item: two columns right, one row down; Ok opens its sub-menu, Down and Ok its library entry.
    for (int action : {kActionRight, kActionRight, kActionDown}) Press(action);
    ASSERT_EQ(scene.cursor.state[0], kSystemItem);
    Press(kActionOk, 20);
    ASSERT_EQ(scene.windows.Current(), kSystemSubMenuWindow);
    Press(kActionDown);
    ASSERT_EQ(scene.cursor.page, kLibrarySubMenuEntry);
    Press(kActionOk);
    ASSERT_TRUE(FramesUntil([] { return SystemWindow() != nullptr; }));
    KZT_UIT_SystemWindow_IM* window = SystemWindow();
    EXPECT_EQ(window->page, 1) << "the library page";
    // The page takes input once its music has started.
    ASSERT_TRUE(FramesUntil([] { return GetSoundManager().IsBgmPlayIdle() != 0; }));
    EXPECT_EQ(GetSoundManager().Bgm().cueId, kLibraryBgm);

    // The sound select entry, right of the first: the music stops and the screen opens from black.
    for (int i = 0; i < 40; ++i) Frame();  // the window slides in
    Press(kActionRight);
    ASSERT_EQ(window->rows[1], kSoundSelectLibraryItem);
    Press(kActionOk, 1);
    ASSERT_TRUE(FramesUntil([] { return GetSoundSelectView().state == 2; }));
    EXPECT_EQ(GetSoundSelectView().resumeBgm, kLibraryBgm);
    ASSERT_GT(GetSoundSelectView().pages.count, 0) << "the demo's list offers tracks";
    const int32_t firstTrack = GetSoundSelectId(0);
    ASSERT_NE(firstTrack, kLibraryBgm) << "the track must differ from the music the screen goes back to";
    ASSERT_TRUE(FramesUntil([] { return GetSoundManager().IsBgmPlayIdle() != 0; }));
    for (int i = 0; i < 40; ++i) Frame();  // the fade from black
    Press(kActionOk, 1);
    EXPECT_EQ(GetSoundSelectView().playingPosition, 0);
    EXPECT_EQ(GetSoundManager().Bgm().cueId, firstTrack);
    ASSERT_TRUE(FramesUntil([] { return GetSoundManager().IsBgmPlayIdle() != 0; }));

    // Cancel: the track stops, the screen fades out and ends with the library's music, and the library is back.
    Press(kActionCancel, 1);
    EXPECT_GE(GetSoundSelectView().state, 3);
    ASSERT_TRUE(FramesUntil([] { return GetSoundSelectView().state == -1; }));
    EXPECT_EQ(GetSoundManager().Bgm().cueId, kLibraryBgm);
    ASSERT_TRUE(FramesUntil([&] { return !window->IsSuspended(); }));
    EXPECT_EQ(SystemWindow(), window);
    EXPECT_EQ(window->page, 1);
}

}  // namespace
