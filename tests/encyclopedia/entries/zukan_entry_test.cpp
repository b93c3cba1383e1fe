// The dictionary entries as the description pages read them: header and field checks, the three readers, the
// description before and after the first clear, composed protagonist names and the stored (scrambled) form.
#include "encyclopedia/entries/zukan_entry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/progress/game_progress.h"
#include "contentkit/le_bytes.h"
#include "contentkit/master_data_set.h"
#include "contentkit/zukan_entry_writer.h"
#include "data/master/runtime_build.h"
#include "data/pilot_names.h"
#include "data/records/master_rows.h"
#include "dialogue/files/zukan_scramble.h"
#include "data/services/robot_seen.h"
#include "rules/protagonist_names.h"
#include "support/master_data_fixture.h"

namespace {

using contentkit::BuildZukanEntry;
using contentkit::ZukanFieldSource;
using contentkit::ZukanNumbers;
using contentkit::ZukanText;

// Builds dictionary entries in memory from tagged fields, runs them through the character, robot
// and work readers and checks the records that come out. An entry is a 32-byte header followed by
// fields, each a four-byte tag, a four-byte length and the value. The result also depends on
// global progress: the clear count chooses between DSCR and DSC2, and for characters the seen bit
// and the chosen protagonist names count too. Stored entries have to pass through
// DescrambleZkanEntry before a reader accepts them.
constexpr const char* kMarker = "<dun-tag=before-clear-text-here>";

// A set of fields that is enough for a character read to succeed. Tests replace or erase fields by
// position (0 is CHFN, 1 CHNN, 3 ACTR), so the order must stay.
std::vector<ZukanFieldSource> CharacterFields() {
    return {ZukanText("CHFN", "Kai Marlow"), ZukanText("CHNN", "Kai"), ZukanText("PRDC", "Iron Tide"),
            ZukanText("ACTR", "A. Voice"), ZukanText("DSCR", "A test pilot.")};
}

// The robot counterpart; position 5, RBN2, is erased by one test. There is no KANA or LorR here,
// as a robot entry reads without them.
std::vector<ZukanFieldSource> RobotFields() {
    return {ZukanText("RBTN", "Tidebreaker"), ZukanText("PLTN", "Kai"),   ZukanText("PRDC", "Iron Tide"),
            ZukanText("HEIT", "18.2 m"),      ZukanText("WEIT", "41 t"),   ZukanText("RBN2", "TB-01"),
            ZukanText("DSCR", "A test robot.")};
}

// The readers take this byte as the number of clears: with 0 they show the before-clear
// description, with 1 they look for DSC2.
void SetClearCount(uint8_t count) { GetSystemProgress().playthroughData[0] = count; }

class ZukanEntryTest : public ::testing::Test {
protected:
    void SetUp() override { ClearProgress(); }
    // Not SetUp(): a derived fixture's SetUp would load its master data again after its TearDown released it.
    void TearDown() override { ClearProgress(); }
    // Zeroes both global records, which leaves no clears, no seen bits and no protagonist names
    // from another test.
    static void ClearProgress() {
        std::memset(&GetSystemProgress(), 0, sizeof(SystemProgress));
        std::memset(&GetGameProgress(), 0, sizeof(GameProgress));
    }
};

TEST_F(ZukanEntryTest, ACharacterEntryFillsEveryTextAndTheFirstOfTwoReadings) {
    std::vector<ZukanFieldSource> fields = CharacterFields();
    fields.push_back(ZukanText("KANA", "kai"));
    fields.push_back(ZukanText("KANA", "second reading"));
    fields.push_back(ZukanNumbers("LOOK", {1, 2, 3, 4}));
    ZukanFieldSource voices = ZukanNumbers("VOIC", {77});
    // Six bytes are one whole four-byte number and half of another, so only 77 is read and the
    // other three slots stay -1.
    voices.value.resize(6, 0x55);  // a partial second value is not read
    fields.push_back(voices);
    const std::vector<uint8_t> entry = BuildZukanEntry("CHAR", fields);

    CharacterEntry record;
    ASSERT_TRUE(ReadCharacterEntry(record, entry, 1));
    EXPECT_STREQ(record.fullName.c_str(), "Kai Marlow");
    EXPECT_STREQ(record.nickname.c_str(), "Kai");
    EXPECT_STREQ(record.work.c_str(), "Iron Tide");
    EXPECT_STREQ(record.actor.c_str(), "A. Voice");
    EXPECT_STREQ(record.description.c_str(), "A test pilot.");
    EXPECT_EQ(record.descriptionLength, 13u);
    EXPECT_STREQ(record.reading.c_str(), "kai");
    // Each of the four numbers takes four bits, the first one lowest: 1 + (2 << 4) + (3 << 8) + (4
    // << 12) = 0x4321.
    EXPECT_EQ(record.looks, 0x4321);
    EXPECT_EQ(record.voices, (std::array<int32_t, 4>{77, -1, -1, -1}));

    // VOIC was added last, so back() is that field. Of the five numbers the record keeps the first
    // four, and 9 is dropped.
    fields.back() = ZukanNumbers("VOIC", {5, 6, 7, 8, 9});
    ASSERT_TRUE(ReadCharacterEntry(record, BuildZukanEntry("CHAR", fields), 1));
    EXPECT_EQ(record.voices, (std::array<int32_t, 4>{5, 6, 7, 8}));
}

TEST_F(ZukanEntryTest, BadHeadersAndMissingRequiredFieldsLeaveTheRecordEmpty) {
    const std::vector<uint8_t> good = BuildZukanEntry("CHAR", CharacterFields());
    struct Case {
        const char* what;
        std::vector<uint8_t> entry;
    };
    std::vector<Case> cases;
    cases.push_back({"a robot entry", BuildZukanEntry("ROBO", CharacterFields())});
    cases.push_back({"no entry", {}});
    std::vector<uint8_t> bytes = good;
    bytes[0] = 'X';
    cases.push_back({"not ZKAN", bytes});
    bytes = good;
    // DSIZ counts from byte 24 on, where the DATA tag and L already take 8 bytes, so 7 is too
    // small for even an empty entry.
    contentkit::PatchU32(bytes, 20, 7);
    cases.push_back({"DSIZ 7", bytes});
    bytes = good;
    std::memcpy(bytes.data() + 24, "DAT?", 4);
    cases.push_back({"not DATA", bytes});
    bytes = good;
    // DSIZ itself is unchanged and now counts one byte more than the vector holds.
    bytes.pop_back();
    cases.push_back({"DSIZ reaching past the loaded bytes", bytes});
    bytes = good;
    // The field area is the entry less its 32 header bytes, so the full size is 32 too many.
    contentkit::PatchU32(bytes, 28, static_cast<uint32_t>(good.size()));
    cases.push_back({"L reaching past DSIZ", bytes});
    bytes = good;
    // Adding the 8 bytes of tag and length to 0xFFFFFFF8 gives 0 in 32 bits, so a check on the
    // plain sum would let this length pass.
    contentkit::PatchU32(bytes, 36, 0xFFFFFFF8u);  // the first field's length
    cases.push_back({"a field length that would wrap the position", bytes});
    std::vector<ZukanFieldSource> noActor = CharacterFields();
    noActor.erase(noActor.begin() + 3);
    cases.push_back({"no ACTR", BuildZukanEntry("CHAR", noActor)});
    std::vector<ZukanFieldSource> emptyName = CharacterFields();
    // The field is still present, but a required text of length zero counts as missing.
    emptyName[1].value.clear();
    cases.push_back({"an empty CHNN", BuildZukanEntry("CHAR", emptyName)});
    std::vector<ZukanFieldSource> shortLooks = CharacterFields();
    // LOOK may be left out, as the good entry does, but one shorter than four bytes fails the
    // whole read.
    shortLooks.push_back({"LOOK", {1, 2, 3}});
    cases.push_back({"a LOOK of three bytes", BuildZukanEntry("CHAR", shortLooks)});

    for (const Case& c : cases) {
        CharacterEntry record;
        // Filling the record first proves that a failed read clears old contents and does not
        // merely leave a new record untouched.
        ASSERT_TRUE(ReadCharacterEntry(record, good, 1)) << "the record starts full";
        EXPECT_FALSE(ReadCharacterEntry(record, c.entry, 1)) << c.what;
        EXPECT_TRUE(record.fullName.empty() && record.nickname.empty() && record.description.empty()) << c.what;
        EXPECT_EQ(record.voices, (std::array<int32_t, 4>{-1, -1, -1, -1})) << c.what;
    }
}

TEST_F(ZukanEntryTest, TheSearchEndsWhereAFieldReachesTheEndOfTheArea) {
    // A DSIZ of 8 and an empty field area pass the header; nothing is found in it.
    std::vector<uint8_t> empty = BuildZukanEntry("PDNM", {});
    // Only the header is left: 24 bytes before the DATA tag, then the tag and L with 4 bytes each.
    ASSERT_EQ(empty.size(), 32u);
    WorkEntry work;
    EXPECT_FALSE(ReadWorkEntry(work, empty));

    // "DSCR" after the end of L (the bytes are still inside DSIZ) is not found.
    std::vector<uint8_t> entry = BuildZukanEntry("PDNM", {ZukanText("NOTE", "x"), ZukanText("DSCR", "hidden")});
    // The NOTE field is 4 bytes of tag, 4 of length and 1 of text.
    contentkit::PatchU32(entry, 28, 9);  // L covers only the first field
    EXPECT_FALSE(ReadWorkEntry(work, entry));
    // The DSCR field adds 8 bytes of tag and length and the 6 letters of "hidden".
    contentkit::PatchU32(entry, 28, 9 + 14);
    ASSERT_TRUE(ReadWorkEntry(work, entry));
    EXPECT_STREQ(work.description.c_str(), "hidden");
}

TEST_F(ZukanEntryTest, RobotFacingAndRequiredFields) {
    struct Case {
        std::vector<uint8_t> facing;  // empty: no "LorR" field
        uint8_t expected;
    };
    // Only a full four-byte 2 gives facing 0. A missing field, a value of three bytes or another
    // number gives 1, and none of them fails the read.
    for (const Case& c : {Case{{}, 1}, Case{{2, 0, 0}, 1}, Case{{2, 0, 0, 0}, 0}, Case{{3, 0, 0, 0}, 1}}) {
        std::vector<ZukanFieldSource> fields = RobotFields();
        // Put in front, so the search has to step over it to reach the required fields.
        if (!c.facing.empty()) fields.insert(fields.begin(), {"LorR", c.facing});
        RobotEntry record;
        ASSERT_TRUE(ReadRobotEntry(record, BuildZukanEntry("ROBO", fields), 5));
        EXPECT_EQ(record.facing, c.expected) << c.facing.size() << " bytes";
        EXPECT_STREQ(record.secondName.c_str(), "TB-01");
        EXPECT_STREQ(record.height.c_str(), "18.2 m");
        EXPECT_TRUE(record.reading.empty());
    }
    std::vector<ZukanFieldSource> noSecondName = RobotFields();
    // Takes out RBN2, which is required although the robot already has a name in RBTN.
    noSecondName.erase(noSecondName.begin() + 5);
    RobotEntry record;
    EXPECT_FALSE(ReadRobotEntry(record, BuildZukanEntry("ROBO", noSecondName), 5));
    EXPECT_TRUE(record.robotName.empty());
    EXPECT_EQ(record.facing, 1);
}

TEST_F(ZukanEntryTest, TheDescriptionBeforeAndAfterTheFirstClear) {
    const std::string joinedAfter = std::string(kMarker) + " Later it was rebuilt.";
    struct Case {
        const char* what;
        uint8_t clears;
        std::vector<ZukanFieldSource> fields;
        const char* expected;  // null: the read fails
    };
    // The two rows with a marked DSC2 show that it needs DSCR but not in any order: in the joined
    // case DSCR comes second. Work entries have no seen bit, so the clear count alone decides.
    const Case cases[] = {
        {"before the clear DSCR, even with DSC2", 0, {ZukanText("DSCR", "Early."), ZukanText("DSC2", "Late.")},
         "Early."},
        {"after it DSC2", 1, {ZukanText("DSCR", "Early."), ZukanText("DSC2", "Late.")}, "Late."},
        {"a marked DSC2 continues DSCR", 1, {ZukanText("DSC2", joinedAfter), ZukanText("DSCR", "Early.")},
         "Early. Later it was rebuilt."},
        {"a marked DSC2 needs DSCR", 1, {ZukanText("DSC2", joinedAfter)}, nullptr},
        {"after the clear DSC2 is required", 1, {ZukanText("DSCR", "Early.")}, nullptr},
        {"before it DSCR is required", 0, {ZukanText("DSC2", "Late.")}, nullptr},
    };
    for (const Case& c : cases) {
        SetClearCount(c.clears);
        WorkEntry record;
        const bool read = ReadWorkEntry(record, BuildZukanEntry("PDNM", c.fields));
        if (c.expected == nullptr) {
            EXPECT_FALSE(read) << c.what;
            EXPECT_TRUE(record.description.empty()) << c.what;
            continue;
        }
        ASSERT_TRUE(read) << c.what;
        EXPECT_STREQ(record.description.c_str(), c.expected) << c.what;
        // For the joined text the length covers both parts: 6 for "Early." and 22 for the rest
        // make 28.
        EXPECT_EQ(record.descriptionLength, std::strlen(c.expected)) << c.what;
    }
}

TEST_F(ZukanEntryTest, TheMarkerIsLookedForOnlyWithinItsField) {
    // DSC2 holds the marker less its last byte; the next field's tag begins with that byte.
    const std::string cut = std::string(kMarker).substr(0, std::strlen(kMarker) - 1);
    const std::vector<uint8_t> entry = BuildZukanEntry(
        "PDNM", {ZukanText("DSC2", cut), ZukanText(">XYZ", "v"), ZukanText("DSCR", "Early.")});
    SetClearCount(1);
    WorkEntry record;
    ASSERT_TRUE(ReadWorkEntry(record, entry));
    // The cut marker is shown as ordinary text.
    EXPECT_STREQ(record.description.c_str(), cut.c_str());
}

TEST_F(ZukanEntryTest, AStoredEntryIsUnscrambledBeforeItIsRead) {
    std::vector<uint8_t> stored = contentkit::BuildStoredZukanEntry("PDNM", {ZukanText("DSCR", "Scrambled work.")});
    const std::vector<uint8_t> plain = BuildZukanEntry("PDNM", {ZukanText("DSCR", "Scrambled work.")});
    ASSERT_NE(stored, plain);
    WorkEntry record;
    // The readers do not unscramble anything themselves; they refuse the stored form.
    EXPECT_FALSE(ReadWorkEntry(record, stored));

    std::vector<uint8_t> cut(stored.begin(), stored.end() - 1);
    // A result of 0 means refused, and the size is checked before any byte is changed.
    EXPECT_EQ(DescrambleZkanEntry(cut), 0u) << "DSIZ reaches past the loaded bytes";
    EXPECT_TRUE(std::equal(cut.begin(), cut.end(), stored.begin())) << "left as it was";

    stored.push_back(0xEE);  // bytes after the entry stay as they are
    // The result is the size of the entry alone, without the extra byte behind it.
    ASSERT_EQ(DescrambleZkanEntry(stored), plain.size());
    EXPECT_EQ(stored.back(), 0xEE);
    stored.pop_back();
    EXPECT_EQ(stored, plain);
    ASSERT_TRUE(ReadWorkEntry(record, stored));
    EXPECT_STREQ(record.description.c_str(), "Scrambled work.");
    // A second call is therefore harmless: it refuses the entry and does not scramble it again.
    EXPECT_EQ(DescrambleZkanEntry(stored), 0u) << "a plain entry's tags do not read as scrambled ones";
}

// Characters whom the player names: the entry names them by a key text, and the page shows the chosen names.
class ComposedNameTest : public ZukanEntryTest {
protected:
    static constexpr int32_t kHero = static_cast<int32_t>(0xC8E0001Au);  // stored names: record 0

    // The order matters: the base SetUp zeroes the game progress, so the names go in after it.
    // ApplyProtagonistNames comes last, once the pilot row, the name record and the chosen variant
    // are all there.
    void SetUp() override {
        ZukanEntryTest::SetUp();
        contentkit::MasterDataSet set;
        set.Text("");
        set.AddPilot(kHero, kPilotNameEditable, "Hero", "PL_HERO").protagonistKind = 0;
        set.pilotIdToIndex.push_back({kHero, 0});  // the encyclopedia index the seen bit is marked at
        testsupport::LoadMasterDataInMemory(set);
        ProtagonistNameRecord& names = GetGameProgress().protagonists[0];
        names.flag = 1;  // surname first
        std::strcpy(names.name, "Ace");
        std::strcpy(names.secondText, "Stone");
        std::strcpy(names.thirdText, "Rin");
        GetGameProgress().protagonistVariant = 1;  // the first protagonist chosen
        ApplyProtagonistNames();
    }
    void TearDown() override {
        testsupport::ResetMasterData();
        ZukanEntryTest::TearDown();
    }

    // Changes only the full name. The stored nickname stays "Kai", so a test can tell from it
    // whether the nickname was composed too.
    static std::vector<uint8_t> EntryNamed(const char* fullName) {
        std::vector<ZukanFieldSource> fields = CharacterFields();
        fields[0] = ZukanText("CHFN", fullName);
        return BuildZukanEntry("CHAR", fields);
    }
};

TEST_F(ComposedNameTest, AKeyTextShowsTheChosenProtagonistsNames) {
    CharacterEntry record;
    ASSERT_TRUE(ReadCharacterEntry(record, EntryNamed("$G"), kHero));
    // With the flag at 1, secondText and thirdText are joined in that order with nothing between
    // them; the nickname comes from the record's name.
    EXPECT_STREQ(record.fullName.c_str(), "StoneRin");
    EXPECT_STREQ(record.nickname.c_str(), "Ace");

    ASSERT_TRUE(ReadCharacterEntry(record, EntryNamed("Plain Name"), kHero));
    EXPECT_STREQ(record.fullName.c_str(), "Plain Name") << "no key: the stored texts";
    EXPECT_STREQ(record.nickname.c_str(), "Kai");

    GetGameProgress().protagonistVariant = 0;  // the other protagonist chosen: this pilot's names are not composed
    ASSERT_TRUE(ReadCharacterEntry(record, EntryNamed("$G"), kHero));
    EXPECT_STREQ(record.fullName.c_str(), "$G");
    EXPECT_STREQ(record.nickname.c_str(), "Kai");
}

TEST_F(ComposedNameTest, TheKeysStoredRecordGivesTheNamesWhateverThePilotsNameTextsHold) {
    PilotNameRecord* begin = nullptr;
    PilotNameRecord* end = nullptr;
    ASSERT_TRUE(rask::mt::DataOfRuntimeBuild::Instance()->GetPilotNameTable(begin, end));
    ASSERT_EQ(end - begin, 1);
    // These pointers lead into the live name table, so the changes would show up if the reader
    // took its names from there.
    begin->texts[0] = "Nick";  // the name row read back from the master data, not the stored record
    begin->texts[1] = "Other";
    begin->texts[2] = "Name";
    CharacterEntry record;
    ASSERT_TRUE(ReadCharacterEntry(record, EntryNamed("$G"), kHero));
    EXPECT_STREQ(record.fullName.c_str(), "StoneRin");
    EXPECT_STREQ(record.nickname.c_str(), "Ace");
}

TEST_F(ComposedNameTest, ASeenCharacterShowsItsAfterClearTextOnceTheGameIsCleared) {
    std::vector<ZukanFieldSource> fields = CharacterFields();
    fields.push_back(ZukanText("DSC2", std::string(kMarker) + " Then more."));
    const std::vector<uint8_t> entry = BuildZukanEntry("CHAR", fields);
    CharacterEntry record;
    // The clear count alone is not enough for a character: without its seen bit DSC2 is passed
    // over, and the read still succeeds with DSCR.
    SetClearCount(1);
    ASSERT_TRUE(ReadCharacterEntry(record, entry, kHero));
    EXPECT_STREQ(record.description.c_str(), "A test pilot.") << "not seen yet";
    // Finds the bit through the pair {kHero, 0} that SetUp put into the index. The reader is given
    // the same pilot id, which ties the entry to that bit.
    ASSERT_TRUE(MarkPilotSeenInEncyclopedia(kHero));
    ASSERT_TRUE(ReadCharacterEntry(record, entry, kHero));
    EXPECT_STREQ(record.description.c_str(), "A test pilot. Then more.");
    // The seen bit stays set, so this shows that both conditions are needed.
    SetClearCount(0);
    ASSERT_TRUE(ReadCharacterEntry(record, entry, kHero));
    EXPECT_STREQ(record.description.c_str(), "A test pilot.") << "seen but not cleared";
}

}  // namespace
