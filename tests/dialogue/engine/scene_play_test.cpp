// A map dialogue played frame by frame through the engine's Update with its real event function, speakers and
// windows, under scripted input: lines wait for "Ok", the choice moves with "Down" and confirms with "Ok", command
// 47 sets the chosen option's game flag; auto-advance switched on by its speed key moves lines on by itself, and a
// remembered speed switches it back on at that level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "app/input/input_actions.h"
#include "app/input/mouse_state.h"
#include "app/progress/game_progress.h"
#include "data/master/id_cache.h"
#include "dialogue/engine/event_func.h"
#include "dialogue/engine/scene_engine_fixture.h"
#include "dialogue/ev_src_record.h"
#include "dialogue/persons/person.h"
#include "data/providers/script_engines.h"
#include "dialogue/speaker_scene_reset.h"
#include "dialogue/state/auto_run.h"
#include "dialogue/state/global_stuff.h"
#include "dialogue/state/run_state.h"
#include "dialogue/scripted_input.h"
#include "draw2d/screen_fade.h"
#include "encyclopedia/entries/seen_bits.h"
#include "support/world_fixture.h"

namespace scene_play_test {

using testsupport::ActionBit;
using testsupport::PressActions;

// Builds a record that speaks or offers options: the text is what the window shows, and the person
// code goes into value4 as text, which the 4 in textValues goes with. Setting one without the
// other would leave the two out of step.
EvSrcRecord Line(int32_t type, const char* text) {
    EvSrcRecord record = MakeEvSrcRecord(type, 0, 1);
    record.text = text;
    record.value4.text = "PL_FIXED";
    record.textValues = 4u;
    return record;
}

// The engine reads the records where they lie, so the fixture keeps the stream as a member for as
// long as the engine lives. Tests get to a waiting line with UntilLineWaits and then press keys
// one frame at a time with Frame.
class ScenePlayTest : public ::testing::Test {
protected:
    void SetUp() override { Clear(); }
    // The engine goes first, while the shared objects it was made over still stand; only then is
    // the shared state cleared.
    void TearDown() override {
        engine_.reset();
        Clear();
    }
    // Runs before and after each test, because the state it clears is global and would otherwise
    // carry from one test into the next.
    static void Clear() {
        ResetSceneEngineState();
        testsupport::ResetSpeakerScene();
        nox1::mt::CacheIdInfo::DestroyInstance();
    }
    // Takes over the stream, sets the map-event mode before the engine is made and steps the first
    // record, so a test begins with that record current.
    CScriptEngine& Start(std::vector<EvSrcRecord> stream) {
        stream_ = std::move(stream);
        MtA::GlobalStuff::Instance()->SetMode(MtA::kPersonModeMapEv);
        engine_ = MakeSceneEngine(stream_, false);
        // EXPECT and not ASSERT, because an ASSERT can only return from a void function and this
        // one returns a reference.
        EXPECT_EQ(engine_->Step(), kStepGoOn);
        return *engine_;
    }
    // Frames without input until the line is shown and waits for the player (its window settled).
    bool UntilLineWaits(int limit = 200) {
        PressActions(0);
        // The check comes before the update, so a line that already waits costs no frame. False
        // means that the scene ended or that the limit of frames ran out.
        for (int frame = 1; frame <= limit; ++frame) {
            IEventFuncBase* eventFunc = engine_->GetEventFunc();
            if (eventFunc->State() == IEventFuncBase::kStateComplete && eventFunc->IsWindowBusy()) return true;
            if (engine_->Update(&context_)) return false;
        }
        return false;
    }
    // One frame with the input.
    bool Frame(uint64_t triggered) {
        // The input is there for exactly one Update and is then released, so a single press cannot
        // count again in the next frame. The result is true when the scene ended.
        PressActions(triggered);
        const bool ended = engine_->Update(&context_);
        PressActions(0);
        return ended;
    }

    // Members are destroyed in reverse order, so the engine goes before the stream it reads, the
    // draw context and the world.
    testsupport::World world_;
    vela::mt::PersonDrawContext context_;
    std::vector<EvSrcRecord> stream_;
    std::unique_ptr<CScriptEngine> engine_;
};

TEST_F(ScenePlayTest, LinesWaitForOkAndTheChoiceSetsTheFlagOfTheOptionChosen) {
    EvSrcRecord choice = Line(kEvSrcChoice, "Left\nMiddle\nRight");
    // The number of options, matching the three that the newlines separate in the text.
    choice.value6 = 3;
    CScriptEngine& engine = Start({Line(kEvSrcLine, "Mira「Ready?」"),
                                   choice, MakeEvSrcRecord(kEvSrcApplyChoice, 20, 21, 22),
                                   MakeEvSrcRecord(kEvSrcEnd)});
    ASSERT_TRUE(UntilLineWaits());
    for (int frame = 0; frame < 30; ++frame) EXPECT_FALSE(engine.Update(&context_));
    EXPECT_EQ(EvSrcTypeOf(engine.Source()->Current()), 0) << "no key: the line stays";
    EXPECT_FALSE(Frame(ActionBit(kActionOk)));
    EXPECT_EQ(EvSrcTypeOf(engine.Source()->Current()), 10);

    ASSERT_TRUE(UntilLineWaits());
    // The choice starts on option 0, so one "Down" moves it to option 1, "Middle".
    EXPECT_FALSE(Frame(ActionBit(kActionDown)));
    for (int frame = 0; frame < 10; ++frame) EXPECT_FALSE(engine.Update(&context_));
    EXPECT_FALSE(Frame(ActionBit(kActionOk)));
    // Starts at 1 because the frame with "Ok" counts too: 58 more updates make the 59 expected
    // below. The limit of 100 ends the loop if no result ever comes.
    int frames = 1;
    while (engine.ChoiceResult() == -1 && frames < 100) {
        EXPECT_FALSE(engine.Update(&context_));
        ++frames;
    }
    EXPECT_EQ(frames, 59) << "the confirmation";
    EXPECT_EQ(engine.ChoiceResult(), 1);
    // The second Update runs only if the first returned false, so the scene may end on either of
    // the two frames.
    EXPECT_TRUE(engine.Update(&context_) || engine.Update(&context_)) << "47, then the end";
    EXPECT_FALSE(GameFlagGet(20));
    // Result 1 picks the second number of the command's 20, 21 and 22; the checks around it show
    // that the other two flags stay clear.
    EXPECT_TRUE(GameFlagGet(21));
    EXPECT_FALSE(GameFlagGet(22));
}

TEST_F(ScenePlayTest, TheSpeedKeySwitchesAutoAdvanceOnAndItsActionOff) {
    CScriptEngine& engine = Start({Line(kEvSrcLine, "Mira「One.」"), Line(kEvSrcLine, "Mira「Two.」"),
                                   Line(kEvSrcLine, "Mira「Three.」"),
                                   MakeEvSrcRecord(kEvSrcEnd)});
    ASSERT_TRUE(UntilLineWaits());
    // One press of the speed key raises the level from 0 to 1, which is also the speed remembered.
    EXPECT_FALSE(Frame(ActionBit(kActionSkipFaster)));
    EXPECT_TRUE(MtA::RunState::Instance()->IsTop(MtA::kRunAuto));
    EXPECT_EQ(MtA::AutoRun::Instance()->GetSpeedLevel(), 1);
    EXPECT_EQ(GetRememberedAutoSpeed(), 1);

    const EvSrcRecord* first = engine.Source()->Current();
    int frames = 0;
    // No input is given here, so only auto-advance can change the current record. The limit keeps
    // a line that never moves from hanging the test.
    while (engine.Source()->Current() == first && frames < 2000) {
        EXPECT_FALSE(engine.Update(&context_));
        ++frames;
    }
    EXPECT_LT(frames, 2000) << "the line moved on by itself";
    // Comparing addresses works because the engine reads stream_ in place and does not copy it.
    EXPECT_EQ(engine.Source()->Current(), &stream_[1]);

    ASSERT_TRUE(UntilLineWaits());
    EXPECT_FALSE(Frame(ActionBit(kActionAnyInput)));
    EXPECT_TRUE(MtA::RunState::Instance()->IsEmpty()) << "the auto action turns it off";
    EXPECT_FALSE(MtA::AutoRun::Instance()->IsActive());
    EXPECT_EQ(GetRememberedAutoSpeed(), 0);
}

TEST_F(ScenePlayTest, ARememberedSpeedSwitchesAutoAdvanceBackOnAtThatLevel) {
    // Set before Start and after SetUp, which clears the remembered speed.
    SetRememberedAutoSpeed(3);
    Start({Line(kEvSrcLine, "Mira「One.」"), Line(kEvSrcLine, "Mira「Two.」"), MakeEvSrcRecord(kEvSrcEnd)});
    ASSERT_TRUE(UntilLineWaits());
    EXPECT_TRUE(MtA::RunState::Instance()->IsTop(MtA::kRunAuto)) << "switched on without a key";
    EXPECT_EQ(MtA::AutoRun::Instance()->GetSpeedLevel(), 3);
    EXPECT_EQ(GetRememberedAutoSpeed(), 3);
}

}  // namespace scene_play_test
