// The glyphs a benchmark draws rasterised from an installed font into text atlas 2, as the game's prebuilt atlas.
#pragma once
#include "contentkit/font_info_writer.h"
#include "draw2d/text/font_info.h"
#include "draw2d/text/glyph_atlas.h"

#include <cstdio>
#include <set>
#include <string>
#include <vector>

// False (with the reason on standard error, after `who`) when no installed font gives the atlas.
inline bool LoadBenchTextAtlas(const std::set<char32_t>& codes, const char* who) {
    contentkit::FontAtlas atlas;
    std::string error;
    if (!contentkit::RasteriseFontAtlas(codes, 0, 40, 2048, atlas, error)) {
        std::fprintf(stderr, "%s: %s\n", who, error.c_str());
        return false;
    }
    const std::vector<uint8_t> entry = contentkit::BuildFontAtlasEntry(atlas);
    FontAtlasHeader header;
    if (!ReadFontAtlasHeader(entry, header)) return false;
    LoadPrebuiltAtlas(GetFontManager().atlases[2], 0, header, atlas.image);
    return true;
}
