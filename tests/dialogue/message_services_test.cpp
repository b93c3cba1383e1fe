// The saved auto-advance setting, the person mode and fast-forward byte, the placed keyword positions, the message
// layer's music services and its text draw.
#include "dialogue/persons/person.h"
#include "dialogue/persons/person_set.h"
#include "dialogue/sound/message_sound.h"
#include "dialogue/state/auto_run.h"
#include "dialogue/keywords/keyword_exec.h"
#include "dialogue/state/global_stuff.h"
#include "dialogue/state/save_auto_run.h"
#include "dialogue/text/message_text_draw.h"

#include <gtest/gtest.h>

#include "app/sound/sound_manager.h"
#include "app/sound/sound_tables.h"
#include "data/services/text_front.h"
#include "draw2d/renderer2d.h"
#include "draw2d/state2d.h"
#include "draw2d/text/text_style.h"
#include "data/lua/event_skip.h"
#include "script/script_music.h"
#include "support/bgm_sound_fixture.h"

namespace {

using MtA::AutoRun;
using MtA::SaveAutoRun;

// Both singletons are destroyed before and after a test, so it starts with nothing kept and an
// AutoRun that was never switched on, whatever ran earlier.
class SaveAutoRunTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    // Static, so the table test can also call it between rows. An AutoRun pointer taken earlier is
    // dead afterwards and must be fetched again.
    static void Reset() {
        SaveAutoRun::DestroyInstance();
        AutoRun::DestroyInstance();
    }
    // Auto-advance switched on and stepped to the level, as the engine does (start, then speed steps).
    static AutoRun* RunningAt(int32_t level, int32_t elapsed) {
        AutoRun* run = AutoRun::Instance();
        run->Start(elapsed);
        // The steps count from the level the object already has, so callers come here with a fresh
        // or a stopped one. Levels run from 0 to 4; a fifth step would wrap round to 0.
        for (int32_t i = 0; i < level; ++i) run->SpeedUp();
        return run;
    }
    static SaveAutoRun& Saved() { return *SaveAutoRun::Instance(); }
};

TEST_F(SaveAutoRunTest, StoreKeepsTheLevelOfAnActiveObjectOnly) {
    EXPECT_FALSE(Saved().IsSaved());
    EXPECT_EQ(Saved().SpeedLevel(), -1);
    EXPECT_EQ(Saved().Elapsed(), -1);
    EXPECT_FALSE(Saved().Store(nullptr));
    EXPECT_FALSE(Saved().Store(AutoRun::Instance())) << "never switched on";

    EXPECT_TRUE(Saved().Store(RunningAt(3, 7)));
    EXPECT_TRUE(Saved().IsSaved());
    EXPECT_EQ(Saved().SpeedLevel(), 3);
    EXPECT_EQ(Saved().Elapsed(), 7);

    AutoRun::Instance()->Stop();
    EXPECT_FALSE(Saved().Store(AutoRun::Instance()));
    EXPECT_FALSE(Saved().IsSaved()) << "a refused store forgets the earlier setting";

    // The object was stopped above, so it has to be started again before a store can succeed.
    EXPECT_TRUE(Saved().Store(RunningAt(2, -5)));
    EXPECT_EQ(Saved().Elapsed(), 0) << "a negative start counts from 0";
    // Clear brings back the state of a new object: not saved, with -1 for both values, so 0 stays
    // usable as a real level and a real elapsed count.
    Saved().Clear();
    EXPECT_FALSE(Saved().IsSaved());
    EXPECT_EQ(Saved().SpeedLevel(), -1);
    EXPECT_EQ(Saved().Elapsed(), -1);
}

TEST_F(SaveAutoRunTest, RestoreStepsTheSpeedUpToTheKeptLevel) {
    struct Case {
        int32_t kept;     // level when stored
        int32_t current;  // level of the object restored
        bool active;
        bool restored;
        int32_t after;
    };
    // The cycle is 0 1 2 3 4 0: from 4 to 3 takes four steps; an inactive object never leaves level 0.
    const Case cases[] = {
        {3, 1, true, true, 3}, {3, 4, true, true, 3}, {1, 1, true, true, 1},
        {2, 0, false, false, 0}, {0, 0, false, true, 0},
    };
    for (const Case& c : cases) {
        Reset();
        ASSERT_TRUE(Saved().Store(RunningAt(c.kept, 0)));
        // Stopping comes after the store: the kept level lives in SaveAutoRun and survives it. The
        // rows with active false then restore into this stopped object, the others into one
        // started afresh.
        AutoRun::Instance()->Stop();
        AutoRun* run = c.active ? RunningAt(c.current, 0) : AutoRun::Instance();
        // The result tells whether the kept level was reached. With an inactive object a kept 2
        // fails, as the level stays 0, while a kept 0 succeeds because no step is needed.
        EXPECT_EQ(Saved().Restore(run), c.restored) << c.kept << " from " << c.current;
        EXPECT_EQ(run->GetSpeedLevel(), c.after) << c.kept << " from " << c.current;
    }
    // Empties the store left by the last row; the restore below must then fail and leave the
    // running object at level 1.
    Reset();
    EXPECT_FALSE(Saved().Restore(RunningAt(1, 0))) << "nothing kept";
    EXPECT_EQ(AutoRun::Instance()->GetSpeedLevel(), 1);
    EXPECT_FALSE(Saved().Restore(nullptr));
}

class GlobalStuffTest : public ::testing::Test {
protected:
    // All three singletons go together, because the tests reach persons and keyword positions
    // through objects that would otherwise outlive the test.
    void SetUp() override {
        MtA::GlobalStuff::DestroyInstance();
        MtA::PersonFactoryLike::DestroyInstance();
        rask::mt::KeywordExec::DestroyInstance();
    }
    void TearDown() override { SetUp(); }
    // Fetches the instance anew on each call, so G() stays valid after DestroyInstance, where a
    // stored reference would dangle.
    static MtA::GlobalStuff& G() { return *MtA::GlobalStuff::Instance(); }
};

TEST_F(GlobalStuffTest, TheModeChoosesThePersonsAndTheIndicatorPlacement) {
    // A new object already reports mode 1 but gives no persons or placement. The first row below
    // sets the same 1 and gets both, so it is the SetMode call that counts, not the number.
    EXPECT_EQ(G().GetMode(), 1);
    EXPECT_EQ(G().GetOrCreatePerson(0), nullptr);
    EXPECT_EQ(G().GetPerson(0), nullptr);
    EXPECT_EQ(MtA::PersonFactoryLike::Existing(), nullptr) << "no persons are asked before a mode is set";
    EXPECT_FALSE(G().GetIndicatorPlacement().has_value());

    struct Case {
        int32_t mode;
        int32_t personKind;  // 3 story-demo persons, 4 map-event persons
        float x, y, depth;
    };
    // Mode 1 has its own persons and placement; 0, 2 and the arbitrary 7 share the other set.
    const Case cases[] = {
        {1, 3, 2004, 2091, 16776955},
        {2, 4, 2168, 2099, 65347},
        {0, 4, 2168, 2099, 65347},
        {7, 4, 2168, 2099, 65347},
    };
    for (const Case& c : cases) {
        G().SetMode(c.mode);
        EXPECT_EQ(G().GetMode(), c.mode);
        vela::mt::Person* made = G().GetOrCreatePerson(2);
        ASSERT_NE(made, nullptr) << c.mode;
        EXPECT_EQ(made->GetPersonKind(), c.personKind) << c.mode;
        EXPECT_EQ(G().GetPerson(2), made);
        EXPECT_EQ(G().GetOrCreatePerson(2), made) << "made once";
        EXPECT_EQ(G().GetPerson(4), nullptr) << "getting makes nothing";
        EXPECT_EQ(G().GetOrCreatePerson(5), nullptr) << "no place 5";
        // Drops this row's persons so that the next mode makes its own in place 2. The pointer in
        // made must not be used from here on.
        MtA::PersonFactoryLike::DestroyInstance();
        const auto placement = G().GetIndicatorPlacement();
        ASSERT_TRUE(placement.has_value());
        EXPECT_EQ(placement->x, c.x) << c.mode;
        EXPECT_EQ(placement->y, c.y) << c.mode;
        // Exact comparison is sound here: the depths are whole numbers below 2^24 (16777216),
        // which a float holds without rounding.
        EXPECT_EQ(placement->depth, c.depth) << c.mode;
        EXPECT_EQ(placement->sweepEnd, 90.0f);
    }

    EXPECT_EQ(G().GetFastForward(), 0);
    G().SetFastForward(1);
    EXPECT_EQ(G().GetFastForward(), 1);
    MtA::GlobalStuff::DestroyInstance();
    EXPECT_EQ(G().GetFastForward(), 0) << "a new object starts without fast-forward";
    EXPECT_EQ(G().GetMode(), 1);
}

TEST_F(GlobalStuffTest, KeywordPositionsOnlyOfPlacedSlots) {
    rask::mt::KeywordExec& exec = *rask::mt::KeywordExec::Instance();
    // Slots fill in push order: 300 lands in slot 0 and -12 in slot 1. The lookup below gives back
    // the second number of the pair.
    ASSERT_TRUE(exec.PushKeywordPosition({7, 300}));
    ASSERT_TRUE(exec.PushKeywordPosition({7, -12}));
    struct Case {
        int32_t slot;
        bool placed;
        float x;
    };
    const Case cases[] = {{0, true, 300}, {1, true, -12}, {2, false, 0}, {29, false, 0}, {30, false, 0},
                          {-1, false, 0}};
    for (const Case& c : cases) {
        // Starts at 99, a value no row expects, to show that a failed lookup still writes 0 to the
        // output.
        float out = 99;
        EXPECT_EQ(GetKeywordSlotPosition(c.slot, out), c.placed) << c.slot;
        EXPECT_EQ(out, c.x) << c.slot;
    }
}

class MessageMusicTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        ResetEventSkipState();
        ResetScriptMusicState();
        GetSoundManager().Reset();
    }
    // Counts stop commands still waiting in the sound manager, which shows whether a stop was
    // really requested when the return value alone does not.
    static int PendingStops() { return GetSoundManager().CountPendingCommands(kSoundStopBgm); }
};

TEST_F(MessageMusicTest, RequestsAreCheckedAndDeferredDuringTheSkip) {
    testsupport::BgmOnCues sound(5);  // BGM 0 to 4 play, 5 and above are refused
    EXPECT_FALSE(RequestBgmChecked(-1, 0));
    EXPECT_TRUE(testsupport::BgmOnCues::QueuedCues().empty()) << "a negative id is not passed on";

    // BGM 12 has no cue: it is refused (-1), which the check reports.
    EXPECT_FALSE(RequestBgmChecked(12, 1));
    EXPECT_EQ(GetScriptMusicState().currentMusicId, 12) << "the request is recorded as the stage's music";

    StartEventSkip();
    // Id 30 is beyond the five playable ones and would be refused outside the skip; here it is
    // accepted without that check.
    EXPECT_TRUE(RequestBgmChecked(30, 0)) << "during the skip the id is only remembered";
    EXPECT_EQ(DeferredMusicId(), 30);
    EXPECT_TRUE(testsupport::BgmOnCues::QueuedCues().empty()) << "nothing played";
    ClearEventSkip();
    EXPECT_TRUE(RequestBgmChecked(3, 0));
    // The queue holds just the new request: ending the skip did not play the remembered 30.
    EXPECT_EQ(testsupport::BgmOnCues::QueuedCues(), std::vector<int32_t>{3});
}

TEST_F(MessageMusicTest, BusyDuringTheSkipAndStopsOnlyOutsideIt) {
    EXPECT_FALSE(IsBgmPlaying()) << "no music plays";
    // A stop is queued and reported as 0 even though no music plays.
    EXPECT_EQ(StopBgmWithFade(2), 0);
    EXPECT_EQ(PendingStops(), 1);
    EXPECT_EQ(StopBgmWithFade(4), -1) << "no such fade";
    EXPECT_EQ(PendingStops(), 1);

    StartEventSkip();
    EXPECT_TRUE(IsBgmPlaying()) << "the skip counts as busy";
    // Returns 0 just as a real stop does, so the unchanged count of 1 is what proves that nothing
    // was queued.
    EXPECT_EQ(StopBgmWithFade(2), 0);
    EXPECT_EQ(PendingStops(), 1) << "nothing stopped during the skip";
    ClearEventSkip();
    EXPECT_FALSE(IsBgmPlaying());
}

class MessageTextDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The 2D state is global, so it is copied before the screen size changes and put back in
        // TearDown.
        saved_ = State2D();
        SetVirtualScreen(2);  // 1280 x 720
        Reset();
    }
    void TearDown() override {
        Reset();
        State2D() = saved_;
    }
    static void Reset() {
        ResetTextStyle();
        MtSetTextPosition(0, 0);
        GetTextStyle().Reset();
    }
    RenderState2D saved_;
};

TEST_F(MessageTextDrawTest, DrawsAtThePositionWithThePaletteFont) {
    DrawMessageTextAt(true, "A", 320, 540, 9, 3);
    // The record takes the position normalised to the half screen: 320 / 640 - 1 and 540 / 360 - 1.
    EXPECT_FLOAT_EQ(GetTextStyle().x, -0.5f);
    EXPECT_FLOAT_EQ(GetTextStyle().y, 0.5f);
    EXPECT_EQ(GetTextStyleState().paletteIndex, 3);

    struct Case {
        bool enabled;
        const char* text;
    };
    // Either a false flag or a null text must stop the draw. Position 0 would give x = 0 / 640 - 1
    // = -1 and the font would be 5, so a draw that slipped through would show in both checks.
    for (const Case c : {Case{false, "A"}, Case{true, nullptr}}) {
        DrawMessageTextAt(c.enabled, c.text, 0, 0, 0, 5);
        EXPECT_FLOAT_EQ(GetTextStyle().x, -0.5f) << "nothing drawn";
        EXPECT_EQ(GetTextStyleState().paletteIndex, 3) << "no font selected";
    }
    DrawMessageTextAt(true, "A", 640, 360, 0, 65539);
    EXPECT_EQ(GetTextStyleState().paletteIndex, 3) << "a font number beyond the palette index selects nothing";
    // Unlike the two cases above, the text is still drawn: x moves from -0.5 to 640 / 640 - 1 = 0
    // while the palette index stays 3.
    EXPECT_FLOAT_EQ(GetTextStyle().x, 0.0f);
}

}  // namespace
