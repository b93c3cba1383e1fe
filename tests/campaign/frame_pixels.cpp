/*
 * Measures what text adds to a drawn frame, by reading the same frame with a glyph atlas, without
 * it, and with it again. Pixels count as added only where the two full frames agree and the empty
 * one differs. StartUpTexts loads the system texts and glyph atlases for its lifetime and then
 * undoes it.
 */
#include "campaign/frame_pixels.h"

#include "draw2d/language_files.h"
#include "draw2d/skin/skin.h"
#include "draw2d/text/glyph_atlas.h"
#include "ui/sys_text.h"

#include <cstdlib>

namespace campaign {

// A gap of exactly 16 in a channel still counts as equal, 17 does not; alpha is ignored.
bool PixelsDiffer(const draw2dtest::Pixel& a, const draw2dtest::Pixel& b) {
    for (std::size_t c = 0; c < 3; ++c) {
        if (std::abs(int{a[c]} - int{b[c]}) > 16) return true;
    }
    return false;
}

int64_t CountAddedPixels(const std::vector<draw2dtest::Pixel>& with, const std::vector<draw2dtest::Pixel>& without,
                         const std::vector<draw2dtest::Pixel>& withAgain, int32_t width, const PixelRect* rect) {
    int64_t count = 0;
    for (std::size_t i = 0; i < with.size() && i < without.size() && i < withAgain.size(); ++i) {
        const auto x = static_cast<int32_t>(i % static_cast<std::size_t>(width));
        const auto y = static_cast<int32_t>(i / static_cast<std::size_t>(width));
        // Right and bottom are exclusive; a null rect counts the whole frame.
        if (rect != nullptr && (x < rect->left || x >= rect->right || y < rect->top || y >= rect->bottom)) continue;
        // Agreement of the two full frames rules out pixels that changed by themselves between
        // readings, such as an animation.
        count += !PixelsDiffer(with[i], withAgain[i]) && PixelsDiffer(with[i], without[i]) ? 1 : 0;
    }
    return count;
}

AtlasFrames ReadFramesAroundEmptyAtlas(const std::function<std::vector<draw2dtest::Pixel>()>& readFrame) {
    AtlasFrames frames;
    frames.with = readFrame();
    GetFontManager().atlases[2].Release();
    frames.without = readFrame();
    // The atlas must be back before the third reading, which would otherwise repeat the empty one.
    LoadPrebuiltAtlasFromFontInfo();
    frames.withAgain = readFrame();
    return frames;
}

StartUpTexts::StartUpTexts() {
    KZT_SkinManager* skins = GetSkinManager();
    const int language = GetLanguage();
    // Leaving here keeps loaded_ unset, so the destructor touches nothing.
    if (skins == nullptr || language < 0 || language >= kUiLanguageCount) return;
    savedTextColumn_ = skins->skin.textColumn;
    skins->skin.textColumn = kLanguageSkinTextColumn[static_cast<std::size_t>(language)];
    LoadSysText();
    SetupGlyphAtlases(-1);
    loaded_ = true;
}

StartUpTexts::~StartUpTexts() {
    if (!loaded_) return;
    ReloadSystemTexts(-1);  // an unknown language: both dictionaries empty again
    DestroyFontManager();
    if (KZT_SkinManager* skins = GetSkinManager()) skins->skin.textColumn = savedTextColumn_;
}

}  // namespace campaign
