// Pilot name texts, the speaker of a message command and the cleared game of the story layer's services.
#include "data/services/story_services.h"

#include <gtest/gtest.h>

#include "app/progress/game_progress.h"
#include "contentkit/demo_master_data.h"
#include "data/master/id_cache.h"
#include "data/pilot_names.h"
#include "data/scenario/data_setup_by_lua.h"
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

TEST(StoryServices, SpeakerIdOfAMessageCommandThroughTheIdCache) {
    testsupport::World world;
    nox1::mt::CacheIdInfo::DestroyInstance();
    char code[] = "PL_FIXED";
    char unknown[] = "PL_NOBODY";
    const struct {
        int64_t kind;
        const char* text;
        int32_t id;
    } cases[] = {
        {0, code, contentkit::kDemoFixedPilotId},  {14, code, contentkit::kDemoFixedPilotId},
        {15, code, -1},  // not a message
        {-1, code, -1},  {vela::mt::kScriptCommandEnd, code, -1},
        {0, nullptr, -1},  // a message without a code text
        {3, unknown, -1},
    };
    for (const auto& c : cases) {
        vela::mt::ScriptCommandRecord record;
        record.kind = c.kind;
        record.value4.text = c.text;
        record.textValues = c.text != nullptr ? 4u : 0u;  // value 4 holds a text
        EXPECT_EQ(GetCachedPilotIdOfRecord(&record), c.id) << c.kind;
        EXPECT_EQ(GetCodeIdOfRecordA(&record), c.id) << c.kind;
    }
    // A code written as a number in the script is a number, never read as a text's address.
    vela::mt::ScriptCommandRecord numeric;
    numeric.kind = 0;
    numeric.value4.number = 0x1234;
    EXPECT_EQ(GetCachedPilotIdOfRecord(&numeric), -1);
    EXPECT_EQ(GetCachedPilotIdOfRecord(nullptr), -1);
    EXPECT_EQ(GetCodeIdOfRecordA(nullptr), -1);
    // The answer is the cache's: one remembered entry, for the code's address.
    EXPECT_EQ(nox1::mt::CacheIdInfo::Instance()->Size(), 1u);
    nox1::mt::CacheIdInfo::DestroyInstance();
}

TEST(StoryServices, GameEverClearedReadsTheClearCount) {
    SystemProgress& progress = GetSystemProgress();
    const uint8_t saved[2] = {progress.playthroughData[0], progress.playthroughData[1]};
    const struct {
        uint8_t clearCount;
        uint8_t nextByte;
        bool cleared;
    } cases[] = {{0, 0, false}, {0, 1, false}, {1, 0, true}, {99, 0, true}, {255, 0, true}};
    for (const auto& c : cases) {
        progress.playthroughData[0] = c.clearCount;
        progress.playthroughData[1] = c.nextByte;
        EXPECT_EQ(IsGameEverCleared(), c.cleared) << int{c.clearCount};
    }
    progress.playthroughData[0] = saved[0];
    progress.playthroughData[1] = saved[1];
}

}  // namespace
