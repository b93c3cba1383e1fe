// A page object of each dictionary over the demo's content, run frame by frame with input as the devices give it:
// the index comes in, the first entry opens and its description arrives from the stored entries, back to the index,
// and the page closes; the frames of a built page allocate nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "app/files/file_loader.h"
#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "app/progress/game_progress.h"
#include "base/memory.h"
#include "contentkit/demo_master_data.h"
#include "contentkit/encyclopedia_content.h"
#include "contentkit/scenario_content.h"
#include "data/master/data_from_file.h"
#include "data/scenario/keyword_data_builder.h"
#include "dialogue/files/message_files.h"
#include "draw2d/screen_fade.h"
#include "encyclopedia/comment_drawer.h"
#include "encyclopedia/desc_data.h"
#include "encyclopedia/dictionary_descriptors.h"
#include "encyclopedia/encyclopedia_director.h"
#include "encyclopedia/encyclopedia_fixtures.h"
#include "encyclopedia/encyclopedia_pictures.h"
#include "encyclopedia/encyclopedia_services.h"
#include "encyclopedia/page_data.h"
#include "encyclopedia/page_drawers.h"
#include "encyclopedia/page_fading.h"
#include "encyclopedia/page_object.h"
#include "encyclopedia/page_test_dictionary.h"
#include "encyclopedia/raw_data.h"
#include "encyclopedia/seen_bits.h"
#include "encyclopedia/spoiler_text.h"
#include "intermission/pictures/image_record_pool.h"
#include "support/data_folder.h"
#include "support/fake_picture_files.h"
#include "support/master_data_fixture.h"

namespace {

using namespace MtA::Ency;

// Drives one encyclopedia page object at a time from opening to its end, over demo content written
// to a data folder. RunPage builds the page from a dictionary's data, input and drawers, then
// plays frames: an OK press opens the entry, loads are pumped until its description is in, and two
// cancel presses go back and close. The description block is copied out on the way for each test
// to check. KeyBit turns an action number into its bit of the triggered mask, so action 3 gives 8.
constexpr uint64_t KeyBit(int action) { return uint64_t{1} << action; }

class DemoPagesTest : public ::testing::Test {
protected:
    // Clears leftovers of earlier tests first, then writes the content. The first 32 bits of each
    // kind are marked seen because the dictionaries list seen entries only; with none marked, an
    // index would have no entry to open. Works have no bits here, as they need none.
    void SetUp() override {
        Reset();
        encytest::ClearInput();
        std::string error;
        ASSERT_TRUE(encytest::UseEnglishDemoContent(folder, error)) << error;
        for (int32_t i = 0; i < 32; ++i) {
            seen_bits::Set(seen_bits::CharacterBits(), i);
            seen_bits::Set(seen_bits::RobotBits(), i);
            seen_bits::Set(seen_bits::KeywordBits(), i);
        }
    }
    // ClearInput leaves input enabled, so it is switched off by hand afterwards.
    void TearDown() override {
        encytest::ClearInput();
        GetInputManager().enabled = 0;
        Reset();
    }
    // Drops the page state and the singletons a page works through, so that each test starts with
    // new ones.
    static void Reset() {
        encytest::ReleaseDemoPageState();
        Fading::DestroyInstance();
        Director::DestroyInstance();
        StopScreenFade();
    }
    // One frame: input, file loads, screen fade, the page.
    static bool Frame(Object& page, uint64_t triggered = 0) {
        // The trigger lasts for this one frame: it is set before the page steps and cleared after,
        // so a press cannot act twice. Loads and image pools are advanced before the step, which
        // lets the page see in the same frame what has just finished.
        GetInputManager().triggered = triggered;
        PumpFileLoadOnce();
        DrawScreenFade();
        UpdateImagePools();
        const bool alive = page.Step();
        GetInputManager().triggered = 0;
        return alive;
    }
    // Frames until the condition holds (at most 500) -> whether it did.
    template <typename Condition>
    static bool RunUntil(Object& page, Condition condition) {
        // The condition is tested before each frame, so one that already holds costs no frame.
        // When the page ends, it is tested one last time.
        for (int i = 0; i < 500; ++i) {
            if (condition()) return true;
            if (!Frame(page)) return condition();
        }
        return false;
    }

    struct Dictionary {
        int32_t kind;
        int32_t listLayout;
        DescData* desc;
        std::unique_ptr<DrawerDesc> drawer;
    };
    // Index, first entry, back, close; the block's texts are checked by the caller.
    void RunPage(int32_t kind, std::unique_ptr<Data> data, std::unique_ptr<DrawerDesc> drawer) {
        Object page(std::move(data), std::make_unique<UserIF>(kind), std::make_unique<DrawerIndices>(),
                    std::move(drawer));
        // The director is handed the address of a local, so it must be cleared again before this
        // function returns.
        Director::Instance()->page = &page;
        ASSERT_TRUE(page.OpenIndex(kind));
        // The index counts as in when its own key bindings are active; a press before that would
        // not be read as an index key.
        ASSERT_TRUE(RunUntil(page, [&] { return page.Input()->Bindings() == GetIndexBindings(kind); }));
        EXPECT_GT(page.PageData()->Entries().CountNamed(), 0);

        ASSERT_TRUE(Frame(page, KeyBit(kActionOk)));
        // One level is open for the index and two with an entry on top of it.
        EXPECT_EQ(page.openCount, 2);
        ASSERT_TRUE(RunUntil(page, [&] { return page.PageData()->descriptionPending == 0; }));
        // Copies pointers, not strings: the callers compare the texts after the page is destroyed.
        block = page.PageData()->block;
        EXPECT_EQ(page.DescDrawer()->hidden, 0);
        // Once the page is built, its frames allocate nothing.
        const uint64_t allocations = CountHeapAllocations();
        for (int i = 0; i < 10; ++i) ASSERT_TRUE(Frame(page));
        EXPECT_EQ(CountHeapAllocations(), allocations);

        // The first cancel only leaves the entry; the second, given on the index, starts the
        // closing.
        ASSERT_TRUE(Frame(page, KeyBit(kActionCancel)));
        EXPECT_EQ(page.openCount, 1);
        EXPECT_EQ(page.IndexDrawer()->hidden, 0);
        ASSERT_TRUE(Frame(page, KeyBit(kActionCancel)));
        EXPECT_EQ(page.closing, 1);
        // The condition never holds, so this simply runs frames until the page reports its end or
        // 500 have passed.
        EXPECT_TRUE(RunUntil(page, [] { return false; }) == false);
        EXPECT_FALSE(page.Step()) << "the page has ended";
        Director::Instance()->page = nullptr;
        Fading::DestroyInstance();  // closing the encyclopedia deletes the sequencer with its last fade
    }

    testsupport::DataFolder folder;
    DescriptionBlock block;
};

TEST_F(DemoPagesTest, CharacterPageOpensItsFirstEntryWithPortrait) {
    RunPage(0, std::make_unique<DataPilot>(DescDataPilot::Instance()), std::make_unique<DrawerDescPilot>());
    ASSERT_NE(block.texts[1], nullptr);
    // The name and the comment are checked against each other, not against a fixed number:
    // whichever character is listed first, "Character N" must come with "Character N before the
    // clear."
    EXPECT_EQ(std::strncmp(block.texts[1], "Character", 9), 0) << block.texts[1];
    ASSERT_NE(block.comment, nullptr);
    EXPECT_EQ(std::string(block.comment), std::string(block.texts[1]) + " before the clear.") << "one entry's texts";
    EXPECT_EQ(block.ready, 1) << "the portrait is ready";
}

TEST_F(DemoPagesTest, RobotPageOpensItsFirstEntryWithPicture) {
    testsupport::FakePictureFiles pictures;
    // The picture has to be served before the page runs, since the entry asks for it on opening.
    encytest::ServeDefaultRobotPicture(pictures);
    RunPage(1, std::make_unique<Data>(*GetDictionaryDescriptor(1), "Robots", DescDataRobot::Instance(),
                                      GetIndexListLayout(0)),
            std::make_unique<DrawerDescRobot>());
    ASSERT_NE(block.texts[1], nullptr);
    EXPECT_EQ(std::strncmp(block.texts[1], "Robot", 5), 0) << block.texts[1];
    ASSERT_NE(block.comment, nullptr);
    EXPECT_EQ(std::string(block.comment), std::string(block.texts[1]) + " before the clear.");
    EXPECT_EQ(block.ready, 1);
}

// Two pages run in one test, so the second also shows that the first left nothing behind that
// blocks it. Keywords put their name in slot 7, and the block is overwritten by the second run.
TEST_F(DemoPagesTest, KeywordAndWorksPagesOpenTheirFirstEntries) {
    RunPage(2, std::make_unique<Data>(*GetDictionaryDescriptor(2), "Keywords", DescDataKeyword::Instance(),
                                      GetIndexListLayout(2)),
            std::make_unique<DrawerDescKeyword>());
    ASSERT_NE(block.texts[7], nullptr);
    EXPECT_EQ(std::strncmp(block.texts[7], "EN keyword", 10), 0) << block.texts[7];
    EXPECT_EQ(block.commentLines, 11);

    RunPage(7, std::make_unique<Data>(*GetDictionaryDescriptor(7), "Works", DescDataProductName::Instance(),
                                      GetIndexListLayout(3)),
            std::make_unique<DrawerDescProductName>());
    ASSERT_NE(block.comment, nullptr);
    EXPECT_EQ(std::strncmp(block.comment, "Work", 4), 0) << block.comment;
    EXPECT_EQ(block.commentLines, 12);
}

}  // namespace
