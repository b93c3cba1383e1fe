// Fixtures of the text tests: a fake prebuilt atlas whose cells identify their glyph, and the glyph quads of a
// recorded draw decoded back into characters, colours and positions.
#pragma once
#include "contentkit/font_info_writer.h"
#include "draw2d/renderer2d.h"
#include "draw2d/text/font_info.h"
#include "draw2d/text/glyph_atlas.h"
#include "support/recording_context_2d.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace texttest {

// Cells of 8 x 8 texels in a row 1024 texels wide; glyph i at u = 8 i / 1024. Every glyph advances `advance` pixels
// (8 unless asked), is centred in a fixed pitch as 8 wide and sits at the cell's top (top = cell height). Its span in
// the texture (du) is its advance: the renderer lays a glyph's quad over the whole cell, and the ink that a narrow
// glyph leaves blank on the cell's right is not drawn (DrawnGlyphs gives the inked box).
inline constexpr int32_t kFakeCell = 8;
inline constexpr int32_t kFakeAtlasWidth = 1024;

inline contentkit::FontAtlas FakeAtlas(const std::u32string& codes, int32_t advance = kFakeCell) {
    contentkit::FontAtlas atlas;
    atlas.width = kFakeAtlasWidth;
    atlas.height = 16;
    atlas.cellWidth = atlas.cellHeight = kFakeCell;
    atlas.ascent = 6;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        contentkit::FontAtlasGlyph g;
        g.code = codes[i];
        g.u = static_cast<float>(i * kFakeCell) / kFakeAtlasWidth;
        g.v = 2.0f / 16.0f;
        g.du = static_cast<float>(std::min(advance, kFakeCell)) / kFakeAtlasWidth;
        g.dv = 0.5f;
        g.width = kFakeCell;
        g.advance = static_cast<float>(advance);
        g.top = kFakeCell;
        atlas.glyphs.push_back(g);
    }
    atlas.image.assign(static_cast<std::size_t>(atlas.width) * atlas.height, 0x80);
    return atlas;
}

// Loads the fake atlas into atlas `index` of the font manager (no remap entries).
inline void LoadFakeAtlas(const std::u32string& codes, int32_t index = 2, int32_t advance = kFakeCell) {
    const contentkit::FontAtlas atlas = FakeAtlas(codes, advance);
    const std::vector<uint8_t> entry = contentkit::BuildFontAtlasEntry(atlas);
    FontAtlasHeader header;
    ReadFontAtlasHeader(entry, header);
    GlyphAtlas& target = GetFontManager().atlases[static_cast<std::size_t>(index)];
    LoadPrebuiltAtlas(target, -1, header, atlas.image);
    target.remap.clear();
}

// One drawn glyph quad.
struct DrawnGlyph {
    char32_t code = 0;
    uint32_t color = 0;
    float x = 0;  // bottom-left corner (no slant), normalised
    float y = 0;  // top edge
    float right = 0;
    float bottom = 0;
    float slant = 0;  // top-left x minus bottom-left x
    std::size_t draw = 0;  // the index of its draw among the recorded ones (what is drawn later lies over it)
};

// The quads of the glyph draws (fragment program 17), mapped back to codes through the fake atlas's u.
inline std::vector<DrawnGlyph> DrawnGlyphs(const testsupport::RecordingGraphicsContext2D& recorder,
                                           const std::u32string& codes) {
    std::vector<DrawnGlyph> out;
    for (std::size_t d = 0; d < recorder.draws.size(); ++d) {
        const testsupport::RecordedDraw2D& draw = recorder.draws[d];
        if (draw.fragmentProgram != 17) continue;
        for (std::size_t q = 0; q + 6 <= draw.vertices.size(); q += 6) {
            const Vertex2D* v = &draw.vertices[q];
            DrawnGlyph g;
            const auto index = static_cast<std::size_t>(v[2].u * kFakeAtlasWidth / kFakeCell + 0.5f);
            g.code = index < codes.size() ? codes[index] : 0;
            g.color = v[0].color;
            g.x = v[2].x;
            g.y = v[0].y;
            // The quad spans the whole cell; the glyph inks the part of it that its texture span covers.
            g.right = v[2].x + (v[5].x - v[2].x) * (v[5].u - v[2].u) * kFakeAtlasWidth / kFakeCell;
            g.bottom = v[5].y;
            g.slant = v[0].x - v[2].x;
            g.draw = d;
            out.push_back(g);
        }
    }
    return out;
}

// The codes of the glyphs drawn in a colour (all colours for 0).
inline std::u32string DrawnText(const std::vector<DrawnGlyph>& glyphs, uint32_t color = 0) {
    std::u32string text;
    for (const DrawnGlyph& g : glyphs) {
        if (color == 0 || g.color == color) text += g.code;
    }
    return text;
}

// A box of the screen in normalised coordinates (y down): a glyph's, or the one around a recorded draw's vertices.
struct ScreenBox {
    float left = 0, top = 0, right = 0, bottom = 0;
};
inline ScreenBox BoxOf(const DrawnGlyph& g) { return {g.x, g.y, g.right, g.bottom}; }
inline ScreenBox BoxOf(const testsupport::RecordedDraw2D& draw) {
    if (draw.vertices.empty()) return {};
    ScreenBox box{draw.vertices[0].x, draw.vertices[0].y, draw.vertices[0].x, draw.vertices[0].y};
    for (const Vertex2D& v : draw.vertices) {
        box.left = std::min(box.left, v.x);
        box.right = std::max(box.right, v.x);
        box.top = std::min(box.top, v.y);
        box.bottom = std::max(box.bottom, v.y);
    }
    return box;
}
// Whether two boxes share more than a sliver (glyphs of one word touch; a rounding's width is not an overlap).
inline bool BoxesOverlap(const ScreenBox& a, const ScreenBox& b, float slack = 0.002f) {
    return a.left + slack < b.right && b.left + slack < a.right && a.top + slack < b.bottom && b.top + slack < a.bottom;
}

// The glyphs each once: outlined texts draw theirs twice at the same place.
inline std::vector<DrawnGlyph> EachGlyphOnce(const std::vector<DrawnGlyph>& drawn) {
    std::vector<DrawnGlyph> glyphs;
    for (const DrawnGlyph& g : drawn) {
        const auto same = [&](const DrawnGlyph& o) {
            return o.code == g.code && std::fabs(o.x - g.x) < 1e-4f && std::fabs(o.y - g.y) < 1e-4f;
        };
        if (std::none_of(glyphs.begin(), glyphs.end(), same)) glyphs.push_back(g);
    }
    return glyphs;
}

}  // namespace texttest
