// The custom BGM list set over small libraries: title order, grouping by artist, album and tag with their
// representatives, regrouping by Retag, libraries whose saved counts understate the groups, and the work tag names.
#include "music/library/custom_bgm_lists.h"

#include "data/master/runtime_build.h"
#include "data/records/master_rows.h"
#include "data/runtime_tables.h"
#include "ui/providers/bgm_requests.h"
#include "ui/providers/music_lists.h"
#include "support/scene_texts.h"
#include "data/providers/sys_text.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// A library record: title rank, artist index, album index, tag key.
struct LibraryRow {
    int16_t rank;
    int16_t artist;
    int16_t album;
    int32_t tag;
};

// Each test shares the process-wide lists, work tag list and BGM settings, so both SetUp and
// TearDown drop them. The lists go before the settings because tree nodes point at records kept in
// that library. TearDown also clears the system texts and the runtime tables, which the tag name
// test fills.
class CustomBgmListsTest : public testing::Test {
protected:
    void SetUp() override {
        DestroyCustomMusicList();
        DestroyMusicSelectionList();
        ResetBgmSettings();
    }
    void TearDown() override {
        DestroyCustomMusicList();
        DestroyMusicSelectionList();
        ResetBgmSettings();
        GetMainSysTextDictionary().Clear(true);
        rask::mt::DataOfRuntimeBuild::Destroy();
    }

    // Writes the rows straight into the library by position and sets the record count alone. The
    // artist and album counts keep the value the reset gave them, 0, which the test about
    // understated counts relies on.
    static void UseLibrary(const std::vector<LibraryRow>& rows) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            UserMusicRecord& r = *UserMusicRecordAt(static_cast<int32_t>(i));
            ClearUserMusicRecord(r);
            // The values are unsigned 16-bit cells, so an artist of -1 is stored as 0xFFFF and
            // sorts before 0 only when it is read back as signed.
            r.values[kUserMusicTitleRank] = static_cast<uint16_t>(rows[i].rank);
            r.values[kUserMusicArtistIndex] = static_cast<uint16_t>(rows[i].artist);
            r.values[kUserMusicAlbumIndex] = static_cast<uint16_t>(rows[i].album);
            SetUserMusicTagKey(r, rows[i].tag);
        }
        SetUserMusicCount(static_cast<int32_t>(rows.size()));
    }
    // The order matters: the library must be filled before the pools are allocated, and the pools
    // must exist before Build inserts nodes. The set returned is the shared one, so a second call
    // within a test rebuilds it.
    static CustomBgmListSet& Built(const std::vector<LibraryRow>& rows) {
        UseLibrary(rows);
        CustomBgmListSet& set = GetCustomBgmLists();
        set.AllocatePools();
        set.Build();
        return set;
    }
    static UserMusicRecord* Rec(int n) { return UserMusicRecordAt(n); }
    // The library positions of a node's children's records.
    static std::vector<int> Children(const MusicTreeNode* node) {
        std::vector<int> out;
        for (int32_t i = 0; i < MusicTreeChildCount(node); ++i) {
            // Subtracting the address of record 0 gives the library position, which holds as long
            // as node records point into the one library array.
            out.push_back(static_cast<int>(MusicTreeChild(node, i)->record - Rec(0)));
        }
        return out;
    }
    // Reads each group's key from its representative record, so a comparison also shows that the
    // representative carries the tag of its group.
    static std::vector<int32_t> TagGroups(const CustomBgmListSet& set) {
        std::vector<int32_t> keys;
        const MusicTreeNode& root = set.trees[kTagTree].root;
        for (int32_t i = 0; i < MusicTreeChildCount(&root); ++i) {
            keys.push_back(UserMusicTagKey(*MusicTreeChild(&root, i)->record));
        }
        return keys;
    }
};

TEST_F(CustomBgmListsTest, TracksFollowTitleRankAndEqualRanksKeepLibraryOrder) {
    CustomBgmListSet& set = Built({{2, 0, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}});
    EXPECT_EQ(set.built, 1);
    EXPECT_EQ(set.recordCount, 4);
    // Ranks 2, 0, 1, 1 put record 1 first, then records 2 and 3, which tie at rank 1 and keep
    // their library order, then record 0.
    EXPECT_EQ(Children(&set.trees[kAllTracksTree].root), (std::vector<int>{1, 2, 3, 0}));
    EXPECT_TRUE(HasCustomBgmList());
}

TEST_F(CustomBgmListsTest, GroupsAreOrderedByKeyAndStandForThemByTheirFirstRecord) {
    // Artists 5, -1, 5 and 0; albums 3, 3, 1, 1; tags 7, 2, 7, and 0xFFFFFFFF (largest as unsigned).
    CustomBgmListSet& set = Built({{3, 5, 3, 7}, {1, -1, 3, 2}, {0, 5, 1, 7}, {2, 0, 1, -1}});
    const MusicTreeNode& artists = set.trees[kArtistTree].root;
    ASSERT_EQ(set.artistGroupCount, 3);
    // The representatives are record 1 for artist -1, record 3 for artist 0 and record 0 for
    // artist 5.
    EXPECT_EQ(Children(&artists), (std::vector<int>{1, 3, 0})) << "signed order: -1, 0, 5";
    EXPECT_EQ(Children(MusicTreeChild(&artists, 2)), (std::vector<int>{2, 0})) << "by title rank";
    // Record 2 has rank 0 and is listed first inside the group, yet record 0 represents it: the
    // choice follows library order, not title order.
    EXPECT_EQ(MusicTreeChild(&artists, 2)->record, Rec(0)) << "the group's first record in library order";

    ASSERT_EQ(set.albumGroupCount, 2);
    // Album 1 holds records 2 and 3 and album 3 holds records 0 and 1, so the representatives are
    // 2 and 0.
    EXPECT_EQ(Children(&set.trees[kAlbumTree].root), (std::vector<int>{2, 0}));
    EXPECT_EQ(Children(MusicTreeChild(&set.trees[kAlbumTree].root, 0)), (std::vector<int>{2, 3}));

    EXPECT_EQ(set.tagGroupCount, 3);
    // Tag keys compare as unsigned, so -1 comes last here, while the artist index -1 came first.
    EXPECT_EQ(TagGroups(set), (std::vector<int32_t>{2, 7, -1}));
}

TEST_F(CustomBgmListsTest, GroupsBeyondTheSavedCountsStillFit) {
    // The saved block says no artists and no albums, while the records use three indices of each.
    CustomBgmListSet& set = Built({{0, 0, 4, 9}, {1, 1, 5, 10}, {2, 2, 6, 11}});
    // These two asserts guard the premise. Pools sized from the saved counts would leave no nodes
    // for artist or album groups, and the three groups expected below could not be built.
    ASSERT_EQ(GetArtistCount(), 0);
    ASSERT_EQ(GetAlbumCount(), 0);
    EXPECT_EQ(set.built, 1);
    EXPECT_EQ(set.artistGroupCount, 3);
    EXPECT_EQ(set.albumGroupCount, 3);
    EXPECT_EQ(set.tagGroupCount, 3);
    EXPECT_TRUE(HasCustomBgmList());
}

TEST_F(CustomBgmListsTest, RetagMovesTheRecordAndKeepsTheGroupCountsTrue) {
    CustomBgmListSet& set = Built({{0, 0, 0, 2}, {1, 0, 0, 1}, {2, 0, 0, 1}, {3, 0, 0, 1}});
    ASSERT_EQ(TagGroups(set), (std::vector<int32_t>{1, 2}));

    // The only record of tag 2 leaves: its group goes, a group of tag 5 comes.
    ASSERT_TRUE(set.Retag(5, Rec(0)));
    EXPECT_EQ(UserMusicTagKey(*Rec(0)), 5);
    EXPECT_EQ(set.tagGroupCount, 2);
    EXPECT_EQ(TagGroups(set), (std::vector<int32_t>{1, 5}));
    // FindGroup goes by the tag the record has now, so it is asked after Retag has stored the new
    // key.
    EXPECT_EQ(Children(set.FindGroup(kTagTree, Rec(0))), (std::vector<int>{0}));

    // The representative of a larger group leaves: the group stays and its next track stands for it.
    ASSERT_TRUE(set.Retag(5, Rec(1)));
    MusicTreeNode* ones = MusicTreeChild(&set.trees[kTagTree].root, 0);
    EXPECT_EQ(ones->record, Rec(2));
    EXPECT_EQ(Children(ones), (std::vector<int>{2, 3}));
    EXPECT_EQ(Children(set.FindGroup(kTagTree, Rec(0))), (std::vector<int>{0, 1})) << "by title rank";
    EXPECT_EQ(set.tagGroupCount, 2);
    // The other views do not depend on the tag.
    EXPECT_EQ(Children(&set.trees[kAllTracksTree].root), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(CustomBgmListsTest, EveryTagOfTheGridOnOneRecordNeverRunsOutOfNodes) {
    CustomBgmListSet& set = Built({{0, 0, 0, 0}});
    // The first pass retags the record to key 0, which it already has; that must succeed too and
    // leave one group. Every later pass empties one group and opens another, so the removed nodes
    // have to return to the pool for the next insert.
    for (int32_t key = 0; key <= 22; ++key) {
        ASSERT_TRUE(set.Retag(key, Rec(0))) << key;
        ASSERT_EQ(set.tagGroupCount, 1);
        ASSERT_EQ(TagGroups(set), (std::vector<int32_t>{key}));
        ASSERT_EQ(Children(MusicTreeChild(&set.trees[kTagTree].root, 0)), (std::vector<int>{0}));
    }
    // Three records each in a group of their own, moved round the keys.
    CustomBgmListSet& three = Built({{0, 0, 0, 0}, {1, 0, 0, 1}, {2, 0, 0, 2}});
    // Key modulo 3 picks the record, so the three take turns: key 3 moves record 0, key 4 record
    // 1, key 5 record 2. The last moves are key 20 on record 2, 21 on record 0 and 22 on record 1,
    // which leaves the groups 20, 21 and 22.
    for (int32_t key = 3; key <= 22; ++key) ASSERT_TRUE(three.Retag(key, Rec(key % 3))) << key;
    EXPECT_EQ(three.tagGroupCount, 3);
    EXPECT_EQ(TagGroups(three), (std::vector<int32_t>{20, 21, 22}));
}

TEST_F(CustomBgmListsTest, AnEmptyLibraryBuildsNothingAndANeverMadeSetIsLeftAlone) {
    RefreshCustomBgmLists();
    EXPECT_EQ(ExistingCustomBgmLists(), nullptr) << "a refresh makes no set";
    EXPECT_FALSE(IsCustomBgmListBusy());
    EXPECT_FALSE(HasCustomBgmList());

    CustomBgmListSet& set = Built({});
    // An empty library still counts as built, so the built flag alone does not mean there is a
    // list to show; HasCustomBgmList stays false.
    EXPECT_EQ(set.built, 1);
    EXPECT_EQ(set.recordCount, 0);
    EXPECT_EQ(set.trees[kAllTracksTree].Capacity(), 0) << "no pools for no records";
    EXPECT_FALSE(HasCustomBgmList());
    EXPECT_FALSE(IsCustomBgmListBusy());

    UseLibrary({{0, 0, 0, 0}});
    // Here the set exists, so the refresh rebuilds it. It must also provide pools, since the empty
    // build left a capacity of 0.
    RefreshCustomBgmLists();
    EXPECT_TRUE(HasCustomBgmList());
    DestroyCustomMusicList();
    EXPECT_EQ(ExistingCustomBgmLists(), nullptr);
    EXPECT_FALSE(HasCustomBgmList());
}

TEST_F(CustomBgmListsTest, TreeOperationsOnAFullPoolAndForeignNodes) {
    // A tree of its own, apart from the shared set. The library records serve only as distinct
    // pointers, so their contents do not matter.
    MusicTree tree;
    EXPECT_EQ(InsertMusicTreeNode(&tree.root, tree, Rec(0), nullptr), nullptr) << "no pool yet";
    ASSERT_TRUE(AllocateMusicTreePool(tree, 2));
    MusicTreeNode* a = InsertMusicTreeNode(&tree.root, tree, Rec(0), nullptr);
    // b goes below a, not below the root, which makes a chain of two levels and uses up the pool
    // of two.
    MusicTreeNode* b = InsertMusicTreeNode(a, tree, Rec(1), nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(InsertMusicTreeNode(&tree.root, tree, Rec(2), nullptr), nullptr) << "the pool is spent";
    EXPECT_EQ(b->parent, a);
    EXPECT_EQ(FindMusicTreeNode(&tree.root, Rec(1), nullptr, true), b);
    EXPECT_EQ(FindMusicTreeNode(a, Rec(0), nullptr, true), nullptr) << "skipping itself";
    // a is the parent of b, so a search below b must not find it; the refused removal below rests
    // on the same rule.
    EXPECT_EQ(ContainsMusicTreeNode(b, a), nullptr);
    EXPECT_FALSE(RemoveMusicTreeNode(b, tree, a)) << "a is not below b";
    // Removing a node takes its whole subtree along, so b must not be used after this call.
    EXPECT_TRUE(RemoveMusicTreeNode(&tree.root, tree, a));
    EXPECT_EQ(tree.FreeNodes(), 2) << "a and its child went back";
    EXPECT_EQ(MusicTreeChildCount(&tree.root), 0);
}

TEST_F(CustomBgmListsTest, TagNamesComeFromTheSystemTextsAndTheWorkRows) {
    const std::vector<contentkit::TextBlockEntry> texts = {{"BTKW_EDITBGM_TAG_NONE", {"No tag"}, {}},
                                                           {"BTKW_EDITBGM_TAG_USER_3", {"Mine 3"}, {}}};
    testsupport::SetSystemTexts(texts);
    EXPECT_EQ(GetMusicTagName(-1), nullptr);
    EXPECT_STREQ(GetMusicTagName(0), "No tag");
    EXPECT_STREQ(GetMusicTagName(3), "Mine 3");
    // Key 4 is the first one here that needs a work row rather than a system text, and the product
    // name table is not set yet.
    EXPECT_EQ(GetMusicTagName(4), nullptr) << "no work rows";
    EXPECT_EQ(GetWorkTagList().Count(), 0);

    // Works 7, 7, 8, 7: three entries (a work counts again after another one).
    DestroyMusicSelectionList();
    std::array<ProductNameRow, 4> rows{};
    const std::array<uint8_t, 4> works = {7, 7, 8, 7};
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].work = works[i];
    auto* db = rask::mt::DataOfRuntimeBuild::Instance();
    ASSERT_TRUE(db->SetTable(rask::mt::MasterTable::kProductName, reinterpret_cast<const uint8_t*>(rows.data()), 4));
    const WorkTagList& list = GetWorkTagList();
    ASSERT_EQ(list.Count(), 3);
    // Entries point into the runtime table at the first row of each run: rows 0, 2 and 3. Row 1
    // repeats the work of row 0 and adds none.
    EXPECT_EQ(list.rows[0], &GetRuntimeTableFirst32()[0]);
    EXPECT_EQ(list.rows[1], &GetRuntimeTableFirst32()[2]);
    EXPECT_EQ(list.rows[2], &GetRuntimeTableFirst32()[3]);

    // One work throughout: one entry.
    DestroyMusicSelectionList();
    for (ProductNameRow& row : rows) row.work = 3;
    ASSERT_TRUE(db->SetTable(rask::mt::MasterTable::kProductName, reinterpret_cast<const uint8_t*>(rows.data()), 4));
    EXPECT_EQ(GetWorkTagList().Count(), 1);
}

}  // namespace
