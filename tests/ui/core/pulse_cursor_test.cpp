#include "ui/core/paged_list_cursor.h"
#include "base/pulse_timers.h"

#include "app/input/input_devices.h"
#include "app/input/input_manager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

TEST(PulseTimers, TimerZeroBouncesBetweenItsEnds) {
    ResetPulseTimers();
    std::vector<int> values;
    for (int i = 0; i < 31; ++i) {
        StepPulseTimers();
        values.push_back(GetPulseTimerValue(0));
        if (i == 15) {
            EXPECT_EQ(GetPulseTimer(0).direction, 2);
        }
    }
    EXPECT_EQ(values[14], 240);
    EXPECT_EQ(values[15], 239);
    EXPECT_EQ(values[29], 15);
    EXPECT_EQ(values[30], 16);
    EXPECT_EQ(GetPulseTimer(0).direction, 1);
}

TEST(PulseTimers, TimerThreeWrapsAndTheRangeOfTimerSevenMoves) {
    ResetPulseTimers();
    for (int i = 0; i < 15; ++i) StepPulseTimers();
    EXPECT_EQ(GetPulseTimerValue(3), 240);
    StepPulseTimers();
    EXPECT_EQ(GetPulseTimerValue(3), 0);
    EXPECT_EQ(GetPulseTimerValue(6), 64 + 16 * 4);

    ResetPulseTimers();
    for (int i = 0; i < 30; ++i) StepPulseTimers();  // timer 7 (step 8) at 240, rising
    SetPulseTimerRange(0, 200, 50);
    EXPECT_EQ(GetPulseTimerValue(7), 240);  // not clamped at once
    StepPulseTimers();
    EXPECT_EQ(GetPulseTimerValue(7), 192);  // above 200: bounces from the new maximum
    for (int i = 0; i < 18; ++i) StepPulseTimers();
    EXPECT_EQ(GetPulseTimerValue(7), 50 + 8);  // 48 is below 50: back up from the new minimum
    EXPECT_EQ(GetPulseTimer(7).direction, 1);

    const int32_t direction = GetPulseTimer(1).direction;
    RestartPulseTimer(1, true);
    EXPECT_EQ(GetPulseTimerValue(1), 255);
    EXPECT_EQ(GetPulseTimer(1).direction, direction);
    RestartPulseTimer(6, false);
    EXPECT_EQ(GetPulseTimerValue(6), 64);
}

// A list of 23 items, 10 rows a page, driven by synthetic repeat bits.
class PagedListCursorTest : public testing::Test {
protected:
    void SetUp() override {
        ResetInputDevices();
        ResetPulseTimers();
        cursor.Init(1, 23, 10, 0, 0);
    }
    void TearDown() override { ResetInputDevices(); }
    int Press(int bit, PagedListSkipFn skip = nullptr, void* context = nullptr, int32_t step = 0) {
        InputManager& input = GetInputManager();
        input.enabled = 1;
        input.repeated = uint64_t{1} << bit;
        input.consulted = 0;
        const int result = cursor.HandleInput(skip, context, step);
        input.repeated = 0;
        return result;
    }

    PagedListCursor cursor{};
};

int SkipAll(int32_t, void*) { return 1; }
int SkipListed(int32_t item, void* context) {
    for (const int32_t skipped : *static_cast<std::vector<int32_t>*>(context)) {
        if (skipped == item) return 1;
    }
    return 0;
}

TEST_F(PagedListCursorTest, CountsPagesAndSelectsByIndex) {
    EXPECT_EQ(cursor.pageCount, 3);
    EXPECT_EQ(cursor.lastPageRows, 3);
    struct Case {
        int32_t index, page, row;
    };
    for (const Case& c : {Case{22, 2, 2}, Case{23, 0, 0}, Case{-1, 0, 0}, Case{10, 1, 0}}) {
        EXPECT_EQ(cursor.SetIndex(c.index), c.page) << c.index;
        EXPECT_EQ(cursor.row, c.row) << c.index;
    }
    EXPECT_EQ(cursor.SetCount(30), 3);
    EXPECT_EQ(cursor.pageCount, 3);
    EXPECT_EQ(cursor.lastPageRows, 0);
    PagedListCursor empty{};
    EXPECT_EQ(empty.Init(0, 5, 0, 0, 0), 0);  // no rows: nothing to divide by
    EXPECT_EQ(empty.SetIndex(3), 0);
}

TEST_F(PagedListCursorTest, RowsWrapWithinThePage) {
    cursor.SetIndex(22);
    EXPECT_EQ(Press(3), 0x102);
    EXPECT_EQ(cursor.page, 2);
    EXPECT_EQ(cursor.row, 0);
    EXPECT_EQ(Press(2), 0x101);
    EXPECT_EQ(cursor.row, 2);
    EXPECT_EQ(Press(2), 1);
    EXPECT_EQ(cursor.row, 1);
    EXPECT_EQ(GetInputManager().consulted, uint64_t{1} << 2);
    // Disabled input moves nothing.
    GetInputManager().enabled = 0;
    GetInputManager().repeated = uint64_t{1} << 3;
    EXPECT_EQ(cursor.HandleInput(nullptr, nullptr, 0), 0);
    EXPECT_EQ(cursor.row, 1);
}

TEST_F(PagedListCursorTest, PagingClampsTheRowAndWrapsOnlyWhenAsked) {
    struct Case {
        int32_t wrap, startPage, startRow, bit, step;
        int expected;
        int32_t page, row;
    };
    const Case cases[] = {
        {1, 1, 7, 5, 0, 0x108, 2, 2},  // next page: row clamped to the short last page
        {0, 2, 1, 5, 0, 8, 2, 1},      // no wrap: nothing moves
        {1, 2, 1, 5, 0, 0x108, 0, 1},  // wrap to page 0 keeping the row
        {1, 0, 1, 8, 5, 0x108, 2, 1},  // forward by a step of 5, clamped to the last page
        {1, 0, 9, 4, 0, 0x104, 2, 2},  // back from page 0 wraps to the last page, row clamped
        {0, 0, 9, 4, 0, 4, 0, 9},      // no wrap
        {1, 2, 0, 9, 5, 0x104, 0, 0},  // back by a step, not below page 0
        {1, 1, 0, 8, 0, 0, 1, 0},      // no page step: the step bits are not read
    };
    for (const Case& c : cases) {
        cursor.Init(c.wrap, 23, 10, c.startRow, c.startPage);
        EXPECT_EQ(Press(c.bit, nullptr, nullptr, c.step), c.expected) << c.startPage << "/" << c.bit;
        EXPECT_EQ(cursor.page, c.page) << c.startPage << "/" << c.bit;
        EXPECT_EQ(cursor.row, c.row) << c.startPage << "/" << c.bit;
    }
}

TEST_F(PagedListCursorTest, SkippedItemsArePassedOver) {
    int dummy = 0;
    cursor.SetIndex(4);
    EXPECT_EQ(Press(2, &SkipAll, &dummy), 0x101);  // every item skipped: round the page back to the start
    EXPECT_EQ(cursor.row, 4);
    EXPECT_EQ(Press(3, &SkipAll, &dummy), 0x102);
    EXPECT_EQ(cursor.row, 4);

    std::vector<int32_t> skipped{5, 6, 12, 11};
    cursor.SetIndex(4);
    EXPECT_EQ(Press(3, &SkipListed, &skipped), 2);
    EXPECT_EQ(cursor.Index(), 7);
    // Paging with a predicate goes one page (never by the step) and moves the row up off skipped items.
    cursor.SetIndex(2);
    EXPECT_EQ(Press(8, &SkipListed, &skipped, 5), 0x108);
    EXPECT_EQ(cursor.Index(), 10);
}

int RecordAsked(int32_t item, void* context) {
    static_cast<std::vector<int32_t>*>(context)->push_back(item);
    return 1;
}

TEST_F(PagedListCursorTest, AnEmptyListAsksThePredicateAboutNothing) {
    for (const int32_t wrap : {0, 1}) {
        cursor.Init(wrap, 0, 10, 0, 0);
        std::vector<int32_t> asked;
        for (const int bit : {2, 3, 4, 5, 8, 9}) Press(bit, &RecordAsked, &asked, 1);
        EXPECT_TRUE(asked.empty()) << "wrap " << wrap << ": asked about " << asked.size() << " items";
    }
}

TEST_F(PagedListCursorTest, ToggleFirstLastSwitchesBetweenTheEnds) {
    RestartPulseTimer(1, false);
    cursor.ToggleFirstLast();
    EXPECT_EQ(cursor.Index(), 22);
    EXPECT_EQ(GetPulseTimerValue(1), 255);
    cursor.ToggleFirstLast();
    EXPECT_EQ(cursor.Index(), 0);
}

}  // namespace
