// The sound select screen: its paging, its row positions, and its states from set-up to tear-down against a
// recording sound and effect service, over a BGM table whose rows unlock when heard.
#include "music/screens/sound_select.h"
#include "musicwindows/standalone/sound_select_screen.h"

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "app/progress/game_progress.h"
#include "draw2d/screen_fade.h"
#include "data/providers/bgm_table.h"
#include "support/bgm_table_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

namespace ck = contentkit;

// The paging of 25 ids: three pages of 12, 12 and 1.
TEST(SoundSelectPagesTest, TwentyFiveIdsMakeThreePages) {
    // Only the count is given; the last page is worked out from it by the init call. Pages count
    // from 0, so 25 ids at 12 a page end on page 2, which starts at position 24 and holds the one
    // id left.
    SoundSelectPages pages{.count = 25};
    InitSoundSelectPages(pages);
    EXPECT_EQ(pages.lastPage, 2);
    const int expected[3] = {12, 12, 1};
    for (int page = 0; page < 3; ++page) {
        pages.page = page;
        EXPECT_EQ(GetSoundSelectPageRange(pages).first, page * 12);
        EXPECT_EQ(GetSoundSelectPageRange(pages).number, expected[page]) << "page " << page;
    }
    // The loop above leaves `page` at 2, so this call starts on the last page. Next page does not
    // wrap, unlike the rows within a page.
    EXPECT_FALSE(SoundSelectNextPage(pages)) << "not past the last page";

    // Next page from row 5 of page 1 lands on the only row of page 2.
    pages.page = 1;
    pages.row = 5;
    EXPECT_TRUE(SoundSelectNextPage(pages));
    EXPECT_EQ(pages.page, 2);
    EXPECT_EQ(pages.row, 0);
    // Up and down report whether the row moved. On a page of one row the wrap leads back to the
    // same row, which counts as no move.
    EXPECT_FALSE(SoundSelectRowUp(pages)) << "row 0 is the only row of page 2";
    EXPECT_FALSE(SoundSelectRowDown(pages));

    EXPECT_TRUE(SoundSelectPrevPage(pages));
    EXPECT_EQ(pages.page, 1);
    EXPECT_EQ(pages.row, 0) << "the row stays on a previous page";
    pages.page = 0;
    EXPECT_FALSE(SoundSelectPrevPage(pages));
}

TEST(SoundSelectPagesTest, RowsWrapWithinTheirPage) {
    // `row2` and `changed` are the expected row and return value; the fields before them are the
    // starting point.
    struct Case {
        int32_t count, page, row;
        bool up;
        int32_t row2;
        bool changed;
    };
    const Case cases[] = {
        {25, 0, 0, true, 11, true},    // from row 0 to the last row of a full page
        {25, 0, 11, false, 0, true},   // past row 11 back to 0
        {25, 0, 4, false, 5, true},
        {25, 0, 4, true, 3, true},
        {20, 1, 0, true, 7, true},     // the last page holds 8 rows
        {20, 1, 7, false, 0, true},    // row 7 of page 1 is position 19, the last
        {24, 1, 0, true, 11, true},    // 24: the last page is full
        {0, 0, 0, true, 0, false},     // an empty list moves nothing
        {0, 0, 0, false, 0, false},
    };
    for (const Case& c : cases) {
        SoundSelectPages pages{.count = c.count};
        InitSoundSelectPages(pages);
        // Set after the init call, so that whatever it stores for the page and row cannot replace
        // the case's start.
        pages.page = c.page;
        pages.row = c.row;
        const bool changed = c.up ? SoundSelectRowUp(pages) : SoundSelectRowDown(pages);
        EXPECT_EQ(pages.row, c.row2) << c.count << " ids, page " << c.page << " row " << c.row << (c.up ? " up" : " down");
        EXPECT_EQ(changed, c.changed);
    }
}

TEST(SoundSelectPagesTest, NextPageKeepsTheRowInsideTheList) {
    // 30 ids leave 30 - 24 = 6 rows on page 2. Row 9 does not exist there, so the row is drawn
    // back to the last one, 5.
    SoundSelectPages pages{.count = 30};  // the last page holds 6 rows
    InitSoundSelectPages(pages);
    pages.page = 1;
    pages.row = 9;
    EXPECT_TRUE(SoundSelectNextPage(pages));
    EXPECT_EQ(pages.row, 5);
    // A new list starts on its first page. With 36 ids page 1 is full, so row 11 is still valid
    // and stays.
    pages = SoundSelectPages{.count = 36};
    InitSoundSelectPages(pages);
    pages.row = 11;
    EXPECT_TRUE(SoundSelectNextPage(pages));
    EXPECT_EQ(pages.row, 11) << "a full next page keeps the row";
}

TEST(SoundSelectPagesTest, RowOffsetsAlternateBetweenTwoPitches) {
    // The steps are 32, 31, 32 for the rows and 42, 41, 42 for the texts: pitches of 31.5 and 41.5
    // pixels with halves rounded up. Row 3 gives 94.5, so 95, and its text 114 + 124.5 = 238.5, so
    // 239.
    const int32_t offsets[] = {0, 32, 63, 95};
    const int32_t texts[] = {114, 156, 197, 239};
    for (int32_t r = 0; r < 4; ++r) {
        EXPECT_EQ(SoundSelectRowOffset(r), offsets[r]) << r;
        EXPECT_EQ(SoundSelectTextRow(r), texts[r]) << r;
    }
}

// What the screen asks of the sound manager and the effect player.
class RecordingServices final : public SoundSelectServices {
public:
    bool IsBgmPlaying() override { return playing; }
    bool IsBgmStopped() override { return stopped; }
    bool IsBgmPlayIdle() override { return playIdle; }
    // Leaves `stopped` alone: a stop is a request, and each test decides when it has been carried
    // out. Playing, in contrast, takes effect at once in both flags.
    void StopBgm() override {
        ++stops;
        playing = false;
    }
    void PlayBgm(int32_t id) override {
        played.push_back(id);
        playing = true;
        stopped = false;
    }
    void PlayCue(int32_t cue) override { cues.push_back(cue); }
    bool IsLoading() override { return loading; }
    // Slots are handed out in a row from 40, so a test can tell from `nextSlot` how many effects
    // were started.
    int StartEffect() override { return nextSlot++; }
    void StopEffect(int slot) override { stoppedSlots.push_back(slot); }
    // The answer is the same for each slot, and the count does not run down by itself: a positive
    // value keeps them all busy until the test sets it back to 0.
    int GetEffectState(int) override { return busyFrames > 0 ? 1 : 0; }

    // The defaults describe a quiet system with nothing playing, pending or loading, so set-up
    // goes through without waiting unless a test changes them.
    bool playing = false;
    bool stopped = true;
    bool playIdle = true;
    bool loading = false;
    int stops = 0;
    int nextSlot = 40;
    int busyFrames = 0;
    std::vector<int32_t> played;
    std::vector<int32_t> cues;
    std::vector<int> stoppedSlots;
};

class SoundSelectTest : public testing::Test {
protected:
    void SetUp() override {
        // Every row unlocks when heard; ids 10 to 34 have been heard (25 ids).
        std::vector<ck::BgmTableSourceRow> rows(kBgmRowCount);
        for (int16_t n = 0; n < kBgmRowCount; ++n) {
            rows[static_cast<std::size_t>(n)].id = n;
            rows[static_cast<std::size_t>(n)].kind = 0x11;
            rows[static_cast<std::size_t>(n)].group = static_cast<int16_t>(n % 4);
            rows[static_cast<std::size_t>(n)].names = {"t", "t", "t", "t", "t"};
        }
        ASSERT_TRUE(testsupport::UseBgmTable(rows));
        // Nothing is unlocked at this point. Tests that need the 25 ids call UnlockTwentyFive; the
        // one for an empty list does not.
        std::memset(GetSystemProgress().bgmUnlocks, 0, sizeof GetSystemProgress().bgmUnlocks);
        SetSoundSelectServices(&services_);
        StopScreenFade();
    }
    void TearDown() override {
        // The screen goes first, while the recorder is still installed to take its calls. Only
        // then is the recorder detached, since it dies with the fixture.
        DestroySoundSelectManager();
        SetSoundSelectServices(nullptr);
        std::memset(GetSystemProgress().bgmUnlocks, 0, sizeof GetSystemProgress().bgmUnlocks);
        ClearBgmTable();
        StopScreenFade();
        ReleaseInput();
    }

    static void UnlockTwentyFive() {
        // Position p in the list then holds id 10 + p: position 0 is id 10 and position 24 is id
        // 34.
        for (int n = 10; n < 35; ++n) UnlockBgm(n);
    }
    static void Press(int action) {
        InputManager& input = GetInputManager();
        input.enabled = 1;
        // The bit is set in both masks, as a key newly pressed and as one that repeats, so it
        // works whichever the screen reads. The 64-bit one keeps the shift valid for actions above
        // 31.
        input.triggered |= uint64_t{1} << action;
        input.repeated |= uint64_t{1} << action;
    }
    static void ReleaseInput() {
        GetInputManager().triggered = 0;
        GetInputManager().repeated = 0;
    }
    static int Frame() {
        const int ended = UpdateSoundSelect();
        // Cleared after the update, so a press lasts one frame and does not repeat in the next.
        ReleaseInput();
        return ended;
    }
    static int Frame(int action) {
        Press(action);
        return Frame();
    }
    // From creation to browsing: the caller's BGM has stopped, nothing loads, the fade-in has ended.
    void Browse(int resume) {
        CreateSoundSelectManager(resume);
        // The first frame leaves the waiting state and the second starts the fade-in and reaches
        // state 2. The fade is then cut short, because input is ignored while it runs.
        ASSERT_EQ(Frame(), 0);
        ASSERT_EQ(Frame(), 0);
        ASSERT_EQ(GetSoundSelectView().state, 2);
        StopScreenFade();
    }
    // Frames until the screen ends; the number of frames, or -1 after `limit`.
    static int FramesToEnd(int limit) {
        for (int n = 1; n <= limit; ++n) {
            if (Frame() == 1) return n;
        }
        // -1 cannot be mistaken for a count, since the first frame is already 1.
        return -1;
    }

    RecordingServices services_;
};

TEST_F(SoundSelectTest, SetUpWaitsForTheCallersBgmAndTheLoads) {
    UnlockTwentyFive();
    services_.playing = true;
    services_.stopped = false;
    EXPECT_EQ(CreateSoundSelectManager(-1), 40) << "the background's slot";
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(GetSoundSelectView().state, 0) << "the BGM still plays";
    // `playing` stays true for the rest of the test, yet set-up goes on: it waits for the BGM to
    // be reported as stopped, not for the playing flag to drop.
    services_.stopped = true;
    services_.loading = true;
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(GetSoundSelectView().state, 0) << "a load is running";
    services_.loading = false;
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(GetSoundSelectView().state, 1);
    // The background took slot 40 on creation, and the five others, 41 to 45, are started only
    // once both waits are over.
    EXPECT_EQ(services_.nextSlot, 46) << "five slots beside the background";
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(GetSoundSelectView().state, 2);
    EXPECT_TRUE(IsScreenFadeRunning()) << "the fade-in";
    EXPECT_EQ(GetSoundSelectView().pages.count, 25);
    EXPECT_EQ(GetSoundSelectId(0), 10);
    EXPECT_EQ(GetSoundSelectId(24), 34);
    // Position 25 is one past the end and gives -1 instead of an id.
    EXPECT_EQ(GetSoundSelectId(25), -1);
}

TEST_F(SoundSelectTest, OkStartsStopsAndStartsTheSameTrackAgain) {
    UnlockTwentyFive();
    Browse(-1);
    Frame(kActionDown);
    Frame(kActionDown);
    EXPECT_EQ(services_.cues, (std::vector<int32_t>{5, 5}));
    Frame(kActionOk);
    // Two steps down lead to position 2, which is id 10 + 2 = 12.
    EXPECT_EQ(services_.played, (std::vector<int32_t>{12}));
    SoundSelectView view = GetSoundSelectView();
    EXPECT_EQ(view.playingPosition, 2);
    EXPECT_EQ(view.stoppedMarker, 0);
    EXPECT_EQ(view.startAnimation, 1);
    EXPECT_EQ(view.nowPlaying, 1);

    Frame(kActionOk);
    view = GetSoundSelectView();
    EXPECT_EQ(services_.stops, 1) << "Ok on the playing track stops it";
    EXPECT_EQ(view.playingPosition, -1);
    // The marker is 0 while a track plays and -1 after it was stopped by Ok, together with the
    // playing position.
    EXPECT_EQ(view.stoppedMarker, -1);
    EXPECT_EQ(view.nowPlaying, 0);

    Frame(kActionOk);
    EXPECT_EQ(services_.played, (std::vector<int32_t>{12, 12})) << "and Ok again starts it";
    EXPECT_EQ(services_.cues.back(), 18);

    // Another row starts its own track; a page later the position counts the page.
    Frame(kActionRight);
    Frame(kActionOk);
    EXPECT_EQ(services_.played.back(), 10 + 14);
    EXPECT_EQ(GetSoundSelectView().playingPosition, 14);
}

TEST_F(SoundSelectTest, InputWaitsWhileAPlayRequestIsPendingOrTheFadeRuns) {
    UnlockTwentyFive();
    Browse(-1);
    // A pending request blocks the whole input, so the Down press is lost too and is not kept for
    // later.
    services_.playIdle = false;
    Frame(kActionOk);
    Frame(kActionDown);
    EXPECT_TRUE(services_.played.empty());
    EXPECT_EQ(GetSoundSelectView().pages.row, 0);
    services_.playIdle = true;
    // The request is idle again here, so the running fade alone holds back the Ok.
    StartScreenFade({0, 0, 0, 1}, {0, 0, 0, 0}, 30, 1.0f, 0);
    Frame(kActionOk);
    EXPECT_TRUE(services_.played.empty());
}

TEST_F(SoundSelectTest, CancelFromTheTitleStopsTheBgmAndPlaysNothing) {
    UnlockTwentyFive();
    Browse(-1);
    Frame(kActionOk);
    Frame(kActionCancel);
    EXPECT_EQ(services_.cues.back(), 7);
    EXPECT_EQ(services_.stops, 1);
    // With no BGM to resume, cancel goes straight to state 4; the test below passes through state
    // 3 first.
    EXPECT_EQ(GetSoundSelectView().state, 4);
    EXPECT_TRUE(IsScreenFadeKept()) << "the fade-out holds black";
    services_.stopped = false;  // the stop has not been carried out yet
    // The fade is ended by hand, so the BGM that has not stopped yet is the only thing that can
    // hold the screen in state 4.
    StopScreenFade();
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(GetSoundSelectView().state, 4);
    services_.stopped = true;
    EXPECT_EQ(FramesToEnd(20), 6) << "one frame to tear-down, five to count down";
    EXPECT_EQ(services_.played, (std::vector<int32_t>{10})) << "only the track of the screen";
    // The background and the five other effects are each stopped once, in the order they were
    // started.
    EXPECT_EQ(services_.stoppedSlots, (std::vector<int>{40, 41, 42, 43, 44, 45}));
    EXPECT_EQ(GetSoundSelectView().state, -1);
    EXPECT_EQ(UpdateSoundSelect(), 1) << "no screen";
}

TEST_F(SoundSelectTest, CancelWithABgmToResumePlaysItOnceEverySlotIsIdle) {
    UnlockTwentyFive();
    Browse(123);
    Frame(kActionOk);
    // The BGM counts as still running after the cancel asks for its stop, so state 3 has something
    // to wait for.
    services_.stopped = false;
    Frame(kActionCancel);
    EXPECT_EQ(GetSoundSelectView().state, 3);
    Frame();
    EXPECT_EQ(GetSoundSelectView().state, 3) << "waits for the BGM to stop";
    services_.stopped = true;
    Frame();
    EXPECT_EQ(GetSoundSelectView().state, 4);
    StopScreenFade();
    services_.busyFrames = 1;
    // Ten frames are more than the six that leaving takes when all slots are idle, so it is the
    // busy slot that holds the screen open.
    for (int n = 0; n < 10; ++n) EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(services_.played.back(), 10) << "nothing is resumed while a slot still plays";
    services_.busyFrames = 0;
    // The screen ends on the first frame with idle slots, and the caller's BGM starts on that same
    // frame.
    EXPECT_EQ(Frame(), 1);
    EXPECT_EQ(services_.played.back(), 123);
}

TEST_F(SoundSelectTest, WithNothingUnlockedOkStartsNothingAndCancelStillLeaves) {
    Browse(-1);
    EXPECT_EQ(GetSoundSelectView().pages.count, 0);
    Frame(kActionOk);
    Frame(kActionUp);
    Frame(kActionOk);
    EXPECT_TRUE(services_.played.empty()) << "no row past the end of the list is started";
    EXPECT_EQ(GetSoundSelectView().pages.row, 0);
    Frame(kActionCancel);
    StopScreenFade();
    // Any positive count means that the screen ended within the limit; -1 would mean it hung.
    EXPECT_GT(FramesToEnd(20), 0);
    EXPECT_TRUE(services_.played.empty());
}

TEST_F(SoundSelectTest, TheSoftResetReleaseEndsAnOpenScreen) {
    UnlockTwentyFive();
    Browse(-1);
    ReleaseSoundSelectObjects();
    EXPECT_EQ(GetSoundSelectView().state, -1);
    EXPECT_EQ(UpdateSoundSelect(), 1);
    ReleaseSoundSelectObjects();  // nothing left: nothing happens
}

}  // namespace
