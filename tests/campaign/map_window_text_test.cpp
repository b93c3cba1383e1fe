// The map windows' texts draw in the game's frame. The demo game world takes start-up's text steps (the UI layer's
// skin text column and system texts, then the language's glyph atlases), the first map is reached as a player
// reaches it, the hero's spirit window is opened from his unit menu and the composed frame is read back at 960 x 540.
// The glyphs' pixels are those that change when the same window is drawn with the prebuilt atlas emptied and come
// back when it is loaded again. A world that skips start-up's atlas step draws no text at all (frames and marks
// only), which is what a read-back of the plain campaign fixture shows.
#include "campaign/text_campaign_fixture.h"

#include "app/input/input_actions.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "map/spirit_window.h"
#include "data/providers/command_menu_row.h"
#include "ui/exec_tasks.h"
#include "ui/key_help.h"
#include "ui/task_manager.h"

#include <gtest/gtest.h>

#include <array>


namespace campaign {
namespace {

constexpr int32_t kSpiritCommandItem = 21;
// The spirit list's frame in the demo skin at this size, and the first row's command name in it.
constexpr PixelRect kSpiritList{25, 39, 455, 350};
constexpr PixelRect kFirstCommandName{60, 130, 130, 148};
// The unit menu's rows in the demo skin at this size (the right of the screen, from its first row down).
constexpr PixelRect kUnitMenuRows{690, 130, 900, 270};
// The map's help in the demo skin at this size: the key names' column and, right of the colons, the actions'.
constexpr PixelRect kHelpKeyColumn{180, 160, 350, 330};
constexpr PixelRect kHelpActionColumn{380, 160, 800, 330};

class MapWindowTextTest : public TextCampaignFixture {
protected:
    // The new game's first map reached as a player reaches it, and the hero's unit menu opened on his cell.
    void OpenHeroUnitMenu() {
        ASSERT_TRUE(ReachTitleMenu());
        ASSERT_TRUE(StartNewGame());
        ASSERT_TRUE(ReadDialoguesUntilPlayerControl());
        rask::mt::TagDun* hero = nullptr;
        for (rask::mt::TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) {
            if (tag->State().side == 0 && hero == nullptr) hero = tag;
        }
        ASSERT_NE(hero, nullptr);
        ASSERT_TRUE(WalkCursorTo(hero->State().x, hero->State().y));
        PressSettled(kActionOpenMapMenu);
    }

    // Until a task of `kind` runs, then past its opening slide.
    void WaitForWindow(int kind) {
        ASSERT_TRUE(FramesUntil([kind] { return GetMapTaskMng().FindTaskByKind(kind) != nullptr; }, 120));
        Settle();
        for (int n = 0; n < 30; ++n) Frame();
    }
};

TEST_F(MapWindowTextTest, SpiritWindowTextsDrawGlyphPixelsInsideItsList) {
    ASSERT_NO_FATAL_FAILURE(OpenHeroUnitMenu());
    ASSERT_TRUE(ChooseMenuItem(kFreeCursorMenuRow, kSpiritCommandItem));
    ASSERT_NO_FATAL_FAILURE(WaitForWindow(kSpiritWindowTask));
    const AtlasFrames frames = ReadFramesAroundEmptyAtlas();
    ASSERT_EQ(frames.with.size(), std::size_t{kShotWidth} * kShotHeight);

    EXPECT_GT(frames.GlyphPixels(nullptr), 1000) << "the window's texts drew no glyphs";
    EXPECT_GT(frames.GlyphPixels(&kSpiritList), 400)
        << "the command names and SP figures drew no glyphs inside the list";
    EXPECT_GT(frames.GlyphPixels(&kFirstCommandName), 30) << "the first command's name drew no glyphs in its row";
}

// The hero's unit menu draws its rows' labels: a menu whose skin layout is missing draws nothing while its task runs.
TEST_F(MapWindowTextTest, UnitMenuDrawsItsRowLabels) {
    ASSERT_NO_FATAL_FAILURE(OpenHeroUnitMenu());
    ASSERT_NO_FATAL_FAILURE(WaitForWindow(kCommandMenuTask));
    const AtlasFrames frames = ReadFramesAroundEmptyAtlas();
    ASSERT_EQ(frames.with.size(), std::size_t{kShotWidth} * kShotHeight);

    EXPECT_GT(frames.GlyphPixels(&kUnitMenuRows), 200) << "the unit menu's row labels drew no glyphs inside the menu";
}

// The map menu (opened on a free cell) draws its rows' labels in the same place.
TEST_F(MapWindowTextTest, MapMenuDrawsItsRowLabels) {
    ASSERT_TRUE(ReachTitleMenu());
    ASSERT_TRUE(StartNewGame());
    ASSERT_TRUE(ReadDialoguesUntilPlayerControl());
    ASSERT_TRUE(OpenMapMenuOnFreeCell());
    ASSERT_NO_FATAL_FAILURE(WaitForWindow(kCommandMenuTask));
    const AtlasFrames frames = ReadFramesAroundEmptyAtlas();
    ASSERT_EQ(frames.with.size(), std::size_t{kShotWidth} * kShotHeight);

    EXPECT_GT(frames.GlyphPixels(&kUnitMenuRows), 200) << "the map menu's row labels drew no glyphs inside the menu";
}

// Help on a cell without a unit opens the map's help: the map's keys with what each does, which stays until it is
// closed. (A help key the system texts lack closes the window in the frame it opens.)
TEST_F(MapWindowTextTest, HelpOnAFreeCellShowsTheMapsKeysWithTheirActionsUntilClosed) {
    ASSERT_TRUE(ReachTitleMenu());
    ASSERT_TRUE(StartNewGame());
    ASSERT_TRUE(ReadDialoguesUntilPlayerControl());
    ASSERT_TRUE(WalkCursorTo(0, 0));
    PressSettled(kActionHelp);
    for (int n = 0; n < 30; ++n) Frame();
    ASSERT_NE(GetMapTaskMng().FindTaskByKind(kExFuncExecTask), nullptr) << "the help closed as it opened";
    EXPECT_STREQ(GetKeyHelpWindow().textKey, "BTKW_HELP_MAP");
    const std::array<const char*, kHelpRowCount> keys = GetHelpRows("BTKW_HELP_MAP", 10);
    const std::array<const char*, kHelpRowCount> actions = GetHelpRows("BTKW_HELP_MAP_HINTS", 10);
    ASSERT_NE(keys[1], nullptr);
    ASSERT_NE(actions[1], nullptr);
    EXPECT_STREQ(keys[1], "Map menu");
    EXPECT_STREQ(actions[1], "Open the unit's commands or the map menu");
    const AtlasFrames frames = ReadFramesAroundEmptyAtlas();
    EXPECT_GT(frames.GlyphPixels(&kHelpKeyColumn), 300) << "no key names drawn";
    EXPECT_GT(frames.GlyphPixels(&kHelpActionColumn), 600) << "no actions drawn beside the keys";

    // Help again closes it and the free cursor takes the keys again.
    PressSettled(kActionHelp);
    EXPECT_TRUE(FramesUntil([] { return GetMapTaskMng().FindTaskByKind(kExFuncExecTask) == nullptr; }, 60));
}

}  // namespace
}  // namespace campaign
