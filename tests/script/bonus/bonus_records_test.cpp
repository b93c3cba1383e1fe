// The bonus scenario records (the file's reader and the merge of add-on records) and the bonus slots with their
// rewards and announcements, set up the way the game does: records from a file, slots from a new game.
#include "data/providers/bonus_records.h"
#include "script/bonus/bonus_slots.h"

#include "app/addons/addon_manager.h"
#include "app/progress/game_progress.h"
#include "base/byte_reader.h"
#include "contentkit/archive_writer.h"
#include "contentkit/bonus_record_writer.h"
#include "contentkit/le_bytes.h"
#include "contentkit/scenario_table_writer.h"
#include "data/scenario/scenario_table.h"
#include "rules/parts/parts_stock.h"
#include "app/files/stage_data_path.h"
#include "support/addon_fixture.h"
#include "support/data_folder.h"
#include "support/fresh_progress.h"
#include "support/stage_data_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using contentkit::BonusRecordEntry;

// An empty title is written as offset 0 and reads back as null. The description is never empty, so
// each record has a text to check after a merge.
BonusRecordEntry Record(const char* id, int32_t story, const char* title = "") {
    BonusRecordEntry r;
    r.id = id;
    r.storyNumber = story;
    r.title = title;
    r.description = std::string("About ") + id;
    return r;
}

std::vector<uint8_t> File(std::vector<BonusRecordEntry> records) { return contentkit::BuildBonusRecordFile(records); }

// The file in an exact-size copy, so that a read past its end is caught.
bool Set(const std::vector<uint8_t>& file) {
    // The copy is also freed on return. Titles and descriptions read later must therefore lie in
    // memory the table owns, not in the bytes passed in.
    auto copy = std::make_unique<uint8_t[]>(file.size());
    std::copy(file.begin(), file.end(), copy.get());
    return SetBonusScenarioRecordsFromFile({copy.get(), file.size()});
}

bool Merge(const std::vector<uint8_t>& file) {
    auto copy = std::make_unique<uint8_t[]>(file.size());
    std::copy(file.begin(), file.end(), copy.get());
    return MergeBonusScenarioRecords({copy.get(), file.size()});
}

// Returns the whole fixed array with its unused zeros, so a comparison also notices stray values
// behind the last part.
std::vector<int32_t> PartList(const BonusScenarioRecord& r) {
    return {r.clearParts, r.clearParts + kBonusRecordPartListSize};
}

class BonusRecordsTest : public testing::Test {
protected:
    // Slots are named afresh before each test, as for a new game. Rewards go into global progress,
    // which the fixture's member starts anew.
    void SetUp() override { InitBonusSlots(); }
    void TearDown() override {
        ResetBonusScenarioRecords();
        ResetScenarioTable();
    }
    testsupport::FreshProgressRecords records_;
};

TEST_F(BonusRecordsTest, TheDemoFileReadsBackFieldByField) {
    ASSERT_TRUE(Set(contentkit::BuildBonusRecordFile(contentkit::DemoBonusRecords())));
    const BonusScenarioRecord* r = FindBonusScenarioRecord("300");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->storyNumber, 1);
    EXPECT_EQ(r->clearMoney, 20000);
    EXPECT_EQ(r->clearTacP, 30);
    EXPECT_EQ(r->repeatMoney, 5000);
    EXPECT_EQ(r->repeatTacP, 10);
    EXPECT_EQ(r->partsCount, 2);
    EXPECT_EQ(PartList(*r), (std::vector<int32_t>{1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_STREQ(r->title, "Side Story");
    EXPECT_STREQ(r->description, "A short side story between the second and third maps.");
    EXPECT_EQ(FindBonusScenarioRecord("301"), nullptr);
    // Ids are compared in full, so the beginning of "300" finds nothing.
    EXPECT_EQ(FindBonusScenarioRecord("30"), nullptr);
}

TEST_F(BonusRecordsTest, ThePartSetListsTheSixteenLowestKindsAndFlagsBecomeBytes) {
    BonusRecordEntry many = Record("300", 1);
    // Each word of the set covers 32 kinds, so kind = word * 32 + bit. The upper half of word 0
    // gives 16 to 31, which fills the sixteen places, and word 2 starts at 64 and is dropped.
    many.clearParts[0] = 0xFFFF0000u;  // kinds 16 to 31
    many.clearParts[2] = 0x3u;         // kinds 64 and 65: past the sixteenth
    many.flagA = 7;
    many.flagB = -1;
    BonusRecordEntry withZero = Record("301", 1);
    // Bits 0 and 2 are stored as 0, 2. The reader keeps kind 0 as an ordinary value, but code that
    // walks the list up to a zero stops before the 2.
    withZero.clearParts[0] = 0x5u;  // kinds 0 and 2: kind 0 ends the list where it is walked
    ASSERT_TRUE(Set(File({many, withZero})));
    const BonusScenarioRecord* r = FindBonusScenarioRecord("300");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->partsCount, 16);
    EXPECT_EQ(r->clearParts[0], 16);
    EXPECT_EQ(r->clearParts[15], 31);
    EXPECT_EQ(r->flagA, 1);
    EXPECT_EQ(r->flagB, 1);
    EXPECT_EQ(r->title, nullptr);  // offset 0: no title
    EXPECT_EQ(PartList(*FindBonusScenarioRecord("301"))[1], 2);
    EXPECT_EQ(FindBonusScenarioRecord("301")->clearParts[0], 0);
}

TEST_F(BonusRecordsTest, APackageRecordReplacesTheFileRecordAndExtraRecordsAreDropped) {
    ASSERT_TRUE(Set(File({Record("300", 1, "From the file"), Record("301", 2, "Second")})));
    BonusRecordEntry replaced = Record("300", 5);  // no title: the replacement drops the file's
    replaced.clearMoney = 99;
    // A merge replaces records whose id is already there and adds none, so 302 is lost and the
    // count stays at 2. The replacement is of the whole record: the missing title does not fall
    // back to the old one.
    ASSERT_TRUE(Merge(File({replaced, Record("302", 3, "No room")})));
    const BonusScenarioRecord* r = FindBonusScenarioRecord("300");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->storyNumber, 5);
    EXPECT_EQ(r->clearMoney, 99);
    EXPECT_EQ(r->title, nullptr);
    EXPECT_STREQ(r->description, "About 300");
    EXPECT_STREQ(FindBonusScenarioRecord("301")->title, "Second");
    EXPECT_EQ(FindBonusScenarioRecord("302"), nullptr);
    EXPECT_EQ(GetBonusScenarioRecords().size(), 2u);
}

TEST_F(BonusRecordsTest, MoreThanThirtyTwoPoolsKeepEveryRecordsTextsAlive) {
    ASSERT_TRUE(Set(File({Record("300", 1, "t0"), Record("301", 1, "keep")})));
    // Every merge brings a new block of texts, although 300 needs just the latest. The block of
    // the first file still holds the texts of 301, so it must not be dropped however many blocks
    // follow.
    for (int i = 1; i <= 40; ++i) {
        const std::string title = "t" + std::to_string(i);
        ASSERT_TRUE(Merge(File({Record("300", 1, title.c_str())})));
    }
    EXPECT_STREQ(FindBonusScenarioRecord("300")->title, "t40");
    EXPECT_STREQ(FindBonusScenarioRecord("301")->title, "keep");  // its block was the first
}

// One way to spoil a good file: a 32-bit little-endian value written at a byte offset, or a cut to
// a given length.
struct BrokenFile {
    const char* what;
    std::size_t at;  // 0xFFFF: cut the file to `value` bytes
    uint32_t value;
};

TEST_F(BonusRecordsTest, EveryMalformedFileIsRefusedWhole) {
    const std::vector<uint8_t> good = File({Record("300", 1, "Title"), Record("301", 2, "Other")});
    // The header is four 32-bit values: count at 0, stride at 4, first record at 8 and text pool
    // at 12. Records of 120 bytes start at 16, with the description offset at 112 and the title
    // offset at 116 inside them.
    const uint32_t pool = LoadLe32(&good[12]);
    const uint32_t size = static_cast<uint32_t>(good.size());
    // The values sit at the limits. A first record at size - 100 leaves 100 bytes where 120 are
    // needed, a cut to 16 + 120 + 60 ends halfway through the second record, and size - pool is
    // the first text offset outside the pool.
    const BrokenFile cases[] = {
        {"shorter than the header", 0xFFFF, 15},
        {"a negative count", 0, 0xFFFFFFFFu},
        {"a count whose records run past the data", 0, 3},
        {"a huge count", 0, 0x7FFFFFFFu},
        {"a stride below 120", 4, 119},
        {"a huge stride", 4, 0x80000000u},
        {"the first record past the data", 8, size + 1},
        {"the first record too near the end", 8, size - 100},
        {"the pool past the data", 12, size + 1},
        {"the records cut short", 0xFFFF, 16 + 120 + 60},
        {"a description offset outside the pool", 16 + 112, size - pool},
        {"a negative description offset", 16 + 112, 0xFFFFFFF0u},
        {"a title offset outside the pool", 16 + 120 + 116, size - pool + 4},
    };
    for (const BrokenFile& c : cases) {
        std::vector<uint8_t> bad = good;
        if (c.at == 0xFFFF) {
            bad.resize(c.value);
        } else {
            contentkit::PatchU32(bad, c.at, c.value);
        }
        // Filled again in every round, because the refused Set at the end of the round before has
        // emptied the table.
        ASSERT_TRUE(Set(File({Record("300", 9, "Held")}))) << c.what;
        // The merge has to be tried before the Set. The two fail differently: a refused merge
        // keeps the held record, while a refused Set leaves no records at all.
        EXPECT_FALSE(Merge(bad)) << c.what;
        EXPECT_EQ(FindBonusScenarioRecord("300")->storyNumber, 9) << c.what << ": a refused merge leaves the table";
        EXPECT_FALSE(Set(bad)) << c.what;
        EXPECT_TRUE(GetBonusScenarioRecords().empty()) << c.what;
        EXPECT_EQ(FindBonusScenarioRecord("300"), nullptr) << c.what;
    }
    // The smallest valid files: no records, and a pool that ends without a terminator (the copy gets one).
    std::vector<uint8_t> empty = File({});
    // A count of zero is valid and is accepted, unlike the broken files, though both leave an
    // empty table.
    EXPECT_TRUE(Set(empty));
    std::vector<uint8_t> unterminated = good;
    ASSERT_EQ(unterminated.back(), 0);
    // Dropping the final zero makes the last text run up to the very end of the data. It can be
    // read as a string only because the table's copy of the pool adds a terminator.
    unterminated.pop_back();
    ASSERT_TRUE(Set(unterminated));
    EXPECT_STREQ(FindBonusScenarioRecord("301")->title, "Other");
}

TEST_F(BonusRecordsTest, TheLanguagesFileIsLoadedOnceAndAgainForAnotherLanguage) {
    testsupport::DataFolder data;
    std::string error;
    ASSERT_TRUE(testsupport::WriteStageData(data, {{kStageDataBonusRecords, File({Record("300", 1, "First")})}}, error))
        << error;
    ResetBonusScenarioRecords();
    // Nothing has been loaded explicitly after the reset, so the lookup itself has to read the
    // file.
    ASSERT_STREQ(FindBonusScenarioRecord("300")->title, "First");  // loaded on first use
    ASSERT_TRUE(testsupport::WriteStageData(data, {{kStageDataBonusRecords, File({Record("300", 1, "Again")})}}, error))
        << error;
    LoadBonusScenarioRecords("EN");  // the first code after a load reloads once
    EXPECT_STREQ(FindBonusScenarioRecord("300")->title, "Again");
    ASSERT_TRUE(testsupport::WriteStageData(data, {{kStageDataBonusRecords, File({Record("300", 1, "Later")})}}, error))
        << error;
    // The language is the same as at the last load, so the file is not read again and "Later" on
    // the disk goes unnoticed until the code changes to JP.
    LoadBonusScenarioRecords("EN");
    EXPECT_STREQ(FindBonusScenarioRecord("300")->title, "Again");
    LoadBonusScenarioRecords("JP");
    EXPECT_STREQ(FindBonusScenarioRecord("300")->title, "Later");
    // A broken file is a missing one: no records, and titles fall back to the scenario table.
    std::vector<uint8_t> broken = File({Record("300", 1, "Broken")});
    // Offset 4 is the stride, and 8 is far below the 120 bytes of a record, so the file is
    // refused.
    contentkit::PatchU32(broken, 4, 8);
    ASSERT_TRUE(testsupport::WriteStageData(data, {{kStageDataBonusRecords, broken}}, error)) << error;
    // Going from JP back to EN forces a reload. Its failure also removes the "Later" record, so no
    // texts of the other language stay behind.
    LoadBonusScenarioRecords("EN");
    EXPECT_EQ(FindBonusScenarioRecord("300"), nullptr);
}

TEST_F(BonusRecordsTest, SlotsAreNamedForANewGameAndANewLapKeepsOnlyTheClearedBit) {
    EXPECT_STREQ(FindBonusSlot("300")->id, "300");
    EXPECT_STREQ(FindBonusSlot("349")->id, "349");
    // The slots run from 300 to 349, and an id past them gives null, which callers have to expect.
    EXPECT_EQ(FindBonusSlot("350"), nullptr);
    EXPECT_FALSE(IsAnyBonusSlotCleared());
    FindBonusSlot("312")->flags = 0xFF;
    EXPECT_TRUE(IsAnyBonusSlotCleared());
    ResetBonusSlotsForNewLap();
    // The mask removed is 0x1E, and 0xFF without it is 0xE1. The new game below takes bit 0 away
    // as well, which gives 0xE0, and leaves the upper three bits alone.
    EXPECT_EQ(FindBonusSlot("312")->flags, 0xE1);  // bits 1 to 4 cleared; 0 and 5 to 7 kept
    InitBonusSlots();
    EXPECT_EQ(FindBonusSlot("312")->flags, 0xE0);
    EXPECT_FALSE(IsAnyBonusSlotCleared());
}

TEST_F(BonusRecordsTest, GrantingRewardsPaysAndMarksTheSlot) {
    // The list ends at its first zero, so kinds 3 and 5 are given and 7 is not reached.
    const int32_t parts[] = {3, 5, 0, 7};
    BonusSlot* slot = GrantBonusRewards("301", 1000, 20, parts);
    ASSERT_EQ(slot, FindBonusSlot("301"));
    EXPECT_EQ(slot->flags, 0x0F);
    EXPECT_EQ(GetGameProgress().money, 1000);
    EXPECT_EQ(GetGameProgress().chips, 20);
    EXPECT_EQ(GetPartStockCount(3), 1);
    EXPECT_EQ(GetPartStockCount(5), 1);
    EXPECT_EQ(GetPartStockCount(7), 0);  // after the zero
    EXPECT_EQ(GrantBonusRewards("302", 1, 1, {})->flags, 0x0D);  // no parts: bit 1 stays clear
    EXPECT_EQ(GrantBonusRewards("999", 5, 5, parts), nullptr);   // no slot: paid all the same
    // Adds up 1000, 1 and 5. The last grant found no slot and returned null, yet it paid its money
    // and gave kinds 3 and 5 once more, so null does not mean that nothing was granted.
    EXPECT_EQ(GetGameProgress().money, 1006);
    EXPECT_EQ(GetPartStockCount(3), 2);
}

TEST_F(BonusRecordsTest, RegrantGivesTheMissingClearPartsOnce) {
    BonusRecordEntry withParts = Record("300", 1);
    withParts.clearParts[0] = 0x10u;  // kind 4
    BonusRecordEntry kindZero = Record("301", 1);
    // Bits 0 and 8 are stored as 0, 8. The walk stops at the leading zero, so kind 8 is never
    // handed out.
    kindZero.clearParts[0] = 0x101u;  // kinds 0 and 8: the list ends at once
    ASSERT_TRUE(Set(File({withParts, kindZero, Record("302", 1)})));
    for (const char* id : {"300", "301", "302", "303"}) {
        // This is 0x05: cleared and rewarded, but with the parts bit 0x02 missing, which is the
        // state the regrant looks for.
        FindBonusSlot(id)->flags = kBonusSlotCleared | kBonusSlotRewardsGiven;
    }
    FindBonusSlot("305")->flags = kBonusSlotCleared;  // not rewarded: left alone
    // The result is false although a part of kind 4 has just been given, so it cannot be read as
    // nothing having been handed out.
    EXPECT_FALSE(RegrantBonusSlotParts());
    EXPECT_EQ(GetPartStockCount(4), 1);
    EXPECT_EQ(GetPartStockCount(8), 0);
    // The parts bit is set even where the list was empty, as for 301 and 302, and it is what makes
    // the second call below give nothing more.
    for (const char* id : {"300", "301", "302"}) EXPECT_EQ(FindBonusSlot(id)->flags, 0x07) << id;
    EXPECT_EQ(FindBonusSlot("303")->flags, 0x05);  // no record
    EXPECT_EQ(FindBonusSlot("305")->flags, 0x01);
    RegrantBonusSlotParts();
    EXPECT_EQ(GetPartStockCount(4), 1);
}

TEST_F(BonusRecordsTest, AnnouncementsListTheStorysNewBonusScenariosAndMarkThemOneByOne) {
    contentkit::ScenarioTableEntry second;
    second.id = "002a";
    second.number = 2;
    second.title = "Crossing";
    contentkit::ScenarioTableEntry side;
    side.id = "303";
    // The number 9 differs from the 2 in the record for 303, which is still announced for story 2.
    // The story comes from the bonus record, and this table entry lends just its title.
    side.number = 9;
    side.title = "Table title";
    const contentkit::ScenarioTableEntry table[] = {second, side};
    SetScenarioTableFromImage(contentkit::BuildScenarioTable(table));
    ASSERT_TRUE(Set(File({Record("300", 2, "A"), Record("301", 2, "B"), Record("302", 3, "Later"),
                          Record("303", 2), Record("304", 2, "Cleared"), Record("305", 7, "Never")})));
    // Leaves 300, 301 and 303 for story 2: 302 and 305 belong to other stories, and 304 is already
    // cleared.
    FindBonusSlot("304")->flags = kBonusSlotCleared;
    // An id the scenario table does not hold gives no story number. Nothing is collected, and the
    // take that follows returns null.
    EXPECT_FALSE(CollectAnnouncedBonusScenarios("nope"));
    EXPECT_EQ(TakeBonusAnnouncement(true), nullptr);
    ASSERT_TRUE(CollectAnnouncedBonusScenarios("002a"));
    // Passing false just looks at the front of the list. Passing true sets the slot's announced
    // bit and moves on to the next title.
    EXPECT_STREQ(TakeBonusAnnouncement(false), "A");
    EXPECT_STREQ(TakeBonusAnnouncement(false), "A");  // unmarked: no slot changes
    EXPECT_EQ(FindBonusSlot("300")->flags, 0);
    EXPECT_STREQ(TakeBonusAnnouncement(true), "A");
    EXPECT_STREQ(TakeBonusAnnouncement(true), "B");
    EXPECT_STREQ(TakeBonusAnnouncement(true), "Table title");  // a record without a title: the scenario table's
    EXPECT_EQ(TakeBonusAnnouncement(true), nullptr);
    EXPECT_EQ(FindBonusSlot("301")->flags, kBonusSlotAnnounced);
    // The announced bits stay in the slots, so a new collection for the same story comes out empty
    // and returns false.
    EXPECT_FALSE(CollectAnnouncedBonusScenarios("002a"));  // all announced now
}

}  // namespace

namespace {

// "bsbuiltin" packages found by the add-on scan merge their records into the table; one whose records are refused is
// passed over so that the scan still ends.
class BuiltinBonusPackageTest : public testing::Test {
protected:
    // The content type has to be registered before the scan runs, since that is what leads
    // "bsbuiltin" entries to the record merge.
    void SetUp() override {
        CreateAddonManager(kAddonFolderName);
        ASSERT_TRUE(RegisterBonusRecordContentType());
    }
    void TearDown() override {
        DestroyAddonManager();
        ResetBonusScenarioRecords();
    }
    // The package is an archive with a single member named "records", whose bytes have the same
    // format as the stage's bonus record file.
    void WritePackage(const std::string& relative, const std::vector<uint8_t>& records) {
        contentkit::ArchiveWriter archive;
        archive.Add("records", records);
        std::string error;
        ASSERT_TRUE(archive.WriteFile(folder_.Dir() / relative, error)) << error;
    }

    // As a member it outlives TearDown, so the add-on manager is destroyed while the folder still
    // exists.
    testsupport::DataFolder folder_;
};

TEST_F(BuiltinBonusPackageTest, APackagesRecordsReplaceTheFilesAndARefusedPackageIsPassedOver) {
    std::string error;
    ASSERT_TRUE(testsupport::WriteStageData(folder_, {{kStageDataBonusRecords, File({Record("300", 1, "From the file"),
                                                                                      Record("301", 2, "Kept")})}},
                                            error))
        << error;
    WritePackage("DATA/DLC/bonus.cpk", File({Record("300", 4, "From the package")}));
    std::vector<uint8_t> refused = File({Record("301", 9, "Refused")});
    contentkit::PatchU32(refused, 4, 100);  // a stride below 120
    WritePackage("DATA/DLC/refused.cpk", refused);
    testsupport::WriteAddonIndex(
        folder_.Dir(), "JP",
        {testsupport::AddonDescriptorBytes({"Bonus", {{"bsbuiltin", "B1", "DLC\\refused.cpk"},
                                                      {"bsbuiltin", "B2", "DLC\\bonus.cpk"}}})});
    ProcessAddonsBlocking();
    const BonusScenarioRecord* r = FindBonusScenarioRecord("300");
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r->title, "From the package");
    EXPECT_EQ(r->storyNumber, 4);
    // Had the refused package been merged, this title would be "Refused". The stage file's record
    // is still in place.
    EXPECT_STREQ(FindBonusScenarioRecord("301")->title, "Kept");
    // The refused package counts as applied too. A record left unapplied would keep the scan from
    // coming to its end.
    for (const char* key : {"B1", "B2"}) EXPECT_EQ(FindAddonRecord("bsbuiltin", key)->applied, 1) << key;
}

}  // namespace
