// The entries of an index page: the generic fill, the character fill in reading order with the protagonists first,
// and the runtime list of the characters named in the message on screen.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/progress/game_progress.h"
#include "contentkit/demo_master_data.h"
#include "contentkit/master_data_set.h"
#include "data/master/id_cache.h"
#include "data/scenario/data_setup_by_lua.h"
#include "data/providers/character_name_runtime_info.h"
#include "encyclopedia/entries/dictionary_descriptors.h"
#include "encyclopedia/entries/dictionary_tables.h"
#include "encyclopedia/pages/index_pages.h"
#include "data/providers/indices_list.h"
#include "encyclopedia/entries/seen_bits.h"
#include "support/master_data_fixture.h"
#include "support/world_fixture.h"

namespace {

using MtA::Ency::IndicesEntry;

// An index: an id, 0 for no entry at this position; past the end nothing more. Ids 6 have no name.
std::vector<int32_t> g_pageIds;
// The id is written only when one is found, so a caller must check the result before reading it. A
// negative index counts as past the end, not as a gap.
int32_t PageIdAt(int32_t index, int32_t* id) {
    if (index < 0 || index >= static_cast<int32_t>(g_pageIds.size())) return kIdPastEnd;
    if (g_pageIds[static_cast<std::size_t>(index)] == 0) return kIdNoEntry;
    *id = g_pageIds[static_cast<std::size_t>(index)];
    return kIdFound;
}
// The null at position 6 gives an id that exists but has no name. Ids outside the table get null
// as well, so the lookup stays within its nine names.
const char* PageName(int32_t id) {
    static const char* const kNames[] = {"zero", "one", "two", "three", "four", "five", nullptr, "seven", "eight"};
    return id >= 0 && id < 9 ? kNames[id] : nullptr;
}
// Its answer ends up in the flag of each entry: 1 for id 5, 0 for id 8.
bool IsOdd(int32_t id) { return id % 2 == 1; }

// An id of -1 marks the end of the entries in use; the capacity bound stops the loop on a page
// without such a mark.
std::vector<int32_t> Ids(const IndicesEntry& entries) {
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < kIndexPageCapacity && entries.GetEntry(i)->id != -1; ++i) ids.push_back(entries.GetEntry(i)->id);
    return ids;
}

// The gap of 0 takes no place on a page, but the nameless id 6 does. At two per page the ids split
// into 5 and 6, then 7 and 8, then 1; 6 is dropped after that split, which leaves page 0 with one
// entry.
TEST(IndexEntriesTest, APageTakesTheNamedIdsAfterThePagesBeforeIt) {
    g_pageIds = {5, 0, 6, 7, 8, 1};
    IndicesEntry entries(IsOdd, GetIndexListLayout(3));
    ASSERT_NE(entries.Layout(), nullptr);
    EXPECT_NE(entries.Layout(), GetIndexListLayout(3)) << "its own copy";
    EXPECT_EQ(entries.Layout()->y, 220);

    ASSERT_TRUE(entries.FillPage(PageIdAt, PageName, 0, 2));
    EXPECT_EQ(Ids(entries), (std::vector<int32_t>{5})) << "id 6 has no name";
    EXPECT_STREQ(entries.GetEntry(0)->name, "five");
    EXPECT_EQ(entries.GetEntry(0)->flag, 1);
    EXPECT_EQ(entries.CountNamed(), 1);

    ASSERT_TRUE(entries.FillPage(PageIdAt, PageName, 1, 2));
    EXPECT_EQ(Ids(entries), (std::vector<int32_t>{7, 8}));
    EXPECT_EQ(entries.GetEntry(1)->flag, 0);
    ASSERT_TRUE(entries.FillPage(PageIdAt, PageName, 2, 2));
    EXPECT_EQ(Ids(entries), (std::vector<int32_t>{1}));

    struct Refusal {
        IdAccessor ids;
        IndicesEntry::NameAccessor names;
        int32_t page, perPage;
    };
    // The last case has valid arguments, but page 3 skips 3 * 2 = 6 ids and the index holds five.
    // The others are refused for a null accessor, a negative page, or 0 or 37 per page.
    const Refusal refusals[] = {{nullptr, PageName, 0, 2}, {PageIdAt, nullptr, 0, 2}, {PageIdAt, PageName, -1, 2},
                                {PageIdAt, PageName, 0, 0}, {PageIdAt, PageName, 0, 37}, {PageIdAt, PageName, 3, 2}};
    for (const Refusal& r : refusals) {
        // The page is filled again before each refusal, so a count of 0 afterwards shows that the
        // old entries were removed.
        ASSERT_TRUE(entries.FillPage(PageIdAt, PageName, 0, 2));
        EXPECT_FALSE(entries.FillPage(r.ids, r.names, r.page, r.perPage)) << r.page << " " << r.perPage;
        EXPECT_EQ(entries.CountNamed(), 0) << "a failed fill leaves the page empty";
    }
    // At one per page, page 0 consists of id 6 alone. The fill fails instead of moving on to id 5.
    g_pageIds = {6, 5};
    EXPECT_FALSE(entries.FillPage(PageIdAt, PageName, 0, 1)) << "the only id has no name";
    // Positions run from 0 to 83. Outside them there is no entry to return, while an unused one
    // inside them is returned with id -1.
    EXPECT_EQ(entries.GetEntry(84), nullptr);
    EXPECT_EQ(entries.GetEntry(-1), nullptr);
    EXPECT_EQ(entries.GetEntry(83)->id, -1);
}

constexpr int32_t kPa = 0x01000011;
constexpr int32_t kPb = 0x01000111;
constexpr int32_t kPc = 0x01000211;
constexpr int32_t kPd = 0x01000311;
// Ids of one protagonist differ in steps of 0x100 and share a stored name. Their top bit is set,
// so they are negative as int32_t: a check for the end mark must compare with -1 and not test for
// any negative id.
constexpr int32_t kHeroB0 = static_cast<int32_t>(0xC8D0001Au);  // stored names record 1
constexpr int32_t kHeroB1 = static_cast<int32_t>(0xC8D0011Au);
constexpr int32_t kHeroA0 = static_cast<int32_t>(0xC8E0001Au);  // stored names record 0
constexpr int32_t kHeroA2 = static_cast<int32_t>(0xC8E0021Au);

// Four characters with readings "か", "あ", none (name "ぎん": key "キン") and "さ", and the protagonists "Ａｃｅ" (B)
// and "ヴィオ" (A); the player has seen all four, B under two ids and A only under its third.
class CharacterPageTest : public ::testing::Test {
protected:
    // The progress has to be cleared before the seen bits are set, since clearing it wipes them.
    // The master data is loaded once the set is complete.
    void SetUp() override {
        testsupport::ResetMasterData();
        GetSystemProgress() = SystemProgress{};
        contentkit::MasterDataSet set;
        set.Text("");
        contentkit::EncyclopediaStrings& texts = set.encyclopediaStrings;
        // The index column is the position of the character's seen bit. A null reading adds no
        // pronunciation record, while an empty one adds a record with an empty text.
        const struct {
            int32_t id;
            const char* name;
            const char* reading;
            int32_t index;
        } characters[] = {{kPa, "Aya", "か", 0},           {kPb, "Bo", "あ", 1},          {kPc, "ぎん", nullptr, 2},
                          {kPd, "Dai", "さ", 3},           {kHeroB0, "Hero B", "", 10},  {kHeroB1, "Hero B1", "", 11},
                          {kHeroA0, "Hero A", nullptr, 12}, {kHeroA2, "Hero A2", nullptr, 14}};
        for (const auto& c : characters) {
            set.AddPilot(c.id, 0, c.name);
            set.pilotIdToIndex.push_back({c.id, c.index});
            if (c.reading != nullptr) set.pidPronounce.push_back({static_cast<uint32_t>(c.id), texts.Add(c.reading)});
        }
        // This order isn't sorted by reading (か comes before あ), so the expected lists show the
        // sorting done by the fill. The protagonists' ids aren't in it; they reach the page
        // separately.
        set.pilotIdsByReading = {kPa, kPb, kPc, kPd};
        set.productNamePilot = {{texts.Add("Work")}};
        testsupport::LoadMasterDataInMemory(set);
        // Index 12, A's first id, is left out, so A can be listed only as kHeroA2 at index 14.
        for (const int32_t index : {0, 1, 2, 3, 10, 11, 14}) seen_bits::Set(seen_bits::CharacterBits(), index);
        std::strcpy(GetGameProgress().protagonists[1].name, "Ａｃｅ");
        std::strcpy(GetGameProgress().protagonists[0].name, "ヴィオ");
    }
    void TearDown() override {
        testsupport::ResetMasterData();
        GetSystemProgress() = SystemProgress{};
        GetGameProgress().protagonists[0] = {};
        GetGameProgress().protagonists[1] = {};
    }
    // This member is built before SetUp runs. That works because the seen state is asked for when
    // a page is filled, not here.
    IndicesEntry entries{GetDictionaryDescriptor(0)->seen, GetIndexListLayout(1)};
};

// A protagonist seen under several ids is listed once, under the first seen: B as kHeroB0,
// although kHeroB1 is seen too. Readings are compared as stored, in hiragana, whereas a missing
// one is replaced by a katakana key. Katakana follow hiragana in UTF-8, so キン comes after さ.
TEST_F(CharacterPageTest, TheFirstPageListsTheProtagonistsFirstThenTheOthersByReading) {
    ASSERT_TRUE(entries.FillCharacterPage(GetSeenCharacterIdInReadingOrder, 0, 3));
    // Keys: "ウィオ" (A: "ヴ" sorts with "ウ") before "ヶＡｃｅ" (B: a letter sorts after the kana); then あ, か, さ,
    // キン.
    EXPECT_EQ(Ids(entries), (std::vector<int32_t>{kHeroA2, kHeroB0, kPb, kPa, kPd, kPc}));
    EXPECT_STREQ(entries.GetEntry(0)->name, "Hero A2") << "shown by the display name";
    EXPECT_STREQ(entries.GetEntry(5)->name, "ぎん");
    for (int i = 0; i < 6; ++i) EXPECT_EQ(entries.GetEntry(i)->flag, 1) << i;

    // Page 2 skips one page less the two protagonists: the collection starts after the first id.
    ASSERT_TRUE(entries.FillCharacterPageByReading(GetSeenCharacterIdInReadingOrder, 1, 3));
    EXPECT_EQ(Ids(entries), (std::vector<int32_t>{kPb, kPd, kPc}));
}

TEST_F(CharacterPageTest, WithoutProtagonistsSeenThePageIsSortedByKeyAlone) {
    // This clears the seen bits of the protagonists along with the rest, so the four other
    // characters have to be marked again.
    GetSystemProgress() = SystemProgress{};
    for (const int32_t index : {0, 1, 2, 3}) seen_bits::Set(seen_bits::CharacterBits(), index);
    ASSERT_TRUE(entries.FillCharacterPageByReading(GetSeenCharacterIdInReadingOrder, 0, 3));
    EXPECT_EQ(Ids(entries), (std::vector<int32_t>{kPb, kPa, kPd, kPc}));
    // Page 4 fails because, with no protagonist to subtract, it skips 4 * 3 = 12 ids and four are
    // seen.
    const struct {
        int32_t page, perPage;
    } refusals[] = {{-1, 3}, {0, 0}, {0, 37}, {4, 3}};
    for (const auto& r : refusals) {
        EXPECT_FALSE(entries.FillCharacterPageByReading(GetSeenCharacterIdInReadingOrder, r.page, r.perPage));
        EXPECT_EQ(entries.CountNamed(), 0) << r.page << " " << r.perPage;
    }
}

// Index 11 belongs to kHeroB1, so B appears under its second id when the first isn't seen. With
// one protagonist listed, the next page skips 3 - 1 = 2.
TEST_F(CharacterPageTest, OnlyProtagonistsSeen) {
    GetSystemProgress() = SystemProgress{};
    seen_bits::Set(seen_bits::CharacterBits(), 11);
    ASSERT_TRUE(entries.FillCharacterPageByReading(GetSeenCharacterIdInReadingOrder, 0, 3));
    EXPECT_EQ(Ids(entries), (std::vector<int32_t>{kHeroB1}));
    EXPECT_FALSE(entries.FillCharacterPageByReading(GetSeenCharacterIdInReadingOrder, 1, 3))
        << "the second page skips two listed characters, and none is listed";
}

// A message command whose person code names a pilot, with a speaker line.
vela::mt::ScriptCommandRecord SpeakerLine(const char* code, int64_t flags = 0) {
    vela::mt::ScriptCommandRecord record;
    record.kind = 0;
    record.value3.number = flags;
    record.value4.text = code;
    record.textValues = 4u;
    record.text = "Name「Line」";
    return record;
}

// Four commands go in and two entries come out: the protagonist has no index, and PL_FIXED is
// named by two commands but listed once. The list changes on Rebuild, so the names have to be set
// before it.
TEST(RuntimeListTest, ListsTheSpeakersWithAnEntryInTheOrderOfTheNames) {
    using List = MtA::Ency::IndicesListOfRuntimeMake;
    testsupport::World world;
    testsupport::LoadEncyclopediaIndexes({{contentkit::kDemoFirstPilotId, 0}, {contentkit::kDemoFixedPilotId, 1}},
                                         {{contentkit::kDemoFirstRobotId, 0}});
    // These singletons can still hold names, list entries and ids from an earlier test, which
    // would make the first Rebuild find something.
    List::DestroyInstance();
    CharacterNameRuntimeInfo::DestroyInstance();
    nox1::mt::CacheIdInfo::DestroyInstance();
    EXPECT_FALSE(List::Instance()->Rebuild()) << "no names on screen";
    EXPECT_EQ(CountRuntimeListEntries(), 0);

    char hero[] = "PL_HERO_0";  // a protagonist without an encyclopedia index here
    char first[] = "PL_FIRST";
    char fixed[] = "PL_FIXED";
    const auto noEntry = SpeakerLine(hero);
    const auto firstLine = SpeakerLine(first);
    const auto narration = SpeakerLine(fixed, 0x200);
    const auto fixedLine = SpeakerLine(fixed);
    CharacterNameRuntimeInfo* names = CharacterNameRuntimeInfo::Instance();
    for (const auto* command : {&noEntry, &firstLine, &narration, &fixedLine}) {
        ASSERT_TRUE(names->SetNameCommand(command, 1));
    }
    ASSERT_TRUE(List::Instance()->Rebuild());
    EXPECT_EQ(CountRuntimeListEntries(), 2);
    // Result 1 is a filled slot, 2 an empty one among the 32, and 3 an index outside them. The id
    // starts at -7, so finding -7 afterwards shows that nothing was written without an entry.
    const struct {
        int32_t index;
        int32_t result;
        int32_t id;
    } cases[] = {{0, 1, contentkit::kDemoFirstPilotId}, {1, 1, contentkit::kDemoFixedPilotId}, {2, 2, -7},
                 {31, 2, -7},                           {32, 3, -7},                            {-1, 3, -7}};
    for (const auto& c : cases) {
        int32_t id = -7;
        EXPECT_EQ(GetRuntimeListEntryId(c.index, &id), c.result) << c.index;
        EXPECT_EQ(id, c.id) << c.index;
    }
    // The slot holds the address given to SetNameCommand, not a copy, so a command record must
    // outlive the list's use of it.
    EXPECT_EQ(List::Instance()->GetSlot(0).command, &firstLine);

    // 40 is past both the two entries and the 32 slots, yet it comes back unchanged: the setter
    // doesn't clamp.
    List::Instance()->SetStartPosition(40);
    EXPECT_EQ(List::Instance()->GetStartPosition(), 40u);
    List::DestroyInstance();
    EXPECT_EQ(List::Instance()->GetStartPosition(), 0u);
    // The names are still registered at this point; a new list stays empty until Rebuild is
    // called.
    EXPECT_EQ(CountRuntimeListEntries(), 0);
    CharacterNameRuntimeInfo::DestroyInstance();
    nox1::mt::CacheIdInfo::DestroyInstance();
}

}  // namespace
