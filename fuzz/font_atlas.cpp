// Fuzzes the check of a prebuilt atlas header (entry 3 of "FontInfo.cpk") and the atlas built from it: an accepted
// header with an image of its size loads, and every record's glyph can be looked up.
#include "draw2d/text/font_info.h"
#include "draw2d/text/glyph_atlas.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FontAtlasHeader header;
    if (!ReadFontAtlasHeader(std::span<const uint8_t>(data, size), header)) return 0;
    if (header.ImageSize() > (1u << 22)) return 0;
    const std::vector<uint8_t> image(static_cast<std::size_t>(header.ImageSize()), 0x7F);
    if (!CheckFontAtlasImage(header, image)) __builtin_trap();
    FontManager& manager = GetFontManager();
    LoadPrebuiltAtlas(manager.atlases[2], 1, header, image);
    volatile float sink = 0;
    for (int32_t i = 0; i < header.count && i < 4096; ++i) {
        if (const GlyphCell* cell = manager.FindGlyph(2, header.Record(i).code)) sink = sink + cell->u + cell->width;
    }
    manager.atlases[2].Release();
    return 0;
}
