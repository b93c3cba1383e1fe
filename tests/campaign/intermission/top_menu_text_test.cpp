// The intermission's top menu draws its texts in the game's frame: the first stage cleared into the top scene on the
// demo content with start-up's text steps taken, the composed frame read back at 960 x 540 (the glyphs are the pixels
// that change when the prebuilt atlas is emptied and come back when it is loaded again), the menu's items read, then
// the factory and the system sub-menus opened from their items and read. A window whose skin layout is missing draws
// nothing while its input still runs. DUN_FRAME_SHOT_DIR names a folder to write the frames read into as pictures.
#include "campaign/frame_png.h"
#include "campaign/intermission/intermission_walk.h"
#include "campaign/text_campaign_fixture.h"

#include "base/main_sequence_services.h"
#include "intermission/topmenu/top_scene.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

namespace campaign {
namespace {

constexpr int32_t kFactoryWindow = 3;
constexpr int32_t kSystemWindow = 2;
constexpr int32_t kPopFrames = 20;

// At this size: the menu's three columns of items (where its pointer hits them), the help line at the bottom, the
// factory menu's two lower entries (below the menu's panel, where nothing else writes) and the system menu (over
// the third column's items).
constexpr PixelRect kMenuItems{29, 64, 648, 380};
constexpr PixelRect kHelpLine{0, 495, 620, 530};
constexpr PixelRect kFactoryLowerEntries{34, 385, 221, 463};
constexpr PixelRect kSystemMenu{451, 221, 638, 355};

class TopMenuTextTest : public WithStartupTexts<IntermissionFixture> {
protected:
    // The item's sub-menu opened from the menu and past its pop-in; false when its window did not take the input.
    bool OpenSubMenu(int32_t item, int32_t window) {
        if (!MoveMenuCursorTo(item)) return false;
        PressFor(kActionBitOk, 4);
        for (int i = 0; i < kPopFrames; ++i) Frame();
        return ImTopScene::State().windows.IsCurrent(window);
    }
    AtlasFrames ReadAndShoot(const char* name) {
        AtlasFrames frames = ReadFramesAroundEmptyAtlas();
        ShootFrame(name, kShotWidth, kShotHeight, frames.with);
        return frames;
    }
};

// Glyph pixels inside `rect` in `after` that were none in `before`: what a window drew over the same screen.
int64_t NewGlyphPixels(const AtlasFrames& before, const AtlasFrames& after, const PixelRect& rect) {
    int64_t count = 0;
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        for (int32_t x = rect.left; x < rect.right; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(after.width) +
                                  static_cast<std::size_t>(x);
            count += after.IsGlyphPixel(i) && !before.IsGlyphPixel(i) ? 1 : 0;
        }
    }
    return count;
}

TEST_F(TopMenuTextTest, TheMenuItsHeaderAndBothSubMenusDrawTheirTexts) {
    ASSERT_NO_FATAL_FAILURE(ReachFirstPlayerPhase());
    ASSERT_NO_FATAL_FAILURE(ClearFirstStageToTopScene());
    ASSERT_NO_FATAL_FAILURE(SettleAtMenu());

    const AtlasFrames menu = ReadAndShoot("imtop-menu");
    ASSERT_EQ(menu.with.size(), std::size_t{kShotWidth} * kShotHeight);
    EXPECT_GT(menu.GlyphPixels(&kMenuItems), 1500) << "the menu's sixteen item labels drew no glyphs";
    EXPECT_GT(menu.GlyphPixels(&kHelpLine), 100) << "the current item's help line drew no glyphs";
    EXPECT_GT(menu.GlyphPixels(nullptr), menu.GlyphPixels(&kMenuItems) + menu.GlyphPixels(&kHelpLine) + 300)
        << "the header's figures, title and caption drew no glyphs";
    EXPECT_EQ(menu.GlyphPixels(&kFactoryLowerEntries), 0) << "texts below the menu's panel with no sub-menu open";

    ASSERT_TRUE(OpenSubMenu(kItemFactoryMenu, kFactoryWindow));
    const AtlasFrames factory = ReadAndShoot("imtop-factory");
    EXPECT_GT(factory.GlyphPixels(&kFactoryLowerEntries), 150) << "the factory menu's entries drew no glyphs";
    ASSERT_TRUE(BackToMenu());

    ASSERT_TRUE(OpenSubMenu(kItemSystemMenu, kSystemWindow));
    const AtlasFrames system = ReadAndShoot("imtop-system");
    EXPECT_GT(NewGlyphPixels(menu, system, kSystemMenu), 150) << "the system menu's entries drew no glyphs";
    ASSERT_TRUE(BackToMenu());
}

}  // namespace
}  // namespace campaign
