// The title's library over the demo content, frame by frame as the main sequence runs it: the robots' dictionary
// opens on its index, an entry opens and its description arrives, back to the index, the page closes with its fade
// and the library's menu comes back with the encyclopedia released; its cancel closes it and the title's menu is back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/flow/title_screen.h"
#include "contentkit/battle_archive_content.h"
#include "contentkit/demo_master_data.h"
#include "contentkit/encyclopedia_content.h"
#include "contentkit/folder_case.h"
#include "contentkit/scenario_content.h"
#include "contentkit/startup_content.h"
#include "data/master/data_from_file.h"
#include "encyclopedia/screen/encyclopedia_director.h"
#include "encyclopedia/screen/encyclopedia_screen.h"
#include "encyclopedia/pages/page_data.h"
#include "encyclopedia/pages/page_fading.h"
#include "encyclopedia/pages/page_object.h"
#include "encyclopedia/page_test_dictionary.h"
#include "encyclopedia/entries/seen_bits.h"
#include "support/data_folder.h"
#include "support/master_data_fixture.h"
#include "support/scripted_services.h"

namespace {

using testsupport::RunFrame;
using testsupport::Scripted;
using testsupport::Trigger;

constexpr double kTitleFrame = 1.0 / 30.0;

class TitleLibraryTest : public ::testing::Test {
protected:
    // The title's start-up content and the demo's encyclopedia and scenario content in one data folder.
    void SetUp() override {
        const char* source = std::getenv("DUN_TEST_SOURCE_DIR");
        const contentkit::DemoOptions options{std::string(source != nullptr ? source : ".") + "/content/demo",
                                              folder_.Dir().Path()};
        std::string error;
        ASSERT_TRUE(contentkit::WriteDemoStartUpContent(options, error) &&
                    contentkit::WriteDemoBattleArchives(options, error) &&
                    contentkit::WriteDemoEncyclopediaPacks(options, error) &&
                    contentkit::WriteDemoKeywordPackages(options, error) &&
                    contentkit::FoldCaseVariantFolders(folder_.Dir().Path(), error))
            << error;
        testsupport::ResetMainSequenceWorld();
        testsupport::LoadMasterDataInMemory(contentkit::BuildDemoMasterData("EN"));
        for (int32_t i = 0; i < 32; ++i) seen_bits::Set(seen_bits::RobotBits(), i);
        Scripted().pumpFileLayer = true;
    }
    void TearDown() override {
        CloseEncyclopedia();
        MtA::Ency::Fading::DestroyInstance();
        testsupport::ResetMainSequenceWorld();
        encytest::ReleaseDemoPageState();
    }
    // Frames until the title's menu state is `menuState` and settled; false after `limit`.
    static bool RunUntilMenu(int menuState, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (GetTitleState().menuState == menuState && GetTitleState().subState == 2) return true;
            RunFrame(kTitleFrame);
        }
        return false;
    }
    static MtA::Ency::Object* Page() { return MtA::Ency::Director::Instance()->page; }
    // Frames until the condition holds; false after 500.
    template <typename Condition>
    static bool RunUntil(Condition condition) {
        for (int i = 0; i < 500; ++i) {
            if (condition()) return true;
            RunFrame(kTitleFrame);
        }
        return condition();
    }

    testsupport::DataFolder folder_;
};

TEST_F(TitleLibraryTest, TheRobotsIndexOpensAnEntryGoesBackAndClosesThroughTheLibraryToTheTitle) {
    testsupport::ReachTitleMenu();
    while (GetTitleState().item != kTitleLibrary) {
        Scripted().repeated.set(kActionBitRight);
        RunFrame(kTitleFrame);
        for (int i = 0; i < 40 && GetTitleState().menuState != 4; ++i) RunFrame(kTitleFrame);
    }
    Trigger(kActionBitOk);
    RunFrame(kTitleFrame);
    ASSERT_TRUE(RunUntilMenu(10, 100));
    ASSERT_EQ(GetTitleState().libraryRow, 0) << "the first row: the robots";

    Trigger(kActionBitOk);
    RunFrame(kTitleFrame);
    ASSERT_TRUE(RunUntil([] { return GetTitleState().menuState == 13; }));
    ASSERT_NE(Page(), nullptr);
    EXPECT_EQ(GetEncyclopediaOpenKind(), 1);
    MtA::Ency::Object& page = *Page();
    ASSERT_TRUE(RunUntil([&] { return page.Input()->Bindings() == GetIndexBindings(1); }))
        << "the index's bindings once the switch fade is over";
    EXPECT_GT(page.PageData()->Entries().CountNamed(), 0);

    Trigger(kActionBitOk);
    RunFrame(kTitleFrame);
    EXPECT_EQ(page.openCount, 2) << "the first entry opened";
    ASSERT_TRUE(RunUntil([&] { return page.PageData()->descriptionPending == 0; }));

    Trigger(kActionBitCancel);
    RunFrame(kTitleFrame);
    EXPECT_EQ(page.openCount, 1) << "back to the index";
    Trigger(kActionBitCancel);
    RunFrame(kTitleFrame);
    ASSERT_TRUE(RunUntilMenu(10, 300)) << "the close fade ran and the library came back";
    EXPECT_EQ(Page(), nullptr) << "the encyclopedia was closed";
    EXPECT_EQ(GetEncyclopediaOpenKind(), 1) << "kept until the next start";

    Trigger(kActionBitCancel);
    RunFrame(kTitleFrame);
    EXPECT_EQ(GetTitleState().menuState, 11) << "the library's menu closes";
    ASSERT_TRUE(RunUntilMenu(4, 100)) << "the title's menu is back";
    EXPECT_EQ(GetTitleState().item, kTitleLibrary) << "on the library's item";
    EXPECT_EQ(Page(), nullptr);
}

}  // namespace
