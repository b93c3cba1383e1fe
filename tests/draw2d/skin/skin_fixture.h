// Fixtures of the skin tests: skins built with the content kit's writer and bound to the active manager.
#pragma once
#include "contentkit/skin_writer.h"
#include "draw2d/skin/skin.h"

#include <gtest/gtest.h>

#include <vector>

namespace skintest {

using contentkit::SkinBuilder;

// The builder's blocks bound to the active skin manager; the skin, or null when refused.
inline KZT_Skin* Bind(const SkinBuilder& builder) {
    InitSkinManager();
    const std::vector<uint8_t> layout = builder.BuildLayout();
    const std::vector<uint8_t> style = builder.BuildStyle();
    if (!GetSkinManager()->LoadFromBlocks(layout.data(), static_cast<uint32_t>(layout.size()), style.data(),
                                          static_cast<uint32_t>(style.size()))) {
        return nullptr;
    }
    return GetSystemSkin();
}

inline KZT_Skin* BindBlocks(const std::vector<uint8_t>& layout, const std::vector<uint8_t>& style) {
    InitSkinManager();
    if (!GetSkinManager()->LoadFromBlocks(layout.data(), static_cast<uint32_t>(layout.size()), style.data(),
                                          static_cast<uint32_t>(style.size()))) {
        return nullptr;
    }
    return GetSystemSkin();
}

// A builder with one font (text glyph 20 x 30, number glyph 16 x 24) and a few colours.
inline SkinBuilder BasicBuilder() {
    SkinBuilder b;
    contentkit::SkinFontParams font;
    font.sizes = {10, 11, 12, 13, 20, 30, 16, 24};
    b.fonts.push_back(font);
    b.colors[1] = 0xff0000ffu;  // opaque red
    b.colors[5] = 0xff00ffffu;  // opaque yellow
    for (int i = 0; i < 8; ++i) b.colors[static_cast<std::size_t>(24 + i)] = 0xff000000u | (0x10u * i);
    return b;
}

// A one-colour quad element from (x0, y0) to (x1, y1).
inline std::array<int, 2> Quad(SkinBuilder& b, float x0, float y0, float x1, float y1, uint32_t color,
                               uint16_t drawBits = 0) {
    const uint16_t p = b.PointA(x0, y0);
    b.PointA(x1, y1);
    contentkit::SkinImageParams params;
    params.fillColor = color;
    params.drawBits = drawBits;
    return {5, b.Image(5, p, 2, params)};
}

inline void Unbind() {
    InitSkinManager();
    GetSkinManager()->Unload();
}

}  // namespace skintest
