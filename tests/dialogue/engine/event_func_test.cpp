// The message-line event functions: the common block and flags (what DrawWith draws with, the scene reset), the
// line state machine over a real speaker manager, the speaker keys and face ids a line is set with, the marks, and
// the link events a drawn line broadcasts.
#include "dialogue/engine/event_func.h"

#include "dialogue/speaker_scene_reset.h"

#include <gtest/gtest.h>

#include <string>

#include "data/master/id_cache.h"
#include "data/scenario/data_setup_by_lua.h"
#include "data/scenario/sdemo_window_position.h"
#include "data/providers/broadcaster.h"
#include "dialogue/encyclopedia_calls.h"
#include "dialogue/ev_src_record.h"
#include "dialogue/persons/bust_pool.h"
#include "dialogue/persons/person.h"
#include "dialogue/persons/person_set.h"
#include "dialogue/speakers/speaker_man.h"
#include "dialogue/state/global_stuff.h"
#include "dialogue/text/abs_text.h"
#include "dialogue/windows/dialogue.h"
#include "dialogue/windows/dialogue_factory.h"
#include "support/world_fixture.h"

namespace {

using MtA::PersonFactoryLike;
using vela::mt::Person;

// Runs message lines through two event functions, one for map dialogue and one for story demos,
// over real speakers and persons. A test fetches a function with MapEv or SDemo, builds a block
// with Line, hands it over with Give and draws it with DrawWith frame by frame until its state is
// complete. Both functions set their speakers in the one person factory, and the mode in
// GlobalStuff is set before either is fetched. Clear drops this shared state between tests and
// between the cases of a loop.
constexpr int32_t kMapEvMode = 2;
constexpr int32_t kSDemoMode = 1;

// A file-level counter, because the broadcaster is given a plain function that carries no state of
// its own. Clear sets it back to 0.
int g_linkEvents = 0;
void CountLinkEvent() { ++g_linkEvents; }

class EventFuncTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The id cache is dropped here and in TearDown but not in Clear, which also runs between
        // the cases inside a test.
        nox1::mt::CacheIdInfo::DestroyInstance();
        Clear();
    }
    void TearDown() override {
        Clear();
        nox1::mt::CacheIdInfo::DestroyInstance();
    }
    static void Clear() {
        DestroyEventFuncDlgEv();
        DestroyEventFuncSDemo();
        testsupport::ResetSpeakerScene();
        ency_calls::DestroyCharacterNameRuntimeInfo();
        g_linkEvents = 0;
    }
    static CEventFunc_WPos& MapEv() {
        // The mode comes first, so that the event function and its speakers are fetched with the
        // right mode already in force. SDemo keeps the same order.
        MtA::GlobalStuff::Instance()->SetMode(kMapEvMode);
        return static_cast<CEventFunc_WPos&>(*GetEventFuncDlgEv());
    }
    static CEventFunc_WPos& SDemo() {
        MtA::GlobalStuff::Instance()->SetMode(kSDemoMode);
        return static_cast<CEventFunc_WPos&>(*GetEventFuncSDemo());
    }
    // The block of a line of the demo's fixed pilot at a position (its record type), with the face id and display
    // kind 1 (a plain bust); without a person code when `code` is null.
    static HandlerBlock Line(IEventFuncBase& eventFunc, int32_t position, const char* text, int32_t face = 0,
                             const char* code = kFixedPilot) {
        // The position doubles as the record type. The record is a local, so the text and the code
        // it points to must outlive the block; the tests pass literals.
        EvSrcRecord record = MakeEvSrcRecord(position, face, 1);
        record.text = text;
        if (code != nullptr) {
            record.value4.text = code;
            // Goes with a person code in value4 and is left alone without one, so a line with a
            // null code has no speaker name.
            record.textValues = 4u;
        }
        return MakeHandlerBlock(record, 0, &eventFunc);
    }
    static constexpr const char* kFixedPilot = "PL_FIXED";
    // The engine's hand-over of a line.
    static void Give(IEventFuncBase& eventFunc, const HandlerBlock& block) {
        // SetParam stores the block and puts the state back to new; without SetActive a draw would
        // return 0 and do nothing.
        eventFunc.SetParam(block);
        eventFunc.SetActive();
    }
    // Draws once a frame until the line is complete (at most 20 frames); the frames it took.
    static int DrawUntilComplete(IEventFuncBase& eventFunc, const HandlerBlock& block) {
        const vela::mt::PersonDrawContext context;
        // The latch is cleared before each draw so that every pass counts as a new frame for the
        // persons. A line that is not complete after 20 frames gives -1, which is why callers
        // check for a result above 0.
        for (int frame = 1; frame <= 20; ++frame) {
            PersonFactoryLike::Instance()->ClearDrawLatch();
            EXPECT_EQ(eventFunc.DrawWith(&context, block), 1);
            if (eventFunc.State() == IEventFuncBase::kStateComplete) return frame;
        }
        return -1;
    }

    testsupport::World world_;
};

TEST_F(EventFuncTest, ALineRunsNewRunningCompleteAndIsShownInTheWindow) {
    CEventFunc_WPos& eventFunc = MapEv();
    ASSERT_NE(eventFunc.Speakers(), nullptr) << "made with its speaker manager";
    const HandlerBlock block = Line(eventFunc, 0, "Hello");
    const vela::mt::PersonDrawContext context;

    // The block is passed in but was never handed over, so the draw returns 0 and neither the
    // state nor the speaker changes.
    EXPECT_EQ(eventFunc.DrawWith(&context, block), 0) << "never given a block: not active";
    EXPECT_EQ(eventFunc.State(), IEventFuncBase::kStateNew);
    EXPECT_EQ(PersonFactoryLike::Instance()->SpeakerPlace(), PersonFactoryLike::kNoSpeaker) << "no speaker set";

    Give(eventFunc, block);
    EXPECT_EQ(eventFunc.DrawWith(&context, block), 1);
    // A single draw is not enough: the speaker is already placed, but the window becomes busy only
    // when the line is complete.
    EXPECT_EQ(eventFunc.State(), IEventFuncBase::kStateRunning) << "the speaker is set, the picture not ready";
    EXPECT_EQ(PersonFactoryLike::Instance()->SpeakerPlace(), 0);
    EXPECT_FALSE(eventFunc.IsWindowBusy());
    EXPECT_GT(DrawUntilComplete(eventFunc, block), 0);
    EXPECT_TRUE(eventFunc.IsWindowBusy());
    EXPECT_TRUE(eventFunc.IsWindowBusyFor(10)) << "a position-0 value asks the first window";
    EXPECT_STREQ(eventFunc.GetDialogueText(0), "Hello");
    EXPECT_EQ(eventFunc.GetDialogueText(3), nullptr);

    // Complete with the window busy: the persons drawn at full opacity make the line wait for a key.
    PersonFactoryLike::Instance()->ClearDrawLatch();
    // The persons are drawn directly to learn their result, with the latch cleared on both sides
    // so that this draw and the one inside DrawWith both run. Only a result of 2 may go with the
    // waiting flag; with another result the flag has to be clear.
    const int32_t persons = PersonFactoryLike::Instance()->UpdateAndDrawPersons(&context);
    PersonFactoryLike::Instance()->ClearDrawLatch();
    EXPECT_EQ(eventFunc.DrawWith(&context, block), 1);
    EXPECT_EQ((eventFunc.Flags() & IEventFuncBase::kWaitsForKey) != 0, persons == 2)
        << "persons result " << persons;

    // A suppressed event function draws nothing; the next line starts at state 0 again.
    eventFunc.SetFlagBits(IEventFuncBase::kSuppressed);
    // The line is still active and complete here, so the 0 comes from the suppressed flag alone.
    EXPECT_EQ(eventFunc.DrawWith(&context, block), 0);
    eventFunc.ClearFlagBits(IEventFuncBase::kSuppressed);
    // Storing the next line is enough to restart the state machine; no draw is needed between this
    // call and the check.
    eventFunc.SetParam(Line(eventFunc, 1, "Reply"));
    EXPECT_EQ(eventFunc.State(), IEventFuncBase::kStateNew);
}

TEST_F(EventFuncTest, AnInvalidPositionDrawsTheStoredBlockWithTheNewFlagsAndValue) {
    CEventFunc_WPos& eventFunc = MapEv();
    // A valid line has to be stored first, since it is what gets drawn when the block passed to
    // DrawWith has a position that map dialogue does not accept.
    Give(eventFunc, Line(eventFunc, 1, "stored"));
    HandlerBlock other = Line(eventFunc, 3, "position 3");
    // The check below masks with 0x0F: 0x1A gives 0x0A, so nothing is said about the higher bits.
    other.flags = 0x1Au;  // bits 0..3: 0xA
    other.value = 77;
    const vela::mt::PersonDrawContext context;
    EXPECT_EQ(eventFunc.DrawWith(&context, other), 1);
    // The position stays 1 although the block passed had 3: the stored block takes over the low
    // flags and the value, not the position or the text.
    EXPECT_EQ(eventFunc.StoredBlock().type, 1);
    EXPECT_EQ(eventFunc.StoredBlock().flags & 0x0Fu, 0x0Au);
    EXPECT_EQ(eventFunc.StoredBlock().value, 77);
    EXPECT_EQ(PersonFactoryLike::Instance()->SpeakerPlace(), 1) << "the stored line's speaker (key 1)";
    EXPECT_STREQ(eventFunc.Speakers()->LineText(), "stored");

    // Neither block valid: nothing drawn.
    eventFunc.ResetScene();
    // The reset also takes away the active flag. Without setting it again the 0 below would come
    // from inactivity and not from the lack of a valid block.
    eventFunc.SetActive();
    EXPECT_EQ(eventFunc.DrawWith(&context, other), 0);

    // Position 3 is valid in a story demo.
    CEventFunc_WPos& demo = SDemo();
    Give(demo, Line(demo, 3, "demo"));
    EXPECT_TRUE(demo.IsValidPosition(other));
    HandlerBlock fifth = Line(demo, 0, "");
    // Position 3 passes and 5 does not, so the story demo accepts more positions than map dialogue
    // but not every one.
    fifth.type = 5;
    EXPECT_FALSE(demo.IsValidPosition(fifth));
}

TEST_F(EventFuncTest, ResetSceneLeavesNothingStoredAndTheShownBit) {
    CEventFunc_WPos& eventFunc = MapEv();
    const HandlerBlock block = Line(eventFunc, 0, "Hello");
    Give(eventFunc, block);
    EXPECT_GT(DrawUntilComplete(eventFunc, block), 0);
    // The shown flag is cleared and the suppressed flag set beforehand, so that the check after
    // the reset proves both were changed by it.
    eventFunc.ClearShownMark();
    eventFunc.SetFlagBits(IEventFuncBase::kSuppressed);
    eventFunc.ResetScene();
    EXPECT_EQ(eventFunc.StoredBlock().type, kEvSrcNone);
    EXPECT_EQ(eventFunc.Flags() & (IEventFuncBase::kShown | IEventFuncBase::kActive | IEventFuncBase::kSuppressed),
              IEventFuncBase::kShown);
    EXPECT_EQ(eventFunc.State(), IEventFuncBase::kStateNew);
    EXPECT_FALSE(eventFunc.IsWindowBusy()) << "the persons reset hides the window";
    EXPECT_EQ(PersonFactoryLike::Instance()->Get(0)->PersonId(), -1);
}

TEST_F(EventFuncTest, SpeakerKeysAndFaceIdsOfALine) {
    // The expected place and face for a position. Map dialogue puts position 2 on place 1, while a
    // story demo puts it on place 2. Faces 12 and 39 are kept; 40, 45 and -1 become 0, with 39 and
    // 40 marking the upper limit.
    struct Case {
        bool demo;
        int32_t position, face;
        int32_t place, expectedFace;
    };
    const Case cases[] = {
        {false, 0, 12, 0, 12}, {false, 2, 39, 1, 39}, {false, 1, 40, 1, 0},
        {true, 0, 5, 0, 5},    {true, 2, 45, 2, 0},   {true, 1, -1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.demo << " position " << c.position << " face " << c.face);
        // Each case starts from no persons at all, so that a speaker or face left by the case
        // before cannot satisfy the checks.
        Clear();
        CEventFunc_WPos& eventFunc = c.demo ? SDemo() : MapEv();
        const HandlerBlock block = Line(eventFunc, c.position, "line", c.face);
        Give(eventFunc, block);
        EXPECT_GT(DrawUntilComplete(eventFunc, block), 0);
        const Person* person = PersonFactoryLike::Instance()->Get(c.place);
        ASSERT_NE(person, nullptr);
        EXPECT_TRUE(person->Has(Person::kActiveSpeaker));
        EXPECT_EQ(person->FaceId(), c.expectedFace);
    }
}

TEST_F(EventFuncTest, MarksOfBothKinds) {
    for (bool demo : {false, true}) {
        SCOPED_TRACE(demo ? "story demo" : "map dialogue");
        Clear();
        CEventFunc_WPos& eventFunc = demo ? SDemo() : MapEv();
        // Starts with the shown flag clear, so that the value 3 can be seen to leave it alone and
        // the value 2 to set it.
        eventFunc.ClearShownMark();
        eventFunc.SetVisibleMark(3);
        EXPECT_TRUE(eventFunc.GetVisibleMark());
        EXPECT_EQ(eventFunc.Flags() & IEventFuncBase::kShown, 0u) << "bit 0 set: the shown flag untouched";
        eventFunc.SetVisibleMark(2);
        EXPECT_FALSE(eventFunc.GetVisibleMark());
        EXPECT_NE(eventFunc.Flags() & IEventFuncBase::kShown, 0u);
        // The keep mark: always 1 in map dialogue, always 0 in story demos.
        eventFunc.SetKeepMark();
        eventFunc.ClearKeepMark();
        EXPECT_EQ(eventFunc.GetKeepMark(), demo ? 0 : 1);
        // Map dialogue sets the bit and never clears it; story demos never set it.
        EXPECT_EQ(eventFunc.Marks() & CEventFunc_WPos::kKeepMark, demo ? 0 : CEventFunc_WPos::kKeepMark);
        EXPECT_EQ(eventFunc.SetColourKey(3, 0), 2);
        // The visible mark was just made false, so the true below shows that removing the speakers
        // sets it again.
        eventFunc.RemoveSpeakers();
        EXPECT_TRUE(eventFunc.GetVisibleMark());
    }
}

TEST_F(EventFuncTest, ADrawnLineWithKeywordsOffersLinks) {
    ASSERT_TRUE(rask::mt::BroadCaster::Instance()->Subscribe(3, &CountLinkEvent));
    ASSERT_TRUE(rask::mt::BroadCaster::Instance()->Subscribe(5, &CountLinkEvent));
    CEventFunc_WPos& eventFunc = MapEv();
    const vela::mt::KeywordSpan keywords{0, 2};
    const vela::mt::KeywordSpan none{0, 0};
    // The empty span runs first and must broadcast nothing; the second has a count above 0 and
    // must broadcast each of the two events once in a single draw.
    for (const vela::mt::KeywordSpan* span : {&none, &keywords}) {
        g_linkEvents = 0;
        HandlerBlock block = Line(eventFunc, 0, "text", 0, nullptr);  // no person code: no speaker name
        // The block holds only a pointer to the span, so both spans are declared outside the loop
        // and outlive the draws.
        block.keywordIds = span;
        Give(eventFunc, block);
        const vela::mt::PersonDrawContext context;
        EXPECT_EQ(eventFunc.DrawWith(&context, block), 1);
        EXPECT_EQ(g_linkEvents, span->count > 0 ? 2 : 0) << "events 5 and 3";
    }
}

}  // namespace
