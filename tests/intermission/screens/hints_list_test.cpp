// The hints list: its rows are the seen hints in number order, and the direction inputs move the cursor within a
// page of 12 (wrapping) or a page at a time (clamped to the last hint).
#include "intermission/screens/hints_list.h"

#include <gtest/gtest.h>

#include <cstring>

#include "app/progress/game_progress.h"

namespace {

TEST(HintsList, RowsAreTheSeenHintsInNumberOrder) {
    std::memset(&GetSystemProgress(), 0, sizeof(SystemProgress));
    std::memset(&GetGameProgress(), 0, sizeof(GameProgress));
    EXPECT_EQ(BuildHintsList().count, 0) << "nothing seen: nothing to show";
    for (const int n : {131, 0, 101, 7, 132, 159}) SetProgressBit160(n);
    const HintsList list = BuildHintsList();
    ASSERT_EQ(list.count, 4) << "only table hints are listed";
    const int32_t expected[] = {0, 7, 101, 131};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(list.entries[i].number, expected[i]);
        EXPECT_EQ(list.entries[i].record, GetHintRecord(expected[i]));
    }
    std::memset(&GetSystemProgress(), 0, sizeof(SystemProgress));
    std::memset(&GetGameProgress(), 0, sizeof(GameProgress));
}

TEST(HintsList, PageCount) {
    for (const auto& [count, pages] : {std::pair{0, 0}, {1, 1}, {12, 1}, {13, 2}, {24, 2}, {25, 3}, {132, 11}}) {
        EXPECT_EQ(HintsPageCount(count), pages) << count;
    }
}

TEST(HintsList, CursorMoves) {
    using M = HintsCursorMove;
    struct Case {
        int32_t count;
        int32_t cursor;
        M move;
        int32_t after;
    };
    const Case cases[] = {
        // 13 seen hints: two pages, the second with one row.
        {13, 11, M::Down, 0},    // the first page's last row wraps to its first
        {13, 5, M::Down, 6},
        {13, 0, M::Up, 11},      // the first row wraps to the page's last
        {13, 5, M::Up, 4},
        {13, 5, M::Right, 12},   // one page on, clamped to the last hint
        {13, 12, M::Left, 0},    // 12 rows back
        {13, 0, M::Left, 0},     // no page before the first
        {13, 12, M::Right, 12},  // no page after the last
        {13, 12, M::Down, 12},   // the second page's only row stays
        {13, 12, M::Up, 12},     // its last row would be 23: clamped to the last hint
        // One short page: its rows are the count.
        {5, 0, M::Up, 4},
        {5, 4, M::Down, 0},
        {5, 2, M::Right, 2},
        {1, 0, M::Down, 0},
        // Two full pages, and a third with one row.
        {24, 12, M::Up, 23},
        {24, 23, M::Down, 12},
        {24, 11, M::Right, 23},
        {25, 13, M::Right, 24},
        {25, 24, M::Up, 24},
        {25, 20, M::Left, 8},
        {0, 0, M::Down, 0},      // an empty list has nowhere to go
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MoveHintsCursor(c.cursor, c.count, c.move), c.after)
            << "count " << c.count << " cursor " << c.cursor << " move " << static_cast<int>(c.move);
    }
}

}  // namespace
