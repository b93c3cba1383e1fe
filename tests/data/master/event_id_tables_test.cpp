// The event layer's id tables in the master data: written by the content kit, read by the chunk walk, refused whole
// when malformed, and the demo data's tables as the event scripts look them up.
#include "contentkit/demo_master_data.h"
#include "contentkit/master_data_set.h"
#include "data/master/event_id_tables.h"
#include "support/master_data_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace {

class EventIdTablesTest : public testing::Test {
protected:
    void SetUp() override { testsupport::ResetMasterData(); }
    void TearDown() override { testsupport::ResetMasterData(); }

    static std::vector<uint8_t> Walk(const std::vector<uint8_t>& data) {
        contentkit::ChunkFileWriter file;
        file.Add(kEventIdTablesTag, data);
        std::vector<uint8_t> image = file.Build();
        testsupport::LoadChunkFileInMemory(image, true);
        return image;
    }
    static void Put(std::vector<uint8_t>& bytes, uint32_t value) {
        const auto* p = reinterpret_cast<const uint8_t*>(&value);
        bytes.insert(bytes.end(), p, p + 4);
    }
};

TEST_F(EventIdTablesTest, TheChunkFillsTheThreeTablesAndLeavesTheRestUnset) {
    contentkit::MasterDataSet set;
    set.eventPilotIndex = {11, 12, 13};
    set.eventRobotIndex = {21};
    set.pilotGroups = {{11, 5}, {13, 0xFFFF}};
    set.pilotRelations = {{11, 0, 0, 12}, {13, 1, 0, 4242}, {-1, 0, 0, 0}};
    Walk(set.EventIdTablesBytes());
    ASSERT_EQ(GetPilotIndexTable().size(), 925u);
    EXPECT_EQ(GetPilotIndexTable()[2], 13);
    EXPECT_EQ(GetPilotIndexTable()[3], -1);
    ASSERT_EQ(GetRobotIndexTable().size(), 784u);
    EXPECT_EQ(GetRobotIndexTable()[0], 21);
    EXPECT_EQ(GetRobotIndexTable()[783], -1);
    ASSERT_EQ(GetPilotGroupPairs().size(), 2u);
    EXPECT_EQ(GetPilotGroupPairs()[1].pilotId, 13);
    EXPECT_EQ(GetPilotGroupPairs()[1].group, 0xFFFF);
    ASSERT_EQ(GetPilotRelationRows().size(), 3u);
    EXPECT_EQ(GetPilotRelationRows()[1].pilotId, 13);
    EXPECT_EQ(GetPilotRelationRows()[1].kind, 1);
    EXPECT_EQ(GetPilotRelationRows()[1].value, 4242);
    EXPECT_EQ(GetPilotRelationRows()[2].pilotId, -1);

    std::span<const PilotGroupLinkRecord> links;
    EXPECT_FALSE(GetPilotGroupLinkTable(links)) << "no link records in this chunk";

    // Link records after the relation rows: 0xFF is no group. Without relation rows the section count is 0.
    set.pilotRelations.clear();
    set.pilotGroupLinks = {{-1, -1}, {30, -1}, {9, 254}};
    Walk(set.EventIdTablesBytes());
    EXPECT_TRUE(GetPilotRelationRows().empty());
    ASSERT_TRUE(GetPilotGroupLinkTable(links));
    ASSERT_EQ(links.size(), 3u);
    EXPECT_EQ(links[0].firstGroup, -1);
    EXPECT_EQ(links[1].firstGroup, 30);
    EXPECT_EQ(links[1].secondGroup, -1);
    EXPECT_EQ(links[2].secondGroup, 254);

    // A chunk that ends after the pairs lists neither.
    set.pilotGroupLinks.clear();
    Walk(set.EventIdTablesBytes());
    EXPECT_TRUE(GetPilotRelationRows().empty());
    EXPECT_FALSE(GetPilotGroupLinkTable(links));
    EXPECT_EQ(GetPilotGroupPairs().size(), 2u);
}

TEST_F(EventIdTablesTest, AMalformedChunkIsRefusedWholeAndTheTablesStay) {
    contentkit::MasterDataSet set;
    set.eventPilotIndex = {7};
    Walk(set.EventIdTablesBytes());

    std::vector<uint8_t> tooMany;
    Put(tooMany, 926);  // more pilots than the table holds
    std::vector<uint8_t> shortPilots;
    Put(shortPilots, 2);
    Put(shortPilots, 9);  // one of two ids
    std::vector<uint8_t> noPairCount;
    Put(noPairCount, 0);
    Put(noPairCount, 0);
    std::vector<uint8_t> shortPair = noPairCount;
    Put(shortPair, 1);
    Put(shortPair, 5);  // a pair of 4 bytes of 8
    std::vector<uint8_t> tooManyRelations = noPairCount;
    Put(tooManyRelations, 0);
    Put(tooManyRelations, 78);  // more relation rows than the table holds
    std::vector<uint8_t> shortRelation = noPairCount;
    Put(shortRelation, 0);
    Put(shortRelation, 1);
    Put(shortRelation, 7);  // a row of 4 bytes of 12
    std::vector<uint8_t> tooManyLinks = noPairCount;
    Put(tooManyLinks, 0);
    Put(tooManyLinks, 0);
    Put(tooManyLinks, 1025);  // more link records than the table holds
    std::vector<uint8_t> shortLinks = noPairCount;
    Put(shortLinks, 0);
    Put(shortLinks, 0);
    Put(shortLinks, 2);
    shortLinks.push_back(4);  // one byte of four
    for (const std::vector<uint8_t>& data : {tooMany, shortPilots, noPairCount, shortPair, tooManyRelations,
                                             shortRelation, tooManyLinks, shortLinks}) {
        testing::internal::CaptureStderr();
        Walk(data);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("ev-idtbl"), std::string::npos) << said;
        EXPECT_EQ(GetPilotIndexTable()[0], 7);
    }
}

TEST_F(EventIdTablesTest, TheDemoDataListsItsPilotsRobotsAndGroups) {
    const contentkit::MasterDataSet set = contentkit::BuildDemoMasterData(contentkit::kDemoLanguageFolders[0]);
    testsupport::LoadMasterDataInMemory(set);
    EXPECT_EQ(GetPilotIndexTable()[0], contentkit::kDemoFirstPilotId);
    EXPECT_EQ(GetRobotIndexTable()[0], contentkit::kDemoFirstRobotId);
    ASSERT_EQ(GetPilotGroupPairs().size(), 3u);
    EXPECT_EQ(GetPilotGroupPairs()[2].pilotId, contentkit::kDemoCrewSubPilotId);
    EXPECT_EQ(GetPilotGroupPairs()[2].group, 4);
    ASSERT_EQ(GetPilotRelationRows().size(), 2u);
    EXPECT_EQ(GetPilotRelationRows()[0].pilotId, contentkit::kDemoCrewSubPilotId);
    EXPECT_EQ(GetPilotRelationRows()[0].value, contentkit::kDemoCrewMainPilotId);
}

}  // namespace
