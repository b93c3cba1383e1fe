// Display names of missing pilots, robots and squads come from the system texts of the current language.
#include "app/progress/game_progress.h"
#include "contentkit/demo.h"
#include "contentkit/sys_text_content.h"
#include "data/window_queries.h"
#include "support/data_folder.h"
#include "data/providers/sys_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Loads the demo system texts once per language and checks that the name queries, given null,
// return that language's placeholder. The texts and the language setting are shared by the whole
// program, so TearDown resets them after the test.
class DisplayNamesTest : public testing::Test {
protected:
    void TearDown() override {
        ReloadSystemTexts(-1);
        GetSystemProgress().language = 1;
    }
    // gtest calls TearDown before it destroys the fixture's members, so the folder still exists
    // while the texts are reloaded there.
    testsupport::DataFolder data;
};

TEST_F(DisplayNamesTest, MissingPartsReadTheSystemTextOfTheLanguage) {
    const char* source = std::getenv("DUN_TEST_SOURCE_DIR");
    const std::string sourceDir = source != nullptr ? std::string(source) + "/content/demo" : "content/demo";
    std::string error;
    ASSERT_TRUE(contentkit::WriteDemoSysText({sourceDir, data.Dir().Path()}, error)) << error;
    const struct {
        int language;
        const char* pilot;
        const char* robot;
    } cases[] = {{1, "No pilot", "No unit"}, {0, "パイロットなし", "機体なし"}, {2, "파일럿 없음", "기체 없음"},
                   {3, "無駕駛員", "無機體"},           {4, "無駕駛員", "無機體"}};
    for (const auto& test : cases) {
        // Each case has to reload the texts, since the queries below take no language of their
        // own.
        ReloadSystemTexts(test.language);
        EXPECT_STREQ(GetUnitPilotName(nullptr), test.pilot) << test.language;
        EXPECT_STREQ(GetPilotName(nullptr), test.pilot);
        EXPECT_STREQ(GetUnitRobotName(nullptr), test.robot);
        EXPECT_STREQ(GetTagDisplayName(nullptr), test.robot);
    }
}

}  // namespace
