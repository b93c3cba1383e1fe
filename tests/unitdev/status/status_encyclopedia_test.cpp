// The pilot and robot status pages over the demo's encyclopedia, with the encyclopedia's start, step and close
// registered as the program registers them: "Ok" opens the dictionary's entry of the unit's pilot or robot for
// itself, its description arrives, "Back" ends the page at once and the status page comes back with the encyclopedia
// released.
#include "app/files/file_loader.h"
#include "contentkit/encyclopedia_content.h"
#include "encyclopedia/screen/encyclopedia_director.h"
#include "encyclopedia/screen/encyclopedia_screen.h"
#include "encyclopedia/pages/page_data.h"
#include "encyclopedia/pages/page_object.h"
#include "encyclopedia/page_test_dictionary.h"
#include "intermission/pictures/image_record_pool.h"
#include "support/fake_picture_files.h"
#include "unitdev/status/status_encyclopedia.h"
#include "unitdev/status/status_fixture.h"

namespace status_encyclopedia_test {

class StatusEncyclopediaTest : public statustest::StatusScreenTest {
protected:
    void SetUp() override {
        StatusScreenTest::SetUp();
        contentkit::DemoOptions options;
        options.outputDir = world.DataPath();
        std::string error;
        ASSERT_TRUE(contentkit::WriteDemoEncyclopediaPacks(options, error)) << error;
        encytest::ServeDefaultRobotPicture(pictures_);
        saved_ = GetStatusEncyclopediaCalls();
        SetStatusEncyclopediaCalls({StartEncyclopedia, StepEncyclopedia, CloseEncyclopedia});
    }
    void TearDown() override {
        CloseEncyclopedia();
        SetStatusEncyclopediaCalls(saved_);
        encytest::ReleaseDemoPageState();
        StatusScreenTest::TearDown();
    }
    // A frame of the screen with the action, a file read and the pictures' update.
    static int32_t LoadingFrame(int action = -1) {
        const int32_t result = Frame(action);
        PumpFileLoadOnce();
        UpdateImagePools();
        return result;
    }
    static MtA::Ency::Object* Page() { return MtA::Ency::Director::Instance()->page; }

    testsupport::FakePictureFiles pictures_;
    StatusEncyclopediaCalls saved_;
};

TEST_F(StatusEncyclopediaTest, OkOpensTheUnitsEntryAndBackReturnsToTheStatusPage) {
    const struct {
        int32_t mode;
        const char* name;
        std::vector<int32_t> page;
    } cases[] = {
        // The fixture's units fly the raiders' robot (robot 65) with the raiders' pilot (pilot 32).
        {1, "Kai Voss", {2, 3}},
        {2, "Marauder", {5, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(OpenStatusForUnit(c.mode, &list, units[0], 0), 0);
        ASSERT_EQ(ShownPages(), c.page);
        EXPECT_EQ(LoadingFrame(kActionOk), kStatusStayOpen);
        ASSERT_NE(Page(), nullptr);
        EXPECT_EQ(GetEncyclopediaOpenKind(), 2);
        EXPECT_EQ(MtA::Ency::Director::Instance()->openedWithArgument, 1) << "one entry, for itself";
        EXPECT_TRUE(ShownPages().empty()) << "the status page is hidden under it";
        for (int n = 0; n < 500 && Page()->PageData()->descriptionPending != 0; ++n) LoadingFrame();
        ASSERT_EQ(Page()->PageData()->descriptionPending, 0);
        EXPECT_STREQ(Page()->PageData()->block.texts[1], c.name);

        EXPECT_EQ(LoadingFrame(kActionCancel), kStatusStayOpen);
        EXPECT_EQ(Page(), nullptr) << "the page ended at once and the screen closed it";
        EXPECT_EQ(ShownPages(), c.page);
        ResetStatusScreen();
    }
}

}  // namespace status_encyclopedia_test
