/*
 * Loads the language's texts and glyph atlases for a test, and finds text pixels by comparing
 * frames. Take remembers the skin's text column, then sets up column, texts and atlases in that
 * order; Undo clears them and restores the column, but only after a Take that ran to its end.
 * ReadFramesAroundEmptyAtlas draws with the prebuilt atlas present, released and loaded again, and
 * AtlasFrames judges pixels from those three frames.
 */
#include "campaign/text_campaign_fixture.h"

#include "draw2d/language_files.h"
#include "draw2d/skin/skin.h"
#include "draw2d/text/glyph_atlas.h"
#include "rules/providers/text_table.h"
#include "data/providers/im_resources.h"
#include "data/providers/sys_text.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace campaign {

namespace {

bool PixelsDiffer(const draw2dtest::Pixel& a, const draw2dtest::Pixel& b) {
    for (std::size_t c = 0; c < 3; ++c) {
        // One of the first three channels must be more than 16 apart: 100 against 116 counts as
        // equal, 100 against 117 as different.
        if (std::abs(int{a[c]} - int{b[c]}) > 16) return true;
    }
    return false;
}

}  // namespace

bool AtlasFrames::IsGlyphPixel(std::size_t i) const {
    // The size checks make a pixel that one of the frames lacks count as no glyph.
    return i < with.size() && i < without.size() && i < withAgain.size() && !PixelsDiffer(with[i], withAgain[i]) &&
           PixelsDiffer(with[i], without[i]);
}

int64_t AtlasFrames::GlyphPixels(const PixelRect* rect) const {
    int64_t count = 0;
    for (std::size_t i = 0; i < with.size(); ++i) {
        // Pixels lie row by row: at a width of 960, index 1925 is column 5 of row 2.
        const auto x = static_cast<int32_t>(i % static_cast<std::size_t>(width));
        const auto y = static_cast<int32_t>(i / static_cast<std::size_t>(width));
        if (rect != nullptr && (x < rect->left || x >= rect->right || y < rect->top || y >= rect->bottom)) continue;
        count += IsGlyphPixel(i) ? 1 : 0;
    }
    return count;
}

void StartupTexts::Take() {
    KZT_SkinManager* skins = GetSkinManager();
    ASSERT_NE(skins, nullptr);
    savedTextColumn_ = skins->skin.textColumn;
    const int language = GetLanguage();
    ASSERT_TRUE(language >= 0 && language < kUiLanguageCount);
    skins->skin.textColumn = kLanguageSkinTextColumn[static_cast<std::size_t>(language)];
    LoadSysText();
    ASSERT_EQ(LoadLanguageTextTable(-1, 0), 0) << "the language's scene texts did not load";
    SetupGlyphAtlases(-1);
    loaded_ = true;
}

void StartupTexts::Undo() {
    if (!loaded_) return;
    ReloadSystemTexts(-1);  // an unknown language: both dictionaries empty again
    TextTable::Clear();
    DestroyFontManager();
    if (KZT_SkinManager* skins = GetSkinManager()) skins->skin.textColumn = savedTextColumn_;
    loaded_ = false;
}

AtlasFrames ReadFramesAroundEmptyAtlas(const std::function<std::vector<draw2dtest::Pixel>()>& readFrame,
                                       int32_t width) {
    AtlasFrames frames;
    frames.width = width;
    frames.with = readFrame();
    GetFontManager().atlases[2].Release();
    frames.without = readFrame();
    LoadPrebuiltAtlasFromFontInfo();
    frames.withAgain = readFrame();
    return frames;
}

}  // namespace campaign
