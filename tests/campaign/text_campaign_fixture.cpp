#include "campaign/text_campaign_fixture.h"

#include "draw2d/language_files.h"
#include "draw2d/skin/skin.h"
#include "draw2d/text/glyph_atlas.h"
#include "ui/sys_text.h"

#include <cstdlib>

namespace campaign {

namespace {

bool PixelsDiffer(const draw2dtest::Pixel& a, const draw2dtest::Pixel& b) {
    for (std::size_t c = 0; c < 3; ++c) {
        if (std::abs(int{a[c]} - int{b[c]}) > 16) return true;
    }
    return false;
}

}  // namespace

int64_t AtlasFrames::GlyphPixels(const PixelRect* rect) const {
    int64_t count = 0;
    for (std::size_t i = 0; i < with.size() && i < without.size() && i < withAgain.size(); ++i) {
        const auto x = static_cast<int32_t>(i % static_cast<std::size_t>(width));
        const auto y = static_cast<int32_t>(i / static_cast<std::size_t>(width));
        if (rect != nullptr && (x < rect->left || x >= rect->right || y < rect->top || y >= rect->bottom)) continue;
        count += !PixelsDiffer(with[i], withAgain[i]) && PixelsDiffer(with[i], without[i]) ? 1 : 0;
    }
    return count;
}

void TextCampaignFixture::SetUp() {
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

void TextCampaignFixture::TearDown() {
    if (textsLoaded_) {
        ReloadSystemTexts(-1);  // an unknown language: both dictionaries empty again
        DestroyFontManager();
        if (KZT_SkinManager* skins = GetSkinManager()) skins->skin.textColumn = savedTextColumn_;
        textsLoaded_ = false;
    }
    CampaignFixture::TearDown();
}

AtlasFrames TextCampaignFixture::ReadFramesAroundEmptyAtlas() {
    AtlasFrames frames;
    frames.width = clientWidth_;
    frames.with = ReadFrame();
    GetFontManager().atlases[2].Release();
    frames.without = ReadFrame();
    LoadPrebuiltAtlasFromFontInfo();
    frames.withAgain = ReadFrame();
    return frames;
}

}  // namespace campaign
