// The glyph entries of a language's "FontInfo.cpk" (draw2d/text/font_info.h): the prebuilt atlas (entries 3 and
// 4) rasterised from the installed fonts, the preload texts (entries 1 and 2) and, for tests, the bitmap glyph sheet
// (entry 0). The demo writes one archive per language whose atlas holds the glyphs of the language's demo texts (its
// system texts and its column of the skin's text elements), printable ASCII, the preload fallback text and the texts
// the engine shows in every language (the retry screen's lines), and an empty glyph sheet.
#pragma once
#include "contentkit/demo.h"
#include "contentkit/skin_writer.h"

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace contentkit {

struct FontAtlasGlyph {
    char32_t code = 0;
    float u = 0, v = 0, du = 0, dv = 0, left = 0, advance = 0, top = 0, width = 0;
};

struct FontAtlas {
    int32_t width = 0, height = 0, cellWidth = 0, cellHeight = 0, gapX = 0, gapY = 0;
    float ascent = 0;
    std::vector<FontAtlasGlyph> glyphs;
    std::vector<uint8_t> image;  // width x height bytes of coverage
};

// Entry 3: header and 36-byte records (a code above U+FFFF as a surrogate pair).
std::vector<uint8_t> BuildFontAtlasEntry(const FontAtlas& atlas);

// Rasterises every code into cells of the size (glyph ink at the cell's left edge, the baseline where the face's
// ascent puts it) in an atlas `width` texels wide. A record's v lies 2 texels below its cell, where the loader takes
// it back to. False with a message when no installed font serves the font index or a code has no glyph.
bool RasteriseFontAtlas(const std::set<char32_t>& codes, int32_t fontIndex, int32_t cellSize, int32_t width,
                        FontAtlas& out, std::string& error);

// One line of UTF-8 text drawn white, its coverage as alpha, centred in a width x height RGBA image (transparent
// elsewhere) with the face at `pixelHeight`; the glyphs advance by their own widths. False with a message when no
// installed font serves the font index or a character has no glyph.
bool DrawTextLineImage(std::string_view text, int32_t fontIndex, int32_t pixelHeight, uint32_t width,
                       uint32_t height, std::vector<uint8_t>& rgba, std::string& error);

// The code points of UTF-8 text (invalid bytes skipped); controls below U+0020 are left out.
void CollectCodePoints(std::string_view text, std::set<char32_t>& codes);

// A text block with one entry "PRELOAD" whose lines are the text in lines of at most 64 characters.
std::vector<uint8_t> BuildPreloadEntry(std::string_view text);

struct FontSheetGlyph {
    uint16_t code = 0;
    int16_t width = 0;
    int16_t top = 0;
    uint16_t fontMask = 0;
};
// Entry 0: the records and a sheet of boxes (box width x box height, `perRow` a row) filled by `fill`(glyph, x, y)
// for the box interior.
std::vector<uint8_t> BuildFontSheetEntry(const std::vector<FontSheetGlyph>& glyphs, uint16_t boxWidth,
                                         uint16_t boxHeight, uint32_t perRow,
                                         uint8_t (*fill)(std::size_t glyph, uint32_t x, uint32_t y));

// `skin`: the demo's skin source as read (skin_content.h), whose text elements the atlases take too, as they take
// the characters of the stage packages' scripts (content/demo/stages).
bool WriteDemoFontInfo(const DemoOptions& options, const SkinBuilder& skin, std::string& error);

}  // namespace contentkit
