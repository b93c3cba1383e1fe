// The demo skin of content/demo/skin made the active skin, as the content kit writes it for the game.
#pragma once
#include "contentkit/skin_source.h"
#include "contentkit/skin_writer.h"
#include "draw2d/skin/skin.h"
#include "draw2d/text/text_fixture.h"
#include "draw2d/text/text_style.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace messagetexttest {

inline bool BindSkin(const contentkit::SkinBuilder& builder) {
    InitSkinManager();
    const std::vector<uint8_t> layout = builder.BuildLayout();
    const std::vector<uint8_t> style = builder.BuildStyle();
    return GetSkinManager()->LoadFromBlocks(layout.data(), static_cast<uint32_t>(layout.size()), style.data(),
                                            static_cast<uint32_t>(style.size()));
}

// Binds the skin of a source text; false with the parser's message on failure.
inline bool UseSkinSource(std::string_view source, std::string& error) {
    contentkit::SkinBuilder builder;
    return contentkit::ParseSkinSource(source, "fixture", builder, error) && BindSkin(builder);
}

inline bool UseDemoSkin(std::string& error) {
    const char* source = std::getenv("DUN_TEST_SOURCE_DIR");
    if (source == nullptr) {
        error = "DUN_TEST_SOURCE_DIR is not set";
        return false;
    }
    contentkit::SkinBuilder builder;
    return contentkit::ReadSkinSourceFile(std::string(source) + "/content/demo/skin/skin.txt", builder, error) &&
           BindSkin(builder);
}

// The demo skin over a fake glyph atlas of the codes, with the text style reset: the set-up of the tests that read
// back what a demo layout draws. False with the parser's message on failure.
inline bool UseDemoSkinOverFakeAtlas(const std::u32string& codes, std::string& error) {
    texttest::LoadFakeAtlas(codes);
    ResetTextStyle();
    GetTextStyle().Reset();
    return UseDemoSkin(error);
}

inline void DropSkin() {
    InitSkinManager();
    GetSkinManager()->Unload();
}

}  // namespace messagetexttest
