#include "draw2d/providers/boot_logo.h"
#include "app/boot/debug_trace.h"
#include "app/boot/frame_clock.h"
#include "app/flow/game_language.h"
#include "app/progress/game_progress.h"
#include "data/resources/resource_tables.h"
#include "app/flow/main_sequence.h"
#include "app/flow/title_screen.h"
#include "draw2d/effect/effect_slots.h"
#include "draw2d/screen_fade.h"
#include "intermission/settings/settings_window.h"
#include "ui/task_manager.h"
#include "support/save_slots.h"
#include "support/scripted_services.h"

#include "musicwindows/standalone/sound_select_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using testsupport::RunFrame;
using testsupport::Scripted;
using testsupport::Trigger;

constexpr double kTitleFrame = 1.0 / 30.0;

std::vector<std::string> g_titleTraces;
void RecordTitleTrace(const char* text) { g_titleTraces.emplace_back(text); }

class TitleScreenTest : public testing::Test {
protected:
    void SetUp() override {
        testsupport::ResetMainSequenceWorld();
        g_titleTraces.clear();
        SetDebugTraceObserver(&RecordTitleTrace);
    }
    void TearDown() override { testsupport::ResetMainSequenceWorld(); }

    static void UseLanguage(int language) {
        GetSystemProgress().language = static_cast<uint8_t>(language);
        StoreAppliedLanguage(language);
    }

    // Frames (at the title's 30 a second) until the menu state is `menuState`; false after `limit`.
    static bool RunUntilMenu(int menuState, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (GetTitleState().menuState == menuState && GetTitleState().subState == 2) return true;
            if (GetTitleState().menuState == 1) Trigger(kActionBitAnyInput);
            RunFrame(kTitleFrame);
        }
        return false;
    }

    static void ReachMenu() {
        SetConsentGiven(1);
        TitleEnter();
        ASSERT_TRUE(RunUntilMenu(4));
    }
};

// One boot-logo frame as the main sequence runs it: the step, then the fade service.
int LogoFrame() {
    const int showing = BootLogoStep();
    DrawScreenFade();
    Scripted().triggered.reset();
    return showing;
}

// Frames until the logo at `position` is held (step 2); the frames it took.
int FramesUntilHeld(int position) {
    for (int i = 1; i < 1000; ++i) {
        LogoFrame();
        if (GetBootLogoPosition() == position && GetBootLogoStep() == 2) return i;
    }
    return -1;
}

// Frames the current logo stays in its hold.
int HoldFrames() {
    const int position = GetBootLogoPosition();
    int frames = 0;
    while (GetBootLogoStep() == 2 && GetBootLogoPosition() == position && frames < 1000) {
        LogoFrame();
        ++frames;
    }
    return frames;
}

TEST_F(TitleScreenTest, FirstJapaneseBootShowsTheUnskippableFirstLogo) {
    UseLanguage(0);
    BootLogoStart(0);
    EXPECT_EQ(GetBootLogoPosition(), 0);
    EXPECT_GT(FramesUntilHeld(0), 0);
    for (int i = 0; i < 10; ++i) {
        Trigger(kActionBitOk);
        Trigger(kActionBitStart);
        LogoFrame();
    }
    EXPECT_EQ(GetBootLogoPosition(), 0);
    EXPECT_EQ(HoldFrames(), 180 - 10);
}

TEST_F(TitleScreenTest, LaterBootsAndOtherLanguagesStartWithTheSecondLogo) {
    for (const auto& [language, replay] : std::vector<std::pair<int, int>>{{0, 1}, {1, 0}, {3, 0}}) {
        UseLanguage(language);
        BootLogoStart(replay);
        EXPECT_EQ(GetBootLogoPosition(), 1) << language << " " << replay;
    }
}

TEST_F(TitleScreenTest, SkippingAFadeInHoldsTheLogoSkippingAHoldShowsTheNext) {
    BootLogoStart(1);
    ASSERT_GT(FramesUntilHeld(1), 0);
    for (int i = 0; i < 1000 && GetBootLogoPosition() != 2; ++i) LogoFrame();
    ASSERT_EQ(GetBootLogoStep(), 1);  // logo 2 fading in
    LogoFrame();
    Trigger(kActionBitOk);
    LogoFrame();
    EXPECT_EQ(GetBootLogoPosition(), 2);
    EXPECT_EQ(GetBootLogoStep(), 2);
    EXPECT_EQ(GetScreenFadeState(), kScreenFadeOff);
    LogoFrame();
    Trigger(kActionBitStart);
    LogoFrame();
    EXPECT_EQ(GetBootLogoPosition(), 3);  // at once, without a fade-in
    EXPECT_EQ(GetBootLogoStep(), 2);
    EXPECT_EQ(HoldFrames(), 120);
}

TEST_F(TitleScreenTest, SkippingTheLastLogoClosesTheLogos) {
    BootLogoStart(1);
    ASSERT_GT(FramesUntilHeld(4), 0);
    Trigger(kActionBitOk);
    EXPECT_EQ(LogoFrame(), 1);
    EXPECT_EQ(GetBootLogoStep(), 4);
    int frames = 1;
    while (LogoFrame() != 0 && frames < 200) ++frames;
    EXPECT_EQ(frames, 60 + 4);  // the fade to black and the frame that reports it finished, then four frames
}

TEST_F(TitleScreenTest, TenSecondsWithoutInputStartTheAttractDemoAfterAFade) {
    TitleEnter();
    int frames = 0;
    int fadeFrames = 0;
    while (GetMainSequence() == kSeqTitle && frames < 1000) {
        RunFrame(kTitleFrame);
        ++frames;
        fadeFrames += GetScreenFadeState() == kScreenFadeRunning ? 1 : 0;
    }
    EXPECT_EQ(GetMainSequence(), kSeqDemoBattleRequest);
    EXPECT_TRUE(GetTitleState().attract);
    EXPECT_EQ(fadeFrames, 30);  // a 30-frame fade, its first frame drawn with the frame that started it; it reports
                                // finished one frame after its last colour
    EXPECT_GE(frames, 300 + 30);
    EXPECT_LE(frames, 300 + 30 + 10);
}

TEST_F(TitleScreenTest, TheEndOfTheTitleMusicAlsoStartsTheAttractDemo) {
    ReachMenu();
    Scripted().bgmStopped = true;
    EXPECT_TRUE(testsupport::RunUntilState(kSeqDemoBattleRequest, 60, kTitleFrame));
}

TEST_F(TitleScreenTest, TheCursorStartsWhereTheNewestSaveSuggests) {
    for (const auto& [kind, item] : std::vector<std::pair<int, int>>{
             {0, kTitleNewGame}, {1, kTitleContinue}, {2, kTitleLoad}}) {
        // The slot table as the boot leaves it, with a save of that kind made last (the live flags follow it).
        testsupport::UseEmptySaveStorage();
        if (kind != 0) {
            // The save is built from the unit slots, which an earlier case's soft reset may have left pointing
            // into the master data it freed: from their program-start state.
            ResetResourceTables();
            ASSERT_TRUE(testsupport::PrepareSaveSlot(3, static_cast<uint8_t>(kind)));
        }
        TitleEnter();
        EXPECT_EQ(GetTitleState().item, item) << kind;
    }
}

TEST_F(TitleScreenTest, LeftAndRightMoveAroundTheMenu) {
    ReachMenu();
    Scripted().repeated.set(kActionBitLeft);
    ASSERT_TRUE(RunUntilMenu(6, 2));
    EXPECT_TRUE(RunUntilMenu(4, 40));
    EXPECT_EQ(GetTitleState().item, kTitleQuit);  // wraps from the first item to the last
    EXPECT_EQ(Scripted().soundEffects.back(), (std::pair<int, int>{0, 5}));
    Scripted().repeated.set(kActionBitRight);
    RunFrame(kTitleFrame);
    EXPECT_TRUE(RunUntilMenu(4, 40));
    EXPECT_EQ(GetTitleState().item, kTitleNewGame);
}

TEST_F(TitleScreenTest, TheMouseDecidesInTheBandAndMovesBesideIt) {
    ReachMenu();
    Scripted().mouse.enabled = true;
    Scripted().mouse.x = 1500;  // x' 1.56, y' 1.3: to the right, the next item
    Scripted().mouse.y = 702;
    Scripted().mouse.buttonsPressed = 1;
    RunFrame(kTitleFrame);
    EXPECT_EQ(GetTitleState().menuState, 5);
    ASSERT_TRUE(RunUntilMenu(4, 40));
    EXPECT_EQ(GetTitleState().item, kTitleLoad);
    Scripted().mouse.x = 960;  // x' 1.0, y' 1.6: the decide band
    Scripted().mouse.y = 864;
    Scripted().mouse.buttonsPressed = 1;
    RunFrame(kTitleFrame);
    EXPECT_EQ(GetTitleState().menuState, 8);
    EXPECT_EQ(Scripted().bgmStops, 1);
}

// Moves the cursor to an item and decides it.
void DecideItem(int item) {
    while (GetTitleState().item != item) {
        Scripted().repeated.set(kActionBitRight);
        RunFrame(kTitleFrame);
        for (int i = 0; i < 40 && GetTitleState().menuState != 4; ++i) RunFrame(kTitleFrame);
    }
    Trigger(kActionBitOk);
    RunFrame(kTitleFrame);
}

TEST_F(TitleScreenTest, ReturningFromTheSystemWindowKeepsTheCursorInTheSevenItemLayoutOnly) {
    for (const auto& [language, expected] : std::vector<std::pair<int, int>>{{3, kTitleSystem}, {1, kTitleNewGame}}) {
        SetUp();
        InitUITaskSystem();
        RegisterSettingsTaskClasses();
        UseLanguage(language);
        ReachMenu();
        EXPECT_EQ(GetTitleState().itemCount, language == 3 ? 7 : 6);
        DecideItem(kTitleSystem);
        ASSERT_TRUE(testsupport::RunUntilState(kSeqTitleSystem, 100, kTitleFrame));
        RunFrame(kTitleFrame);  // the window sits out its first frame
        Trigger(kActionBitCancel);  // unchanged: the window ends at once and the screen fades
        ASSERT_TRUE(testsupport::RunUntilState(kSeqTitle, 30, kTitleFrame));
        ASSERT_TRUE(RunUntilMenu(4, 5));
        EXPECT_EQ(GetTitleState().item, expected) << language;
    }
}

TEST_F(TitleScreenTest, TheSettingsChangeTheMusicVolumeAndLeaveThroughTheSettingsSave) {
    InitUITaskSystem();
    RegisterSettingsTaskClasses();
    testsupport::UseEmptySaveStorage();
    GetSystemProgress().bgmLevel = 4;
    ReachMenu();
    DecideItem(kTitleSystem);
    ASSERT_TRUE(testsupport::RunUntilState(kSeqTitleSystem, 100, kTitleFrame));
    RunFrame(kTitleFrame);
    // Into the sound page, down to the music slider, one step up; out of the page and out of the window.
    for (const int action : {kActionBitOk, kActionBitDown, kActionBitDown, kActionBitRight, kActionBitCancel,
                             kActionBitCancel}) {
        if (action == kActionBitDown || action == kActionBitRight) Scripted().repeated.set(action);
        Trigger(action);
        RunFrame(kTitleFrame);
    }
    EXPECT_EQ(GetSystemProgress().bgmLevel, 5);
    EXPECT_EQ(GetMainSequence(), kSeqTitleSystem) << "the report of the change waits";
    RunFrame(kTitleFrame);
    Trigger(kActionBitAnyInput);
    RunFrame(kTitleFrame);
    EXPECT_NE(testsupport::FinishSaveOperationForTest(), 0) << "the settings save ran";
    EXPECT_FALSE(testsupport::ReadSaveSlotFile("AUTOSAVE", "SYSTEM.BIN").empty());
    ASSERT_TRUE(testsupport::RunUntilState(kSeqTitle, 40, kTitleFrame));
}

// The sound select without its effect package: no slot starts and nothing waits for a load.
class NoEffectSoundSelect final : public SoundSelectServices {
public:
    bool IsLoading() override { return false; }
    int StartEffect() override { return -1; }
};

TEST_F(TitleScreenTest, TheLibraryOpensItsRowsAndCloses) {
    NoEffectSoundSelect soundSelect;
    SetSoundSelectServices(&soundSelect);
    struct Restore {
        ~Restore() { SetSoundSelectServices(nullptr); }
    } restore;
    ReachMenu();
    DecideItem(kTitleLibrary);
    ASSERT_TRUE(RunUntilMenu(10, 100));
    EXPECT_EQ(std::count(g_titleTraces.begin(), g_titleTraces.end(), "TITLE LIBRARY"), 1);
    EXPECT_EQ(GetFrameTime(), kFrameTime30);

    // Row 0, the encyclopedia, cannot open without its data: the row stays selected.
    Trigger(kActionBitOk);
    RunFrame(kTitleFrame);
    EXPECT_EQ(GetTitleState().menuState, 12);
    ASSERT_TRUE(RunUntilMenu(10, 100));
    EXPECT_EQ(GetTitleState().libraryRow, 0);

    // Row 4, the sound select, opens and closes again.
    for (int i = 0; i < 4; ++i) {
        Scripted().repeated.set(kActionBitDown);
        RunFrame(kTitleFrame);
    }
    EXPECT_EQ(GetTitleState().libraryRow, 4);
    Trigger(kActionBitOk);
    RunFrame(kTitleFrame);
    ASSERT_TRUE(RunUntilMenu(13, 100));
    EXPECT_EQ(GetFrameTime(), kFrameTime60);
    // It stays open until Cancel, then fades out and comes back to the library.
    for (int i = 0; i < 10; ++i) RunFrame(kTitleFrame);
    EXPECT_EQ(GetTitleState().menuState, 13);
    for (int i = 0; i < 200 && GetTitleState().menuState == 13; ++i) {
        Trigger(kActionBitCancel);
        RunFrame(kTitleFrame);
    }
    ASSERT_TRUE(RunUntilMenu(10, 5));

    Trigger(kActionBitCancel);
    RunFrame(kTitleFrame);
    EXPECT_EQ(GetTitleState().menuState, 11);
    ASSERT_TRUE(RunUntilMenu(4, 100));
    EXPECT_EQ(GetTitleState().item, kTitleLibrary);
    EXPECT_EQ(std::count(g_titleTraces.begin(), g_titleTraces.end(), "TITLE LIBRARY"), 2);
}

TEST_F(TitleScreenTest, TheMouseSelectsLibraryRowsByPosition) {
    ReachMenu();
    DecideItem(kTitleLibrary);
    ASSERT_TRUE(RunUntilMenu(10, 100));
    // Row 2 covers y'' in (-0.362, -0.128) from x'' -0.645: x 960 * (1 - 0.4), y 540 * (1 - 0.25).
    Scripted().mouse.enabled = true;
    Scripted().mouse.x = 576;
    Scripted().mouse.y = 405;
    Scripted().mouse.moved = true;
    RunFrame(kTitleFrame);
    EXPECT_EQ(GetTitleState().libraryRow, 2);
    EXPECT_EQ(GetTitleState().menuState, 10);
    Scripted().mouse.buttonsPressed = 1;
    RunFrame(kTitleFrame);
    EXPECT_EQ(GetTitleState().menuState, 12);
}

TEST_F(TitleScreenTest, TheMenuIsReachedOnlyThroughAcceptingTheTerms) {
    TitleEnter();
    ASSERT_TRUE(RunUntilMenu(2, 200));
    for (int i = 0; i < 100 && GetTitleState().subState != 3; ++i) RunFrame(kTitleFrame);
    ASSERT_EQ(GetTitleState().subState, 3);
    EXPECT_EQ(GetFrameTime(), kFrameTime60);

    // Declining goes back to the opening.
    for (int i = 0; i < 20; ++i) RunFrame();
    Trigger(kActionBitCancel);
    for (int i = 0; i < 20 && GetTitleState().subState == 3; ++i) RunFrame();
    EXPECT_EQ(GetTitleState().subState, 1);  // the opening again
    EXPECT_EQ(GetTitleState().menuState, 0);
    EXPECT_FALSE(IsConsentGiven());

    // Accepting shows the menu and is remembered.
    ASSERT_TRUE(RunUntilMenu(2, 200));
    for (int i = 0; i < 100 && GetTitleState().subState != 3; ++i) RunFrame(kTitleFrame);
    for (int i = 0; i < 20; ++i) RunFrame();
    Trigger(kActionBitOk);
    for (int i = 0; i < 20 && GetTitleState().subState == 3; ++i) RunFrame();
    EXPECT_TRUE(IsConsentGiven());
    EXPECT_TRUE(RunUntilMenu(4, 5));
}

}  // namespace
