// The description data of the four dictionaries over the demo's stored entries, through the raw-data loader: what
// each fills into a page's block, when the picture counts as loaded, and the requests that are refused. Then the
// loader's look and voice cycles.
#include "encyclopedia/entries/desc_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/files/file_loader.h"
#include "app/progress/game_progress.h"
#include "app/sound/sound_manager.h"
#include "contentkit/archive_writer.h"
#include "contentkit/demo_master_data.h"
#include "contentkit/encyclopedia_content.h"
#include "contentkit/scenario_content.h"
#include "data/master/data_from_file.h"
#include "data/scenario/keyword_data_builder.h"
#include "dialogue/files/message_files.h"
#include "encyclopedia/pages/comment_drawer.h"
#include "encyclopedia/entries/dictionary_tables.h"
#include "encyclopedia/pictures/encyclopedia_pictures.h"
#include "encyclopedia/screen/encyclopedia_services.h"
#include "encyclopedia/pages/page_data.h"
#include "encyclopedia/page_test_dictionary.h"
#include "encyclopedia/entries/raw_data.h"
#include "encyclopedia/entries/spoiler_text.h"
#include "intermission/pictures/image_record_pool.h"
#include "support/data_folder.h"
#include "support/master_data_fixture.h"

namespace {

using namespace MtA::Ency;

// Takes each dictionary's description singleton through its life: set the entry index, request,
// poll until the load ends, then look at the block it filled. The later tests skip the files and
// set a record by hand in the raw-data loader, which the descriptions share, to check how looks
// and voices advance. One load runs at a time, and what a second request gets meanwhile depends on
// the method. This callback stands for the lookup of a work's name and answers the same text for
// any index, so a filled slot 0 is easy to recognise.
const char* FixedWorkName(int32_t) { return "Work of the entry"; }

class DescDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        std::string error;
        ASSERT_TRUE(encytest::UseEnglishDemoContent(folder, error)) << error;
        encytest::ServeDefaultRobotPicture(pictures);
    }
    void TearDown() override { Reset(); }
    // Used on both sides of a test, because the descriptions, the loader and the portrait are
    // singletons that would carry a load over.
    static void Reset() { encytest::ReleaseDemoPageState(); }
    // Polls once a frame, with the file loads pumped, until the load ends; the first completion's frame and the
    // ready flag then are noted.
    static int PollToEnd(DescData& desc, DescriptionBlock& block, int* readyAtFill = nullptr) {
        // A non-null comment is the sign that the texts have been filled. A block filled by an
        // earlier request starts as filled, so its ready flag is not noted again.
        int frames = 0;
        bool filled = block.comment != nullptr;
        // If the texts arrived only in the poll that ends the load, the loop would leave without
        // noting the flag. The caller's -1 then stays and differs from both real values.
        for (; frames < 5000 && desc.Poll(); ++frames) {
            PumpFileLoadOnce();
            UpdateImagePools();
            if (!filled && block.comment != nullptr) {
                filled = true;
                if (readyAtFill != nullptr) *readyAtFill = block.ready;
            }
        }
        return frames;
    }
    testsupport::DataFolder folder;
    testsupport::FakePictureFiles pictures;
    DescriptionBlock block;
};

TEST_F(DescDataTest, ACharacterFillsItsTextsAndIsReadyOnlyOnTheSecondCompletion) {
    DescDataPilot& desc = *DescDataPilot::Instance();
    desc.entryIndex = contentkit::kDemoFirstPilotId;
    // Set to 1 beforehand, so that the 0 seen after the request can only come from the request
    // itself.
    block.ready = 1;
    ASSERT_TRUE(desc.Request(&block, &FixedWorkName));
    EXPECT_EQ(desc.busy, 1);
    EXPECT_EQ(block.ready, 0);
    EXPECT_FALSE(desc.Request(&block, &FixedWorkName)) << "busy";
    EXPECT_FALSE(desc.RequestPicture()) << "a second look while the first is loading";

    int readyAtFill = -1;
    PollToEnd(desc, block, &readyAtFill);
    // The character load completes twice, first for the texts and then for the portrait. A page
    // can thus show the texts while the picture is still on its way.
    EXPECT_EQ(readyAtFill, 0) << "the texts arrive before the portrait";
    EXPECT_EQ(block.ready, 1);
    EXPECT_EQ(desc.busy, 0);
    EXPECT_STREQ(block.texts[0], "Work of the entry");
    EXPECT_STREQ(block.texts[1], "Ren Aoba");
    EXPECT_EQ(block.texts[2], nullptr);
    EXPECT_EQ(block.texts[7], nullptr);
    EXPECT_NE(block.texts[5], nullptr);
    ASSERT_NE(block.comment, nullptr);
    EXPECT_EQ(std::strncmp(block.comment, "A young pilot", 13), 0) << block.comment;
    EXPECT_EQ(block.commentLines, 4);
    // Stays -1 for everything but keywords, which put their own index here.
    EXPECT_EQ(block.entryIndex, -1);
    // Compares pointers: the drawer must hold the very string that the block shows.
    EXPECT_EQ(CommentDrawer::Instance()->Text(), block.comment);

    // The demo's looks are {1, 2, 0, 0}: the next look is 2; its portrait sets ready again.
    EXPECT_EQ(RawData::Instance()->look, 1);
    // Cleared by hand, so that the 1 expected below proves the second portrait completed and is
    // not left from the first.
    block.ready = 0;
    ASSERT_TRUE(desc.RequestPicture());
    PollToEnd(desc, block);
    EXPECT_EQ(RawData::Instance()->look, 2);
    EXPECT_EQ(block.ready, 1);

    // The voices are {0, 1000, -1, -1}: the first is played.
    ASSERT_TRUE(desc.RequestExtra());
    // The first voice request lands on slot 0; polling then runs it to its end, which frees the
    // description again.
    EXPECT_EQ(RawData::Instance()->voiceIndex, 0);
    PollToEnd(desc, block);
    EXPECT_EQ(desc.busy, 0);
}

TEST_F(DescDataTest, ARobotAndAWorkFillTheirSlots) {
    DescDataRobot& robot = *DescDataRobot::Instance();
    robot.entryIndex = contentkit::kDemoFirstRobotId;
    ASSERT_TRUE(robot.Request(&block, &FixedWorkName));
    int readyAtFill = -1;
    PollToEnd(robot, block, &readyAtFill);
    EXPECT_EQ(readyAtFill, 0);
    EXPECT_EQ(block.ready, 1);
    EXPECT_STREQ(block.texts[1], "Vanguard");
    EXPECT_EQ(block.texts[5], nullptr);
    EXPECT_EQ(block.commentLines, 4);
    EXPECT_EQ(block.entryIndex, -1);
    // Both are refused although the robot is loaded and no longer busy, so the refusal comes from
    // the dictionary and not from timing.
    EXPECT_FALSE(robot.RequestPicture()) << "robots have no looks";
    EXPECT_FALSE(robot.RequestExtra());

    // A separate block with ready set to 1 shows that the request clears the flag and that nothing
    // in a work's load sets it again.
    DescriptionBlock work;
    work.ready = 1;
    DescDataProductName& works = *DescDataProductName::Instance();
    works.entryIndex = 2;
    ASSERT_TRUE(works.Request(&work, &FixedWorkName));
    PollToEnd(works, work);
    EXPECT_STREQ(work.comment, "One summer of raids along the coast, and the pilots who met them.");
    EXPECT_EQ(work.commentLines, 12);
    EXPECT_EQ(work.ready, 0) << "works are never ready";
    EXPECT_EQ(work.texts[1], nullptr);
    EXPECT_EQ(work.entryIndex, -1);
}

// Keywords fill slot 7 instead of slot 1 and have no picture, so ready stays 0 to the end.
TEST_F(DescDataTest, AKeywordSetsItsIndexInTheBlock) {
    DescDataKeyword& desc = *DescDataKeyword::Instance();
    desc.entryIndex = 3;
    ASSERT_TRUE(desc.Request(&block, &FixedWorkName));
    PollToEnd(desc, block);
    EXPECT_STREQ(block.texts[7], "EN keyword 3");
    EXPECT_EQ(block.texts[1], nullptr);
    EXPECT_EQ(block.entryIndex, 3);
    EXPECT_EQ(block.commentLines, 11);
    EXPECT_EQ(block.ready, 0);
    EXPECT_NE(block.comment, nullptr);
    EXPECT_FALSE(desc.RequestPicture());
}

TEST_F(DescDataTest, ACharacterEntryThatFailsToReadCallsNoCallback) {
    // The character pack with every entry cut short: it loads, but its lengths do not fit.
    contentkit::ArchiveWriter damaged;
    // Each entry is seven bytes, the four letters and three more. The names still match, so the
    // request is accepted and the load succeeds; the failure shows only when the entry is read.
    for (int i = 0; i < 8; ++i) damaged.Add("CHAR" + std::to_string(i), {'Z', 'K', 'A', 'N', 1, 2, 3});
    std::string error;
    // Replaces the pack written by SetUp, and does so before the request that loads from it.
    ASSERT_TRUE(damaged.WriteFile(folder.Dir() / "CommonData/MtData/EN/MtZkn_Pt.cpk", error)) << error;

    DescDataPilot& desc = *DescDataPilot::Instance();
    desc.entryIndex = contentkit::kDemoFirstPilotId;
    ASSERT_TRUE(desc.Request(&block, &FixedWorkName));
    PollToEnd(desc, block);
    // A failed read must still end the load, or the description would refuse every later request
    // as busy.
    EXPECT_EQ(desc.busy, 0);
    EXPECT_FALSE(RawData::Instance()->Busy());
    EXPECT_EQ(block.texts[0], nullptr) << "the first completion never ran";
    EXPECT_EQ(block.commentLines, 0);
    EXPECT_EQ(block.ready, 0) << "nor the second";
    // A picture that already had a portrait under way would refuse this start, so acceptance shows
    // that the loader never reached that step.
    EXPECT_TRUE(PilotPicture::Instance()->StartPortrait(1, 0)) << "no portrait was started";
}

TEST_F(DescDataTest, RefusedRequestsChangeNothing) {
    DescDataPilot& desc = *DescDataPilot::Instance();
    // An accepted request sets this to 0, so a 1 at the end shows that the refusals came before
    // the block was touched.
    block.ready = 1;
    EXPECT_FALSE(desc.Request(&block, &FixedWorkName)) << "no entry";
    EXPECT_FALSE(desc.RequestPicture());
    EXPECT_FALSE(desc.RequestExtra());
    desc.entryIndex = 12345;  // no such character in the packed file
    EXPECT_FALSE(desc.Request(&block, &FixedWorkName));
    EXPECT_EQ(desc.busy, 0);
    EXPECT_EQ(block.ready, 1);
    EXPECT_FALSE(RawData::Instance()->Busy());
    EXPECT_FALSE(desc.Poll());
}

// The loader's look and voice cycles on a record set by hand.
class RawDataCycleTest : public ::testing::Test {
protected:
    // The tests need no SetUp, because each singleton is created on first use; destroying them
    // here gives the next test a new record and a free loader.
    void TearDown() override {
        RawData::DestroyInstance();
        PilotPicture::DestroyInstance();
        GetSoundManager().Reset();
    }
    // Steps until the loader reports that nothing is left, at most ten times; no file loads are
    // pumped, as a record set by hand needs none.
    static void Finish(RawData& raw) {
        for (int i = 0; i < 10 && raw.Step(); ++i) {
        }
    }
    // The callback pairs an object pointer with a plain function, so the counter travels as void*
    // and is cast back here.
    static void Count(void* object) { ++*static_cast<int*>(object); }
    int calls = 0;
    BoundCallback callback{&calls, &Count};
};

TEST_F(RawDataCycleTest, LooksCycleThroughTheFourOfTheRecord) {
    RawData& raw = *RawData::Instance();
    // Packs to 0x7252, the looks 2, 5, 2 and 7 from the lowest four bits up. Look 2 occurs twice
    // and the first match decides: its successor is 5, whereas the second match would give 7.
    raw.character.looks = 2 | 5 << 4 | 2 << 8 | 7 << 12;
    raw.look = 2;
    ASSERT_TRUE(raw.NextLook(callback));
    EXPECT_EQ(raw.look, 5);
    EXPECT_TRUE(raw.Busy());
    EXPECT_FALSE(raw.NextLook(callback)) << "busy";
    Finish(raw);
    EXPECT_EQ(calls, 1) << "the portrait's callback";
    EXPECT_FALSE(raw.Busy());

    // The last of the four, so the next one wraps round to the first, 2.
    raw.look = 7;
    ASSERT_TRUE(raw.NextLook(callback));
    EXPECT_EQ(raw.look, 2);
    Finish(raw);

    raw.look = 3;
    EXPECT_FALSE(raw.NextLook(callback)) << "a look not in the record";
    EXPECT_FALSE(raw.NextLook({})) << "no callback";
    // All four slots hold look 4, so the cycle has nowhere to go and the request is refused rather
    // than loading the same portrait again.
    raw.character.looks = 0x4444;
    raw.look = 4;
    EXPECT_FALSE(raw.NextLook(callback)) << "the next look is the same";
    // Two accepted requests, two calls: a refusal does not run the callback.
    EXPECT_EQ(calls, 2);
}

TEST_F(RawDataCycleTest, VoicesSkipTheMissingOnesAndWrap) {
    RawData& raw = *RawData::Instance();
    // Slots 1 and 3 are missing, so the slots played are 0, 2 and then 0 again after the wrap.
    raw.character.voices = {10, -1, 12, -1};
    std::vector<int32_t> played;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(raw.PlayNextVoice(callback));
        EXPECT_FALSE(raw.PlayNextVoice(callback)) << "busy";
        // The index already points at the new voice once the request returns, before the loader
        // has finished.
        played.push_back(raw.character.voices[static_cast<size_t>(raw.voiceIndex)]);
        Finish(raw);
    }
    EXPECT_EQ(played, (std::vector<int32_t>{10, 12, 10}));
    EXPECT_EQ(calls, 3);
    raw.character.voices = {-1, -1, -1, -1};
    // With no voice at all the search must give up after one round instead of looping.
    EXPECT_FALSE(raw.PlayNextVoice(callback));
}

TEST_F(RawDataCycleTest, ARequestWhileAnotherRunsChangesNothing) {
    RawData& raw = *RawData::Instance();
    raw.character.voices = {10, 11, -1, -1};
    ASSERT_TRUE(raw.PlayNextVoice(callback));
    int other = 0;
    const BoundCallback otherCallback{&other, &Count};
    // These requests answer true when the loader is busy, unlike the voice and look requests,
    // which answer false. True therefore does not mean that this request was taken on.
    EXPECT_TRUE(raw.RequestKeyword(4, otherCallback)) << "reports busy";
    EXPECT_TRUE(raw.RequestWork(1, otherCallback));
    EXPECT_TRUE(raw.RequestCharacter(contentkit::kDemoFirstPilotId, otherCallback, otherCallback));
    // Neither the entry id nor the voice slot was overwritten by the three calls.
    EXPECT_EQ(raw.EntryId(), -1);
    EXPECT_EQ(raw.voiceIndex, 0);
    Finish(raw);
    EXPECT_EQ(calls, 1) << "the voice's callback, not the refused requests'";
    EXPECT_EQ(other, 0);
    EXPECT_FALSE(raw.Busy());
    EXPECT_FALSE(raw.Step()) << "no stage left";
}

}  // namespace
