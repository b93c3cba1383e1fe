// The link control over fake executors of the three exact types (character names, message keywords, back-log
// keywords): idle and disabled steps, the key's direct opens and the selection, navigation wrapping past the message
// window's single character node, a several-link run returning on the page's end, cancel's quiet dry run, the back
// log's ordering and the click and hover hit tests; the message layer's facade over the control (its keyword
// positions, its run and the queries it forwards to the cursor executor).
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "data/providers/broadcaster.h"
#include "dialogue/keywords/keyword_exec.h"
#include "dialogue/source/ev_src_data_manager.h"
#include "encyclopedia/encyclopedia_fixtures.h"
#include "encyclopedia/links/encyclopedic_executors.h"

namespace control_exe_test {

// Edges count as outside in the control's hit test, so {0, 0, 50, 50} is hit by whole pointer
// positions 1 to 49.
struct Rect {
    float left, top, right, bottom;
};

// An executor whose links, answers and run results the test sets, noting each run with the switches it saw.
class FakeExe : public rask::mt::BaseEncyclopedicExe {
public:
    // A copy taken during the run, because the control clears these switches before its step
    // returns and a later look at the executor would miss them.
    struct RunNote {
        int8_t selected;
        bool noHighlight;
        bool noDraw;
    };
    bool IsBusy() override { return busy; }
    int32_t GetLinkCount() override { return static_cast<int32_t>(links); }
    // An index without a key is refused and leaves the output alone, so a test that needs sorting
    // must fill one key per link.
    bool GetLinkSortKey(int32_t index, float& key) override {
        if (index < 0 || index >= static_cast<int32_t>(keys.size())) return false;
        key = keys[static_cast<std::size_t>(index)];
        return true;
    }
    bool GetLinkRect(int32_t index, void* message, float& l, float& t, float& r, float& b) override {
        // Noted before the index check, so a query for a link without a rectangle still shows
        // which message the control passed.
        rectMessages.push_back(message);
        if (index < 0 || index >= static_cast<int32_t>(rects.size())) return false;
        const Rect& rect = rects[static_cast<std::size_t>(index)];
        l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
        return true;
    }
    bool DrawLinkHighlight(int32_t index, void*) override {
        drawn.push_back(index);
        return true;
    }
    int Run(void*) override {
        // Same order as RunNote's fields: byte 3 is the selected link, byte 0 suppresses the
        // highlight and byte 1 the drawing.
        runs.push_back({GetStateByte3(), GetStateByte0(), GetStateByte1()});
        // Broadcast from inside the run, so the control's page-end handler is called while its own
        // step is still in progress.
        if (endPageOnRun) rask::mt::BroadCaster::Instance()->Broadcast(11);
        return runResult;
    }
    int links = 0;
    bool busy = false;
    bool endPageOnRun = false;
    int runResult = 2;
    std::vector<float> keys;
    std::vector<Rect> rects;
    std::vector<int32_t> drawn;
    std::vector<void*> rectMessages;
    std::vector<RunNote> runs;
};
// The three subclasses add nothing but a type. The control tells the families apart by exact type,
// so a plain FakeExe belongs to none of them.
class FakeCharacter final : public FakeExe {};
class FakeKeyword final : public FakeExe {};
class FakeBackLog final : public FakeExe {};

// Indexed by event number, so 12 slots reach event 11. Global because the subscribed handlers are
// plain functions without access to the fixture.
std::array<int, 12> g_events{};
// One instantiation per event: the handler receives no event number, so the number has to be part
// of the function itself.
template <int N>
void Count() {
    ++g_events[N];
}

class ControlExeTest : public ::testing::Test {
protected:
    void SetUp() override {
        encytest::ClearInput();
        g_events.fill(0);
        // Released before subscribing, so handlers of an earlier test cannot count an event twice.
        rask::mt::BroadCaster::Release();
        auto* broadcaster = rask::mt::BroadCaster::Instance();
        broadcaster->Subscribe(6, Count<6>);
        broadcaster->Subscribe(7, Count<7>);
        broadcaster->Subscribe(8, Count<8>);
        // Without this subscription event 11 would not reach the control, and a run that ends its
        // page would not lead back to selection.
        broadcaster->Subscribe(11, ControlEncyclopedicExe::OnPageEnded);
        ControlEncyclopedicExe::DestroyInstance();
        control_ = ControlEncyclopedicExe::Instance();
        control_->SetCharacterExecutor(&character_);
        control_->SetKeywordExecutors(&keyword_, &backLog_);
        // Enabled and open input is the starting state of each test; those about disabled or
        // closed input switch it off themselves.
        ControlEncyclopedicExe::OnEnable();
        ControlEncyclopedicExe::OnInputOpen();
    }
    void TearDown() override {
        // The control holds plain pointers to the fake executors, which are members of this
        // fixture, so it has to go before they do.
        ControlEncyclopedicExe::DestroyInstance();
        rask::mt::BroadCaster::Release();
        encytest::ClearInput();
    }
    // One step with these actions triggered.
    bool Step(uint64_t triggered = 0) {
        GetInputManager().triggered = triggered;
        const bool busy = control_->Step(&message_);
        // A trigger lasts for one step. Left set, it would act again in a later step that the test
        // means to be without input.
        GetInputManager().triggered = 0;
        GetMouseState().buttonsClicked = 0;
        return busy;
    }
    bool Click(int x, int y) {
        MouseState& mouse = GetMouseState();
        // The position outlasts the click, unlike the button, so later steps hover at the same
        // point until a test moves the pointer.
        mouse.posX = x;
        mouse.posY = y;
        mouse.buttonsClicked = 1u;  // the left button
        return Step();
    }
    static constexpr uint64_t Key(int action) { return uint64_t{1} << action; }
    // Selection over two names and two keywords in the message window: one character node, then two keyword nodes.
    void EnterSelection() {
        character_.links = 2;
        keyword_.links = 2;
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(Step(Key(kActionBacklog)));
        ASSERT_EQ(control_->Row(), 8);
        // Navigation counts 2 + 2 = 4 links while the list holds 1 + 2 = 3 nodes, so index 3 can
        // be reached but has no node.
        ASSERT_EQ(control_->LinkList().size(), 3u);
    }

    ControlEncyclopedicExe* control_ = nullptr;
    FakeCharacter character_;
    FakeKeyword keyword_;
    FakeBackLog backLog_;
    EvSrcRecord message_{};
};

TEST_F(ControlExeTest, IdleAndDisabledStepsOnlyBroadcast) {
    character_.links = 1;
    EXPECT_FALSE(Step());
    EXPECT_EQ(g_events[7], 1) << "idle";
    EXPECT_TRUE(character_.runs.empty());

    message_.value6 = -123;  // a line the event scripts composed, with nothing in the back log
    EXPECT_FALSE(Step());
    // The count is still 1 from the first step, so this step added nothing.
    EXPECT_EQ(g_events[7], 1) << "no idle report for it";

    ControlEncyclopedicExe::OnDisable();
    EXPECT_FALSE(Step(Key(kActionBacklog)));
    EXPECT_EQ(g_events[6], 1);
    EXPECT_EQ(control_->Row(), 0);
    EXPECT_TRUE(character_.runs.empty()) << "no row runs while disabled";

    // Enabled again, so that closed input is the only thing left to hold the key back.
    ControlEncyclopedicExe::OnEnable();
    ControlEncyclopedicExe::OnInputClosed();
    EXPECT_FALSE(Step(Key(kActionBacklog)));
    EXPECT_TRUE(character_.runs.empty()) << "input closed and no load running";
}

TEST_F(ControlExeTest, AnIdleStepHoversOnceOverTheStoredMessageAndARowStepAgainOverTheNewOne) {
    character_.links = 1;
    EXPECT_FALSE(Step());
    // One query for the one link. The message handed to this step is not stored by it, which is
    // why the next step still hovers over null first.
    EXPECT_EQ(character_.rectMessages, (std::vector<void*>{nullptr})) << "no message stored yet";
    character_.rectMessages.clear();
    ControlEncyclopedicExe::OnInputClosed();  // row 0 runs and stays idle
    EXPECT_FALSE(Step(Key(kActionBacklog)));
    // Two hovers in one step: the first before the row runs, over the old stored message, the
    // second after it, over the message just stored.
    EXPECT_EQ(character_.rectMessages, (std::vector<void*>{nullptr, &message_}));
    character_.rectMessages.clear();
    EXPECT_FALSE(Step());
    EXPECT_EQ(character_.rectMessages, (std::vector<void*>{&message_})) << "the message the last row step stored";
}

TEST_F(ControlExeTest, TheKeyOpensTheOnlyLinkedFamilyAndEntersSelectionWithBoth) {
    struct Case {
        int names, keywords, row;
        bool characterRan, keywordRan;
    };
    // Three names still open directly because the message window gives all names one node. Only
    // links in both families, as in the last case, need a choice, and then nothing runs yet.
    for (const Case& c : {Case{1, 0, 2, true, false}, Case{3, 0, 2, true, false}, Case{0, 2, 4, false, true},
                          Case{2, 1, 8, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.names << " names, " << c.keywords << " keywords");
        character_.runs.clear();
        keyword_.runs.clear();
        character_.links = c.names;
        keyword_.links = c.keywords;
        // The step reports busy even where the executor is idle: idleness is looked at in the step
        // after the opening one.
        EXPECT_TRUE(Step(Key(kActionBacklog)));
        EXPECT_EQ(control_->Row(), c.row);
        EXPECT_EQ(!character_.runs.empty(), c.characterRan);
        EXPECT_EQ(!keyword_.runs.empty(), c.keywordRan);
        // Back to row 0, since the next case's key press would otherwise act on the row this case
        // ended in.
        control_->ResetControl();
    }
}

TEST_F(ControlExeTest, ADirectRunGoesOnUntilItsExecutorIsIdleThenResets) {
    character_.links = 1;
    // Busy keeps the control in row 2 across steps; the run ends only once this is cleared below.
    character_.busy = true;
    ASSERT_TRUE(Step(Key(kActionBacklog)));
    ASSERT_EQ(control_->Row(), 2);
    character_.SetFlagBit1(true);  // the page is on screen: the background is drawn beneath it
    EXPECT_TRUE(Step());
    EXPECT_EQ(character_.runs.size(), 2u);
    EXPECT_EQ(g_events[8], 1) << "each run broadcasts 8";
    character_.busy = false;
    EXPECT_FALSE(Step());
    EXPECT_EQ(control_->Row(), 0);
    EXPECT_TRUE(control_->LinkList().empty());
    // 5 is the open mode for none, the value a reset restores.
    EXPECT_EQ(control_->OpenMode(), 5);
}

TEST_F(ControlExeTest, NavigationWrapsOverTheTotalAndOpeningPastTheLastNodeRunsNothing) {
    EnterSelection();
    // With a total of 4 the valid indices are 0 to 3, so 4 wraps to 0 and -1 to 3.
    EXPECT_EQ(control_->WrapLinkIndex(4), 0);
    EXPECT_EQ(control_->WrapLinkIndex(-1), 3);

    EXPECT_TRUE(Step(Key(kActionLeft)));
    EXPECT_EQ(control_->LinkIndex(), 3u) << "from 0 back to total - 1, past the list's three nodes";
    EXPECT_TRUE(Step(Key(kActionBacklog)));
    EXPECT_EQ(control_->Row(), 8) << "no node there: open mode stays none";
    EXPECT_EQ(control_->OpenMode(), 5);
    EXPECT_TRUE(character_.runs.empty());
    EXPECT_TRUE(keyword_.runs.empty());

    Step(Key(kActionRight));
    EXPECT_EQ(control_->LinkIndex(), 0u) << "from total - 1 forward to 0";
    Step(Key(kActionRight));
    Step(Key(kActionRight));
    EXPECT_EQ(control_->LinkIndex(), 2u);
    // List position 2 follows one character node and the first keyword node, so the ordinal within
    // the keyword executor is 2 - 1 = 1.
    EXPECT_EQ(keyword_.GetStateByte3(), 1) << "the second keyword node is the keyword executor's link 1";
    // One highlight for each of the last two moves, onto keyword nodes 0 and 1; index 3 had no
    // node to draw.
    EXPECT_EQ(keyword_.drawn, (std::vector<int32_t>{0, 1}));
}

TEST_F(ControlExeTest, ASeveralLinkRunReturnsToSelectionWhenThePageEndsInTheSameStep) {
    EnterSelection();
    Step(Key(kActionRight));
    Step(Key(kActionRight));
    // Busy, so that only the page's end, not an idle executor, can finish the run below.
    keyword_.busy = true;
    ASSERT_TRUE(Step(Key(kActionBacklog)));
    ASSERT_EQ(control_->Row(), 25);
    ASSERT_EQ(keyword_.runs.size(), 2u) << "entered, then run again on the node's ordinal without highlight";
    EXPECT_FALSE(keyword_.runs[0].noHighlight);
    EXPECT_EQ(keyword_.runs[1].selected, 1);
    EXPECT_TRUE(keyword_.runs[1].noHighlight);
    EXPECT_FALSE(keyword_.GetStateByte0()) << "cleared afterwards";

    keyword_.endPageOnRun = true;  // the run's page reports its end through event 11
    EXPECT_TRUE(Step());
    EXPECT_EQ(control_->Row(), 8);
    // Found again from the executor's selected byte: ordinal 1 among the keyword nodes, behind one
    // character node, is position 2.
    EXPECT_EQ(control_->LinkIndex(), 2u) << "the list position of the executor's selected link";
}

TEST_F(ControlExeTest, CancelLeavesSelectionAfterAQuietStepOfEveryExecutor) {
    EnterSelection();
    EXPECT_FALSE(Step(Key(kActionCancel)));
    EXPECT_EQ(control_->Row(), 0);
    EXPECT_TRUE(control_->LinkList().empty());
    for (const FakeExe* exe : {static_cast<FakeExe*>(&character_), static_cast<FakeExe*>(&keyword_)}) {
        // The keyword executor has two nodes in the list and still runs once.
        ASSERT_EQ(exe->runs.size(), 1u) << "each distinct executor once";
        EXPECT_TRUE(exe->runs[0].noDraw);
        EXPECT_TRUE(exe->runs[0].noHighlight);
        // The switch must not outlast the dry run, or the executor's next real run would draw
        // nothing.
        EXPECT_FALSE(exe->GetStateByte1());
    }
}

TEST_F(ControlExeTest, TheBackLogListInterleavesBothFamiliesByVerticalPosition) {
    control_->UseBackLogExecutor();
    backLog_.links = 2;
    // Keys are out of order on purpose. Together with the names' keys they sort to 100, 200, 300,
    // 400, which alternates back log, character, back log, character.
    backLog_.keys = {300.0f, 100.0f};
    // In the back log each name gets a node of its own, so two names give two nodes here instead
    // of the message window's one.
    character_.links = 2;
    character_.keys = {200.0f, 400.0f};
    ASSERT_TRUE(Step(Key(kActionBacklog)));
    ASSERT_EQ(control_->Row(), 8);
    const std::vector<ControlEncyclopedicExe::Exe*> expected = {&backLog_, &character_, &backLog_, &character_};
    EXPECT_EQ(std::vector<ControlEncyclopedicExe::Exe*>(control_->LinkList().begin(), control_->LinkList().end()),
              expected);
    EXPECT_EQ(control_->FindBackLogExecutor(), &backLog_);
    EXPECT_EQ(control_->GetOrdinalInExecutor(3), 1);
    backLog_.SetStateByte3(1);
    // Ordinals count an executor's nodes in list order, not its links: ordinal 1 is the second
    // back-log node, at key 300, although the fake's link 1 has key 100.
    EXPECT_EQ(control_->FindListPositionOfSelection(&backLog_), 2u);

    control_->UseMessageExecutor();
    EXPECT_EQ(control_->KeywordExecutor(), &keyword_);
    EXPECT_EQ(control_->FindBackLogExecutor(), &backLog_) << "the list stays until the control resets";
}

TEST_F(ControlExeTest, AClickOpensTheLinkUnderThePointerAndHoverHighlightsEveryOne) {
    character_.links = 1;
    character_.rects = {{0, 0, 50, 50}};
    keyword_.links = 2;
    // The two rectangles overlap between x 150 and 200, so a pointer there is over both links and
    // one at 220 over the second only.
    keyword_.rects = {{100, 100, 200, 150}, {150, 100, 250, 150}};
    keyword_.SetStateByte3(0);

    // x 100 is exactly the left edge of the first keyword rectangle.
    EXPECT_FALSE(Click(100, 120)) << "edges are outside";
    EXPECT_TRUE(keyword_.runs.empty());
    EXPECT_FALSE(Click(500, 500)) << "no link under the pointer";
    EXPECT_EQ(control_->Row(), 0);

    keyword_.drawn.clear();
    // Inside the second rectangle only, so link 1 is selected and opened directly, although a name
    // is linked as well.
    EXPECT_TRUE(Click(220, 120));
    EXPECT_EQ(control_->Row(), 4);
    ASSERT_EQ(keyword_.runs.size(), 1u);
    EXPECT_EQ(keyword_.runs[0].selected, 1);
    EXPECT_EQ(control_->LinkList().size(), 2u) << "keyword nodes only";
    control_->ResetControl();

    keyword_.drawn.clear();
    keyword_.SetStateByte3(0);
    // 170 lies in both keyword rectangles and outside the character's, which ends at 50.
    GetMouseState().posX = 170;
    GetMouseState().posY = 120;
    control_->HoverHighlight(&message_);
    EXPECT_EQ(keyword_.drawn, (std::vector<int32_t>{0, 1})) << "both overlap the pointer";
    // Each link has to be selected while it is drawn; the earlier selection must come back, or
    // hovering would move the cursor.
    EXPECT_EQ(keyword_.GetStateByte3(), 0) << "selection restored";
    EXPECT_TRUE(character_.drawn.empty());
}

TEST_F(ControlExeTest, ASingleLinkIsTheFirstNodeAndFamiliesAreExactTypes) {
    character_.links = 1;
    ASSERT_TRUE(control_->BuildLinkList(&message_, false, false));
    EXPECT_EQ(control_->GetNodeAt(0), 0u);
    EXPECT_EQ(control_->GetNodeAt(1), ControlEncyclopedicExe::kNoNode);
    EXPECT_EQ(control_->GetCursorExecutor(), &character_);

    FakeExe stranger;
    stranger.links = 1;
    control_->SetCharacterExecutor(&stranger);
    // The list now holds the stranger's node. Putting the character executor back does not rebuild
    // the list, so the ordinal below is still asked of the stranger.
    control_->BuildLinkList(&message_, false, false);
    control_->SetCharacterExecutor(&character_);
    EXPECT_EQ(control_->GetOrdinalInExecutor(0), -1) << "a type of neither family has no ordinal";
    EXPECT_TRUE(control_->IsCharacterRunOver());

    // Drops the node pointing at the stranger, a local of this test, before the next checks.
    control_->ResetControl();
    control_->SetKeywordExecutors(nullptr, nullptr);  // missing executors count as having no links
    character_.links = 2;
    // Without keyword executors the total is the two names, so -1 wraps to 1.
    EXPECT_EQ(control_->WrapLinkIndex(-1), 1);
    EXPECT_TRUE(Step(Key(kActionBacklog)));
    EXPECT_EQ(control_->Row(), 2) << "only names are linked: the key opens them directly";
    EXPECT_EQ(control_->LinkList().size(), 1u);
    EXPECT_FALSE(Step()) << "the character executor is idle again";
    EXPECT_EQ(control_->GetCursorExecutor(), nullptr);
    EXPECT_TRUE(control_->IsKeywordRunOver());
}

// The keyword positions of a frame: 30 entries taken lowest first, the 31st refused with nothing changed.
TEST_F(ControlExeTest, KeywordPositionsFillFromTheLowestFreeEntry) {
    // The executor is a singleton; a fresh one is needed for the check that all entries start
    // free.
    rask::mt::KeywordExec::DestroyInstance();
    rask::mt::KeywordExec& exec = *rask::mt::KeywordExec::Instance();
    rask::mt::KeywordPositionEntry entry;
    ASSERT_TRUE(exec.GetKeywordPosition(29, entry));
    EXPECT_EQ(entry.free, 1) << "a new executor: every entry free";
    EXPECT_FALSE(exec.GetKeywordPosition(30, entry));
    EXPECT_FALSE(exec.GetKeywordPosition(-1, entry));
    // Entry i gets 10 * i - 40: -40 in entry 0 and 250 in entry 29. The 99 must not show up
    // anywhere.
    for (int32_t i = 0; i < 30; ++i) ASSERT_TRUE(exec.PushKeywordPosition({99, 10 * i - 40})) << i;
    EXPECT_FALSE(exec.PushKeywordPosition({0, 777})) << "the 31st keyword of the frame";
    ASSERT_TRUE(exec.GetKeywordPosition(29, entry));
    EXPECT_EQ(entry.free, 0);
    EXPECT_EQ(entry.x, 250);
    ASSERT_TRUE(exec.GetKeywordPosition(0, entry));
    EXPECT_EQ(entry.x, -40) << "the pair's second member, signed";

    exec.ClearKeywordPositions();
    ASSERT_TRUE(exec.PushKeywordPosition({0, 5}));
    ASSERT_TRUE(exec.GetKeywordPosition(0, entry));
    EXPECT_EQ(entry.free, 0);
    EXPECT_EQ(entry.x, 5) << "after the clear the next push lands in entry 0";
    ASSERT_TRUE(exec.GetKeywordPosition(1, entry));
    EXPECT_EQ(entry.free, 1);
    // Clearing also zeroes the position: this entry held 10 - 40 = -30 before.
    EXPECT_EQ(entry.x, 0);
    rask::mt::KeywordExec::DestroyInstance();
}

// The facade's run is a step of the control; its page queries read the cursor executor, and read false once the
// cursor node has left the link list.
TEST_F(ControlExeTest, TheFacadeStepsTheControlAndForwardsToTheCursorExecutor) {
    rask::mt::KeywordExec::DestroyInstance();
    using Facade = rask::mt::KeywordExec;
    Facade& exec = *Facade::Instance();
    keyword_.links = 1;
    // Run returns 1 while the control is idle and 2 while something is open.
    EXPECT_EQ(Facade::Run(&message_), 1) << "no input: the control stays idle";
    EXPECT_FALSE(Facade::IsPending());

    // Set and cleared by hand, because the facade's run bypasses the fixture's Step, which would
    // do both.
    GetInputManager().triggered = Key(kActionBacklog);
    EXPECT_EQ(Facade::Run(&message_), 2) << "the key opens the only keyword at once";
    GetInputManager().triggered = 0;
    EXPECT_EQ(control_->Row(), 4);
    ASSERT_EQ(keyword_.runs.size(), 1u);
    EXPECT_TRUE(Facade::IsPending());
    EXPECT_EQ(control_->GetCursorExecutor(), &keyword_);

    // The cursor executor's signals, as the message layer reads them.
    keyword_.SetFlagBit1(true);
    keyword_.SetStateByte4(1);
    keyword_.SetStateByte5(1);
    keyword_.SetFlagBit2();
    EXPECT_TRUE(Facade::IsActive());
    EXPECT_TRUE(Facade::HasOpened());
    EXPECT_TRUE(Facade::IsClosing());
    EXPECT_TRUE(Facade::IsBackLogRequested());
    // The frame start has to reach through to the cursor executor; clearing the facade's own bit
    // alone would leave a back-log request standing.
    Facade::BeginKeywordFrame();
    EXPECT_FALSE(keyword_.GetFlagBit2()) << "the frame start clears the cursor executor's bit 2";
    EXPECT_FALSE(exec.GetFlagBit2());

    // The opening step did not look at idleness, but the next one does, so the executor must be
    // busy for the run to go on.
    keyword_.busy = true;
    EXPECT_EQ(Facade::Run(&message_), 2);
    keyword_.busy = false;
    EXPECT_EQ(Facade::Run(&message_), 1) << "the keyword executor is idle: the control resets";
    EXPECT_EQ(control_->Row(), 0);
    EXPECT_EQ(control_->GetCursorExecutor(), nullptr);
    EXPECT_FALSE(Facade::IsActive());
    EXPECT_FALSE(exec.PollPageShown());
    EXPECT_FALSE(Facade::HasOpened());
    EXPECT_FALSE(Facade::IsClosing());
    EXPECT_FALSE(Facade::IsBackLogRequested());
    rask::mt::KeywordExec::DestroyInstance();
}

// The back log: the facade switches the control to the back log's executor, whose selecting byte it reports; its
// reset reaches both keyword executors; its deletion drops the control's link list.
TEST_F(ControlExeTest, TheFacadeSwitchesToTheBackLogAndItsDeletionDropsTheLinks) {
    rask::mt::KeywordExec::DestroyInstance();
    using Facade = rask::mt::KeywordExec;
    backLog_.links = 2;
    backLog_.keys = {300.0f, 100.0f};
    Facade::SelectBackLogExecutor();
    EXPECT_EQ(control_->KeywordExecutor(), &backLog_);
    // Switching executors lists nothing by itself; the query needs a back-log node, which appears
    // once the key builds the list.
    EXPECT_FALSE(Facade::IsBackLogOpen()) << "no back-log node listed yet";
    // A name beside the back-log links makes the key enter selection; with one family it would
    // open directly.
    character_.links = 1;
    character_.keys = {200.0f};
    ASSERT_TRUE(Step(Key(kActionBacklog)));
    ASSERT_EQ(control_->Row(), 8);
    backLog_.SetStateByte2(1);
    EXPECT_TRUE(Facade::IsBackLogOpen());

    // A different byte on each executor: a reset that reached only the currently selected one
    // would leave this byte set.
    keyword_.SetStateByte0();
    backLog_.SetStateByte1();
    Facade::Instance()->Reset();
    EXPECT_FALSE(keyword_.GetStateByte0());
    EXPECT_FALSE(backLog_.GetStateByte1()) << "both keyword executors reset";

    Facade::DestroyInstance();
    // The control itself outlives the facade and keeps its registered executors, so switching back
    // to the message executor still works below.
    EXPECT_EQ(control_->Row(), 0);
    EXPECT_TRUE(control_->LinkList().empty());
    Facade::SelectMessageExecutor();
    EXPECT_EQ(control_->KeywordExecutor(), &keyword_);
    rask::mt::KeywordExec::DestroyInstance();
}

}  // namespace control_exe_test
