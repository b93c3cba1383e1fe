// The back log object over hand-made streams: its refusals and step results, the key table driven through the
// input manager and the mouse, the page the window lays out with its marks, and the line text as drawn.
#include "dialogue/backlog/back_log.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "app/progress/game_progress.h"
#include "data/providers/broadcaster.h"
#include "dialogue/engine/scene_services.h"
#include "dialogue/ev_src_record.h"
#include "dialogue/name_replace.h"
#include "data/providers/character_name_runtime_info.h"

namespace {

using ns_Mt::CBackLog;

// The record keeps the pointer, not a copy of the characters, so the text must outlive the stream.
// The tests here pass string literals, which do.
EvSrcRecord Said(const char* text) {
    EvSrcRecord record = MakeEvSrcRecord(kEvSrcLine);
    record.text = text;
    return record;
}

// A plain function and a file-level counter, because the subscription takes a bare function
// pointer and cannot capture a test's state. The count survives from one test to the next, so a
// test zeroes it before counting.
int g_event3 = 0;
void CountEvent3() { ++g_event3; }

// The fixture owns the stream that the open log points into. Its members are destroyed after
// TearDown, so the singletons released there go while the records still exist.
class BackLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Progress, input and mouse are global objects shared by the whole test program, so each
        // test starts from zeroed ones and leaves them zeroed.
        std::memset(&GetGameProgress(), 0, sizeof(GameProgress));
        ClearInput();
    }
    void TearDown() override {
        ClearInput();
        CBackLog::DestroyInstance();
        CNameReplace::DestroyInstance();
        // A name line registers its speaker with the line's record, which this fixture's stream owns.
        CharacterNameRuntimeInfo::DestroyInstance();
        rask::mt::BroadCaster::Release();
        std::memset(&GetGameProgress(), 0, sizeof(GameProgress));
    }
    // Clears presses, wheel and position but leaves both devices enabled, so a test only has to
    // set the one input it is about.
    static void ClearInput() {
        InputManager& input = GetInputManager();
        input.enabled = 1;
        input.mouseEnabled = 1;
        input.triggered = input.held = input.repeated = 0;
        MouseState& mouse = GetMouseState();
        mouse.enabled = 1;
        mouse.wheel = 0;
        mouse.buttonsPressed = mouse.buttonsHeld = 0;
        mouse.holdTime = {};
        mouse.posX = mouse.posY = 0;
    }
    // Takes the index of the newest record; record 0 is the oldest bound. The log works on
    // pointers into the vector, so the stream must not be reassigned or grown while the log is
    // open.
    bool Open(int newest) { return log().Open(&stream[static_cast<std::size_t>(newest)], stream.data()); }
    static CBackLog& log() { return *CBackLog::Instance(); }
    int IndexOf(const EvSrcRecord* r) const { return r == nullptr ? -1 : static_cast<int>(r - stream.data()); }
    // The page's lines as "record:line", e.g. "0:3 0:4 1:0".
    std::string Page() const {
        std::string page;
        const ns_Mt::CBackLogWindow& window = *log().Window();
        // LineCount bounds the walk, so the end entry that follows the last line does not appear
        // in the string.
        for (int i = 0; i < window.LineCount(); ++i) {
            const ns_Mt::BackLogLine& line = window.Lines()[static_cast<std::size_t>(i)];
            if (!page.empty()) page += ' ';
            page += std::to_string(IndexOf(line.record)) + ":" + std::to_string(line.lineIndex);
        }
        return page;
    }
    // One frame with the given input; the step's result.
    int32_t Frame() {
        // Input is set before this call and wiped after the step, so a press lasts exactly one
        // frame and cannot leak into the next one.
        const int32_t result = log().Step(nullptr);
        ClearInput();
        return result;
    }

    std::vector<EvSrcRecord> stream;
};

TEST_F(BackLogTest, OpenRefusesBadRangesAndStepTellsTheState) {
    stream = {Said("first"), Said(""), MakeEvSrcRecord(kEvSrcLine), Said("last"), MakeEvSrcRecord(kEvSrcEnd)};
    EXPECT_EQ(log().Step(nullptr), ns_Mt::kBackLogNotOpen);
    EXPECT_FALSE(log().Open(nullptr, stream.data()));
    EXPECT_FALSE(log().Open(&stream[3], nullptr));
    EXPECT_FALSE(log().Open(&stream[0], &stream[3])) << "newest before oldest";
    EXPECT_FALSE(Open(1)) << "an empty text";
    EXPECT_FALSE(Open(2)) << "no text";
    EXPECT_FALSE(log().IsOpen());
    EXPECT_EQ(log().Top(), nullptr);

    ASSERT_TRUE(Open(3));
    EXPECT_TRUE(IsBackLogOpen());
    EXPECT_EQ(Frame(), ns_Mt::kBackLogOpen);
    // The key masks hold one bit per action, at the action's own number.
    GetInputManager().triggered = uint64_t{1} << kActionCancel;
    // Closed is reported once, by the step that closes the log; the step after it already answers
    // not open.
    EXPECT_EQ(Frame(), ns_Mt::kBackLogClosed);
    EXPECT_FALSE(log().IsOpen());
    EXPECT_EQ(log().Newest(), nullptr);
    EXPECT_EQ(log().Step(nullptr), ns_Mt::kBackLogNotOpen);
}

TEST_F(BackLogTest, TheOnlyMessageShowsAtTheTopWithoutAScrollUpMark) {
    // Record 0 carries no text, so record 1 is the earliest message and nothing lies above it,
    // even though the stream starts earlier.
    stream = {MakeEvSrcRecord(kEvSrcFadeOutBlack), Said("only\nline"), MakeEvSrcRecord(kEvSrcEnd)};
    ASSERT_TRUE(Open(1));
    EXPECT_EQ(Frame(), ns_Mt::kBackLogOpen);
    EXPECT_EQ(Page(), "1:0 1:1");
    const ns_Mt::CBackLogWindow& window = *log().Window();
    EXPECT_FALSE(window.ScrollUpMark());
    EXPECT_TRUE(window.AtBottom());
    EXPECT_TRUE(window.Lines()[1].lastLine);
    // Two lines are shown, at entries 0 and 1; entry 2 is the terminator behind them.
    EXPECT_TRUE(window.Lines()[2].end);
}

TEST_F(BackLogTest, TheKeyTableScrollsByLineAndEntryAndStopsAtTheFirstKeyFound) {
    // Three records of five lines: the page of twelve opens on the first record's fourth line.
    stream = {Said("a0\na1\na2\na3\na4"), Said("b0\nb1\nb2\nb3\nb4"), Said("c0\nc1\nc2\nc3\nc4"),
              MakeEvSrcRecord(kEvSrcEnd)};
    ASSERT_TRUE(Open(2));
    ASSERT_EQ(Frame(), ns_Mt::kBackLogOpen);
    const ns_Mt::CBackLogWindow& window = *log().Window();
    EXPECT_EQ(Page(), "0:3 0:4 1:0 1:1 1:2 1:3 1:4 2:0 2:1 2:2 2:3 2:4");
    EXPECT_TRUE(window.ScrollUpMark());
    EXPECT_TRUE(window.AtBottom());

    GetInputManager().repeated = uint64_t{1} << kActionUp;
    ASSERT_EQ(Frame(), ns_Mt::kBackLogOpen);
    EXPECT_EQ(Page().substr(0, 3), "0:2");
    EXPECT_FALSE(window.AtBottom());

    GetMouseState().wheel = -1;  // turned down
    Frame();
    EXPECT_EQ(Page().substr(0, 3), "0:3");
    GetMouseState().wheel = -1;
    Frame();
    // From 0:4 only eleven lines remain, so the page is one short of full and the scroll is still
    // accepted.
    EXPECT_EQ(Page().substr(0, 3), "0:4") << "line scrolling follows the top record, not the page's bottom";

    struct Click {
        int32_t x, y;
        const char* top;
    };
    // The up arrow lies within x 1660.8..1718.4, y 194.4..259.2.
    const Click clicks[] = {{1690, 220, "0:3"}, {1650, 220, "0:3"}, {1690, 270, "0:3"}, {1700, 195, "0:2"}};
    for (const Click& c : clicks) {
        MouseState& mouse = GetMouseState();
        mouse.buttonsPressed = 1;
        mouse.posX = c.x;
        mouse.posY = c.y;
        Frame();
        EXPECT_EQ(Page().substr(0, 3), c.top) << c.x << "," << c.y;
    }

    // Entry up from the middle of a record goes to that record's own first line, here from 0:2 to
    // 0:0.
    GetInputManager().triggered = uint64_t{1} << 26;  // Special2: entry up
    Frame();
    EXPECT_EQ(Page().substr(0, 3), "0:0");
    EXPECT_FALSE(window.ScrollUpMark()) << "the earliest record's first line";
    // The next entry would be 1:0, which lies past the opening position, so the move stops at 0:3.
    GetInputManager().triggered = uint64_t{1} << kActionOk;  // entry down: back to where it opened
    Frame();
    EXPECT_EQ(Page().substr(0, 3), "0:3");

    // Up repeating and Cancel in one frame: the first entry found runs alone.
    GetInputManager().repeated = uint64_t{1} << kActionUp;
    GetInputManager().triggered = uint64_t{1} << kActionCancel;
    // An open result shows that Cancel did not run; Frame then clears its bit, so it does not take
    // effect a frame later either.
    EXPECT_EQ(Frame(), ns_Mt::kBackLogOpen);
    EXPECT_EQ(Page().substr(0, 3), "0:2");
}

TEST_F(BackLogTest, LinesAreCutAt128BytesWithTheirNamesExpanded) {
    // Each character takes three bytes, so 42 of them fill 126 of the 128; a 43rd would need 129
    // and is dropped whole rather than split.
    std::string long_;
    for (int i = 0; i < 60; ++i) long_ += "\xe3\x81\x82";  // 180 bytes
    const ns_Mt::BackLogLine wide{nullptr, long_.c_str(), static_cast<int32_t>(long_.size())};
    // One byte beyond the line limit leaves room for the terminating zero. The buffer is reused
    // below, so each call has to end its own text.
    std::array<char, ns_Mt::CBackLogWindow::kLineBytes + 1> out{};
    ns_Mt::BackLogLineText(wide, out);
    EXPECT_EQ(std::strlen(out.data()), 126u) << "42 whole characters";

    CNameReplace::Get();
    const std::string named = "Hi $u!\nnext";
    // A length of 6 covers "Hi $u!" and stops before the line feed, so the rest of the string must
    // not show up.
    const ns_Mt::BackLogLine line{nullptr, named.c_str(), 6};
    ns_Mt::BackLogLineText(line, out);
    EXPECT_STREQ(out.data(), "Hi Union!");

    std::string filler(125, 'x');
    // The source is 127 bytes and would fit as it stands. Expanding $u to "Union" makes it 130, so
    // the limit applies to the expanded text: 125 + 3 = 128.
    const std::string cut = filler + "$u";
    const ns_Mt::BackLogLine full{nullptr, cut.c_str(), static_cast<int32_t>(cut.size())};
    ns_Mt::BackLogLineText(full, out);
    EXPECT_EQ(std::string(out.data()), filler + "Uni") << "the expansion stays within the 128 bytes";
}

TEST_F(BackLogTest, ANameLineIsMarkedAndAnnouncedOnlyForLinkedSpeakers) {
    ASSERT_TRUE(rask::mt::BroadCaster::Instance()->Subscribe(3, CountEvent3));
    g_event3 = 0;
    stream = {Said("Nobody\n\xe3\x80\x8cHello\xe3\x80\x8d"), MakeEvSrcRecord(kEvSrcEnd)};
    ASSERT_TRUE(Open(0));
    Frame();
    // Marking and announcing are separate: the first line is marked as a name although the speaker
    // is linked to nothing, while event 3 stays unsent.
    EXPECT_TRUE(log().Window()->Lines()[0].nameLine);
    EXPECT_FALSE(log().Window()->Lines()[1].nameLine);
    EXPECT_EQ(g_event3, 0) << "no keyword list and no encyclopedia person";
}

}  // namespace
