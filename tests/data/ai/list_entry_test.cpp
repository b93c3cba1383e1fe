// Entry arrays of the AI's candidate lists: reset, compaction, the leading run and the three sorts.
#include "data/ai/list_entry.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using vela::mt::ListEntry;

// Each element pointer and firstShort record the entry's starting place. The vector gets its full
// size before the loop, so it never reallocates and the pointers into it stay valid.
std::vector<ListEntry> WithKeys(std::vector<int32_t> keys) {
    std::vector<ListEntry> entries(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        entries[i].primaryKey = keys[i];
        entries[i].element = &entries[i];  // marks where each came from
        entries[i].firstShort = static_cast<uint16_t>(i);
    }
    return entries;
}

std::vector<int32_t> Keys(const std::vector<ListEntry>& entries) {
    std::vector<int32_t> keys;
    for (const ListEntry& e : entries) keys.push_back(e.primaryKey);
    return keys;
}

// The reset state is not all zero: firstShort and lastShort must hold 0xFFFF, so an entry that was
// merely zeroed fails this check.
bool IsReset(const ListEntry& e) {
    return e.element == nullptr && e.second == nullptr && e.primaryKey == 0 && e.secondaryKey == 0 &&
           e.firstShort == 0xFFFF && e.secondShort == 0 && e.tertiaryKey == 0 && e.lastShort == 0xFFFF;
}

TEST(ListEntryTest, CompactsUsedEntriesInOrderAndResetsTheRest) {
    std::vector<ListEntry> entries = WithKeys({0, 5, 0, 7});
    // A primary key of 0 marks an entry as unused. The used ones at places 1 and 3 move to 0 and
    // 1, giving a count of 2.
    EXPECT_EQ(vela::mt::CompactEntries(entries.data(), 4), 2);
    EXPECT_EQ(Keys(entries), (std::vector<int32_t>{5, 7, 0, 0}));
    // firstShort still holds the starting places 1 and 3, which shows that whole entries moved and
    // not just their keys.
    EXPECT_EQ(entries[0].firstShort, 1);
    EXPECT_EQ(entries[1].firstShort, 3);
    EXPECT_TRUE(IsReset(entries[2]));
    EXPECT_TRUE(IsReset(entries[3]));

    // No used entry: nothing is touched.
    std::vector<ListEntry> empty = WithKeys({0, 0, 0});
    EXPECT_EQ(vela::mt::CompactEntries(empty.data(), 3), 0);
    // A reset would have turned this 2 into 0xFFFF.
    EXPECT_EQ(empty[2].firstShort, 2);
    EXPECT_EQ(vela::mt::CompactEntries(nullptr, 3), 0);
    EXPECT_EQ(vela::mt::CompactEntries(entries.data(), 0), 0);
}

TEST(ListEntryTest, KeepsTheLeadingRunOfTheFirstKey) {
    // The run ends at the first differing key: in {3, 2, 3} the last 3 is not counted and is reset
    // too. Key 0 counts like any other here, unlike in CompactEntries, so {0, 0, 1} keeps 2.
    const struct {
        std::vector<int32_t> keys;
        int32_t kept;
        std::vector<int32_t> after;
    } cases[] = {{{3, 3, 2}, 2, {3, 3, 0}}, {{4}, 1, {4}}, {{3, 2, 3}, 1, {3, 0, 0}}, {{0, 0, 1}, 2, {0, 0, 0}}};
    for (const auto& test : cases) {
        std::vector<ListEntry> entries = WithKeys(test.keys);
        EXPECT_EQ(vela::mt::KeepLeadingRun(entries.data(), static_cast<int32_t>(entries.size())), test.kept);
        EXPECT_EQ(Keys(entries), test.after);
        // The last entry is reset unless the run fills the whole array, as {4} does with a kept
        // count of 1.
        EXPECT_TRUE(IsReset(entries.back()) || test.kept == static_cast<int32_t>(entries.size()));
    }
    EXPECT_EQ(vela::mt::KeepLeadingRun(nullptr, 2), 0);
}

TEST(ListEntryTest, ResetsRangesAndRefusesEmptyOnes) {
    std::vector<ListEntry> entries = WithKeys({1, 2, 3});
    // The end pointer is exclusive: equal pointers form an empty range, and +1 to +3 resets places
    // 1 and 2.
    EXPECT_FALSE(vela::mt::ResetEntryRange(entries.data() + 1, entries.data() + 1));
    EXPECT_FALSE(vela::mt::ResetEntries(entries.data(), 0));
    EXPECT_FALSE(vela::mt::ResetEntries(nullptr, 3));
    EXPECT_TRUE(vela::mt::ResetEntryRange(entries.data() + 1, entries.data() + 3));
    EXPECT_EQ(Keys(entries), (std::vector<int32_t>{1, 0, 0}));
    EXPECT_TRUE(IsReset(entries[2]));
    EXPECT_TRUE(vela::mt::ResetEntries(entries.data(), 1));
    EXPECT_TRUE(IsReset(entries[0]));
}

TEST(ListEntryTest, SortsByEachKeyInEitherDirection) {
    std::vector<ListEntry> entries = WithKeys({5, -2, 9, 0});
    vela::mt::SortEntriesByPrimaryKey(entries.data(), 4, true);
    EXPECT_EQ(Keys(entries), (std::vector<int32_t>{-2, 0, 5, 9}));
    vela::mt::SortEntriesByPrimaryKey(entries.data(), 4, false);
    EXPECT_EQ(Keys(entries), (std::vector<int32_t>{9, 5, 0, -2}));

    // The two keys run in opposite directions, so each of the following descending sorts has to
    // reverse the array.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i].secondaryKey = static_cast<int32_t>(i) - 2;    // -2, -1, 0, 1
        entries[i].tertiaryKey = static_cast<uint16_t>(0xFFFF - i);  // unsigned: 0xFFFF is the largest
    }
    vela::mt::SortEntriesBySecondaryKey(entries.data(), 4, false);
    EXPECT_EQ(entries[0].secondaryKey, 1);
    EXPECT_EQ(entries[3].secondaryKey, -2);
    vela::mt::SortEntriesByTertiaryKey(entries.data(), 4, false);
    EXPECT_EQ(entries[0].tertiaryKey, 0xFFFF);
    EXPECT_EQ(entries[3].tertiaryKey, 0xFFFC);

    // A single entry stays as it is.
    std::vector<ListEntry> one = WithKeys({8});
    vela::mt::SortEntriesByPrimaryKey(one.data(), 1, true);
    EXPECT_EQ(one[0].element, &one[0]);
}

TEST(ListEntryTest, SortsKeepEqualKeysInTheirListOrder) {
    // A full unit list's worth of entries with three keys: within each key the entries stay in their first order,
    // whichever direction the sort goes.
    std::vector<int32_t> keys;
    // Since 7 % 3 is 1, the keys cycle 0, 1, 2 and each occurs 43 times.
    for (int32_t i = 0; i < 129; ++i) keys.push_back((i * 7) % 3);
    for (const bool ascending : {true, false}) {
        std::vector<ListEntry> entries = WithKeys(keys);
        vela::mt::SortEntriesByPrimaryKey(entries.data(), static_cast<int32_t>(entries.size()), ascending);
        for (std::size_t i = 1; i < entries.size(); ++i) {
            const ListEntry& a = entries[i - 1];
            const ListEntry& b = entries[i];
            EXPECT_TRUE(ascending ? a.primaryKey <= b.primaryKey : a.primaryKey >= b.primaryKey);
            if (a.primaryKey == b.primaryKey) {
                // Equal keys are adjacent after sorting, so comparing neighbours is enough.
                // Sorting upwards and then reversing the array would fail here for the descending
                // case.
                EXPECT_LT(a.firstShort, b.firstShort) << "entry " << i;
            }
        }
    }
}

}  // namespace
