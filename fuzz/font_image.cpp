// Fuzzes the check of a prebuilt atlas image (entry 4 of "FontInfo.cpk") against the size its header gives: the
// first 8 bytes are the header's width and height, the rest is the image. An accepted image fills the atlas's pixels
// and uploads.
#include "draw2d/text/font_info.h"
#include "draw2d/text/glyph_atlas.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 8) return 0;
    std::vector<uint8_t> entry(40, 0);
    std::memcpy(entry.data(), data, 8);
    const int32_t cell[] = {1, 1, 0, 0};
    std::memcpy(entry.data() + 8, cell, sizeof cell);
    FontAtlasHeader header;
    if (!ReadFontAtlasHeader(entry, header)) return 0;
    const std::span<const uint8_t> image(data + 8, size - 8);
    if (!CheckFontAtlasImage(header, image)) return 0;
    if (header.ImageSize() > image.size()) __builtin_trap();
    GlyphAtlas atlas;
    LoadPrebuiltAtlas(atlas, 0, header, image);
    if (atlas.textures[0].pixels.size() != header.ImageSize()) __builtin_trap();
    UploadAtlasTexture(atlas.textures[0]);
    return 0;
}
