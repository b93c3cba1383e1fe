// The encyclopedia table accessors and the dictionary descriptors, over a small encyclopedia file loaded as the game
// loads one, with seen bits set where marking sets them.
#include "encyclopedia/entries/dictionary_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/progress/game_progress.h"
#include "contentkit/master_data_set.h"
#include "encyclopedia/entries/dictionary_descriptors.h"
#include "data/providers/indices_list.h"
#include "encyclopedia/entries/seen_bits.h"
#include "data/services/seen_entries.h"
#include "support/master_data_fixture.h"

namespace {

// Checks the lookups behind the dictionaries over a hand-made set of tables with gaps, duplicates
// and out-of-range values. Load turns the set into an encyclopedia file and loads it; the
// accessors then take a position in an order list, return a result code and write the id through a
// pointer. Code 1 means an entry, 2 an empty slot or an unseen entry, 3 a position outside the
// list, and 4 generally that no data is loaded. The last test checks the descriptors that bundle
// these functions for each dictionary.
constexpr int32_t kP1 = 0x01000011;
constexpr int32_t kP2 = 0x01000111;
constexpr int32_t kP3 = 0x01000211;
constexpr int32_t kR1 = 0x02000022;
constexpr int32_t kR2 = 0x02000122;
// The protagonists' ids are negative as int32_t, so a pilot id must be compared with -1 and not
// just tested for its sign. They stand in the id-to-index pairs but in neither pilot order list.
constexpr int32_t kListedHeroB0 = static_cast<int32_t>(0xC8D0001Au);
constexpr int32_t kListedHeroB1 = static_cast<int32_t>(0xC8D0011Au);
constexpr int32_t kListedHeroA2 = static_cast<int32_t>(0xC8E0021Au);

// The tables: empty slots (-1, or any negative keyword value) among the ids, work indexes past their name tables.
contentkit::MasterDataSet FixtureTables() {
    contentkit::MasterDataSet set;
    contentkit::EncyclopediaStrings& texts = set.encyclopediaStrings;
    // P2 has an empty reading and P3 has no pair at all; the lookup must answer an empty string
    // for the one and null for the other.
    set.pidPronounce = {{static_cast<uint32_t>(kP1), texts.Add("あお")}, {static_cast<uint32_t>(kP2), texts.Add("")}};
    set.productNamePilot = {{texts.Add("Pilot Work 0")}, {texts.Add("Pilot Work 1")}};
    set.productNameRobot = {{texts.Add("Robot Work 0")}};
    set.productNameKeyword = {{texts.Add("Keyword Work 0")}, {texts.Add("Keyword Work 1")}};
    set.keywordNames = {{texts.Add("Alpha")}, {texts.Add("Beta")}, {texts.Add("Gamma")}};
    // Each order list has its empty slot at position 1, so a reader that stopped at the first -1
    // would miss the entries behind it.
    set.robotIds = {kR1, -1, kR2};
    set.robotIdsByReading = {kR2, -1, kR1};
    set.robotIdToIndex = {{kR1, 0}, {kR2, 1}};
    set.pilotIds = {kP1, -1, kP2, kP3};
    set.pilotIdsByReading = {kP3, -1, kP1, kP2};
    // P1 comes twice, with 0 and at the end with 99, to show that the first pair wins.
    set.pilotIdToIndex = {{kP1, 0}, {kP2, 1}, {kP3, 2}, {kListedHeroB0, 10}, {kListedHeroB1, 11}, {kListedHeroA2, 12}, {kP1, 99}};
    // P2 points at work 5 while only two pilot works have names, so its name lookup must check the
    // range.
    set.pilotIdToProduct = {{kP1, 1}, {kP2, 5}};
    set.robotIdToProduct = {{kR1, 0}};
    set.keywordToProduct = {1, 0, 7};
    // The -5 shows that any negative keyword value is an empty slot, not just -1.
    set.keywordsByReading = {2, 1, -5, 0};
    // Keyword 2 has no index here, yet it can count as seen: its seen bit goes by the keyword
    // number itself and not through this table.
    set.keywordToIndex = {0, 1, -1, 3};
    set.keywordsByProduct = {0, -1, 2, 1};
    // Its three positions give the work count of 3, although only two works have item names.
    set.nameIdOrder = {2, 0, 1};
    set.productItemNames = {{texts.Add("Work A")}, {texts.Add("Work B")}};
    // Read back as two groups of four: the first begins with 10 and ends with 3, the second begins
    // with 11 and ends with 6.
    set.encyclopediaConstants = {10, 20, 4, 3, 11, 21, 5, 6};
    return set;
}

class DictionaryTablesTest : public ::testing::Test {
protected:
    // TearDown calls this as well, so neither the tables nor the progress reach another test.
    void SetUp() override {
        testsupport::ResetMasterData();
        GetSystemProgress() = SystemProgress{};
    }
    void TearDown() override { SetUp(); }
    // The tables are turned into a file at this call, so a test has to make its changes to the set
    // before it.
    static void Load(const contentkit::MasterDataSet& set) {
        ASSERT_TRUE(testsupport::LoadEncyclopediaFileInMemory(set.EncyclopediaFile()));
    }
    // Takes the encyclopedia index, not the id or the list position: 0 marks P1 and 2 marks P3, as
    // the id-to-index pairs say.
    static void SeeCharacter(int32_t index) { seen_bits::Set(seen_bits::CharacterBits(), index); }
    static void SeeRobot(int32_t index) { seen_bits::Set(seen_bits::RobotBits(), index); }
    // For keywords the number itself is the bit.
    static void SeeKeyword(int32_t index) { seen_bits::Set(seen_bits::KeywordBits(), index); }
};

// One call of an accessor with the code and id it must give; the name tells which row failed.
struct EntryCase {
    const char* name;
    IdAccessor accessor;
    int32_t index;
    int32_t result;
    int32_t id;
};

TEST_F(DictionaryTablesTest, BeforeTheMasterDataEveryAccessorAnswersMissing) {
    // Without data the answer is 4, except for the seen characters and robots in work order, which
    // answer 2. The work order differs in its id: it writes 0 where the others write -1.
    const EntryCase cases[] = {
        {"keyword work", GetKeywordIdInWorkOrder, 0, 4, -1},
        {"keyword reading", GetKeywordIdInReadingOrder, 0, 4, -1},
        {"character reading", GetCharacterIdInReadingOrder, 0, 4, -1},
        {"robot reading", GetRobotIdInReadingOrder, 0, 4, -1},
        {"character work", GetCharacterIdInWorkOrder, 0, 4, -1},
        {"robot work", GetRobotIdInWorkOrder, 0, 4, -1},
        {"keyword index", GetEncyclopediaIndexOfKeyword, 0, 4, -1},
        {"seen keyword work", GetSeenKeywordIdInWorkOrder, 0, 4, -1},
        {"seen keyword reading", GetSeenKeywordIdInReadingOrder, 0, 4, -1},
        {"seen character reading", GetSeenCharacterIdInReadingOrder, 0, 4, -1},
        {"seen robot reading", GetSeenRobotIdInReadingOrder, 0, 4, -1},
        {"seen character work", GetSeenCharacterIdInWorkOrder, 0, 2, -1},
        {"seen robot work", GetSeenRobotIdInWorkOrder, 0, 2, -1},
        {"work order", GetWorkOrderOfDescription, 0, 4, 0},
    };
    for (const EntryCase& c : cases) {
        // A value no row expects, so an accessor that left the id unwritten would be caught.
        int32_t id = 77;
        EXPECT_EQ(c.accessor(c.index, &id), c.result) << c.name;
        EXPECT_EQ(id, c.id) << c.name;
    }
    using Count = int32_t (*)();
    const Count zeroCounts[] = {CountSeenCharactersInWorkOrder, CountSeenRobotsInWorkOrder, CountCharactersInWorkOrder,
                                CountRobotsInWorkOrder, CountSeenKeywordsInWorkOrder, CountKeywordsInWorkOrder,
                                CountSeenKeywordsInReadingOrder, CountKeywordsInReadingOrder,
                                CountSeenCharactersInReadingOrder, CountSeenRobotsInReadingOrder,
                                CountRobotsInReadingOrder, GetWorkCount, GetKeywordCount};
    for (const Count count : zeroCounts) EXPECT_EQ(count(), 0);
    // The protagonists are added on top of the list in reading order, so this count is not 0 even
    // with no tables.
    EXPECT_EQ(CountCharactersInReadingOrder(), 2) << "the two protagonists";

    EXPECT_EQ(GetKeywordName(0), nullptr);
    // The work item name falls back to an empty string, while the other name lookups here give
    // null.
    EXPECT_STREQ(GetWorkItemName(0), "");
    EXPECT_EQ(GetWorkNameOfPilot(kP1), nullptr);
    EXPECT_EQ(GetWorkNameOfRobot(kR1), nullptr);
    EXPECT_EQ(GetWorkNameOfKeyword(0), nullptr);
    EXPECT_EQ(GetPilotReading(kP1), nullptr);
    EXPECT_EQ(GetEncyclopediaIndexOfPilot(kP1), -1);
    EXPECT_EQ(GetEncyclopediaIndexOfRobot(kR1), -1);
    // Filled with 9 to show that a failed read leaves the caller's array as it was.
    uint32_t first[4] = {9, 9, 9, 9};
    uint32_t second[4] = {9, 9, 9, 9};
    EXPECT_FALSE(ReadConstDataArray(first, second));
    EXPECT_EQ(first[0], 9u);
}

TEST_F(DictionaryTablesTest, EntriesTellEmptySlotsUnseenEntriesAndTheEndApart) {
    Load(FixtureTables());
    SeeCharacter(0);  // P1
    SeeRobot(1);      // R2
    SeeKeyword(2);
    // Position 2 in reading order is P1, whose index 0 is marked, so the seen accessor gives 1.
    // Position 0 is P3 with index 2, which is not marked, so it gives 2, the same code as an empty
    // slot. The plain accessors look at the slot alone.
    const EntryCase cases[] = {
        {"character work", GetCharacterIdInWorkOrder, 0, 1, kP1},
        {"character work, empty slot", GetCharacterIdInWorkOrder, 1, 2, -1},
        {"character work, past the end", GetCharacterIdInWorkOrder, 4, 3, -1},
        {"character work, negative", GetCharacterIdInWorkOrder, -1, 3, -1},
        {"seen character work", GetSeenCharacterIdInWorkOrder, 0, 1, kP1},
        {"seen character work, empty slot", GetSeenCharacterIdInWorkOrder, 1, 2, -1},
        {"seen character work, not seen", GetSeenCharacterIdInWorkOrder, 2, 2, -1},
        {"seen character work, past the end", GetSeenCharacterIdInWorkOrder, 4, 3, -1},
        {"seen character reading, not seen", GetSeenCharacterIdInReadingOrder, 0, 2, -1},
        {"seen character reading", GetSeenCharacterIdInReadingOrder, 2, 1, kP1},
        {"robot work", GetRobotIdInWorkOrder, 2, 1, kR2},
        {"seen robot work, not seen", GetSeenRobotIdInWorkOrder, 0, 2, -1},
        {"seen robot work", GetSeenRobotIdInWorkOrder, 2, 1, kR2},
        {"seen robot reading", GetSeenRobotIdInReadingOrder, 0, 1, kR2},
        {"seen robot reading, empty slot", GetSeenRobotIdInReadingOrder, 1, 2, -1},
        {"robot reading, past the end", GetRobotIdInReadingOrder, 3, 3, -1},
        {"keyword reading, negative value", GetKeywordIdInReadingOrder, 2, 2, -1},
        {"keyword reading", GetKeywordIdInReadingOrder, 3, 1, 0},
        {"seen keyword reading", GetSeenKeywordIdInReadingOrder, 0, 1, 2},
        {"seen keyword reading, not seen", GetSeenKeywordIdInReadingOrder, 1, 2, -1},
        {"seen keyword work, empty slot", GetSeenKeywordIdInWorkOrder, 1, 2, -1},
        {"keyword index", GetEncyclopediaIndexOfKeyword, 3, 1, 3},
        {"keyword index, negative", GetEncyclopediaIndexOfKeyword, 2, 2, -1},
        {"work order", GetWorkOrderOfDescription, 0, 1, 2},
        {"work order, past the end", GetWorkOrderOfDescription, 3, 3, 0},
    };
    for (const EntryCase& c : cases) {
        int32_t id = 77;
        EXPECT_EQ(c.accessor(c.index, &id), c.result) << c.name;
        // Codes 2 and 3 come with the same id, so only the code tells a gap in the list from its
        // end; a caller walking the list must go on after 2.
        EXPECT_EQ(id, c.id) << c.name;
    }
}

TEST_F(DictionaryTablesTest, CountsListWhatIsSeenAndTheProtagonistsOnceEach) {
    Load(FixtureTables());
    SeeCharacter(0);   // P1
    SeeCharacter(2);   // P3
    // Both bits belong to one protagonist, so together they may add only one to the count.
    SeeCharacter(10);  // the B protagonist under two of his ids
    SeeCharacter(11);
    SeeRobot(1);  // R2
    SeeKeyword(0);
    SeeKeyword(2);
    // P1 and P3 only: the work order does not add the protagonists, which are in neither list.
    EXPECT_EQ(CountSeenCharactersInWorkOrder(), 2);
    EXPECT_EQ(CountCharactersInWorkOrder(), 3);
    EXPECT_EQ(CountSeenCharactersInReadingOrder(), 3) << "P3, P1 and one for protagonist B";
    EXPECT_EQ(CountCharactersInReadingOrder(), 5) << "three listed and two protagonists";
    // Any of a protagonist's ids is enough; A has not been seen under another id, and the count
    // still rises from 3 to 4.
    SeeCharacter(12);  // protagonist A under his third id
    EXPECT_EQ(CountSeenCharactersInReadingOrder(), 4);
    EXPECT_EQ(CountSeenRobotsInWorkOrder(), 1);
    EXPECT_EQ(CountRobotsInWorkOrder(), 2);
    EXPECT_EQ(CountSeenRobotsInReadingOrder(), 1);
    EXPECT_EQ(CountRobotsInReadingOrder(), 2);
    EXPECT_EQ(CountSeenKeywordsInWorkOrder(), 2);
    EXPECT_EQ(CountKeywordsInWorkOrder(), 3);
    EXPECT_EQ(CountSeenKeywordsInReadingOrder(), 2);
    EXPECT_EQ(CountKeywordsInReadingOrder(), 3);
    // A plain table length that includes the empty slot, whereas the counts above leave it out and
    // give 3.
    EXPECT_EQ(GetKeywordCount(), 4);
    EXPECT_EQ(GetWorkCount(), 3);
    // Keyword 1 was never marked, so the rise from 2 to 3 comes from the switch alone.
    SetEncyclopediaViewAll(true);
    EXPECT_EQ(CountSeenKeywordsInWorkOrder(), 3) << "the debug switch: every keyword, no empty slot";
    // Switched back here because SetUp does not do it, and later tests expect unseen entries to
    // stay hidden.
    SetEncyclopediaViewAll(false);
}

TEST_F(DictionaryTablesTest, CountsLookAtNoMoreThan4096Positions) {
    contentkit::MasterDataSet set = FixtureTables();
    // Every position holds a valid keyword, so without the limit the count would be 5000. Repeats
    // of one value are counted at each position.
    set.keywordsByProduct.assign(5000, 1);
    set.pilotIds.assign(5000, kP1);
    Load(set);
    EXPECT_EQ(CountKeywordsInWorkOrder(), 4096);
    EXPECT_EQ(CountCharactersInWorkOrder(), 4096);
}

TEST_F(DictionaryTablesTest, NamesAndLookups) {
    Load(FixtureTables());
    EXPECT_STREQ(GetKeywordName(2), "Gamma");
    EXPECT_EQ(GetKeywordName(3), nullptr);
    EXPECT_EQ(GetKeywordName(-1), nullptr);
    EXPECT_STREQ(GetWorkItemName(1), "Work B");
    EXPECT_STREQ(GetWorkItemName(2), "");
    // P1 maps to work 1, so the second pilot work name is the answer; the pair's value is used and
    // not the position of the pair.
    EXPECT_STREQ(GetWorkNameOfPilot(kP1), "Pilot Work 1");
    EXPECT_EQ(GetWorkNameOfPilot(kP2), nullptr) << "work 5 lies past the pilot work names";
    EXPECT_EQ(GetWorkNameOfPilot(kP3), nullptr) << "no pair";
    EXPECT_EQ(GetWorkNameOfPilot(-1), nullptr);
    EXPECT_STREQ(GetWorkNameOfRobot(kR1), "Robot Work 0");
    EXPECT_EQ(GetWorkNameOfRobot(kR2), nullptr);
    // Keyword 0 maps to work 1, which tells the mapping apart from using the keyword number as the
    // work.
    EXPECT_STREQ(GetWorkNameOfKeyword(0), "Keyword Work 1");
    EXPECT_EQ(GetWorkNameOfKeyword(2), nullptr) << "work 7 lies past the keyword work names";
    // Keyword 3 lies past the end of the keyword-to-work table, a different reason for null than
    // the work out of range above.
    EXPECT_EQ(GetWorkNameOfKeyword(3), nullptr);
    EXPECT_STREQ(GetPilotReading(kP1), "あお");
    EXPECT_STREQ(GetPilotReading(kP2), "");
    EXPECT_EQ(GetPilotReading(kP3), nullptr);
    EXPECT_EQ(GetEncyclopediaIndexOfPilot(kP1), 0) << "the first pair with the id";
    EXPECT_EQ(GetEncyclopediaIndexOfPilot(kListedHeroA2), 12);
    EXPECT_EQ(GetEncyclopediaIndexOfRobot(kR2), 1);
    // Pilots and robots have separate tables, so a pilot's id is not found among the robots.
    EXPECT_EQ(GetEncyclopediaIndexOfRobot(kP1), -1);
    uint32_t first[4] = {};
    uint32_t second[4] = {};
    ASSERT_TRUE(ReadConstDataArray(first, second));
    EXPECT_EQ(first[0], 10u);
    EXPECT_EQ(first[3], 3u);
    EXPECT_EQ(second[0], 11u);
    EXPECT_EQ(second[3], 6u);
}

TEST_F(DictionaryTablesTest, DescriptorsOfTheFiveDictionaries) {
    // The fields that differ between the dictionaries; the row height is the same for all five and
    // is compared with a constant below.
    struct Case {
        int32_t kind;
        uint8_t columns, rows;
        int32_t layout;
        IdAccessor entry;
        float left, top, width;
    };
    // Kind 6 shares the characters' grid and layout but takes its entries from the runtime list.
    // Works use a single wide column with 13 rows instead of 12, starting 0.03 higher.
    const Case cases[] = {
        {0, 3, 12, 1, GetSeenCharacterIdInWorkOrder, -0.75f, -0.5f, 0.55f},
        {1, 2, 12, 0, GetSeenRobotIdInWorkOrder, -0.75f, -0.5f, 0.85f},
        {2, 2, 12, 2, GetSeenKeywordIdInWorkOrder, -0.75f, -0.5f, 0.85f},
        {6, 3, 12, 1, GetRuntimeListEntryId, -0.75f, -0.5f, 0.55f},
        {7, 1, 13, 3, GetWorkOrderOfDescription, -0.75f, -0.53f, 1.5f},
    };
    for (const Case& c : cases) {
        const DictionaryDescriptor* d = GetDictionaryDescriptor(c.kind);
        ASSERT_NE(d, nullptr) << c.kind;
        EXPECT_EQ(d->columns, c.columns) << c.kind;
        EXPECT_EQ(d->rows, c.rows) << c.kind;
        EXPECT_EQ(d->listLayoutId, c.layout) << c.kind;
        EXPECT_EQ(d->entryInWorkOrder, c.entry) << c.kind;
        EXPECT_FLOAT_EQ(d->gridLeft, c.left);
        EXPECT_FLOAT_EQ(d->gridTop, c.top);
        EXPECT_FLOAT_EQ(d->columnWidth, c.width);
        EXPECT_FLOAT_EQ(d->rowHeight, 0.09f);
    }
    // The kinds are not consecutive: the gap from 3 to 5 and both outer neighbours must give null,
    // so callers cannot simply count through them.
    for (const int32_t kind : {-1, 3, 4, 5, 8}) EXPECT_EQ(GetDictionaryDescriptor(kind), nullptr) << kind;

    const DictionaryDescriptor* runtime = GetDictionaryDescriptor(6);
    EXPECT_EQ(GetDictionaryDescriptor(6), runtime) << "one copy";
    // The runtime list has one order, so the same accessor serves both.
    EXPECT_EQ(runtime->entryInReadingOrder, GetRuntimeListEntryId);
    EXPECT_EQ(runtime->countInReadingOrderAll, CountRuntimeListEntries);
    // The runtime descriptor borrows from the characters' one, so the next check makes sure that
    // replacing its accessors did not change descriptor 0 too.
    EXPECT_EQ(runtime->name, GetDictionaryDescriptor(0)->name) << "the characters' names";
    EXPECT_EQ(GetDictionaryDescriptor(0)->entryInReadingOrder, GetSeenCharacterIdInReadingOrder)
        << "the characters' own descriptor is untouched";

    // The checks above need no tables, but the name and count of the works do.
    Load(FixtureTables());
    const DictionaryDescriptor* works = GetDictionaryDescriptor(7);
    // Works have no seen state: even a number far past the table counts as seen.
    EXPECT_TRUE(works->seen(12345));
    EXPECT_STREQ(works->workName(0), "");
    EXPECT_STREQ(works->name(0), "Work A");
    EXPECT_EQ(works->countInReadingOrder(), 3);

    const IndexListLayout* grid = GetIndexListLayout(1);
    // Stops the test here, since the lines below read through the pointer.
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->x, 0);
    EXPECT_EQ(grid->count, 0);
    EXPECT_EQ(grid->sizes[3][0], 16);
    EXPECT_EQ(grid->sizes[3][1], 12);
    const IndexListLayout* worksLayout = GetIndexListLayout(3);
    ASSERT_NE(worksLayout, nullptr);
    EXPECT_EQ(worksLayout->x, 10);
    EXPECT_EQ(worksLayout->y, 220);
    EXPECT_EQ(worksLayout->count, 3);
    EXPECT_EQ(worksLayout->marks[1], 0x80);
    EXPECT_EQ(worksLayout->sizes[0][0], 21);
    // Layouts 0 to 3 are the ones the dictionaries use; the next id gives null.
    EXPECT_EQ(GetIndexListLayout(4), nullptr);
}

}  // namespace
