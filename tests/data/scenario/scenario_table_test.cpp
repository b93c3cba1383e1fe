// The scenario table: lookups and queries over the demo table, the titles and captions, and malformed tables,
// each read from an exact-size copy (the test build runs under AddressSanitizer).
#include "app/progress/game_progress.h"
#include "contentkit/bonus_record_writer.h"
#include "contentkit/scenario_table_writer.h"
#include "data/scenario/scenario_table.h"
#include "data/scenario/stage_package_cache.h"
#include "data/providers/bonus_records.h"
#include "data/providers/scenario_flags.h"
#include "app/files/stage_package.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

using contentkit::ScenarioTableEntry;

// The copy is freed when this returns, before any test queries the table. A table that still
// pointed into the image would therefore be reported at the first lookup, so the loader has to
// take over everything it needs during the call.
void LoadCopy(const std::vector<uint8_t>& image) {
    std::unique_ptr<uint8_t[]> copy(new uint8_t[image.size()]);
    std::copy(image.begin(), image.end(), copy.get());
    SetScenarioTableFromImage({copy.get(), image.size()});
}

void Load(const std::vector<ScenarioTableEntry>& entries) { LoadCopy(contentkit::BuildScenarioTable(entries)); }

// The table, game progress, flags, bonus records and stage packages are global, so each test
// starts from the demo table and leaves them reset for the next. A test that needs other records
// calls Load again, which replaces the demo table as a whole.
class ScenarioTableTest : public ::testing::Test {
protected:
    void SetUp() override { Load(contentkit::DemoScenarioTable()); }
    void TearDown() override {
        ResetScenarioTable();
        ResetGameProgress(0);
        // These are the flags the bonus count test sets. A test that sets another one has to add
        // it here, or it stays set for the tests that follow.
        for (int flag : {0, 292, 440}) GameFlagClear(flag);
        ResetBonusScenarioRecords();
        DestroyStagePackages();
    }
    // The field is zeroed first because only the characters of the id are copied, without a
    // terminator: "m3" written over "m48" would otherwise read "m38". An id may have at most seven
    // characters, so that a zero byte is left after it.
    static void SetCurrent(const char* id) {
        std::memset(GetGameProgress().currentScenario, 0, 8);
        std::memcpy(GetGameProgress().currentScenario, id, std::strlen(id));
    }
};

TEST_F(ScenarioTableTest, FindsRecordsByExactIdAndResolvesNowAndNext) {
    EXPECT_EQ(GetScenarioTable().size(), 8u);
    EXPECT_EQ(FindScenarioIndex("001a"), 1);
    // Neither a prefix of a listed id nor, on the next line, a listed id with one more character
    // may match.
    EXPECT_EQ(FindScenarioIndex("001"), -1);
    EXPECT_EQ(FindScenarioIndex("001ab"), -1);
    EXPECT_STREQ(GetScenarioText1("002a"), "Crossing");
    EXPECT_STREQ(FindScenarioRecord("002a")->rule, "Defeat every enemy");
    EXPECT_STREQ(GetScenarioText1("nope"), "");

    SetCurrent("003a");
    std::memcpy(GetGameProgress().nextScenario, "004a", 4);
    // Index -2 stands for the current scenario and "_next_" for the next one. Both are resolved
    // through the game progress, so the two ids have to be written there first.
    EXPECT_EQ(GetScenarioRecord(-2), FindScenarioRecord("003a"));
    EXPECT_EQ(GetScenarioKind("_next_"), kScenarioKindFinal);
    EXPECT_EQ(GetCurrentScenarioGroup(), 3);

    // The empty record: unlisted ids and bad indexes; invalid for every query.
    const ScenarioRecord* empty = GetScenarioRecord(8);
    // Of the two negative indexes tried, only -2 has a meaning of its own. -1 gives the very same
    // record as 8, which is one past the last index, 7; the pointers are compared, not the
    // contents.
    EXPECT_EQ(GetScenarioRecord(-1), empty);
    EXPECT_STREQ(empty->id, "0000");
    EXPECT_EQ(empty->byte1, 100);
    EXPECT_FALSE(IsScenarioRecordValid(empty));
    // Each query has its own answer for an unlisted id: kind 8, number -1, no bonuses and, for the
    // current scenario, group 1. Kind 8 alone does not prove an id unlisted, since a listed record
    // can carry it too, as "dbg" does in the titles test.
    EXPECT_EQ(GetScenarioKind("nope"), 8);
    EXPECT_EQ(GetScenarioNumber("nope"), -1);
    EXPECT_EQ(GetScenarioBonusCount("nope"), 0);
    SetCurrent("nope");
    EXPECT_EQ(GetCurrentScenarioGroup(), 1);
}

TEST_F(ScenarioTableTest, NumbersGroupsAndBonusCounts) {
    EXPECT_EQ(GetScenarioNumber("003a"), 3);
    EXPECT_EQ(GetScenarioNumber("003b"), 3);  // unnumbered kind 0: the number before it
    // Unlike GetScenarioNumber, this does not fall back to the number before it, and the answer
    // for an unnumbered record is -1, not 0.
    EXPECT_EQ(GetScenarioNumberOrZero("003b"), -1);
    EXPECT_EQ(GetLastScenarioNumber(), 4);
    EXPECT_TRUE(IsScenarioPastFirstOfGroup("003b"));
    EXPECT_FALSE(IsScenarioPastFirstOfGroup("003a"));
    EXPECT_FALSE(IsScenarioGroupStart(3, 3));  // the next record is of the same group
    // The record is compared with the one after it, not the one before. The second argument counts
    // as well: index 2 answers true for 2 and, on the next line, false for 3.
    EXPECT_TRUE(IsScenarioGroupStart(2, 2));
    EXPECT_FALSE(IsScenarioGroupStart(2, 3));
    EXPECT_TRUE(IsScenarioGroupStart(7, -1));  // the last record

    ScenarioTableEntry bonus;
    bonus.id = "3002";
    bonus.bytes[1] = 1;
    bonus.bytes[2] = 2;
    bonus.bytes[3] = 3;
    bonus.bytes[4] = 4;
    // This replaces the demo table, so "3002" is now the only record. Its four count bytes differ,
    // so that the sums below show which of them were counted.
    Load({bonus});
    GameFlagSet(292);
    EXPECT_EQ(GetScenarioBonusCount("3002"), 4);
    // Flag 292 stays set from above. With 0 and 440 added, all four bytes count: 1 + 2 + 3 + 4 =
    // 10.
    GameFlagSet(0);
    GameFlagSet(440);
    EXPECT_EQ(GetScenarioBonusCount("3002"), 10);

    // A leading 3 followed by digits is not enough, as "31" and "30" show, and neither a letter, a
    // sign nor another first digit is accepted.
    for (const auto& [id, expected] : std::vector<std::pair<const char*, bool>>{
             {"3002", true}, {"31", false}, {"3ab", false}, {"30", false}, {"3-5", false}, {"4001", false}}) {
        EXPECT_EQ(IsBonusScenarioCode(id), expected) << id;
    }
    // "3007" is not in the loaded table, so a code is judged by its text and not by a lookup. A
    // null or empty id stands for the current scenario.
    SetCurrent("3007");
    EXPECT_TRUE(IsBonusScenarioCode(nullptr));
    EXPECT_TRUE(IsBonusScenarioCode(""));
}

TEST_F(ScenarioTableTest, FlagWordBytesAndModes) {
    std::vector<ScenarioTableEntry> entries;
    for (uint32_t word : {0u, 1u, 2u, 3u, 0x30u}) {
        ScenarioTableEntry e;
        // The id holds the word in decimal, so the record with word 0x30 is "m48".
        e.id = "m" + std::to_string(word);
        e.flagWord = word;
        // The getters count these bytes from 1: bytes[0] is read as byte 1 and bytes[6] as byte 7.
        e.bytes[0] = word == 0x30u ? 100 : -1;
        e.bytes[6] = 77;
        entries.push_back(e);
    }
    Load(entries);
    // Byte 13 comes from the low two bits of the flag word. Bit 1 gives 1 and wins over bit 0,
    // which gives 2 only when alone, so the words 0, 1, 2 and 3 give 0, 2, 1 and 1.
    EXPECT_EQ(GetScenarioByte13("m0"), 0);
    EXPECT_EQ(GetScenarioByte13("m1"), 2);
    EXPECT_EQ(GetScenarioByte13("m2"), 1);
    EXPECT_EQ(GetScenarioByte13("m3"), 1);
    EXPECT_EQ(GetScenarioByte7("m1"), 77);
    // Word 0x30 has bits 4 and 5 set, and bytes 11 and 12 both read 1. In "m3" those bits are
    // clear, and byte 11 reads 0 at the end.
    SetCurrent("m48");
    EXPECT_EQ(GetCurrentScenarioByte11(), 1);
    EXPECT_EQ(GetCurrentScenarioByte12(), 1);
    // The empty id means the current scenario, "m48", whose byte 1 is exactly 100, the lowest
    // value that passes.
    EXPECT_TRUE(IsScenarioByte1AtLeast100(""));
    EXPECT_FALSE(IsScenarioByte1AtLeast100("m0"));  // -1 as a signed byte
    SetCurrent("m3");
    EXPECT_EQ(GetCurrentScenarioByte11(), 0);
}

TEST_F(ScenarioTableTest, TitlesAndCaptions) {
    // A prologue's title is put into a caption with its number in full-width digits, another kind
    // gives its bare title, and an unlisted id gives a placeholder.
    EXPECT_STREQ(GetPrologueTitle("000p"), "プロローグ第２話『First Light』");
    EXPECT_STREQ(GetPrologueTitle("001a"), "Departure");
    EXPECT_STREQ(GetPrologueTitle("nope"), "？？？");
    char buffer[128];
    // Without message texts the captions are empty, and kind 0 is the bare number in full-width digits.
    FormatScenarioTitle("003a", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "３『The Long Night』");
    FormatScenarioNumberTitle("003b", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "３");
    FormatScenarioTitle("nope", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "");
    GetScenarioClearCaptionKey("nope", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "");
    // The size counts bytes and includes the terminator, which leaves seven. In UTF-8 that is
    // three for the full-width digit, three for the opening bracket and one for the "T".
    FormatScenarioTitle("003a", buffer, 8);  // cut within the buffer
    EXPECT_EQ(std::strlen(buffer), 7u);

    ScenarioTableEntry prologue8;
    prologue8.id = "008p";
    prologue8.kind = kScenarioKindPrologue;
    prologue8.number = 8;
    ScenarioTableEntry debug;
    debug.id = "dbg";
    debug.kind = 8;
    debug.number = 5;
    Load({prologue8, debug});
    // Being listed as a prologue is not enough for a caption: this entry gets the same placeholder
    // as an unlisted id.
    EXPECT_STREQ(GetPrologueTitle("008p"), "？？？");
    FormatScenarioNumberTitle("dbg", buffer, sizeof buffer);
    // Kind 8 is captioned with a fixed text in place of its number, although the number 5 can
    // still be queried.
    EXPECT_STREQ(buffer, "デバグ面");
    EXPECT_EQ(GetScenarioNumber("dbg"), 5);
}

TEST_F(ScenarioTableTest, MalformedTablesEndAtTheFirstRecordThatDoesNotFit) {
    const std::vector<uint8_t> two = contentkit::BuildScenarioTable(contentkit::DemoScenarioTable());
    // The first record: 64 fixed bytes from 16, its title length at 76 (then 12 bytes "First Light" + padding).
    const auto patched = [&](std::size_t at, uint32_t v) {
        std::vector<uint8_t> out = two;
        // The value is stored low byte first, so 9 becomes 09 00 00 00. Each call patches a fresh
        // copy of the good image, so the damage of one case never carries into another.
        for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
        return out;
    };
    // The records expected are those read whole before the first that does not fit. A cut at 40
    // falls inside the first record's fixed bytes, 16 to 79, and gives 0; losing the last three
    // bytes costs only the eighth record and gives 7.
    struct Case {
        const char* what;
        std::vector<uint8_t> image;
        std::size_t records;
    } cases[] = {
        {"shorter than the header", std::vector<uint8_t>(two.begin(), two.begin() + 12), 0},
        {"a negative count", patched(0, 0xFFFFFFFFu), 0},
        {"a count past the records", patched(0, 9), 8},
        {"the image cut inside the last record", std::vector<uint8_t>(two.begin(), two.end() - 3), 7},
        {"a title length past the image", patched(76, 0x7FFFFFF0u), 0},
        {"a negative title length", patched(76, 0xFFFFFFFCu), 0},
        {"a title length leaving no room for the next length", patched(76, static_cast<uint32_t>(two.size())), 0},
        {"the header of a record cut", std::vector<uint8_t>(two.begin(), two.begin() + 40), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadCopy(c.image);
        EXPECT_EQ(GetScenarioTable().size(), c.records);
        // The comparison holds for any length. The point is that strlen walks each title to its
        // terminator, so one that ran past its storage would be reported.
        for (const ScenarioRecord& r : GetScenarioTable()) EXPECT_GE(std::strlen(r.title), 0u);
    }
    // A text length that is not a multiple of 4: L bytes are read, the reader moves on by L rounded down.
    ScenarioTableEntry odd;
    odd.id = "odd";
    std::vector<uint8_t> image = contentkit::BuildScenarioTable(std::vector<ScenarioTableEntry>{odd});
    // Title length 0 -> 2 makes the reader take two bytes of the next length as text and read on from there.
    image[76] = 2;
    LoadCopy(image);
    // Length 2 rounded down to a multiple of 4 is 0, so the reader stays at offset 80, where the
    // next length is found as before, and the record still fits.
    ASSERT_EQ(GetScenarioTable().size(), 1u);

    std::span<const uint8_t> cursor = two;
    int32_t value = 0;
    ASSERT_TRUE(ReadNextInt(cursor, value));
    EXPECT_EQ(value, 8);
    EXPECT_EQ(cursor.size(), two.size() - 4);
    // Three bytes are too few for an integer. The read has to fail and leave the span as it was,
    // whereas a good read shortens it by four.
    std::span<const uint8_t> tail = cursor.last(3);
    EXPECT_FALSE(ReadNextInt(tail, value));
    EXPECT_EQ(tail.size(), 3u);
}

TEST_F(ScenarioTableTest, CurrentTitleShownAndTakenFromTheBonusEntry) {
    // No script hides the current scenario's title.
    SetCurrent("003a");
    EXPECT_FALSE(IsCurrentTitleHidden());
    EXPECT_STREQ(ScenarioRecord::GetTitle(FindScenarioRecord("003a")), "The Long Night");
    EXPECT_STREQ(ScenarioRecord::GetTitle(FindScenarioRecord("002a")), "Crossing");
    char buffer[128];
    FormatCurrentScenarioTitle(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "３『The Long Night』");

    // A bonus code takes its bonus record's title; a record without a title, or none, leaves the record's own.
    contentkit::BonusRecordEntry bonus;
    bonus.id = "3001";
    ASSERT_TRUE(SetBonusScenarioRecordsFromFile(contentkit::BuildBonusRecordFile(std::span(&bonus, 1))));
    EXPECT_STREQ(ScenarioRecord::GetTitle(FindScenarioRecord("3001")), "Side Story");
    bonus.title = "Bonus Night";
    // The second file replaces the first, so the same id now finds a record with a title.
    ASSERT_TRUE(SetBonusScenarioRecordsFromFile(contentkit::BuildBonusRecordFile(std::span(&bonus, 1))));
    EXPECT_STREQ(ScenarioRecord::GetTitle(FindScenarioRecord("3001")), "Bonus Night");
    EXPECT_STREQ(ScenarioRecord::GetTitle(FindScenarioRecord("003a")), "The Long Night");
    EXPECT_STREQ(ScenarioRecord::GetTitle(nullptr), "");
}

TEST_F(ScenarioTableTest, StagePackageCacheKeepsThirtyTwoAndNeverDropsTheCurrentStage) {
    // The slots belong to the caller and start out null, which marks them as empty.
    StagePackageRecord* cache[kStagePackageCacheSlots] = {};
    SetCurrent("s0");
    // "_now_" is resolved before the package is stored. The record carries the real id "s0", so
    // asking for "s0" below finds the same record.
    StagePackageRecord* current = GetStagePackage(cache, "_now_");
    ASSERT_NE(current, nullptr);
    EXPECT_STREQ(current->stageId, "s0");
    EXPECT_EQ(current->failed, 0);
    EXPECT_EQ(GetStagePackage(cache, "s0"), current);
    EXPECT_EQ(GetStagePackage(cache, nullptr), nullptr);
    for (int i = 1; i < kStagePackageCacheSlots; ++i) GetStagePackage(cache, ("s" + std::to_string(i)).c_str());
    EXPECT_EQ(cache[0], current);

    // Full: the first slot not holding the current scenario gives way; the current one stays.
    StagePackageRecord* added = GetStagePackage(cache, "extra");
    EXPECT_EQ(cache[0], current);
    // Slot 0 holds the current "s0" and is passed over, so slot 1, which held "s1", is the first
    // that may be replaced.
    EXPECT_EQ(cache[1], added);
    EXPECT_STREQ(added->stageId, "extra");
    SetCurrent("extra");
    StagePackageRecord* again = GetStagePackage(cache, "again");
    // With "extra" current, slot 0 has lost its protection and is the first to go. The pointer
    // kept in `current` must not be used from here on.
    EXPECT_EQ(cache[0], again);
    EXPECT_EQ(cache[1], added);

    // A new package is opened: its index is queued to be read.
    EXPECT_EQ(again->opened, 1);
    EXPECT_EQ(again->failed, 0);
    EXPECT_EQ(again->current->kind, kStageRequestReadIndex);
    // The array is the test's own and TearDown is given no pointer to it, so the records still in
    // it are freed here.
    for (StagePackageRecord* record : cache) FreeStagePackage(record);
}

}  // namespace
