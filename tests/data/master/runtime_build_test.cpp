// The master-data database over the demo set and small hand-made sets, loaded from memory.
#include "contentkit/demo_master_data.h"
#include "data/master/master_lookups.h"
#include "data/master/id_cache.h"
#include "data/master/runtime_build.h"
#include "support/master_data_fixture.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

namespace {

using rask::mt::DataOfRuntimeBuild;
using rask::mt::MasterTable;

class RuntimeBuildTest : public testing::Test {
protected:
    void SetUp() override { testsupport::ResetMasterData(); }
    void TearDown() override { testsupport::ResetMasterData(); }
    static DataOfRuntimeBuild& Db() { return *DataOfRuntimeBuild::Instance(); }
};

TEST_F(RuntimeBuildTest, DemoSetLoadsWithItsRowsAndLookups) {
    const contentkit::MasterDataSet set = contentkit::BuildDemoMasterData("EN");
    testsupport::LoadMasterDataInMemory(set);

    PilotDefinition* pilots;
    PilotDefinition* pilotsEnd;
    ASSERT_TRUE(Db().GetPilotTable(pilots, pilotsEnd));
    EXPECT_EQ(pilotsEnd - pilots, static_cast<std::ptrdiff_t>(set.pilots.size()));
    RobotDefinition* robots;
    RobotDefinition* robotsEnd;
    ASSERT_TRUE(Db().GetRobotTable(robots, robotsEnd));
    EXPECT_EQ(robotsEnd - robots, static_cast<std::ptrdiff_t>(set.robots.size()));
    SpiritRow* spirits;
    SpiritRow* spiritsEnd;
    ASSERT_TRUE(Db().GetSpiritTable(spirits, spiritsEnd));
    EXPECT_EQ(spiritsEnd - spirits, 36);
    EXPECT_STREQ(MasterText(spirits[7].name), "True Aim");
    EXPECT_STREQ(MasterText(spirits[0].name), "");  // row 0 holds no command
    BrtSpRow* brt;
    BrtSpRow* brtEnd;
    ASSERT_TRUE(Db().GetBrtSpTable(brt, brtEnd));
    EXPECT_GE(brtEnd - brt, 294);
    uint8_t* grow;
    uint8_t* growEnd;
    ASSERT_TRUE(Db().GetGrowIndexTable(grow, growEnd));
    EXPECT_EQ((growEnd - grow) % 99, 0);

    // By row and by id.
    EXPECT_EQ(GetPilotIdAtRow(0), contentkit::kDemoFirstPilotId);
    EXPECT_EQ(GetRobotIdAtRow(2), contentkit::kDemoCarrierRobotId);
    EXPECT_EQ(GetPilotIdAtRow(100000), -1);
    EXPECT_EQ(FindPilotDefinition(contentkit::kDemoFixedPilotId)->flags, 0x80000u);
    EXPECT_EQ(FindPilotDefinition(-1), pilots);
    EXPECT_EQ(FindPilotDefinition(0x1234), pilots);
    ASSERT_NE(FindRobotMasterRecord(contentkit::kDemoCarrierRobotId), nullptr);
    EXPECT_STREQ(MasterText(FindRobotMasterRecord(contentkit::kDemoCarrierRobotId)->name), "Harbour");
    EXPECT_EQ(FindRobotMasterRecord(-1), nullptr);
    EXPECT_EQ(FindRobotMasterRecord(0x7777), nullptr);
    WeaponSet* set0 = FindWeaponOneRecord(contentkit::kDemoFirstRobotId);
    ASSERT_NE(set0, nullptr);
    ASSERT_EQ(set0->count, 3);
    EXPECT_STREQ(MasterText(set0->entries[2].record.displayName), "Burst Wave");
    // The map weapon of slot 2 and its map-animation byte (byte 54 of the record, written by the content kit).
    EXPECT_EQ(set0->entries[2].record.mapWeaponKind, 1);
    EXPECT_EQ(set0->entries[2].record.mapAnimation, 4);
    EXPECT_EQ(set0->entries[0].record.mapAnimation, 0);
    EXPECT_EQ(GetPilotIdByCode("PL_FIXED"), contentkit::kDemoFixedPilotId);
    EXPECT_EQ(GetCachedPilotIdByCode("PL_FIXED"), contentkit::kDemoFixedPilotId);
    EXPECT_EQ(GetRobotIdByCode("RB_CARRIER"), contentkit::kDemoCarrierRobotId);
    EXPECT_EQ(GetPilotIdByCode("PL_FIX"), -1);
    EXPECT_EQ(GetPilotIdByCode(nullptr), -1);
    EXPECT_EQ(GetRobotIdByCode(nullptr), -1);

    // Part rates: thousandths become a float; zero stays zero.
    BoostPartRow* parts;
    BoostPartRow* partsEnd;
    ASSERT_TRUE(Db().GetBoostPartTable(parts, partsEnd));
    ASSERT_EQ(partsEnd - parts, 87);
    EXPECT_EQ(parts[5].Rate(), 1.5f);  // 1500 in the file
    EXPECT_EQ(parts[0].rate, 0u);
    EXPECT_STREQ(MasterText(parts[3].texts[0]), "Servo Kit I");

    // The dialogue list is sorted; the second keyed-text table stays out of reach.
    const auto* dialogue = reinterpret_cast<const int32_t*>(Db().Rows(MasterTable::kDialogueList));
    EXPECT_EQ(dialogue[0], 3);
    EXPECT_EQ(dialogue[3], 40);
    EXPECT_EQ(Db().RowCount(MasterTable::kKeyedText1), 4u);
    EXPECT_EQ(Db().Rows(MasterTable::kKeyedText2), nullptr);
    EXPECT_STREQ(FindKeyedText(0), "");
}

// The hero's Vanguard and pilot are fixed (one record each); the raiders' robot is the Vanguard in every number but
// its id, names, flags and status picture, and its weapon set names the Vanguard's own rows, so battles against it go
// as they went against a Vanguard.
TEST_F(RuntimeBuildTest, TheRaidersRobotIsThePooledVanguard) {
    testsupport::LoadMasterDataInMemory(contentkit::BuildDemoMasterData("EN"));
    const RobotDefinition* vanguard = FindRobotMasterRecord(contentkit::kDemoFirstRobotId);
    const RobotDefinition* raider = FindRobotMasterRecord(contentkit::kDemoRaiderRobotId);
    ASSERT_NE(vanguard, nullptr);
    ASSERT_NE(raider, nullptr);
    EXPECT_EQ(GetRobotIdByCode("RB_RAIDER"), contentkit::kDemoRaiderRobotId);
    EXPECT_STREQ(MasterText(raider->name), "Marauder");
    EXPECT_NE(vanguard->flags & kRobotFixed, 0u);
    EXPECT_EQ(raider->flags & kRobotFixed, 0u);
    EXPECT_NE(FindPilotDefinition(contentkit::kDemoFirstPilotId)->flags & kPilotFixed, 0u);
    EXPECT_EQ(FindPilotDefinition(contentkit::kDemoRaiderPilotId)->flags & kPilotFixed, 0u);

    // Everything after the leading flags, names and id, but the picture.
    RobotDefinition numbers = *raider;
    numbers.pictureNumber = vanguard->pictureNumber;
    constexpr std::size_t kFrom = offsetof(RobotDefinition, robotId) + sizeof(int32_t);
    const auto* ours = reinterpret_cast<const char*>(&numbers);
    const auto* theirs = reinterpret_cast<const char*>(vanguard);
    EXPECT_EQ(std::memcmp(ours + kFrom, theirs + kFrom, sizeof numbers - kFrom), 0);
    EXPECT_EQ(raider->baseMaxHp, 3000);

    const WeaponSet* own = FindWeaponOneRecord(contentkit::kDemoFirstRobotId);
    const WeaponSet* raiders = FindWeaponOneRecord(contentkit::kDemoRaiderRobotId);
    ASSERT_NE(raiders, nullptr);
    EXPECT_EQ(raiders->count, 3);
    EXPECT_EQ(raiders->entries, own->entries);
}

TEST_F(RuntimeBuildTest, EditableNamesAreSeenThroughEveryReader) {
    const contentkit::MasterDataSet set = contentkit::BuildDemoMasterData("EN");
    testsupport::LoadMasterDataInMemory(set);
    const int32_t hero = static_cast<int32_t>(0xC8D0001Au);
    const PilotNameRecord* record = FindPilotNameRecord(hero);
    ASSERT_STREQ(record->texts[0], "Jace");
    // The sixteen protagonists fill the sixteen entries in name-table order.
    EXPECT_EQ(record->texts[0], Db().GetEditableName(0).name);
    EXPECT_STREQ(Db().GetEditableName(15).name, "Heroine 7");
    EXPECT_STREQ(FindPilotNameRecord(hero)->texts[3], "PL_HERO_0");  // the code text stays in the text block

    std::strcpy(Db().GetEditableName(0).name, "Renamed");
    EXPECT_STREQ(FindPilotNameRecord(hero)->texts[0], "Renamed");
    PilotNameRecord* names;
    PilotNameRecord* namesEnd;
    ASSERT_TRUE(Db().GetPilotNameTable(names, namesEnd));
    EXPECT_STREQ(MasterText(reinterpret_cast<uintptr_t>(names[2].texts[0])), "Renamed");
    EXPECT_STREQ(FindPilotNameRecord(contentkit::kDemoFirstPilotId)->texts[0], "Ren Aoba");
}

// A set with a name-editable pilot and the given name texts.
contentkit::MasterDataSet EditableSet(const std::string& name, const std::string& second) {
    contentkit::MasterDataSet set;
    set.AddPilot(0x1000, kPilotNameEditable, "first");
    set.pilotNames[0].texts[0] = contentkit::NameTextNumber(set.strings.Add(name));
    set.pilotNames[0].texts[1] = contentkit::NameTextNumber(set.strings.Add(second));
    return set;
}

TEST_F(RuntimeBuildTest, EditableNameCopyRules) {
    // Long texts are cut at a character boundary; the second name row of an id is left alone.
    const std::string longName = std::string(78, 'a') + "\xE2\x82\xAC";  // 81 bytes: the 3-byte sign cannot fit
    contentkit::MasterDataSet set = EditableSet(longName, std::string(200, 'b'));
    PilotNameRecord duplicate = set.pilotNames[0];
    duplicate.texts[0] = contentkit::NameTextNumber(set.strings.Add("duplicate"));
    set.pilotNames.push_back(duplicate);
    testsupport::LoadChunkFileInMemory(set.StringsFile(), true);
    EXPECT_TRUE(testsupport::LoadChunkFileInMemory(set.DataFile(), false));
    EXPECT_EQ(std::string(Db().GetEditableName(0).name), std::string(78, 'a'));
    EXPECT_EQ(std::string(Db().GetEditableName(0).second), std::string(87, 'b'));
    PilotNameRecord* names;
    PilotNameRecord* end;
    ASSERT_TRUE(Db().GetPilotNameTable(names, end));
    EXPECT_STREQ(names[1].texts[0], "duplicate");
    EXPECT_EQ(Db().GetEditableName(1).name[0], '\0');

    // Seventeen editable pilots: the copy stops at the sixteenth entry.
    testsupport::ResetMasterData();
    contentkit::MasterDataSet many;
    for (int i = 0; i < 17; ++i) many.AddPilot(0x2000 + i, kPilotNameEditable, "P" + std::to_string(i));
    testsupport::LoadChunkFileInMemory(many.StringsFile(), true);
    EXPECT_TRUE(testsupport::LoadChunkFileInMemory(many.DataFile(), false));
    EXPECT_STREQ(FindPilotNameRecord(0x200F)->texts[0], "P15");
    EXPECT_EQ(FindPilotNameRecord(0x200F)->texts[0], Db().GetEditableName(15).name);
    EXPECT_STREQ(FindPilotNameRecord(0x2010)->texts[0], "P16");  // stays in the text block

    // No editable pilot: the data file's load reports false with every table loaded.
    testsupport::ResetMasterData();
    contentkit::MasterDataSet none;
    none.AddPilot(0x3000, 0, "plain");
    testsupport::LoadChunkFileInMemory(none.StringsFile(), true);
    EXPECT_FALSE(testsupport::LoadChunkFileInMemory(none.DataFile(), false));
    EXPECT_STREQ(FindPilotNameRecord(0x3000)->texts[0], "plain");
}

TEST_F(RuntimeBuildTest, StringLookupHitsDirectlyOrScans) {
    contentkit::MasterDataSet set;
    set.strings.Add("zero");
    set.strings.Add("one");
    set.strings.Add("two");
    testsupport::LoadChunkFileInMemory(set.StringsFile(), true);
    EXPECT_STREQ(Db().LookupString(1), "one");

    // An index whose row n carries another number: the scan finds the right row.
    testsupport::ResetMasterData();
    const std::vector<uint8_t> joined = set.strings.JoinedBytes();
    const StringIndexRow shuffled[] = {{2, 9}, {0, 0}, {1, 5}};
    contentkit::ChunkFileWriter file;
    file.Add("j-string", joined);
    file.Add("jstr-i2i", contentkit::RowBytes(std::span<const StringIndexRow>(shuffled)));
    testsupport::LoadChunkFileInMemory(file.Build(), true);
    EXPECT_STREQ(Db().LookupString(0), "zero");
    EXPECT_STREQ(Db().LookupString(1), "one");
    EXPECT_STREQ(Db().LookupString(2), "two");
    EXPECT_EQ(Db().LookupString(3), nullptr);
}

TEST_F(RuntimeBuildTest, UnresolvedNumbersStayOrBecomeNull) {
    contentkit::MasterDataSet set;
    set.AddRobot(0x10, 0, "R");
    set.AddPilot(0x20, 0, "P");
    set.robots[0].name = 999;
    set.pilotNames[0].texts[0] = contentkit::NameTextNumber(998);
    testsupport::LoadChunkFileInMemory(set.StringsFile(), true);
    testsupport::CaptureLog();
    testsupport::LoadChunkFileInMemory(set.DataFile(), false);
    const std::string out = testsupport::TakeCapturedLog();
    EXPECT_NE(out.find("indexInMember(998)\n"), std::string::npos);
    EXPECT_NE(out.find("indexInMember(999)\n"), std::string::npos);
    RobotDefinition* robots;
    RobotDefinition* end;
    ASSERT_TRUE(Db().GetRobotTable(robots, end));
    EXPECT_EQ(robots[0].name, 999u);          // the raw number stays
    EXPECT_EQ(MasterText(robots[0].name), nullptr);  // and reads as no text
    EXPECT_EQ(FindPilotNameRecord(0x20)->texts[0], nullptr);
}

TEST_F(RuntimeBuildTest, FirstTextBlockWinsAndPairsAnswerInOrder) {
    contentkit::MasterDataSet first;
    first.strings.Add("from the language file");
    contentkit::MasterDataSet second;
    second.strings.Add("from the data file");
    second.AddPilot(0x30, 0, "x");
    second.pilotIdIndex.push_back({0x31, 0});  // a second pair for row 0
    contentkit::ChunkFileWriter data;
    second.AddStringChunks(data);
    second.AddDataChunks(data);
    testsupport::LoadChunkFileInMemory(first.StringsFile(), true);
    testsupport::LoadChunkFileInMemory(data.Build(), false);
    EXPECT_STREQ(Db().LookupString(0), "from the language file");
    EXPECT_EQ(GetPilotIdAtRow(0), 0x30);
}

TEST_F(RuntimeBuildTest, AccessorsOfTablesNeverLoaded) {
    PilotDefinition* begin = nullptr;
    PilotDefinition* end = nullptr;
    EXPECT_FALSE(Db().GetPilotTable(begin, end));
    EXPECT_EQ(begin, nullptr);
    EXPECT_STREQ(FindKeyedText(5), "");
    EXPECT_EQ(GetPilotIdAtRow(0), -1);
    EXPECT_EQ(FindPilotDefinition(1), nullptr);
    EXPECT_EQ(FindPilotNameRecord(1)->texts[0], nullptr);
    EXPECT_FALSE(Db().CopyEditablePilotNames());
    EXPECT_TRUE(Db().ResolveWeaponRows());
    EXPECT_TRUE(Db().ConvertBoostRates());
    EXPECT_FALSE(Db().ResolveEncyclopediaTexts());
}

// The id cache remembers answers per text address: equal texts at two addresses are two entries, a text without a
// pilot is asked again each time, and a destroyed cache starts empty.
TEST_F(RuntimeBuildTest, IdCacheRemembersPilotIdsPerTextAddress) {
    using nox1::mt::CacheIdInfo;
    CacheIdInfo::DestroyInstance();
    testsupport::LoadMasterDataInMemory(contentkit::BuildDemoMasterData("EN"));
    char first[] = "PL_FIXED";
    char second[] = "PL_FIXED";
    char missing[] = "PL_NOBODY";
    CacheIdInfo* cache = CacheIdInfo::Instance();
    EXPECT_EQ(cache->Lookup(first), contentkit::kDemoFixedPilotId);
    EXPECT_EQ(cache->Lookup(second), contentkit::kDemoFixedPilotId);
    EXPECT_EQ(cache->Lookup(missing), -1);
    EXPECT_EQ(cache->Size(), 2u) << "two addresses, two entries; -1 is not kept";
    EXPECT_EQ(cache->Lookup(nullptr), -1);

    // Without master data a remembered address still answers; anything else is asked and misses.
    testsupport::ResetMasterData();
    EXPECT_EQ(GetCachedPilotIdByCode(first), contentkit::kDemoFixedPilotId);
    char third[] = "PL_FIXED";
    EXPECT_EQ(GetCachedPilotIdByCode(third), -1);
    testsupport::LoadMasterDataInMemory(contentkit::BuildDemoMasterData("EN"));
    EXPECT_EQ(GetCachedPilotIdByCode(missing), -1) << "a miss is searched again, not remembered";
    std::strcpy(missing, "PL_FIXED");
    EXPECT_EQ(GetCachedPilotIdByCode(missing), contentkit::kDemoFixedPilotId);

    CacheIdInfo::DestroyInstance();
    EXPECT_EQ(CacheIdInfo::Instance()->Size(), 0u);
    testsupport::ResetMasterData();
    EXPECT_EQ(GetCachedPilotIdByCode(first), -1) << "the destroyed cache forgot the address";
    CacheIdInfo::DestroyInstance();
}

}  // namespace
