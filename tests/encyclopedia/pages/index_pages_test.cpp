// The index pages: reading keys in plain katakana (and the protagonists' keys), the ids of one page, the cursor's
// commands with their sounds.
#include "encyclopedia/pages/index_pages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/sound/sound_manager.h"
#include "dialogue/sound/message_sound.h"
#include "encyclopedia/encyclopedia_fixtures.h"

namespace {

constexpr int32_t kHero = static_cast<int32_t>(0xC8E0001Au);

// A null key becomes "(none)", since a std::string can't be made from null. This also keeps it
// apart from the empty key that a name over the length limit gets.
std::string Key(const std::string& name, int32_t id) {
    const char* key = NormalizeKanaKey(name.c_str(), id);
    return key != nullptr ? key : "(none)";
}

TEST(IndexKeyTest, HiraganaBecomePlainKatakanaAndTheRestIsKept) {
    struct Case {
        std::string name;
        std::string key;
    };
    // In the first case both the voicing marks and the small forms go: が becomes カ, ぱ becomes ハ, ゃ
    // becomes ヤ and っ becomes ツ. Katakana already in the name keep theirs, as ヴ does. The two long
    // cases set the limit at 256 bytes: one more gives an empty key, not a shortened one.
    const Case cases[] = {
        {"がぱゃっ", "カハヤツ"},
        {"カタカナぁヴー", "カタカナぁヴー"},
        {"Abc あいう1", "Abc アイウ1"},
        {std::string(256, 'a'), std::string(256, 'a')},
        {std::string(257, 'a'), ""},
        {"あ\xE3\x81", "ア\xE3\x81"},  // a cut character ends at the terminator
    };
    for (const Case& c : cases) EXPECT_EQ(Key(c.name, 5), c.key) << c.name;
    EXPECT_EQ(NormalizeKanaKey(nullptr, 5), nullptr);
    EXPECT_EQ(NormalizeKanaKey("", 5), nullptr);
}

// The added ヶ stands after ン in the katakana block, so a key that starts with it follows names in
// ordinary kana. The id alone decides this: under id 5 the same names get neither the ヶ nor the
// change from ヴ to ウ.
TEST(IndexKeyTest, AProtagonistsKeySortsLettersAfterTheKanaAndVuWithU) {
    ASSERT_TRUE(IsProtagonistCharacterId(kHero));  // loads the ids
    EXPECT_FALSE(IsProtagonistCharacterId(5));
    struct Case {
        std::string name;
        std::string hero;
        std::string other;
    };
    const Case cases[] = {
        {"Ａｃｅ", "ヶＡｃｅ", "Ａｃｅ"},
        {"９号", "ヶ９号", "９号"},
        {"ヴィオ", "ウィオ", "ヴィオ"},
        {"あきら", "アキラ", "アキラ"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Key(c.name, kHero), c.hero) << c.name;
        EXPECT_EQ(Key(c.name, 5), c.other) << c.name;
    }
    // The name has 85 characters of three bytes, and ヶ in front would make it 258 bytes. The key
    // is cut to 84 whole characters, 84 * 3 = 252, with the ヶ kept.
    std::string longName = "Ａ";
    for (int i = 0; i < 84; ++i) longName += "ア";  // 255 bytes
    const std::string key = Key(longName, kHero);
    EXPECT_EQ(key.size(), 252u);
    EXPECT_EQ(key.substr(0, 6), "ヶＡ");
}

// An index of entries: an id (found), 0 (no entry here); past its end nothing more.
std::vector<int32_t> g_entries;
int32_t g_asked = 0;
int32_t EntryAt(int32_t index, int32_t* id) {
    ++g_asked;
    if (index < 0 || index >= static_cast<int32_t>(g_entries.size())) return kIdPastEnd;
    if (g_entries[static_cast<std::size_t>(index)] == 0) return kIdNoEntry;
    *id = g_entries[static_cast<std::size_t>(index)];
    return kIdFound;
}
int32_t NeverAnEntry(int32_t, int32_t*) {
    ++g_asked;
    return kIdNoEntry;
}

// The skip counts ids found, not positions: a skip of 1 passes 10, and the gap after it costs
// nothing, so 11, 12 and 13 follow. A count larger than what is left returns the rest.
TEST(CollectIndexIdsTest, APageOfIdsAfterTheSkippedOnes) {
    g_entries = {10, 0, 11, 12, 0, 13};
    struct Case {
        int32_t skip, count;
        std::vector<int32_t> ids;
    };
    const Case cases[] = {
        {0, 2, {10, 11}}, {1, 5, {11, 12, 13}}, {3, 84, {13}}, {4, 2, {}}, {0, 0, {}}, {-1, 2, {}},
    };
    for (const Case& c : cases) {
        std::array<int32_t, kIndexPageCapacity> out{};
        const int32_t n = CollectIndexIds(EntryAt, c.skip, c.count, out);
        EXPECT_EQ(std::vector<int32_t>(out.begin(), out.begin() + n), c.ids) << c.skip << " " << c.count;
        // An id of -1 follows the last one collected. It is checked for valid arguments only; for
        // a count of 0 or a negative skip, just the returned 0 is.
        if (c.count >= 1 && c.skip >= 0) {
            EXPECT_EQ(out[static_cast<std::size_t>(n)], -1);
        }
    }
    // A table that answers "no entry" for ever ends after 4096 positions instead of looping.
    std::array<int32_t, kIndexPageCapacity> out{};
    // The cases above raised this counter through EntryAt, so it has to start again from 0.
    g_asked = 0;
    EXPECT_EQ(CollectIndexIds(NeverAnEntry, 0, 10, out), 0);
    EXPECT_EQ(g_asked, 4096);
}

class IndicesItemTest : public ::testing::Test {
protected:
    void SetUp() override { GetSoundManager().Reset(); }
    void TearDown() override {
        GetSoundManager().Reset();
        CloseSoundGate();
    }
    // A grid of 3 columns by 4 rows over `total` items.
    static IndicesItem Grid(uint16_t total, int32_t position) {
        // One page holds 3 * 4 = 12 items. The total must be set before the position, because a
        // position past the total is ignored.
        IndicesItem item{0, 3, 4, 0, 0, 0};
        item.SetTotal(total, 0);
        item.SetPosition(position);
        return item;
    }
    // The sound effects the move queued.
    static std::vector<int> MoveSounds(IndicesItem& item, int32_t command, bool& moved) {
        // The reset drops cues left by an earlier move, so the list returned holds this move's
        // alone.
        GetSoundManager().Reset();
        OpenSoundGate();
        moved = item.Move(command);
        return encytest::QueuedSoundCues();
    }
};

// Items are numbered down the columns, so a position is page * 12 + column * 4 + row. Position 9
// is column 2, row 1, and moving right gives 12 + 1 = 13. With 14 items, right from 11 would give
// 15, which doesn't exist, so the cursor goes to 12. A successful move queues cue 5; a refused one
// queues cue 6 for commands 14 and 15 and nothing for the other refused commands here.
TEST_F(IndicesItemTest, CommandsMoveTheCursorAcrossPagesWithTheirSounds) {
    struct Case {
        const char* what;
        uint16_t total;
        int32_t from, command;
        bool moved;
        int32_t to;
        std::vector<int> sounds;
    };
    const Case cases[] = {
        {"right from the last column: same row on the next page", 30, 9, 4, true, 13, {5}},
        {"right with no item there: the next page's first", 14, 11, 4, true, 12, {5}},
        {"down within a column", 30, 0, 2, true, 1, {5}},
        {"down at a column's foot", 30, 3, 2, false, 3, {}},
        {"left in the first column of the first page", 30, 2, 3, false, 2, {}},
        {"next item at the last item", 30, 29, 14, false, 29, {6}},
        {"previous item at the first item", 30, 0, 15, false, 0, {6}},
        {"wrap forward from the last item", 30, 29, 49, true, 0, {5}},
        {"wrap back from the first item", 30, 0, 50, true, 29, {5}},
        {"next page clamps to the last item", 30, 20, 61, true, 29, {5}},
        {"previous page on the first page", 30, 5, 62, false, 5, {}},
    };
    for (const Case& c : cases) {
        IndicesItem item = Grid(c.total, c.from);
        bool moved = false;
        EXPECT_EQ(MoveSounds(item, c.command, moved), c.sounds) << c.what;
        EXPECT_EQ(moved, c.moved) << c.what;
        EXPECT_EQ(item.AbsolutePosition(), c.to) << c.what;
    }
}

// Thirty items fill pages of 12, 12 and 6. Going back from 0 gives page 2 and cursor 5, that is 2
// * 12 + 5 = 29. PositionAfter reports the target through its two arguments, and SetPosition is
// what moves the item.
TEST_F(IndicesItemTest, PositionsAfterWrapAndAnEmptyIndexHasNone) {
    IndicesItem item = Grid(30, 0);
    EXPECT_EQ(item.pageCount, 3);
    int32_t cursor = -1;
    int32_t page = -1;
    ASSERT_TRUE(item.PositionAfter(-1, cursor, page));
    EXPECT_EQ(page * 12 + cursor, 29);
    item.SetPosition(29);
    ASSERT_TRUE(item.PositionAfter(1, cursor, page));
    EXPECT_EQ(page * 12 + cursor, 0);
    item.SetPosition(40);
    EXPECT_EQ(item.AbsolutePosition(), 29) << "a position past the total changes nothing";
    EXPECT_FALSE(Grid(0, 0).PositionAfter(1, cursor, page));
}

}  // namespace
