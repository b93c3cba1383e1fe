/*
 * Tests reading the robot ability text file, a run of length-prefixed records with 73 names
 * followed by 73 descriptions. The parser tests break a length or cut the file and check how many
 * records are still reached. The load tests write a file into a data folder, load it, and read
 * texts by ability number, record or window row. Loaded texts are kept outside the fixture, so a
 * load has to follow each write and the teardown loads an empty file.
 */
#include "rules/robots/robot_ability_texts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "contentkit/ability_text_writer.h"
#include "support/data_folder.h"
#include "support/stage_data_fixture.h"

namespace {

// Each text ends in its own index, so a wrong lookup shows which record it hit.
std::vector<std::string> Numbered(const char* prefix) {
    std::vector<std::string> texts;
    for (int i = 0; i < kRobotAbilityTextRecords; ++i) texts.push_back(prefix + std::to_string(i));
    return texts;
}

// Goes through memcpy because a record may start at an offset that is not aligned for an int32_t.
void PutLength(std::vector<uint8_t>& file, size_t at, int32_t length) { std::memcpy(file.data() + at, &length, 4); }

// Offset of record r in a file of the writer.
size_t RecordOffset(const std::vector<uint8_t>& file, int32_t r) {
    size_t at = 0;
    for (int32_t i = 0; i < r; ++i) {
        int32_t length = 0;
        std::memcpy(&length, file.data() + at, 4);
        // A length includes its own four bytes, so adding it lands on the next record. The lengths
        // before r must still be intact, so find the offset before breaking them.
        at += static_cast<size_t>(length);
    }
    return at;
}

TEST(RobotAbilityTextsTest, RecordsWalkUntilALengthIsBroken) {
    const std::vector<uint8_t> good = contentkit::BuildAbilityTextFile(Numbered("N"), Numbered("D"));
    struct Case {
        const char* what;
        int32_t brokenRecord;  // -1: none
        int32_t length;        // written at the broken record
        size_t cut;            // bytes dropped from the end
        int32_t reached;
    };
    const Case cases[] = {
        {"well formed", -1, 0, 0, 146},
        {"length below 4", 2, 3, 0, 2},
        {"negative length", 80, -8, 0, 80},
        {"length past the data", 100, 1 << 20, 0, 100},
        {"file cut inside the last record", -1, 0, 2, 145},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> file = good;
        if (c.brokenRecord >= 0) PutLength(file, RecordOffset(file, c.brokenRecord), c.length);
        file.resize(file.size() - c.cut);
        // The zero byte lies just past the span given to the parser, whose size leaves it out.
        // Reading a text cut at the end of the data as a C string therefore stops there.
        file.push_back(0);
        RobotAbilityTextTables tables{};
        EXPECT_EQ(ParseRobotAbilityTexts({file.data(), file.size() - 1}, tables), c.reached) << c.what;
        for (int32_t r = 0; r < 2 * kRobotAbilityTextRecords; ++r) {
            const char* text = r < 73 ? tables.names[r] : tables.descriptions[r - 73];
            // Records from the break onward must read as empty strings. With record 80 broken, the
            // names and D0 to D6 remain, since record 80 is description 7.
            const std::string expected = r < c.reached ? (r < 73 ? "N" : "D") + std::to_string(r % 73) : "";
            EXPECT_EQ(text, expected) << c.what << " record " << r;
        }
    }
    RobotAbilityTextTables tables{};
    EXPECT_EQ(ParseRobotAbilityTexts({}, tables), 0);
    EXPECT_STREQ(tables.names[0], "");
}

class RobotAbilityTextLoadTest : public testing::Test {
protected:
    void TearDown() override {
        // The empty file must be written before the load that reads it; otherwise this test's
        // texts would remain for the next one.
        WritePack({});
        LoadRobotAbilityTexts(nullptr);
    }
    void WritePack(const std::vector<uint8_t>& file) {
        std::string error;
        // A failed ASSERT leaves only this helper, so the calling test carries on.
        ASSERT_TRUE(testsupport::WriteStageData(data_, {{kRobotAbilityTextStageEntry, file}}, error)) << error;
    }
    // Still exists during TearDown, which writes to it once more.
    testsupport::DataFolder data_;
};

TEST_F(RobotAbilityTextLoadTest, DescriptionsByAbilityNumberAndNoTextsAfterAnEmptyReload) {
    WritePack(contentkit::BuildAbilityTextFile(Numbered("Name "), Numbered("Text ")));
    LoadRobotAbilityTexts("EN");
    EXPECT_STREQ(GetRobotAbilityDescriptionText(0), "Text 0");
    // An ability number is not a record number: ability 13 reads description 35, while
    // GetRobotAbilityNameRecord below takes the record directly.
    EXPECT_STREQ(GetRobotAbilityDescriptionText(13), "Text 35");
    EXPECT_STREQ(GetRobotAbilityDescriptionText(43), "Text 72");
    EXPECT_STREQ(GetRobotAbilityNameText(31), "Name 60");
    EXPECT_STREQ(GetRobotAbilityNameRecord(65), "Name 65");
    EXPECT_STREQ(GetRobotAbilityDescriptionText(44), "");
    EXPECT_STREQ(GetRobotAbilityDescriptionText(-1), "");

    WritePack({});  // a file that holds no record
    // A reload has to clear the earlier texts even when the new file supplies none.
    LoadRobotAbilityTexts("EN");
    EXPECT_STREQ(GetRobotAbilityDescriptionText(0), "");
    EXPECT_STREQ(GetRobotAbilityNameRecord(65), "");
}

TEST_F(RobotAbilityTextLoadTest, DescriptionsByWindowRow) {
    WritePack(contentkit::BuildAbilityTextFile(Numbered("Name "), Numbered("Text ")));
    LoadRobotAbilityTexts("EN");
    // A row inside the window whose entry has no text gives an empty string, while a row outside 0
    // to 61 gives the key Com_Blank.
    const struct {
        int32_t row;
        const char* text;
    } cases[] = {
        {0, "Text 0"},   // entry 0
        {13, "Text 35"}, // entry 13
        {43, "Text 72"}, // entry 43
        {44, ""},        // entries past 43 have no text
        {56, ""},        // entry 65
        {58, ""},        // entry 56
        {61, ""},        // entry 59
        {62, "Com_Blank"},
        {-1, "Com_Blank"},
    };
    for (const auto& test : cases) EXPECT_STREQ(GetRobotAbilityDescriptionTextByRow(test.row), test.text) << test.row;
}

TEST_F(RobotAbilityTextLoadTest, MalformedFileKeepsTheRecordsBeforeTheBreak) {
    std::vector<uint8_t> file = contentkit::BuildAbilityTextFile(Numbered("Name "), Numbered("Text "));
    // Record 74 is description 1 (73 + 1). Length 2 cannot cover its own four bytes, so the walk
    // ends with the names and description 0 read.
    PutLength(file, RecordOffset(file, 74), 2);
    WritePack(file);
    LoadRobotAbilityTexts("EN");
    EXPECT_STREQ(GetRobotAbilityDescriptionText(0), "Text 0");  // record 73
    EXPECT_STREQ(GetRobotAbilityDescriptionText(1), "");        // record 76, past the break
    EXPECT_STREQ(GetRobotAbilityNameRecord(72), "Name 72");
}

}  // namespace
