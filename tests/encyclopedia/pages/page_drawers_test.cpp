// The page drawers with probes in place of the layouts' elements: what the description drawers hand each page layout
// from a block (its texts in the layout's slots, the comment's scroll marks, the opened-with-argument flag), the
// hooks of the robot and character drawers, the index drawer's list, and when each drawer hides.
#include "encyclopedia/pages/page_drawers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "encyclopedia/pages/back_wall_icon.h"
#include "encyclopedia/pages/comment_drawer.h"
#include "encyclopedia/entries/desc_data.h"
#include "encyclopedia/screen/encyclopedia_director.h"
#include "encyclopedia/encyclopedia_fixtures.h"
#include "encyclopedia/pictures/encyclopedia_pictures.h"
#include "encyclopedia/pages/page_data.h"
#include "encyclopedia/pages/page_object.h"
#include "encyclopedia/page_test_dictionary.h"
#include "support/scripted_face_images.h"

namespace {

using namespace MtA::Ency;
using encytest::ProbeDraw;
using encytest::ProbesOf;

// Runs the page drawers against a tiny skin whose named layouts hold program elements as probes. A
// drawer picks its layout, the program is called with the draw data, and the probe keeps a copy
// that the test reads back with ProbesOf. The input comes from a hand-filled description block and
// from singletons (the comment drawer, the director and the pictures), which the fixture destroys
// before and after each test. The last test needs no skin, as it checks just the hidden flags.
constexpr char kDrawerSkin[] = R"(
design 1920 1080
font 24 24 32 32 28 32 24 32
text LINE 0 0 font=0 "" "" "" ""
program ROBOT_DATA id=35 param=11
end
program CHARACTER_DATA id=35 param=12
end
program WINDOW_DATA id=35 param=13
end
program LIST_DATA id=35 param=10
end
named KZFK_Zukann_Main_Robo
  sub 0 0 program ROBOT_DATA
end
named KZFK_Zukann_Main_Chara
  sub 0 0 program CHARACTER_DATA
end
named KZFK_DL_Hanyo_Sinario_KeyWord
  sub 0 0 program WINDOW_DATA
end
named KZFK_DL_Hanyo_Sinario_KeyWord_p
end
named KZFK_DL_Hanyo_Sinario_Works
  sub 0 0 program WINDOW_DATA
end
named KZFK_DL_Hanyo_Sinario_Works_p
end
named KZFK_Zukann_List_Robo
  sub 0 0 program LIST_DATA
end
)";

// The flags the registered back-wall drawing was called with.
std::vector<int32_t> g_wallFlags;
// Stands in for the back-wall drawing and keeps the flags in call order, so tests can check both
// which wall was drawn and how often.
void RecordWall(int32_t characterFlag) { g_wallFlags.push_back(characterFlag); }

class PageDrawersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Goes first, since singletons left by another test would bring along their own comment,
        // flags or pictures.
        Reset();
        SetBackWallIconDrawer(RecordWall);
        std::string error;
        ASSERT_TRUE(encytest::UseSkinSource(kDrawerSkin, error)) << error;
        for (int i = 0; i < 8; ++i) {
            // Text i is "x" followed by i, so an expectation such as "x5" names the block slot a
            // value came from.
            texts_[static_cast<size_t>(i)] = "x" + std::to_string(i);
            // The block keeps bare pointers into texts_, so these strings must not change or go
            // away while a drawer uses the block.
            block.texts[static_cast<size_t>(i)] = texts_[static_cast<size_t>(i)].c_str();
        }
        // Six comment lines in four: the more-below mark only.
        CommentDrawer::Instance()->Setup(comment_.c_str(), 0, 4, 0);
    }
    void TearDown() override {
        encytest::DropSkin();
        Reset();
        // Unregisters the recorder, so that later tests do not draw into this file's list.
        SetBackWallIconDrawer(nullptr);
    }
    static void Reset() {
        CommentDrawer::DestroyInstance();
        Director::DestroyInstance();
        g_wallFlags.clear();
        PilotPicture::DestroyInstance();
        RobotPicture::DestroyInstance();
    }
    // The portraits drawn: the face pictures drawn.
    int PortraitDraws() const { return static_cast<int>(faces_.draws.size()); }
    testsupport::ScriptedFaceImages faces_;
    encytest::ProbeScope probe_;
    std::array<std::string, 8> texts_;
    std::string comment_ = "1\n2\n3\n4\n5\n6";
    DescriptionBlock block;
};

TEST_F(PageDrawersTest, TheRobotPageTakesItsTexts) {
    // Set before drawing, because the drawer passes this flag on with the draw data.
    Director::Instance()->openedWithArgument = 1;
    DrawerDescRobot drawer;
    drawer.DrawDescription(block);
    const std::vector<ProbeDraw> seen = ProbesOf(encytest::kProbeRobot);
    // An assertion that ends the test, because seen[0] is read right after it.
    ASSERT_EQ(seen.size(), 1u);
    const RobotPageDrawData& robot = seen[0].robot;
    // Layout slots do not follow the block's order: t0 takes text 1 and t2 takes text 0.
    EXPECT_STREQ(robot.t0, "x1") << "the robot's name";
    EXPECT_STREQ(robot.t2, "x0") << "the work";
    EXPECT_STREQ(robot.t4, "x3");
    EXPECT_STREQ(robot.t5, "x4");
    EXPECT_STREQ(robot.t1, "x2") << "the second name";
    // The top line is 0 with four of six lines shown: nothing above, two lines below.
    EXPECT_EQ(robot.scrollUp, 0);
    EXPECT_EQ(robot.scrollDown, 1);
    EXPECT_EQ(robot.byteA, 1) << "opened with an argument";
    EXPECT_EQ(RobotPicture::Instance()->GetState(), 2) << "no picture (its draws: robot_picture_test)";
}

TEST_F(PageDrawersTest, TheCharacterPageTakesItsTextsTheBackWallOnceAndThePortraitWhenReady) {
    CommentDrawer::Instance()->ScrollDown();  // both marks
    DrawerDescPilot drawer;
    drawer.DrawDescription(block);
    // The second draw stands for another call in the same frame: the page is drawn again, the back
    // wall is not.
    drawer.DrawDescription(block);
    const std::vector<ProbeDraw> seen = ProbesOf(encytest::kProbeCharacter);
    ASSERT_EQ(seen.size(), 2u);
    const CharacterPageDrawData& character = seen[0].character;
    EXPECT_STREQ(character.t0, "x1") << "the full name";
    EXPECT_STREQ(character.t3, "x0") << "the work";
    EXPECT_STREQ(character.t1, "x5") << "the nickname";
    EXPECT_STREQ(character.third, "x6") << "the actor";
    EXPECT_EQ(character.value, 0) << "an index page";
    EXPECT_EQ(character.scrollUp, 1);
    EXPECT_EQ(character.scrollDown, 1);
    EXPECT_EQ(g_wallFlags, std::vector<int32_t>{1}) << "the character's icon, once a frame";
    EXPECT_EQ(PortraitDraws(), 0) << "the block is not ready";

    // With the once-a-frame flag cleared, the wall could be drawn again, so its absence below is
    // due to the argument flag alone.
    Director::Instance()->ClearBackWallFlags();
    Director::Instance()->openedWithArgument = 1;
    PilotPicture& picture = *PilotPicture::Instance();
    ASSERT_TRUE(picture.StartPortrait(5, 1));
    // A portrait becomes ready through Update; the loop is bounded so that one that never does
    // fails the assertion after it.
    for (int step = 0; step < 5 && picture.ready == 0; ++step) picture.Update();
    ASSERT_EQ(picture.ready, 1);
    EXPECT_EQ(picture.Draw(), 1) << "a loaded portrait stays hidden until a page shows it";
    block.ready = 1;
    drawer.DrawDescription(block);
    EXPECT_EQ(g_wallFlags, std::vector<int32_t>{1}) << "an entry opened for itself has none";
    // Exactly one: the direct Draw call above, made while the portrait was hidden, has added
    // nothing.
    EXPECT_EQ(PortraitDraws(), 1);
    EXPECT_TRUE(picture.Has(vela::mt::Person::kVisible));
}

// The registered icon drawing takes the character flag: 1 for the character's wall, 0 for the robot's; each wall
// once until the flags are cleared, and nothing is drawn while no drawing is registered.
TEST_F(PageDrawersTest, TheBackWallsGoThroughTheRegisteredDrawing) {
    Director* director = Director::Instance();
    director->DrawRobotBackWallOnce();
    // The second robot call is swallowed, while the character's wall has a flag of its own and
    // still goes through.
    director->DrawRobotBackWallOnce();
    director->DrawCharacterBackWallOnce();
    EXPECT_EQ(g_wallFlags, (std::vector<int32_t>{0, 1}));
    // Clearing the flags first means that only the missing registration can stop the call below.
    director->ClearBackWallFlags();
    SetBackWallIconDrawer(nullptr);
    director->DrawRobotBackWallOnce();
    // The direct route, past the director's flags, also has to cope with no drawing being
    // registered.
    DrawBackWallIcon(kCharacterBackWall);
    EXPECT_EQ(g_wallFlags, (std::vector<int32_t>{0, 1}));
}

TEST_F(PageDrawersTest, TheKeywordAndWorksWindowsTakeTheirText) {
    DrawerDescKeyword keyword;
    keyword.DrawDescription(block);
    DrawerDescProductName works;
    works.DrawDescription(block);
    const std::vector<ProbeDraw> seen = ProbesOf(encytest::kProbeWindow);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_STREQ(seen[0].window.text, "x7") << "the keyword's name";
    EXPECT_EQ(seen[0].window.scrollDown, 1);
    // The works window gets no text although the block's slots are all filled; it shares just the
    // scroll marks with the keyword window.
    EXPECT_EQ(seen[1].window.text, nullptr);
    EXPECT_EQ(seen[1].window.scrollDown, 1);
}

TEST_F(PageDrawersTest, TheIndexListShowsThePageOfThePageOnScreen) {
    const DictionaryDescriptor descriptor = encytest::TestDescriptor();  // list layout 0, the robots' list
    // The page data keeps a plain pointer to this, so it is declared before the page and outlives
    // it.
    encytest::FakeDescData desc;
    Object page(std::make_unique<Data>(descriptor, "Dict", &desc, nullptr), nullptr,
                std::make_unique<DrawerIndices>(), nullptr);
    // The list's name callback takes nothing but an item number and finds its page through the
    // director, so the page has to be registered here.
    Director::Instance()->page = &page;
    ASSERT_TRUE(page.PageData()->ResetDescription());
    page.PageData()->Cursor().SetPosition(8);
    page.PageData()->RefreshPage(1);
    // Sets the flag without dispatching the toggle, so the marker changes while the entries stay
    // those of the first order.
    page.PageData()->order = 1;
    page.IndexDrawer()->DrawIndex(*page.PageData());
    const std::vector<ProbeDraw> seen = ProbesOf(encytest::kProbeList);
    ASSERT_EQ(seen.size(), 1u);
    const EncyclopediaListDrawData& list = seen[0].list;
    EXPECT_EQ(list.count, 14);
    // An absolute position: page 1 starts at 6 and the cursor is on its third slot.
    EXPECT_EQ(list.current, 8);
    EXPECT_EQ(list.marker, 1) << "reading order";
    EXPECT_STREQ(list.title, "W") << "the selected entry's work";
    EXPECT_EQ(list.flag, 0) << "not the keyword list";
    ASSERT_NE(list.itemName, nullptr);
    // Item numbers are absolute as well, and the callback takes off the page's start: 6 - 6 is
    // slot 0, while item 5 falls before the list and gets the fallback text.
    EXPECT_STREQ(list.itemName(6), "n106") << "item 6 is the first of page 1";
    EXPECT_STREQ(list.itemName(8), "n108");
    EXPECT_STREQ(list.itemName(5), "エントリ無し。不具合の修正を。") << "a slot before the page on screen";
    EXPECT_STREQ(list.itemName(-1), "エントリ無し。不具合の修正を。");
    EXPECT_EQ(list.itemName(6 + 84), nullptr) << "beyond the entry list";
    // The page is a local object, so the director must let go of it before the test ends; the
    // callback then answers null instead of reading it.
    Director::Instance()->page = nullptr;
    EXPECT_EQ(list.itemName(6), nullptr);

    DrawerIndicesOfNonexistence none;
    // Removes the probe of the first drawer, so that an empty list proves this one draws nothing.
    encytest::ProbeDraws().clear();
    none.DrawIndex(*page.PageData());
    EXPECT_TRUE(encytest::ProbeDraws().empty());
}

TEST(PageDrawerHidingTest, TheDescriptionShowsWhenAnEntryOpensAndTheIndexHides) {
    struct Case {
        int32_t action;
        uint8_t description;  // hidden afterwards, from hidden
        uint8_t index;        // hidden afterwards, from shown
    };
    // Action 5 swaps the two drawers. Actions 7 and 51 bring up the description and leave the
    // index shown, and the remaining ones keep both in their starting state.
    const Case cases[] = {{5, 0, 1}, {7, 0, 0}, {51, 0, 0}, {11, 1, 0}, {6, 1, 0}, {52, 1, 0}, {12, 1, 0}};
    for (const Case& c : cases) {
        // New drawers for each row, because OnAction changes hidden and an earlier row would alter
        // the starting state.
        DrawerDescKeyword description;
        DrawerIndices index;
        EXPECT_EQ(description.hidden, 1) << "a description starts hidden";
        EXPECT_EQ(index.hidden, 0);
        description.OnAction(c.action);
        index.OnAction(c.action);
        EXPECT_EQ(description.hidden, c.description) << c.action;
        EXPECT_EQ(index.hidden, c.index) << c.action;
    }
    DrawerDescKeyword description;
    description.OnAction(5);
    // In the table 11 met a description that was already hidden; here it has to hide one that is
    // showing.
    description.OnAction(11);
    EXPECT_EQ(description.hidden, 1) << "hidden again on the way back";
    DrawerIndices index;
    index.OnAction(5);
    index.OnAction(11);
    // The same action 11 works the other way round for the index, which comes back after action 5
    // hid it.
    EXPECT_EQ(index.hidden, 0);
}

}  // namespace
