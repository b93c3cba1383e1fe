// The bonus selection list's input: cursor and paging by keys, the mouse's rows, arrows and wheel, and the cues.
#include "script/bonus/bonus_select_list.h"
#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "app/sound/sound_manager.h"
#include "support/se_requests.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr uint64_t Bit(int n) { return uint64_t{1} << n; }

class BonusSelectListTest : public testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    static void Clear() {
        GetSoundManager().Shutdown();
        GetMouseState().Reset();
        InputManager& input = GetInputManager();
        input.enabled = 1;
        input.triggered = 0;
    }
    // A list of `count` items on the page and row given.
    BonusListState List(int32_t count, int32_t page, int32_t cursor) {
        BonusListState list;
        SetupBonusList(list, rows_, count);
        list.page = page;
        list.cursor = cursor;
        return list;
    }
    // The mouse at the design-screen pixel, with a left press and a wheel step when asked.
    static void Mouse(int32_t x, int32_t y, bool press = false, int32_t wheel = 0) {
        MouseState& mouse = GetMouseState();
        mouse.posX = x;
        mouse.posY = y;
        mouse.moved = 1;
        mouse.buttonsPressed = press ? 1u : 0u;
        mouse.wheel = wheel;
    }

    BonusListRow rows_[12];
};

TEST_F(BonusSelectListTest, KeysMoveTheCursorAndPagesAndClampAtTheEnds) {
    struct Case {
        const char* name;
        int32_t count, page, cursor;
        int bit;
        int32_t result, pageAfter, cursorAfter;
        bool cue;  // cue 5 played
    };
    // 12 items: pages 0 and 1 full, page 2 holds rows 0 and 1.
    const Case cases[] = {
        {"up from the top wraps to the last row", 12, 0, 0, 2, -1, 0, 4, true},
        {"down from the last row wraps to the top", 12, 0, 4, 3, -1, 0, 0, true},
        {"up on the short last page", 12, 2, 0, 2, -1, 2, 1, true},
        {"down on the short last page", 12, 2, 1, 3, -1, 2, 0, true},
        {"right onto the last page clamps the cursor", 12, 1, 4, 5, -1, 2, 1, true},
        {"right past the last page stays, silent", 12, 2, 1, 5, -1, 2, 1, false},
        {"left on the first page stays, silent", 12, 0, 3, 4, -1, 0, 3, false},
        {"left", 12, 2, 1, 4, -1, 1, 1, true},
        {"ok gives page x 5 + row", 12, 1, 3, 0, 8, 1, 3, false},
        {"ok on an empty list gives 0", 0, 0, 0, 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        BonusListState list = List(c.count, c.page, c.cursor);
        GetInputManager().triggered = Bit(c.bit);
        EXPECT_EQ(HandleBonusListInput(list), c.result);
        EXPECT_EQ(list.page, c.pageAfter);
        EXPECT_EQ(list.cursor, c.cursorAfter);
        EXPECT_EQ(testsupport::RequestedSeCues(), c.cue ? std::vector<int>{5} : std::vector<int>{});
    }
    Clear();
    BonusListState list = List(12, 1, 2);
    GetInputManager().triggered = Bit(1) | Bit(0);  // cancel comes first
    EXPECT_EQ(HandleBonusListInput(list), -2);
    EXPECT_EQ(testsupport::RequestedSeCues(), std::vector<int>{7});
}

TEST_F(BonusSelectListTest, TheMouseHoversRowsWithItemsClicksThemAndPages) {
    // Row 2's middle: y = -0.16 (pixel 454); x = 0 (pixel 960).
    BonusListState list = List(12, 0, 0);
    Mouse(960, 454);
    EXPECT_EQ(HandleBonusListInput(list), -1);
    EXPECT_EQ(list.cursor, 2);
    EXPECT_EQ(testsupport::RequestedSeCues(), std::vector<int>{5});
    Mouse(960, 454, true);
    EXPECT_EQ(HandleBonusListInput(list), 2);
    // Right of the rows (x 0.97) and outside the arrows: nothing.
    Mouse(1891, 454, true);
    EXPECT_EQ(HandleBonusListInput(list), -1);

    // On the short last page, row 3's slot is empty: hovering it keeps the cursor, clicking it chooses nothing.
    list = List(12, 2, 0);
    const int32_t row3 = 454 + 132;  // y + 0.245
    Clear();
    Mouse(960, row3);
    EXPECT_EQ(HandleBonusListInput(list), -1);
    EXPECT_EQ(list.cursor, 0);
    EXPECT_TRUE(testsupport::RequestedSeCues().empty());
    Mouse(960, row3, true);
    EXPECT_EQ(HandleBonusListInput(list), -1);

    // The page arrows (y -0.9) and the wheel.
    list = List(12, 0, 4);
    Mouse(1834, 54, true);  // forward arrow
    EXPECT_EQ(HandleBonusListInput(list), -1);
    EXPECT_EQ(list.page, 1);
    Mouse(0, 1079, false, -1);  // wheel down: forward onto the last page, cursor clamped
    EXPECT_EQ(HandleBonusListInput(list), -1);
    EXPECT_EQ(list.page, 2);
    EXPECT_EQ(list.cursor, 1);
    Mouse(1632, 54, true);  // back arrow (x 0.7)
    EXPECT_EQ(HandleBonusListInput(list), -1);
    EXPECT_EQ(list.page, 1);
    Mouse(0, 1079, false, 1);  // wheel up
    EXPECT_EQ(HandleBonusListInput(list), -1);
    EXPECT_EQ(list.page, 0);
    // The mouse switched off: neither clicks nor the wheel act.
    GetMouseState().enabled = 0;
    Mouse(1834, 54, true, -1);
    EXPECT_EQ(HandleBonusListInput(list), -1);
    EXPECT_EQ(list.page, 0);
}

}  // namespace
