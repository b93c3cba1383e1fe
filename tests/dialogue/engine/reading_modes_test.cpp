// The script engine's waits and reading modes driven frame by frame with scripted input: voices and their cut,
// music, flashes, the hold after a fade, the section end's world-map results, the help page over a choice, the map
// dialogue's recent lines under a skip, fast-forward, the skip to the next stop and the long skip.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/input/input_actions.h"
#include "app/input/mouse_state.h"
#include "app/progress/game_progress.h"
#include "app/sound/sound_manager.h"
#include "app/sound/sound_tables.h"
#include "contentkit/master_data_set.h"
#include "data/master/id_cache.h"
#include "dialogue/backlog/back_log.h"
#include "dialogue/backlog/recent_lines.h"
#include "dialogue/engine/event_func.h"
#include "dialogue/engine/pseudo_timer.h"
#include "dialogue/engine/scene_services.h"
#include "dialogue/engine/script_engine.h"
#include "dialogue/ev_src_record.h"
#include "dialogue/engine/scene_engine_fixture.h"
#include "dialogue/keywords/save_keyword_pos.h"
#include "dialogue/persons/person.h"
#include "data/providers/script_engines.h"
#include "dialogue/sound/message_sound.h"
#include "dialogue/state/auto_run.h"
#include "dialogue/state/global_stuff.h"
#include "dialogue/state/run_state.h"
#include "dialogue/widgets/widget_factory.h"
#include "dialogue/scripted_input.h"
#include "draw2d/screen_fade.h"
#include "data/lua/event_skip.h"
#include "support/master_data_fixture.h"

// Named: the unity build joins this file with the engine's other tests.
namespace reading_modes_test {

using testsupport::ActionBit;
using testsupport::PressActions;

using namespace engine_flags;

// Plays short hand-made command streams through the script engine and checks when each command
// lets the scene go on. Load builds an engine over a stream and runs its first command; after that
// WaitTest asks whether the current command is done, Advance goes to the next one, and Update or
// RunReadingModes also handle the help page, the back log and the skips. The engine works on
// shared state such as the sound manager, the run state, the fade and the recent lines, so the
// fixture clears it around each test.
EvSrcRecord Rec(int32_t type, int64_t p2 = 0, int64_t p3 = 0, int64_t p4 = 0) { return MakeEvSrcRecord(type, p2, p3, p4); }

// The same text rule as for a real speaker line: with a code, value4 carries it and textValues is
// set to 4; without one the line has no speaker.
EvSrcRecord Line(int32_t type, const char* text, const char* code = nullptr) {
    EvSrcRecord record = Rec(type);
    record.text = text;
    if (code != nullptr) {
        record.value4.text = code;
        record.textValues = 4u;
    }
    return record;
}

// The text has three answers whatever the count; value6 tells how many of them are offered, so
// Choice(2) leaves out "Later".
EvSrcRecord Choice(int32_t options) {
    EvSrcRecord record = Rec(kEvSrcChoice);
    record.text = "Yes\nNo\nLater";
    record.value6 = options;
    return record;
}

class ReadingModesTest : public ::testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override {
        // The engine goes first, while the shared state it works on is still there.
        engine_.reset();
        Clear();
    }
    static void Clear() { ResetSceneEngineState(); }
    CScriptEngine& Load(const std::vector<EvSrcRecord>& stream, bool demo = false) {
        // The stream is copied into the fixture because the engine runs over it and tests compare
        // the engine's records with addresses such as &stream_[1].
        stream_ = stream;
        engine_ = MakeSceneEngine(stream_, demo);
        // The first command has already been started when Load returns, so a test calls WaitTest
        // for it straight away and Advance only for the second.
        EXPECT_EQ(engine_->Step(), kStepGoOn);
        return *engine_;
    }
    // The event function's line complete and waiting for the player's key, as its draw leaves it.
    static void CompleteLine(CScriptEngine& engine) {
        IEventFuncBase* eventFunc = engine.GetEventFunc();
        // Set by hand, so that the tests of keys and skips need no speakers, pictures or draws to
        // get to this point.
        eventFunc->SetState(IEventFuncBase::kStateComplete);
        eventFunc->SetFlagBits(IEventFuncBase::kWaitsForKey);
    }
    // The number of the wait test that first passes, 0 when none of `limit` does.
    static int FramesUntilPass(CScriptEngine& engine, int limit, bool tickFade = false) {
        // Counting from 1 keeps 0 free to mean that no test passed.
        for (int frame = 1; frame <= limit; ++frame) {
            if (tickFade) TickFade();
            if (engine.WaitTest(nullptr)) return frame;
        }
        return 0;
    }

    std::vector<EvSrcRecord> stream_;
    std::unique_ptr<CScriptEngine> engine_;
};

TEST_F(ReadingModesTest, AVoiceWaitPassesWhilePlayingInMode1AndAtItsEndOtherwise) {
    CScriptEngine& engine =
        Load({Rec(kEvSrcVoice, 3, 0, 1), Rec(kEvSrcVoice, 4, 1, 0), Rec(kEvSrcVoice, 5, 2, 0),
              Rec(kEvSrcStartVoice, -1, 0), Rec(kEvSrcEnd)});
    ASSERT_TRUE(engine.VoiceStarted(0));
    ASSERT_TRUE(IsVoicePlaying(0));
    EXPECT_TRUE(engine.WaitTest(nullptr)) << "mode 1: the voice plays";

    EXPECT_EQ(engine.Advance(), kStepGoOn);
    ASSERT_TRUE(IsVoicePlaying(1));
    EXPECT_FALSE(engine.WaitTest(nullptr)) << "mode 0 waits for the end";
    // Asked a second time to show that the wait does not run out by itself; only the end of the
    // voice lets it pass.
    EXPECT_FALSE(engine.WaitTest(nullptr));
    // Resetting the sound manager stands for the voice reaching its end.
    GetSoundManager().Reset();
    EXPECT_TRUE(engine.WaitTest(nullptr)) << "the voice has stopped";

    EXPECT_EQ(engine.Advance(), kStepGoOn);
    EXPECT_FALSE(engine.VoiceStarted(0) && IsVoicePlaying(2)) << "channel 2 starts nothing";
    EXPECT_TRUE(engine.WaitTest(nullptr)) << "and has nothing to wait for";

    EXPECT_EQ(engine.Advance(), kStepGoOn);
    EXPECT_TRUE(engine.WaitTest(nullptr)) << "a voice restart without a cue: nothing to wait for";
}

TEST_F(ReadingModesTest, ThePlayerCutsAPlayingVoiceUnlessInputIsLocked) {
    for (bool locked : {false, true}) {
        SCOPED_TRACE(locked);
        Clear();
        CScriptEngine& engine = Load({Rec(kEvSrcVoice, 3, 0, 0), Rec(kEvSrcEnd)});
        if (locked) engine.SetFlags(engine.Flags() | kInputLocked);
        // Without a key the mode 0 voice holds the scene in both cases, so what differs below is
        // the effect of Ok alone.
        EXPECT_FALSE(engine.WaitTest(nullptr));
        PressActions(ActionBit(kActionOk));
        EXPECT_EQ(engine.WaitTest(nullptr), !locked);
        // The cut has to reach the sound manager too: one stop command is queued for channel 0,
        // and none when input is locked.
        EXPECT_EQ(GetSoundManager().CountPendingVoiceCommands(kSoundStopVoice, 0), locked ? 0 : 1) << "stopped";
    }
}

TEST_F(ReadingModesTest, MusicAboveId130PassesAndOtherMusicWaitsForItsRequest) {
    CScriptEngine& engine = Load({Rec(kEvSrcMusic, 131), Rec(kEvSrcMusic, 5), Rec(kEvSrcEnd)});
    // No request is made for 131, and the wait passes at once. The flag is clear for music 5 as
    // well, but there because the request was refused, so that command keeps waiting.
    EXPECT_EQ(engine.Flags() & kBgmRequested, 0u);
    EXPECT_TRUE(engine.WaitTest(nullptr));
    EXPECT_EQ(engine.Advance(), kStepGoOn);
    EXPECT_EQ(engine.Flags() & kBgmRequested, 0u) << "no music here: the request is refused";
    EXPECT_EQ(FramesUntilPass(engine, 30), 0) << "and asked again each frame";
}

TEST_F(ReadingModesTest, FlashesRunTheirFramesWithTheirOpacities) {
    // Type 64 stays at 255 through frame 9, then loses 8 a frame: 247 at frame 10 and 255 - 29 * 8
    // = 23 at frame 38. It is 0 at frame 39, yet the command holds until frame 46. Types 73 and
    // 103 lose 51 a frame, from 255 to 51 at frame 5; type 73 is back at 255 on frame 6.
    struct Case {
        int32_t type;
        int frames;
        std::vector<std::pair<int, uint32_t>> alphas;  // (frames run, alpha of the widget after them)
    } cases[] = {
        {64, 46, {{1, 255}, {8, 255}, {9, 255}, {10, 247}, {38, 23}, {39, 0}}},
        {73, 20, {{1, 255}, {2, 204}, {5, 51}, {6, 255}}},
        {103, 20, {{1, 255}, {5, 51}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CScriptEngine& engine = Load({Rec(c.type), Rec(kEvSrcEnd)});
        int frames = 0;
        std::size_t next = 0;
        while (frames < 100) {
            const bool done = engine.WaitTest(nullptr);
            ++frames;
            // The entries must be in rising order of frames: `next` moves on only when its entry
            // is reached, so one out of order would block those after it.
            if (next < c.alphas.size() && c.alphas[next].first == frames) {
                EXPECT_EQ(GetFlashWidget()->GetCorner(0).colour >> 24, c.alphas[next].second) << frames;
                ++next;
            }
            if (done) break;
        }
        EXPECT_EQ(frames, c.frames);
        // -1 means that no flash is running, so the next flash command starts from its first
        // frame.
        EXPECT_EQ(engine.FlashFrame(), -1);
    }
}

TEST_F(ReadingModesTest, AFadeCommandPasses21FramesAfterItsFadeReachedTheColour) {
    CScriptEngine& engine = Load({Rec(kEvSrcFadeOutBlack, 64), Rec(kEvSrcEnd)});  // a fade of 3 frames
    int held = 0;
    for (int frame = 1; frame <= 100; ++frame) {
        // The fade is drawn before the wait is tested, as in a frame of the scene, so the frame in
        // which the colour is reached already counts as the first of the 21.
        DrawScreenFade();
        if (held == 0 && GetScreenFadeState() == kScreenFadeHeld) held = frame;
        if (engine.WaitTest(nullptr)) {
            // Fails if the command passes before the fade was ever held.
            ASSERT_NE(held, 0);
            // Both ends are counted: a fade held at frame 5 would have to pass at frame 25.
            EXPECT_EQ(frame - held + 1, 21);
            EXPECT_EQ(engine.WaitCounter(), 20) << "ready for the next fade";
            return;
        }
    }
    FAIL() << "the fade command never passed";
}

TEST_F(ReadingModesTest, TheSectionEndActsOnTheWorldMapResult) {
    // Auto-advance survives only the result -1, and only when it was on before. -2 and -3 both
    // skip to the next stop, and -3 starts the event skip as well. With 1 the scene simply goes
    // on, with auto-advance off.
    struct Row {
        bool autoOn;
        int32_t screen;  // the world-map screen's frame result (-2 -> 2, -1 -> 3, -3 -> 4, 1 -> 1)
        bool autoAfter;  // auto-advance (4) on the run state afterwards
        bool eventSkip;
        bool skipped;  // a skip to the next stop ran (the replay of its settings)
    } rows[] = {
        {false, -1, false, false, false}, {false, -3, false, true, true},  {true, -3, false, true, true},
        {false, 1, false, false, false},  {false, -2, false, false, true}, {true, 1, false, false, false},
        {true, -2, false, false, true},   {true, -1, true, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.autoOn << " " << row.screen);
        Clear();
        // The kept setting in front gives a skip something to replay, and the choice gives it a
        // stop. That makes IsReplaying a usable sign that a skip took place.
        CScriptEngine& engine = Load({Rec(kEvSrcKeptSetting18), Rec(kEvSrcSectionEnd, 0, 9),
                                      Line(kEvSrcLine, "after the map"), Choice(2), Rec(kEvSrcEnd)});
        // Pushed before the section end starts, because that command notes in kAutoAtSectionEnd
        // whether auto-advance was on.
        if (row.autoOn) MtA::RunState::Instance()->Push(MtA::kRunAuto);
        ASSERT_EQ(engine.Advance(), kStepGoOn);
        EXPECT_EQ((engine.Flags() & kAutoAtSectionEnd) != 0, row.autoOn);

        EXPECT_FALSE(engine.WaitTest(nullptr)) << "the screen runs";
        EXPECT_NE(engine.Flags() & kSectionEnded, 0u);
        // Gives the screen its result without playing it; the next wait test reads the result,
        // acts on it and deletes the screen.
        testsupport::CloseWorldMapWith(row.screen);
        EXPECT_TRUE(engine.WaitTest(nullptr));
        EXPECT_EQ(engine.Flags() & (kSectionEnded | kAutoAtSectionEnd), 0u);
        EXPECT_EQ(GetWorldMapScreen(), nullptr) << "the screen is deleted";
        EXPECT_EQ(MtA::RunState::Instance()->IsTop(MtA::kRunAuto), row.autoAfter);
        EXPECT_EQ(IsEventSkipping(), row.eventSkip);
        EXPECT_EQ(engine.Source()->IsReplaying(), row.skipped);
    }
}

TEST_F(ReadingModesTest, CancelInHelpModeOnAChoiceLeavesHelpWithoutChoosing) {
    CScriptEngine& engine = Load({Choice(3), Rec(kEvSrcApplyChoice, 12, 13, 14), Rec(kEvSrcEnd)});
    PressActions(ActionBit(kActionHelp));
    EXPECT_FALSE(engine.Update(nullptr));
    EXPECT_TRUE(MtA::RunState::Instance()->IsTop(MtA::kRunHelpPage)) << "the help key opened the page";

    PressActions(ActionBit(kActionOk));
    EXPECT_FALSE(engine.Update(nullptr));
    EXPECT_TRUE(MtA::RunState::Instance()->IsTop(MtA::kRunHelpPage)) << "Ok does nothing on the help page";

    // Ok is pressed in the same frame as Cancel. Leaving the help page must use up that frame, or
    // the Ok would confirm the choice underneath.
    PressActions(ActionBit(kActionCancel) | ActionBit(kActionOk));
    EXPECT_FALSE(engine.Update(nullptr));
    EXPECT_TRUE(MtA::RunState::Instance()->IsEmpty());
    EXPECT_EQ(engine.ChoiceResult(), -1);
    EXPECT_EQ(EvSrcTypeOf(engine.Source()->Current()), 10) << "still on the choice";
}

TEST_F(ReadingModesTest, HelpIsRefusedWhenDisabledOrInputIsLocked) {
    // Either flag alone is enough to refuse the help page; the run state stays empty, so no page
    // is left open over the line.
    for (uint32_t flag : {kHelpDisabled, kInputLocked}) {
        SCOPED_TRACE(flag);
        Clear();
        CScriptEngine& engine = Load({Line(kEvSrcLine, "a line"), Rec(kEvSrcEnd)});
        engine.SetFlags(engine.Flags() | flag);
        PressActions(ActionBit(kActionHelp));
        EXPECT_FALSE(engine.CheckHelpMode(nullptr, engine.Source()->Current()));
        EXPECT_TRUE(MtA::RunState::Instance()->IsEmpty());
    }
}

TEST_F(ReadingModesTest, ALineAlreadyInTheRecentLogIsNotAddedAgainByTheSkipScan) {
    // The character-name table knows one speaker.
    contentkit::MasterDataSet set;
    set.Text("");
    set.AddPilot(static_cast<int32_t>(0x8010001Au), 0, "Mira", "PL_FIXED");
    // The id cache and this table are needed because a line with a speaker code is logged only
    // when the table knows the code.
    testsupport::LoadMasterDataInMemory(set);
    char code[] = "PL_FIXED";
    CScriptEngine& engine =
        Load({Line(kEvSrcLine, "first", code), Line(kEvSrcLine + 1, "second", code), Choice(2),
              Rec(kEvSrcApplyChoice, 12, 13), Rec(kEvSrcEnd)});
    vela::mt::BackLogDataAtDlgEv& lines = vela::mt::GetRecentLines();
    // The index counts from 0, so this means one line: Load already ran the first command, which
    // logged it.
    ASSERT_EQ(lines.LastIndex(), 0);
    EXPECT_FALSE(engine.AddToRecentLog(&stream_[0])) << "the same person, text and record";

    ASSERT_TRUE(engine.SkipToStop(1));
    // The scan meets the first line again and leaves it out, then adds the second line and the
    // choice, which brings the last index from 0 to 2.
    EXPECT_EQ(lines.LastIndex(), 2) << "the skip passed over the lines and the choice; the first was not new";
    EXPECT_STREQ(lines.Record(0)->text, "first");
    EXPECT_STREQ(lines.Record(1)->text, "second");
    // Each logged line remembers the stream record it came from. That is how the same line is told
    // from an equal one elsewhere.
    EXPECT_EQ(lines.Record(1)->table, &stream_[1]);
    EXPECT_EQ(lines.Record(2)->table, &stream_[2]);

    EvSrcRecord unlogged = Line(kEvSrcLine + 2, "unlogged", code);
    unlogged.value6 = kUnloggedLine;
    EXPECT_FALSE(engine.AddToRecentLog(&unlogged));
    // Same text and speaker at another address, so it counts as a new line.
    EvSrcRecord copy = stream_[0];
    EXPECT_TRUE(engine.AddToRecentLog(&copy)) << "the same text from another record";
    char unknown[] = "PL_NOBODY";
    EvSrcRecord stranger = Line(kEvSrcLine, "who?", unknown);
    EXPECT_FALSE(engine.AddToRecentLog(&stranger)) << "a speaker the table does not know";
    EvSrcRecord narration = Line(kEvSrcLine, "narration");
    EXPECT_TRUE(engine.AddToRecentLog(&narration)) << "a line without a speaker";
    // From 2 the index went up for the copy and for the narration; the unlogged line and the
    // unknown speaker added nothing.
    EXPECT_EQ(lines.LastIndex(), 4);
    // The name table is shared state as well, so it is dropped together with the cache that was
    // filled from it.
    nox1::mt::CacheIdInfo::DestroyInstance();
    testsupport::ResetMasterData();
}

TEST_F(ReadingModesTest, TheMapBackLogOpensOverTheRecentLinesOnceThereAreTwo) {
    CScriptEngine& engine = Load({Line(kEvSrcLine, "first"), Line(kEvSrcLine, "second"), Rec(kEvSrcEnd)});
    EXPECT_TRUE(engine.OpenBackLogAt(&stream_[0], engine.Source()->Start()));
    EXPECT_EQ(ns_Mt::CBackLog::Instance()->Newest(), &stream_[0]) << "one recent line: the stream itself";
    // The back log is closed before it is opened again, since what it runs over is chosen when it
    // opens.
    DestroyBackLog();
    EXPECT_EQ(engine.Advance(), kStepGoOn);
    EXPECT_TRUE(engine.OpenBackLogAt(&stream_[1], engine.Source()->Start()));
    const vela::mt::BackLogDataAtDlgEv& lines = vela::mt::GetRecentLines();
    EXPECT_EQ(ns_Mt::CBackLog::Instance()->Newest(), lines.Record(1)) << "the newest copy";
    EXPECT_EQ(ns_Mt::CBackLog::Instance()->Earliest(), lines.Record(0));
    EXPECT_STREQ(lines.Record(1)->text, "second");
    // Compares the pointers, not the words: the text is equal, but it lies in the recent lines'
    // own storage and not in the stream.
    EXPECT_NE(lines.Record(1)->text, stream_[1].text) << "over the recent lines' copies";
}

TEST_F(ReadingModesTest, TheDescKeyOpensTheBackLogAtACompleteLineAndItsUpdateClosesIt) {
    CScriptEngine& engine = Load({Line(kEvSrcLine, "only"), Rec(kEvSrcEnd)});
    // The key is given at a line that is complete and waiting, the point at which the back log may
    // open.
    CompleteLine(engine);
    PressActions(ActionBit(kActionDesc));
    EXPECT_FALSE(engine.RunReadingModes(nullptr));
    EXPECT_TRUE(IsBackLogOpen());
    EXPECT_TRUE(MtA::RunState::Instance()->IsTop(MtA::kRunBackLog));

    // Ok would normally end a complete line, so the false below is due to the open back log alone.
    PressActions(ActionBit(kActionOk));
    EXPECT_FALSE(engine.WaitTest(nullptr)) << "no advance while the back log is open";
    PressActions(ActionBit(kActionCancel));
    EXPECT_FALSE(engine.RunReadingModes(nullptr));
    EXPECT_FALSE(IsBackLogOpen());
    EXPECT_TRUE(MtA::RunState::Instance()->IsEmpty());
}

TEST_F(ReadingModesTest, KeywordPositionsLastAFrameExceptWhileTheBackLogIsOpen) {
    CScriptEngine& engine = Load({Line(kEvSrcLine, "a $kwbword$kwe"), Rec(kEvSrcEnd)});
    MtA::CSaveKeywordPos& store = *MtA::CSaveKeywordPos::Instance();
    const MessageTextStyle style;
    ASSERT_EQ(store.Add("word", style, 1, 2), MtA::CSaveKeywordPos::kStored);
    // Prepare begins a frame and empties the store, so that positions from the frame before do not
    // stay behind.
    EXPECT_TRUE(engine.Prepare(nullptr));
    EXPECT_EQ(store.Count(), 0) << "a new frame's draw fills the store anew";

    ASSERT_TRUE(engine.OpenBackLogAt(&stream_[0], engine.Source()->Start()));
    ASSERT_EQ(store.Add("word", style, 1, 2), MtA::CSaveKeywordPos::kStored);
    EXPECT_TRUE(engine.Prepare(nullptr));
    EXPECT_EQ(store.Count(), 1) << "kept for the back log";
    EXPECT_FALSE(store.IsLocked()) << "locked only while the line draws under the back log";
    // The lock refuses new entries without removing those already stored. It is taken off again
    // because the store is a single shared object.
    store.SetLocked(true);
    EXPECT_EQ(store.Add("word", style, 1, 2), MtA::CSaveKeywordPos::kLocked);
    store.SetLocked(false);
}

TEST_F(ReadingModesTest, HoldingFastForwardPassesLinesAndShowsPersonsWithoutFading) {
    // The mode is set before the person is fetched, and person 0 exists before the engine starts,
    // so the test can watch its flag change.
    MtA::GlobalStuff::Instance()->SetMode(MtA::kPersonModeMapEv);
    vela::mt::Person* person = MtA::GlobalStuff::Instance()->GetOrCreatePerson(0);
    ASSERT_NE(person, nullptr);
    CScriptEngine& engine = Load({Line(kEvSrcLine, "one"), Line(kEvSrcLine, "two"), Rec(kEvSrcEnd)});
    CompleteLine(engine);
    EXPECT_FALSE(engine.WaitTest(nullptr)) << "no key";
    EXPECT_FALSE(person->Has(vela::mt::Person::kInstant));

    // The first argument is for newly pressed keys, the second for held ones; fast-forward works
    // on the held key.
    PressActions(0, ActionBit(kActionFastFwd));
    EXPECT_TRUE(engine.WaitTest(nullptr));
    EXPECT_EQ(MtA::GlobalStuff::Instance()->GetFastForward(), 1);
    EXPECT_EQ(engine.Advance(), kStepGoOn);
    // The flag was still clear at the line before; it is set when the next line starts under
    // fast-forward.
    EXPECT_TRUE(person->Has(vela::mt::Person::kInstant)) << "the next line's persons appear at once";

    // Refused while fast-forward is disabled or the skip key is pressed.
    CompleteLine(engine);
    engine.SetFlags(engine.Flags() | kFastForwardDisabled);
    EXPECT_FALSE(engine.WaitTest(nullptr));
    engine.SetFlags(engine.Flags() & ~kFastForwardDisabled);
    // The held key alone would fast-forward, so the false shows that a skip key pressed in the
    // same frame takes precedence.
    PressActions(ActionBit(kActionSkip), ActionBit(kActionFastFwd));
    EXPECT_FALSE(engine.IsFastForward());
}

TEST_F(ReadingModesTest, TheSkipKeyStopsAtTheNextChoiceAndReplaysTheSettingsBeforeIt) {
    CScriptEngine& engine =
        Load({Line(kEvSrcLine, "one"), Rec(kEvSrcColourFilterOn, 3), Line(kEvSrcLine, "two"), Choice(2),
              Rec(kEvSrcApplyChoice, 12, 13), Rec(kEvSrcEnd)});
    CompleteLine(engine);
    PressActions(ActionBit(kActionSkip));
    EXPECT_FALSE(engine.Update(nullptr));
    CEvSrcDataManager& source = *engine.Source();
    EXPECT_TRUE(source.IsReplaying());
    EXPECT_FALSE(IsEventSkipping()) << "the short skip";
    // The replay runs the kept filter, then ends at the choice.
    PressActions(0);
    std::vector<int32_t> types;
    // The type is noted before each update, so the list has the replayed commands without the
    // choice. 600 frames bound the loop if the replay never gets there.
    for (int frame = 0; frame < 600 && EvSrcTypeOf(source.Current()) != kEvSrcChoice; ++frame) {
        types.push_back(EvSrcTypeOf(source.Current()));
        DrawScreenFade();
        engine.Update(nullptr);
    }
    EXPECT_EQ(EvSrcTypeOf(source.Current()), kEvSrcChoice);
    EXPECT_NE(std::find(types.begin(), types.end(), 39), types.end()) << "the filter was replayed";
    // Seeing the command pass by is not enough: the filter must still be on when the choice is
    // reached.
    EXPECT_NE(engine.Flags() & kColourFilterOn, 0u);
}

TEST_F(ReadingModesTest, TheLongSkipAlsoStartsTheEventSkip) {
    CScriptEngine& engine = Load({Line(kEvSrcLine, "one"), Choice(2), Rec(kEvSrcApplyChoice, 12, 13), Rec(kEvSrcEnd)});
    CompleteLine(engine);
    PressActions(ActionBit(kActionSkipLong));
    EXPECT_FALSE(engine.Update(nullptr));
    EXPECT_TRUE(IsEventSkipping());
    // The request is taken up within the same update, so it cannot start a second skip on the next
    // frame.
    EXPECT_EQ(engine.LongSkipPending(), 0);
    // The long skip stops and replays like the short one; the event skip comes on top of it.
    EXPECT_TRUE(engine.Source()->IsReplaying());
}

}  // namespace reading_modes_test
