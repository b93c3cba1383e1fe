// Pilot name texts of the story layer's services.
#include "data/services/story_services.h"

#include <gtest/gtest.h>

#include "contentkit/demo_master_data.h"
#include "data/pilot_names.h"
#include "support/world_fixture.h"

namespace {

TEST(StoryServices, NameTextsOnlyOfThePilotsOwnRecord) {
    testsupport::World world;
    const PilotNameRecord* record = FindPilotNameRecord(contentkit::kDemoFixedPilotId);
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->pilotId, contentkit::kDemoFixedPilotId) << "the demo set names the pilot";
    EXPECT_EQ(GetPilotNameTextA(contentkit::kDemoFixedPilotId), record->texts[0]);
    EXPECT_EQ(GetPilotNameTextB(contentkit::kDemoFixedPilotId), record->texts[1]);
    EXPECT_EQ(GetPilotNameTextC(contentkit::kDemoFixedPilotId), record->texts[2]);
    EXPECT_EQ(GetPilotNameTextA(-1), nullptr);
    EXPECT_EQ(GetPilotNameTextA(0x7F7F7F7F), nullptr) << "the lookup's first record is not the pilot's";
}

}  // namespace
