// The map windows' texts draw in the game's frame. The demo game world takes start-up's text steps (the UI layer's
// skin text column and system texts, then the language's glyph atlases), the first map is reached as a player
// reaches it, the hero's spirit window is opened from his unit menu and the composed frame is read back at 960 x 540.
// The glyphs' pixels are those that change when the same window is drawn with the prebuilt atlas emptied and come
// back when it is loaded again. A world that skips start-up's atlas step draws no text at all (frames and marks
// only), which is what a read-back of the plain campaign fixture shows.
#include "campaign/campaign_fixture.h"

#include "app/input/input_actions.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "draw2d/glib.h"
#include "draw2d/language_files.h"
#include "draw2d/skin/skin.h"
#include "draw2d/text/glyph_atlas.h"
#include "map/spirit_window.h"
#include "ui/command_menu_row.h"
#include "ui/sys_text.h"
#include "ui/task_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace campaign {
namespace {

constexpr int32_t kSpiritCommandItem = 21;
constexpr int32_t kShotWidth = 960;
constexpr int32_t kShotHeight = 540;

// A rectangle of the frame in pixels, right and bottom excluded.
struct PixelRect {
    int32_t left, top, right, bottom;
};

// The spirit list's frame in the demo skin at this size, and the first row's command name in it.
constexpr PixelRect kSpiritList{25, 39, 455, 350};
constexpr PixelRect kFirstCommandName{60, 130, 130, 148};
// The unit menu's rows in the demo skin at this size (the right of the screen, from its first row down).
constexpr PixelRect kUnitMenuRows{690, 130, 900, 270};

bool PixelsDiffer(const draw2dtest::Pixel& a, const draw2dtest::Pixel& b) {
    for (std::size_t c = 0; c < 3; ++c) {
        if (std::abs(int{a[c]} - int{b[c]}) > 16) return true;
    }
    return false;
}

// Glyph pixels inside `rect` (the whole frame when null): equal in the two frames drawn with the atlas, different in
// the frame between them drawn without it (an animated pixel differs between the first two as well).
int64_t CountGlyphPixels(const std::vector<draw2dtest::Pixel>& with, const std::vector<draw2dtest::Pixel>& without,
                         const std::vector<draw2dtest::Pixel>& withAgain, const PixelRect* rect) {
    int64_t count = 0;
    for (std::size_t i = 0; i < with.size() && i < without.size() && i < withAgain.size(); ++i) {
        const auto x = static_cast<int32_t>(i % kShotWidth);
        const auto y = static_cast<int32_t>(i / kShotWidth);
        if (rect != nullptr && (x < rect->left || x >= rect->right || y < rect->top || y >= rect->bottom)) continue;
        count += !PixelsDiffer(with[i], withAgain[i]) && PixelsDiffer(with[i], without[i]) ? 1 : 0;
    }
    return count;
}

class MapWindowTextTest : public CampaignFixture {
protected:
    MapWindowTextTest() {
        clientWidth_ = kShotWidth;
        clientHeight_ = kShotHeight;
    }

    // Start-up's text steps after the fixture's skin: the language's skin text column and system texts as the UI
    // layer sets them, then the glyph atlases.
    void SetUp() override {
        CampaignFixture::SetUp();
        if (HasFatalFailure()) return;
        KZT_SkinManager* skins = GetSkinManager();
        ASSERT_NE(skins, nullptr);
        savedTextColumn_ = skins->skin.textColumn;
        const int language = GetLanguage();
        ASSERT_TRUE(language >= 0 && language < kUiLanguageCount);
        skins->skin.textColumn = kLanguageSkinTextColumn[static_cast<std::size_t>(language)];
        LoadSysText();
        SetupGlyphAtlases(-1);
        textsLoaded_ = true;
    }

    void TearDown() override {
        if (textsLoaded_) {
            ReloadSystemTexts(-1);  // an unknown language: both dictionaries empty again
            DestroyFontManager();
            if (KZT_SkinManager* skins = GetSkinManager()) skins->skin.textColumn = savedTextColumn_;
        }
        CampaignFixture::TearDown();
    }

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

    // The same screen drawn with the prebuilt atlas, without it, and with it loaded again.
    struct AtlasFrames {
        std::vector<draw2dtest::Pixel> with, without, withAgain;
        int64_t GlyphPixels(const PixelRect* rect) const { return CountGlyphPixels(with, without, withAgain, rect); }
    };
    AtlasFrames ReadFramesAroundEmptyAtlas() {
        AtlasFrames frames;
        frames.with = ReadFrame();
        GetFontManager().atlases[2].Release();
        frames.without = ReadFrame();
        LoadPrebuiltAtlasFromFontInfo();
        frames.withAgain = ReadFrame();
        return frames;
    }

private:
    int32_t savedTextColumn_ = 0;
    bool textsLoaded_ = false;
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

}  // namespace
}  // namespace campaign
