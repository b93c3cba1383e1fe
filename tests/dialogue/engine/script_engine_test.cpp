// The script engine on hand-made streams, through the stand-ins of the presentation services: the end and the types
// that end a scene, fades, the tint, the pseudo-timer waits, section ends, choices applied to game flags, flashes,
// vibration, message lines and the per-frame broadcasts.
#include "dialogue/engine/script_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "app/progress/game_progress.h"
#include "contentkit/demo_master_data.h"
#include "data/master/id_cache.h"
#include "data/services/seen_units.h"
#include "dialogue/ev_src_record.h"
#include "dialogue/engine/scene_engine_fixture.h"
#include "data/providers/broadcaster.h"
#include "dialogue/backgrounds/bg_drawer.h"
#include "dialogue/backlog/recent_lines.h"
#include "dialogue/backgrounds/colour_filter.h"
#include "dialogue/engine/event_func.h"
#include "dialogue/engine/keyword_event_backup.h"
#include "dialogue/engine/pseudo_timer.h"
#include "dialogue/engine/scene_services.h"
#include "dialogue/persons/bust_pool.h"
#include "data/providers/script_engines.h"
#include "dialogue/state/global_stuff.h"
#include "dialogue/state/run_state.h"
#include "dialogue/widgets/widget_factory.h"
#include "draw2d/screen_fade.h"
#include "encyclopedia/entries/seen_bits.h"
#include "support/world_fixture.h"

namespace {

using namespace engine_flags;

// The numbers are counted from 2, as EvSrcParam counts them; those left out are 0.
EvSrcRecord Rec(int32_t type, int64_t p2 = 0, int64_t p3 = 0, int64_t p4 = 0) { return MakeEvSrcRecord(type, p2, p3, p4); }

// A message line of the type whose person code is a text, with its face.
EvSrcRecord Line(int32_t type, const char* code, int64_t face = 0) {
    EvSrcRecord record = Rec(type, face);
    record.value4.text = code;
    record.textValues = 4u;
    return record;
}

// Each handler below appends its own event number, so the string shows which events were broadcast
// and in what order: "1268" means 1, 2, 6 and 8, once each.
std::string g_events;
void Event1() { g_events += "1"; }
void Event2() { g_events += "2"; }
void Event6() { g_events += "6"; }
void Event8() { g_events += "8"; }


// Frames the running screen fade draws until it is held (its length + 1).
int FramesUntilFadeHeld() {
    // Each draw moves the fade on by one frame. The limit of 1000 makes a fade that never settles
    // show up as a wrong count instead of a hang.
    int frames = 0;
    while (GetScreenFadeState() == kScreenFadeRunning && frames < 1000) {
        DrawScreenFade();
        ++frames;
    }
    return frames;
}

// A fade colour as bytes (R, G, B, A from low to high).
uint32_t PackedFadeColour(const FadeColor& c) {
    // Adding 0.5 rounds to the nearest byte: a channel that comes out at 253.99 still gives 254,
    // and 1.0 gives 255. Channels are expected between 0 and 1, since a larger value would spill
    // into the next byte. Opaque red reads as 0xFF0101FE, with red in the lowest byte.
    const auto byte = [](float v) { return static_cast<uint32_t>(v * 255.0f + 0.5f); };
    return byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16 | byte(c.a) << 24;
}

// Gives each test a cleared message layer, four listeners on the broadcaster and an engine made by
// Load. Tests drive it either with Step and Advance, which go from record to record, or with
// Update, which plays a frame.
class ScriptEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clear();
        rask::mt::BroadCaster* b = rask::mt::BroadCaster::Instance();
        b->Subscribe(1, Event1);
        b->Subscribe(2, Event2);
        b->Subscribe(6, Event6);
        b->Subscribe(8, Event8);
    }
    // The broadcaster is a shared instance, so the handlers must be taken off again; left
    // subscribed, they would be there beside those the next SetUp adds. The engine is dropped
    // before the shared state is cleared.
    void TearDown() override {
        rask::mt::BroadCaster* b = rask::mt::BroadCaster::Instance();
        b->Unsubscribe(1, Event1);
        b->Unsubscribe(2, Event2);
        b->Unsubscribe(6, Event6);
        b->Unsubscribe(8, Event8);
        engine_.reset();
        Clear();
    }
    // Clears less than ResetSceneEngineState does: the world map screen, the characters met and
    // the remembered auto speed are not reset by name here, so tests that use those reset them
    // themselves.
    static void Clear() {
        ShutDownMessageLayer();
        std::memset(&GetGameProgress(), 0, sizeof(GameProgress));
        StopScreenFade();
        g_events.clear();
    }
    // Loads the stream as script 7 of the scene kind and makes that kind's engine over the manager, as a scene's
    // start does, with a pseudo-timer of 10 slots.
    CScriptEngine& Load(const std::vector<EvSrcRecord>& stream, bool demo = false) {
        // The stream is copied into the fixture because the engine reads it in place and callers
        // pass temporaries. A further Load replaces both stream and engine, so a reference from an
        // earlier call must not be used after it.
        stream_ = stream;
        engine_ = MakeSceneEngine(stream_, demo);
        return *engine_;
    }
    // Steps the first record, then advances n times; the last result.
    int32_t Run(CScriptEngine& engine, int advances) {
        // Stops at the first result other than kStepGoOn, so a scene that ends early is not
        // advanced past its end. With 0 advances only the first record is stepped.
        int32_t result = engine.Step();
        for (int i = 0; i < advances && result == kStepGoOn; ++i) result = engine.Advance();
        return result;
    }

    // Declared before the engine so that it is destroyed after it.
    std::vector<EvSrcRecord> stream_;
    std::unique_ptr<CScriptEngine> engine_;
};

TEST_F(ScriptEngineTest, AStreamOfOnlyTheEndRecordEndsOnTheStartStep) {
    // The flags are read before the first step, since the end record clears some of them.
    CScriptEngine& engine = Load({Rec(kEvSrcEnd)});
    EXPECT_EQ(engine.Flags(), kInitialFlags) << "bit 21 (of the music-stop counter) starts set";
    EXPECT_EQ(engine.Step(), kStepEnded);
}

TEST_F(ScriptEngineTest, TypesWithoutAnEntryEndTheSceneAndTheOthersGoOn) {
    // The numbers include -1 and 500, below and above the rest, so a type outside the range of
    // commands must end the scene as well.
    const int32_t ending[] = {-1, 21, 23, 24, 25, 26, 27, 28, 52, 53, 67, 68, 71, 79, 80, 81, 89, 110, 112, 113,
                              114, 115, 116, 117, 118, 119, 120, 121, 123, 127, 128, 500};
    for (int32_t type : ending) {
        SCOPED_TRACE(type);
        // A new engine for each type, so nothing that one type did can change the result of the
        // next. The record behind the tested one is of a type that goes on, so the end can only
        // come from the tested type.
        CScriptEngine& engine = Load({Rec(type), Rec(kEvSrcKeptSetting18), Rec(kEvSrcEnd)});
        EXPECT_EQ(engine.Step(), kStepEnded);
    }
    // Waits and markers, and commands that act, carry on.
    const int32_t goingOn[] = {kEvSrcKeptSetting18, kEvSrcHideAll, kEvSrcSkipKeyPause, kEvSrcSkipStop,
                               kEvSrcCloseGroup, kEvSrcEndProtagonistBlock, kEvSrcWaitVoice, kEvSrcKeyWait,
                               kEvSrcKeyWaitSweep, kEvSrcKeyWaitPulse, kEvSrcCountdown, kEvSrcUnmarkedNext,
                               kEvSrcBustList, kEvSrcBustListEnd, kEvSrcWaitVoiceEnd, kEvSrcKeywordList,
                               kEvSrcCutVoice, kEvSrcNothing, kEvSrcWaitVoiceEndFirm, kEvSrcPass,
                               kEvSrcKeptSetting124};
    // Only the tested record is stepped; the end record behind it is there to close the stream and
    // is not reached.
    for (int32_t type : goingOn) {
        SCOPED_TRACE(type);
        CScriptEngine& engine = Load({Rec(type), Rec(kEvSrcEnd)});
        EXPECT_EQ(engine.Step(), kStepGoOn);
    }
}

TEST_F(ScriptEngineTest, TheReplayEndRecordInTheStreamEndsTheScene) {
    // The ending record stands in the middle, with a record that goes on after it, so the scene
    // must end at the command itself and not because the stream ran out.
    CScriptEngine& engine = Load({Rec(kEvSrcKeptSetting18), Rec(kEvSrcEndReplay), Rec(kEvSrcKeptSetting18),
                                  Rec(kEvSrcEnd)});
    EXPECT_EQ(engine.Step(), kStepGoOn);
    EXPECT_EQ(engine.Advance(), kStepEnded);
    EXPECT_FALSE(CEvSrcDataManager::Instance()->IsReplaying());
}

TEST_F(ScriptEngineTest, TheEndClearsTheLineAndSkipFlagsAndTheTint) {
    CScriptEngine& engine = Load({Rec(kEvSrcTint, 1), Rec(kEvSrcEnd)});
    EXPECT_EQ(engine.Step(), kStepGoOn);
    // The flags are set by hand on top of those the tint command left. Input lock is added as a
    // control: it must survive, which shows that the end clears chosen bits and not the whole
    // word.
    engine.SetFlags(engine.Flags() | kClearedAtEnd | kInputLocked);
    engine.SetShown(1);
    // The colour filter is shared state outside the engine's flags, so it needs its own check that
    // the end resets it.
    SetColourFilter(0xFF505050u);
    EXPECT_EQ(engine.Advance(), kStepEnded);
    EXPECT_EQ(engine.Flags() & (kClearedAtEnd | kTintOn), 0u);
    EXPECT_NE(engine.Flags() & kInputLocked, 0u) << "bit 16 is not the end's";
    EXPECT_EQ(engine.Shown(), 0);
    EXPECT_EQ(vela::mt::GetColourFilter()->colour, vela::mt::DoColorFilter::kNone);
    EXPECT_FALSE(vela::mt::GetColourFilter()->enabled);
}

TEST_F(ScriptEngineTest, TintCommandSetsTheFlagForItsTwoTintsAndOtherwiseOnlyClearsIt) {
    // Setting and clearing parameters alternate (1, 3, 2, 0), so both clears start from a flag
    // that is set and the second set starts from one that is clear.
    CScriptEngine& engine = Load({Rec(kEvSrcTint, 1), Rec(kEvSrcTint, 3), Rec(kEvSrcTint, 2), Rec(kEvSrcTint, 0),
                                  Rec(kEvSrcEnd)});
    EXPECT_EQ(engine.Step(), kStepGoOn);
    EXPECT_NE(engine.Flags() & kTintOn, 0u);
    EXPECT_EQ(engine.Advance(), kStepGoOn);
    EXPECT_EQ(engine.Flags() & kTintOn, 0u) << "3 turns the tint flag off";
    EXPECT_EQ(engine.Advance(), kStepGoOn);
    EXPECT_NE(engine.Flags() & kTintOn, 0u);
    EXPECT_EQ(engine.Advance(), kStepGoOn);
    EXPECT_EQ(engine.Flags() & kTintOn, 0u);
}

TEST_F(ScriptEngineTest, FadeLengthsAndColours) {
    // Pairs a fade command and its parameter with the length in frames and the final colour. The
    // parameter is a key, not a length: 1 gives 120 frames, 16 gives 30, and 0 gives the same 15
    // as 3.
    struct Case {
        int32_t type;
        int64_t parameter;
        int frames;
        uint32_t colour;
    } cases[] = {
        {kEvSrcFadeOutBlack, 1, 120, 0xFF000000u},  {kEvSrcFadeOutBlack, 2, 92, 0xFF000000u},
        {kEvSrcFadeOutBlack, 3, 15, 0xFF000000u},   {kEvSrcFadeOutBlack, 4, 60, 0xFF000000u},
        {kEvSrcFadeOutBlack, 16, 30, 0xFF000000u},  {kEvSrcFadeOutBlack, 64, 3, 0xFF000000u},
        {kEvSrcFadeOutBlack, 100, 1, 0xFF000000u},  {kEvSrcFadeOutBlack, 101, 1, 0xFF000000u},
        {kEvSrcFadeOutBlack, 0, 15, 0xFF000000u},   {kEvSrcFadeOutWhite, 4, 60, 0xFFFFFFFFu},
        {kEvSrcFadeOutRed, 16, 30, 0xFF0101FEu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.parameter);
        // The fade of the case before is still held on the screen, so it is stopped before the
        // next one is measured.
        StopScreenFade();
        CScriptEngine& engine = Load({Rec(c.type, c.parameter), Rec(kEvSrcEnd)});
        EXPECT_EQ(engine.Step(), kStepGoOn);
        EXPECT_TRUE(IsScreenFadeKept());
        // The helper also counts the draw on which the fade becomes held, hence the 1 added: a
        // fade of 120 frames takes 121 draws.
        EXPECT_EQ(FramesUntilFadeHeld(), c.frames + 1);
        EXPECT_EQ(PackedFadeColour(GetScreenFadeColor()), c.colour);
        EXPECT_NE(engine.Flags() & kFadeHeld, 0u);
        EXPECT_EQ(engine.Shown(), 1);
    }
}

TEST_F(ScriptEngineTest, AFadeBackRunsOnlyFromAHeldFade) {
    // The first fade back has nothing to work on, the red fade out then creates a held fade, and
    // the last command releases it.
    CScriptEngine& engine = Load({Rec(kEvSrcFadeInBlack, 4), Rec(kEvSrcFadeOutRed, 1), Rec(kEvSrcFadeInRed, 64),
                                  Rec(kEvSrcEnd)});
    // With 0 advances this steps the fade back alone. The command is ignored, yet the script goes
    // on.
    EXPECT_EQ(Run(engine, 0), kStepGoOn);
    EXPECT_EQ(GetScreenFadeState(), kScreenFadeOff) << "nothing held";
    EXPECT_EQ(engine.Advance(), kStepGoOn);
    // Drawing the fade to its end matters here: the fade back that follows needs a held fade to
    // start from.
    EXPECT_EQ(FramesUntilFadeHeld(), 121);
    EXPECT_EQ(engine.Advance(), kStepGoOn);
    EXPECT_EQ(GetScreenFadeState(), kScreenFadeRunning);
    // A fade out is kept on the screen when it finishes, but a fade back is not, since it ends
    // clear.
    EXPECT_FALSE(IsScreenFadeKept());
    EXPECT_EQ(FramesUntilFadeHeld(), 4) << "key 64: 3 frames";
    EXPECT_EQ(PackedFadeColour(GetScreenFadeColor()), 0u) << "back to clear";
    EXPECT_EQ(engine.Flags() & kFadeHeld, 0u);
}

TEST(PseudoTimerTest, AllocationTickingAndRefusal) {
    // This test works without the fixture and needs a timer of 3 slots, so an instance left by an
    // earlier test is destroyed first and its own is destroyed at the end.
    CPseudoTimer::DestroyInstance();
    CPseudoTimer& timer = *CPseudoTimer::Create(3);
    EXPECT_EQ(timer.Allocate(0), CPseudoTimer::kNoSlot);
    EXPECT_EQ(timer.Allocate(-5), CPseudoTimer::kNoSlot);
    // Two frames are reserved, but they only begin to run down after Start, which is why the first
    // Tick changes nothing and two more are needed.
    const int32_t a = timer.Allocate(2);
    EXPECT_EQ(a, 0);
    timer.Tick();
    EXPECT_EQ(timer.State(a), CPseudoTimer::kRunning) << "not started: no frame is taken";
    EXPECT_TRUE(timer.Start(a));
    timer.Tick();
    EXPECT_EQ(timer.State(a), CPseudoTimer::kRunning);
    timer.Tick();
    EXPECT_EQ(timer.State(a), CPseudoTimer::kElapsed);
    timer.Tick();
    EXPECT_EQ(timer.State(a), CPseudoTimer::kElapsed) << "stays at 0";

    // Slot 0 has elapsed but was not freed, so it stays taken and the next two requests get 1 and
    // 2.
    EXPECT_EQ(timer.Allocate(5), 1);
    EXPECT_EQ(timer.Allocate(5), 2);
    EXPECT_EQ(timer.Allocate(5), CPseudoTimer::kNoSlot) << "full";
    EXPECT_FALSE(timer.Start(CPseudoTimer::kNoSlot));
    // With 3 slots the valid numbers are 0 to 2, so 3 is the first one out of range, as is -1 on
    // the other side.
    EXPECT_EQ(timer.State(3), CPseudoTimer::kOutOfRange);
    EXPECT_EQ(timer.State(-1), CPseudoTimer::kOutOfRange);
    timer.Free(1);
    EXPECT_EQ(timer.State(1), CPseudoTimer::kRunning) << "a free slot counts as remaining";
    EXPECT_FALSE(timer.Start(1));
    EXPECT_EQ(timer.Allocate(9), 1) << "the first free slot";
    // Clearing frees all the slots at once, the elapsed slot 0 among them, so allocation begins at
    // 0 again.
    timer.Clear();
    EXPECT_EQ(timer.Allocate(1), 0);
    CPseudoTimer::DestroyInstance();
}

TEST_F(ScriptEngineTest, TimedWaitsTakeATimerSlotAndFreeThePreviousOne) {
    CScriptEngine& engine = Load({Rec(kEvSrcTimerWaitFirm, 2), Rec(kEvSrcTimerWaitFirm, 1),
                                  Rec(kEvSrcTimerWaitFirm, 0), Rec(kEvSrcTimerWait, 1), Rec(kEvSrcEnd)});
    // Fetched after Load, because making the scene engine is what creates the timer.
    CPseudoTimer& timer = *CPseudoTimer::Instance();
    EXPECT_EQ(engine.Step(), kStepGoOn);
    EXPECT_EQ(engine.TimerSlot(), 0);
    // The timer is ticked directly, without the engine's Update, so the wait is measured alone:
    // 119 ticks leave one frame and the next one uses it up.
    for (int i = 0; i < 119; ++i) timer.Tick();
    EXPECT_EQ(timer.State(0), CPseudoTimer::kRunning) << "2 seconds are 120 frames";
    timer.Tick();
    EXPECT_EQ(timer.State(0), CPseudoTimer::kElapsed);

    EXPECT_EQ(engine.Advance(), kStepGoOn);
    // Had the old slot been kept, this wait would have been given slot 1.
    EXPECT_EQ(engine.TimerSlot(), 0) << "the previous slot was freed and taken again";
    EXPECT_EQ(engine.Advance(), kStepGoOn);
    // A wait of 0 seconds asks for 0 frames, which the timer refuses. The old slot is given up all
    // the same.
    EXPECT_EQ(engine.TimerSlot(), CPseudoTimer::kNoSlot) << "no frames: refused";

    // Turned on only for the last record, a wait of 1 second that would otherwise take a slot for
    // 60 frames.
    MtA::GlobalStuff::Instance()->SetFastForward(1);
    EXPECT_EQ(engine.Advance(), kStepGoOn);
    EXPECT_EQ(engine.TimerSlot(), CPseudoTimer::kNoSlot) << "command 32 under fast-forward";
}

TEST_F(ScriptEngineTest, SectionEndResetsTheSceneAndOpensTheWorldMapWithTheAutoWait) {
    // Covers where the world map's closing time comes from. Level 2 gives 180 frames and level 4
    // gives 60, whether or not auto-advance is on top; with nothing remembered the wait is 0 and
    // the map does not close by itself.
    struct Case {
        bool autoOnTop;
        int32_t remembered;
        int32_t wait;  // of the world-map request (parameter 9); above 0 it closes by itself
    } cases[] = {
        {true, 2, 180},   // the remembered level's wait
        {false, 4, 60},
        {false, 0, 0},    // nothing remembered: the current level (0, off)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wait);
        Clear();
        testsupport::ResetWorldMapScreen();
        // The countdown of 40 is there only so that the section end has a running count to reset.
        // The 9 is the caption index that the map screen must show.
        CScriptEngine& engine = Load({Rec(kEvSrcCountdown, 40), Rec(kEvSrcSectionEnd, 0, 9), Rec(kEvSrcEnd)});
        EXPECT_EQ(engine.Step(), kStepGoOn);
        // From here to the advance the scene is put into a used state: a choice made, flags set,
        // perhaps auto mode, and two active objects. Without that the reset checks below would
        // pass on values that were never changed.
        engine.SetChoiceResult(1);
        engine.SetFlags(engine.Flags() | kFadeHeld | kKeywordOpen | kKeywordRunning | kInputLocked | kForcedAuto);
        SetRememberedAutoSpeed(c.remembered);
        if (c.autoOnTop) MtA::RunState::Instance()->Push(MtA::kRunAuto);
        engine.GetEventFunc()->SetActive();
        MtA::GetSDemoBGDrawer()->SetActive();
        EXPECT_EQ(engine.Advance(), kStepGoOn);
        const WorldMapManager* screen = GetWorldMapScreen();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->captionIndex, 9);
        // The screen's timer holds -1 and not 0 when there is no wait.
        EXPECT_EQ(screen->timer, c.wait > 0 ? c.wait : -1) << "with a wait it closes by itself";
        EXPECT_EQ(MtA::GetSDemoBGDrawer()->Flags() & IEventFuncBase::kActive, 0u) << "the background's scene reset";
        EXPECT_EQ(engine.GetEventFunc()->Flags() & IEventFuncBase::kActive, 0u) << "the event function's scene reset";
        EXPECT_EQ(engine.ChoiceResult(), -1);
        EXPECT_EQ(engine.Countdown(), 0);
        EXPECT_EQ(engine.FlashFrame(), -1);
        EXPECT_EQ(engine.TimerSlot(), CPseudoTimer::kNoSlot);
        EXPECT_EQ(engine.Flags() & (kFadeHeld | kKeywordOpen | kKeywordRunning | kInputLocked), 0u);
        // Forced auto-advance is the one flag set above that outlives the section end.
        EXPECT_NE(engine.Flags() & kForcedAuto, 0u);
        EXPECT_NE(engine.Flags() & kSectionEnded, 0u);
        // The run state is emptied by the reset, so this flag is what still tells that
        // auto-advance was on top when the section ended.
        EXPECT_EQ((engine.Flags() & kAutoAtSectionEnd) != 0, c.autoOnTop);
        EXPECT_TRUE(MtA::RunState::Instance()->IsEmpty());
        // The remembered speed is shared state that the fixture's Clear does not name, so it is
        // cleared here for the next case and for later tests.
        ClearRememberedAutoSpeed();
    }
}

TEST_F(ScriptEngineTest, GameFlagCommandsSetOnlyFlagsScriptsMayName) {
    // The limits are tested from both sides: 1158 is accepted, while 1159 and -1 are refused. The
    // same limits hold for a number picked by a choice, so 1200 and -4 set nothing even though the
    // choice itself is valid.
    struct Case {
        int32_t type;    // kEvSrcSetFlag sets its first number; kEvSrcApplyChoice the number of the chosen option
        int32_t choice;  // the engine's choice result
        int64_t numbers[3];
        int32_t set;     // the flag expected set, -1 none
    } cases[] = {
        {kEvSrcSetFlag, -1, {1158, 0, 0}, 1158},
        {kEvSrcSetFlag, -1, {1159, 0, 0}, -1},
        {kEvSrcSetFlag, -1, {-1, 0, 0}, -1},
        {kEvSrcApplyChoice, 0, {12, 13, 14}, 12},
        {kEvSrcApplyChoice, 1, {12, 13, 14}, 13},
        {kEvSrcApplyChoice, 2, {12, 13, 14}, 14},
        {kEvSrcApplyChoice, 2, {12, 13, 1200}, -1},
        {kEvSrcApplyChoice, 1, {12, -4, 14}, -1},
        {kEvSrcApplyChoice, -1, {12, 13, 14}, -1},  // no choice made
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.choice << " " << c.numbers[0] << " " << c.numbers[1]);
        // Without this the flag set by one case would still be set in the next.
        std::memset(&GetGameProgress(), 0, sizeof(GameProgress));
        // A record that does nothing to the flags comes first, so the choice result can be set
        // after the first step and before the command runs.
        CScriptEngine& engine =
            Load({Rec(kEvSrcKeptSetting18), Rec(c.type, c.numbers[0], c.numbers[1], c.numbers[2]), Rec(kEvSrcEnd)});
        EXPECT_EQ(engine.Step(), kStepGoOn);
        engine.SetChoiceResult(c.choice);
        EXPECT_EQ(engine.Advance(), kStepGoOn);
        // All the numbers that could be set are read in each case, so a wrong flag is noticed as
        // well as a missing one. When the expected flag is -1, no number matches and all of them
        // must be clear.
        for (int32_t flag : {12, 13, 14, 1158, 1159, 1200}) {
            EXPECT_EQ(GameFlagGet(flag) != 0, flag == c.set) << "flag " << flag;
        }
    }
}

TEST_F(ScriptEngineTest, FlashesSetTheWidgetOpaque) {
    // The white flash starts at frame 0 and the red one at frame 5, so the second command must
    // also overwrite the frame of the first.
    CScriptEngine& engine = Load({Rec(kEvSrcFlashWhite), Rec(kEvSrcFlashRed), Rec(kEvSrcEnd)});
    EXPECT_EQ(engine.Step(), kStepGoOn);
    EXPECT_EQ(engine.FlashFrame(), 0);
    EXPECT_EQ(engine.FlashColour(), 0xFFFFFFu);
    // FlashColour holds no alpha, while the widget's corner has the full 0xFF in its top byte.
    EXPECT_EQ(GetFlashWidget()->GetCorner(1).colour, 0xFFFFFFFFu);
    EXPECT_EQ(engine.Advance(), kStepGoOn);
    EXPECT_EQ(engine.FlashFrame(), 5);
    EXPECT_EQ(GetFlashWidget()->GetCorner(0).colour, 0xFF0101FEu);
}

TEST_F(ScriptEngineTest, VibrationIsShortenedUnderFastForward) {
    // Set before the commands run, since the duration is shortened when the command is stepped.
    MtA::GlobalStuff::Instance()->SetFastForward(1);
    CScriptEngine& engine = Load({Rec(kEvSrcVibration, 1, 6, 9), Rec(kEvSrcVibration, 2, 6, 3),
                                  Rec(kEvSrcStopVibration), Rec(kEvSrcEnd)});
    // The cast relies on the story-demo drawer being a BGDrawer. The reference is taken once, so
    // the loop sees the same vibrator change from step to step.
    CVibPicture& vib = static_cast<BGDrawer*>(MtA::GetSDemoBGDrawer())->Vibrator();
    struct Expected {
        bool active;
        int32_t mode, amplitude, duration;
    } steps[] = {{true, 1, 6, 2}, {true, 2, 6, 3}, {false, 0, 0, 0}};  // 9 / 4; 3 stays; stopped
    // The parameters arrive as mode, amplitude and duration. Integer division turns 9 frames into
    // 2; 3 would become 0 in the same way, but it is left at 3, so a short vibration does not
    // vanish.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(i == 0 ? engine.Step() : engine.Advance(), kStepGoOn);
        EXPECT_EQ(vib.IsActive(), steps[i].active);
        EXPECT_EQ(vib.Mode(), steps[i].mode);
        EXPECT_EQ(vib.Amplitude(), steps[i].amplitude);
        EXPECT_EQ(vib.Duration(), steps[i].duration);
    }
}

TEST_F(ScriptEngineTest, MessageLinesGoToTheEventFunctionAndMapLinesToTheRecentLog) {
    // The same stream is played through both engine kinds: each hands the line to its event
    // function, but only the map dialogue writes it to the recent log.
    for (bool demo : {false, true}) {
        SCOPED_TRACE(demo ? "story demo" : "map dialogue");
        // The log is shared, so it is emptied first. An empty log has last index -1, and a single
        // line makes it 0.
        vela::mt::ResetRecentLines();
        EvSrcRecord line = Rec(kEvSrcQuickLine + 2, 3);
        line.text = "a line";
        CScriptEngine& engine = Load({line, Rec(kEvSrcClearScreenAtEnd), Rec(kEvSrcEnd)}, demo);
        EXPECT_EQ(engine.Step(), kStepGoOn);
        EXPECT_EQ(engine.Shown(), 1);
        EXPECT_EQ(engine.Block().type, 2) << "type 7 is a line at position 2";
        // The block carries the event function that it was given to, which ties the engine's block
        // to the object checked next.
        EXPECT_EQ(engine.Block().eventFunc, engine.GetEventFunc());
        EXPECT_EQ(vela::mt::GetRecentLines().LastIndex(), demo ? -1 : 0);
        EXPECT_NE(engine.GetEventFunc()->Flags() & IEventFuncBase::kActive, 0u);
        EXPECT_FALSE(engine.GetEventFunc()->GetVisibleMark()) << "the line clears the visible mark";
        EXPECT_EQ(engine.GetEventFunc()->StoredBlock().type, 2);

        // The screen clear: the shown flag goes, and removing the speakers sets the visible mark.
        EXPECT_EQ(engine.Advance(), kStepGoOn);
        EXPECT_EQ(engine.GetEventFunc()->Flags() & IEventFuncBase::kShown, 0u);
        EXPECT_TRUE(engine.GetEventFunc()->GetVisibleMark());
    }
}

TEST_F(ScriptEngineTest, TheKeywordBackupKeepsTheLastUnnamedLine) {
    // One type past the plain choice with two options, so the clearing is shown for a choice type
    // other than the first.
    EvSrcRecord choice = Rec(kEvSrcChoice + 1);
    choice.value6 = 2;
    // Quick lines stand for the unnamed lines and kEvSrcLine + 2 for a named one. A neutral
    // record, the named line and the choice come between them to show what keeps the backup and
    // what clears it.
    CScriptEngine& engine = Load({Rec(kEvSrcQuickLine + 1), Rec(kEvSrcKeptSetting18), Rec(kEvSrcLine + 2),
                                  Rec(kEvSrcQuickLine + 3), choice, Rec(kEvSrcEnd)});
    ns_Mt::CBackupKeywordEvent& backup = *ns_Mt::CBackupKeywordEvent::Instance();
    EXPECT_EQ(engine.Step(), kStepGoOn);
    // The backup keeps a pointer to the record and not a copy, so it is compared with the address
    // in stream_ and holds only while that stream lives.
    EXPECT_EQ(backup.Kept(), &stream_[0]);
    EXPECT_EQ(engine.Advance(), kStepGoOn);
    EXPECT_EQ(backup.Kept(), &stream_[0]) << "other records leave it";
    EXPECT_EQ(engine.Advance(), kStepGoOn);
    EXPECT_EQ(backup.Kept(), nullptr) << "a named line clears it";
    EXPECT_EQ(engine.Advance(), kStepGoOn);
    // A later unnamed line is kept again after a clear, so clearing does not switch the backup
    // off.
    EXPECT_EQ(backup.Kept(), &stream_[3]);
    EXPECT_EQ(engine.Advance(), kStepGoOn);
    EXPECT_EQ(backup.Kept(), nullptr) << "a choice clears it";
}

TEST_F(ScriptEngineTest, AFrameBroadcastsTheRedrawEventsOnlyWhenSomethingChanged) {
    // A line at position 0 (not among the types that redraw every frame) and a fade (among them).
    for (int32_t type : {kEvSrcLine, kEvSrcFadeOutBlack}) {
        SCOPED_TRACE(type);
        // Parameter 1 gives the fade 120 frames, so it is still running during both updates below.
        CScriptEngine& engine = Load({Rec(type, 1), Rec(kEvSrcEnd)});
        EXPECT_EQ(engine.Step(), kStepGoOn);
        // Drops whatever the step itself broadcast, so the string holds one frame only.
        g_events.clear();
        EXPECT_FALSE(engine.Update(nullptr)) << "the line waits for Ok, the fade for its frames";
        // Marks the current record as seen. The first frame had something new to show; the second
        // finds the same record and counts it as unchanged.
        engine.RememberCurrent();
        EXPECT_EQ(g_events, "1268") << "a new record, shown";
        g_events.clear();
        EXPECT_FALSE(engine.Update(nullptr));
        engine.RememberCurrent();
        // A line that has not changed needs only event 1, while a fade asks for the redraw events
        // in every frame.
        EXPECT_EQ(g_events, type == kEvSrcLine ? "1" : "1268");
    }
}

TEST_F(ScriptEngineTest, RecordsThatPassEndTheSceneThroughUpdate) {
    // Nothing here waits for a key, so the scene has to run to its end through Update alone.
    CScriptEngine& engine = Load({Rec(kEvSrcCountdown, 3), Rec(kEvSrcKeptSetting18), Rec(kEvSrcEnd)});
    EXPECT_EQ(engine.Step(), kStepGoOn);
    EXPECT_EQ(engine.Countdown(), 3);
    // Trace of the count: 3 goes to 2, then to 1, and the third update reaches 0 and runs the next
    // record in the same frame. Only the fourth update meets the end record and returns true.
    EXPECT_FALSE(engine.Update(nullptr));
    EXPECT_FALSE(engine.Update(nullptr));
    EXPECT_FALSE(engine.Update(nullptr)) << "the countdown reached 0: the kept setting runs";
    EXPECT_TRUE(engine.Update(nullptr)) << "the kept setting passes: the end record";
}

TEST_F(ScriptEngineTest, StateCommandsSetAndClearTheirEngineFlags) {
    // The stream leads up to the state to be checked: a command that clears a flag comes after the
    // one that sets it, so the clear has something to undo. A mask of 0 makes its check pass for
    // any flags.
    struct Case {
        std::vector<EvSrcRecord> stream;  // stepped to its last record before the end
        uint32_t set;
        uint32_t clear;
    } cases[] = {
        {{Rec(kEvSrcLockInput)}, kInputLocked, 0},
        {{Rec(kEvSrcLockInput), Rec(kEvSrcUnlockInput)}, 0, kInputLocked},
        {{Rec(kEvSrcForceAuto)}, kForcedAuto, 0},
        {{Rec(kEvSrcForceAuto), Rec(kEvSrcEndForcedAuto)}, 0, kForcedAuto},
        {{Rec(kEvSrcSkipHeldTypes)}, kSkipHeldTypes, 0},
        {{Rec(kEvSrcBackLogFromKeyword, 1)}, kBackLogFromKeyword, 0},
        {{Rec(kEvSrcBackLogFromKeyword, 2)}, 0, kBackLogFromKeyword},
        {{Rec(kEvSrcHoldSkipVoices)}, kHoldSkipVoices, 0},
        {{Rec(kEvSrcHoldSkipVoices), Rec(kEvSrcReleaseSkipVoices)}, 0, kHoldSkipVoices},
        {{Rec(kEvSrcKeyLocks, 5)}, kHelpDisabled, kFastForwardDisabled},
        {{Rec(kEvSrcKeyLocks, 6)}, kFastForwardDisabled, kHelpDisabled},
        {{Rec(kEvSrcKeyLocks, 6), Rec(kEvSrcKeyLocks, 7)}, 0, kFastForwardDisabled},
        {{Rec(kEvSrcNameEntry)}, kNamesPending, 0},
        {{Rec(kEvSrcColourFilterOn, 3)}, kColourFilterOn, 0},
        {{Rec(kEvSrcColourFilterOn, 3), Rec(kEvSrcColourFilterOff, 3)}, 0, kColourFilterOn},
        {{Rec(kEvSrcStopMusic)}, 10u << kMusicStopShift, 0},
    };
    // Not const, because the end record is added to each case's own stream.
    for (Case& c : cases) {
        SCOPED_TRACE(testing::Message() << EvSrcTypeOf(&c.stream.back()) << " " << EvSrcParam(c.stream.back(), 2));
        // Forced auto-advance puts a mode on the shared run state, which would otherwise still be
        // there in the next case.
        MtA::RunState::Instance()->Reset();
        c.stream.push_back(Rec(kEvSrcEnd));
        CScriptEngine& engine = Load(c.stream);
        // Counts the records without the first, which Step takes, and without the end: two
        // commands and the end make 3 records, so 1 advance. The end must not be reached, since it
        // clears flags itself.
        EXPECT_EQ(Run(engine, static_cast<int>(c.stream.size()) - 2), kStepGoOn);
        EXPECT_EQ(engine.Flags() & c.set, c.set);
        EXPECT_EQ(engine.Flags() & c.clear, 0u);
    }
}

TEST_F(ScriptEngineTest, ForcedAutoAdvanceIsAModeOfTheRunState) {
    // The engine flag has its own check among the state commands; here the matching entry must
    // appear on top of the run state and leave it empty again.
    CScriptEngine& engine = Load({Rec(kEvSrcForceAuto), Rec(kEvSrcEndForcedAuto), Rec(kEvSrcEnd)});
    EXPECT_EQ(engine.Step(), kStepGoOn);
    EXPECT_TRUE(MtA::RunState::Instance()->IsTop(MtA::kRunForcedAuto));
    EXPECT_EQ(engine.Advance(), kStepGoOn);
    EXPECT_TRUE(MtA::RunState::Instance()->IsEmpty());
}

TEST_F(ScriptEngineTest, ALineRightAfterType82DoesNotMeetItsPerson) {
    testsupport::World world;
    // The id cache is dropped once the test's world is in place, so that the person code is looked
    // up in that world's data, and again at the end before the world goes.
    nox1::mt::CacheIdInfo::DestroyInstance();
    std::span<uint8_t> seen = seen_bits::CharacterBits();
    std::fill(seen.begin(), seen.end(), uint8_t{0});
    char code[] = "PL_FIXED";
    // The record of type 82 is stepped first and the line directly after it, so the line finds it
    // as the record before.
    CScriptEngine& after82 = Load({Rec(kEvSrcUnmarkedNext), Line(kEvSrcLine, code), Rec(kEvSrcEnd)});
    EXPECT_EQ(Run(after82, 1), kStepGoOn);
    EXPECT_FALSE(IsPilotSeen(contentkit::kDemoFixedPilotId));
    // The counterpart with the same line after a neutral record. The flag was still clear after
    // the first half, so it can only have been set by this line, which also shows that the code
    // does name a known pilot.
    CScriptEngine& plain = Load({Rec(kEvSrcKeptSetting18), Line(kEvSrcLine, code), Rec(kEvSrcEnd)});
    EXPECT_EQ(Run(plain, 1), kStepGoOn);
    EXPECT_TRUE(IsPilotSeen(contentkit::kDemoFixedPilotId));
    nox1::mt::CacheIdInfo::DestroyInstance();
}

// The engine outlives a scene's data: the next scene's first line asks what was stepped before it (a line right after
// type 82 meets nobody) without reading the freed records of the scene before.
TEST_F(ScriptEngineTest, TheNextScenesFirstLineReadsNothingOfTheFreedSceneBeforeIt) {
    testsupport::World world;
    nox1::mt::CacheIdInfo::DestroyInstance();
    std::span<uint8_t> seen = seen_bits::CharacterBits();
    std::fill(seen.begin(), seen.end(), uint8_t{0});
    char code[] = "PL_FIXED";
    // Held by a pointer so that the records can be freed in the middle of the test. The fixture's
    // Load is not used, as it would keep its own copy alive.
    auto before = std::make_unique<std::vector<EvSrcRecord>>(std::vector<EvSrcRecord>{Rec(kEvSrcUnmarkedNext),
        Rec(kEvSrcEnd)});
    std::unique_ptr<CScriptEngine> engine = MakeSceneEngine(*before, false);
    EXPECT_EQ(engine->Step(), kStepGoOn);
    before.reset();  // the scene's data goes, as a later scene's load frees it

    std::vector<EvSrcRecord> next = {Line(kEvSrcLine, code), Rec(kEvSrcEnd)};
    // The next stream is loaded straight into the manager, because MakeSceneEngine would make a
    // new engine and the point is that the old one carries on.
    const rask::mt::ScriptTableEntry table[] = {{next.data(), 7}, {nullptr, 0}};
    ASSERT_TRUE(CEvSrcDataManager::Instance()->LoadFromTable(table, 0, 7, false));
    EXPECT_EQ(engine->Step(), kStepGoOn);
    // The type of the last stepped record still counts across the change of scene, although the
    // record itself is gone, so the engine must have noted it beforehand.
    EXPECT_FALSE(IsPilotSeen(contentkit::kDemoFixedPilotId)) << "the record stepped before was of type 82";
    // The new stream was declared after the engine and would be destroyed before it, so the engine
    // is dropped by hand first.
    engine.reset();
    nox1::mt::CacheIdInfo::DestroyInstance();
}

TEST_F(ScriptEngineTest, BustPreloadRegistersTheLinesBetweenItsMarkers) {
    testsupport::World world;
    nox1::mt::CacheIdInfo::DestroyInstance();
    char code[] = "PL_FIXED";
    char unknown[] = "PL_NOBODY";
    // The faces tell the lines apart: 3 stands before the list, 45, 7, 8 and 9 inside it and 11
    // after its end. Both line families appear in the list, so both must be registered.
    CScriptEngine& engine = Load({Rec(kEvSrcBustPreload), Line(kEvSrcLine, code, 3), Rec(kEvSrcBustList),
                                  Line(kEvSrcLine, code, 45), Line(kEvSrcQuickLine + 2, code, 7),
                                  Line(kEvSrcLine + 1, unknown, 8), Line(kEvSrcLine + 2, code, 9),
                                      Rec(kEvSrcBustListEnd), Line(kEvSrcLine, code, 11),
                                  Rec(kEvSrcEnd)});
    // One step is enough: the preload command itself walks ahead through the records up to the end
    // of the list, without the engine advancing.
    EXPECT_EQ(engine.Step(), kStepGoOn);
    const MtA::PoolRawBustData& pool = *MtA::PoolRawBustData::Instance();
    // The line before the list and the one after its end are left out; face 45 counts as 0; the unknown person is
    // refused, which stops the walk before the face-9 line.
    EXPECT_EQ(pool.EntryPersonId(0), contentkit::kDemoFixedPilotId);
    // The two entries come from the lines with faces 45 and 7. Had the walk gone on after the
    // unknown person, the face-9 line would have filled entry 2, which must still be empty at -1.
    EXPECT_EQ(pool.EntryPersonId(1), contentkit::kDemoFixedPilotId);
    EXPECT_EQ(pool.EntryPersonId(2), -1);
    nox1::mt::CacheIdInfo::DestroyInstance();
}

}  // namespace
