/*
 * Makes the demo's skin archives from a parsed skin source and from art computed texel by texel.
 * ReadDemoSkinSource fills a SkinBuilder and WriteDemoSkins serialises it, so the read has to come
 * first. DemoSkinImage picks a texel function by sheet and texture number, fills an RGBA buffer
 * and returns it as DDS bytes. WriteDemoSkins repeats the packing for each language, with one
 * archive of layout data and one of images, and stops at the first failure.
 */
#include "contentkit/skin_content.h"

#include "contentkit/archive_writer.h"
#include "contentkit/dds_writer.h"
#include "contentkit/skin_source.h"
#include "contentkit/startup_content.h"
#include "draw2d/language_files.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace contentkit {

namespace {

// Side in texels of the sheet 0 images. IconTexel's centre and radii are written for 64, so a new
// size needs them changed too.
constexpr int kSheetSize = 64;

using Rgba = std::array<uint8_t, 4>;

// A frame tile: a two-tone border 16 texels wide around a dark blue centre.
Rgba FrameTexel(int x, int y, bool button) {
    // Distance to the nearest side, 0 on the rim: texel (5, 60) gives min(5, 60, 58, 3) = 3 and
    // takes the dark line.
    const int edge = std::min({x, y, kSheetSize - 1 - x, kSheetSize - 1 - y});
    if (edge < 2) return {200, 220, 255, 255};
    if (edge < 4) return {40, 60, 110, 255};
    if (edge < 16) {
        // With edge from 4 to 15 the shade runs from 84 to 150 for a button and from 32 to 54 for
        // a frame, so it fits in a byte.
        const auto shade = static_cast<uint8_t>(button ? 60 + edge * 6 : 24 + edge * 2);
        return {static_cast<uint8_t>(shade / 2), static_cast<uint8_t>(shade * 3 / 4), shade, 235};
    }
    return button ? Rgba{70, 110, 170, 235} : Rgba{16, 24, 48, 230};
}

// A round icon: white disc with a soft edge.
Rgba IconTexel(int x, int y) {
    const float dx = static_cast<float>(x) - 31.5f, dy = static_cast<float>(y) - 31.5f;
    const float r = std::sqrt(dx * dx + dy * dy);
    if (r > 30.0f) return {0, 0, 0, 0};
    // Alpha falls in a straight line from 255 at radius 27 to 0 at radius 30, so 28.5 gives 127.
    return {255, 255, 255, static_cast<uint8_t>(r > 27.0f ? 255.0f * (30.0f - r) / 3.0f : 255.0f)};
}

// Seven-segment digits 0-9 (or minus and question mark) in cells of 16 x 24 texels.
Rgba DigitTexel(int x, int y, bool symbols) {
    static constexpr std::array<uint8_t, 10> kSegments = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};
    const int cell = x / 16, cx = x % 16, cy = y;
    if (cy >= 24) return {0, 0, 0, 0};
    uint8_t segments = 0;
    if (symbols) {
        if (cell == 0) segments = 0x40;       // minus
        else if (cell == 1) segments = 0x53;  // question mark
    } else if (cell < 10) {
        segments = kSegments[static_cast<std::size_t>(cell)];
    }
    // Bits 0 to 6 stand for top, upper right, lower right, bottom, lower left, upper left and
    // middle, as the tests below use them.
    auto on = [&](int s) { return (segments >> s) & 1; };
    const bool hTop = cy >= 2 && cy < 4, hMid = cy >= 11 && cy < 13, hBottom = cy >= 20 && cy < 22;
    const bool left = cx >= 2 && cx < 4, right = cx >= 12 && cx < 14, across = cx >= 2 && cx < 14;
    const bool upper = cy >= 2 && cy < 13, lower = cy >= 11 && cy < 22;
    const bool lit = (on(0) && hTop && across) || (on(1) && right && upper) || (on(2) && right && lower) ||
                     (on(3) && hBottom && across) || (on(4) && left && lower) || (on(5) && left && upper) ||
                     (on(6) && hMid && across);
    return lit ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 0, 0};
}

}  // namespace

std::vector<uint8_t> DemoSkinImage(int sheet, int texture) {
    const uint32_t width = sheet == 1 ? 256 : kSheetSize;
    const uint32_t height = sheet == 1 ? 32 : kSheetSize;
    std::vector<uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const int ix = static_cast<int>(x), iy = static_cast<int>(y);
            Rgba t{};
            if (sheet == 1) {
                t = DigitTexel(ix, iy, texture == 1);
            } else if (texture == 0 || texture == 1) {
                t = FrameTexel(ix, iy, texture == 1);
            } else if (texture == 2) {
                t = IconTexel(ix, iy);
            } else {
                t = {255, 255, 255, 255};  // spare white textures
            }
            // Rows are packed without padding: on sheet 1, the texel at x 3, y 2 starts at byte (2
            // * 256 + 3) * 4 = 2060.
            std::copy(t.begin(), t.end(), rgba.begin() + (static_cast<std::ptrdiff_t>(y) * width + x) * 4);
        }
    }
    return WriteDdsRgba8(width, height, rgba);
}

bool ReadDemoSkinSource(const DemoOptions& options, SkinBuilder& skin, std::string& error) {
    return ReadSkinSourceFile(options.sourceDir + "/skin/skin.txt", skin, error);
}

bool WriteDemoSkins(const DemoOptions& options, const SkinBuilder& skin, std::string& error) {
    // The two blocks are the same for each language, so they are built once, before the loop.
    const std::vector<uint8_t> layout = skin.BuildLayout();
    const std::vector<uint8_t> style = skin.BuildStyle();
    for (int language = 0; language < kUiLanguageCount; ++language) {
        ArchiveWriter data;
        data.AddWithIndex(0, "LayoutData.bin", layout);
        data.AddWithIndex(1, "LayoutStyle.bin", style);
        if (!WriteDemoArchive(options, GamePathToRelative(GetLanguageFilePathFor(language, kLanguageLayoutData)), data,
                              error)) {
            return false;
        }
        ArchiveWriter images;
        const LayoutImageSheetCounts counts = kLanguageLayoutImageSheets[static_cast<std::size_t>(language)];
        for (int sheet = 0; sheet < 2; ++sheet) {
            const int count = sheet == 0 ? counts.first : counts.second;
            for (int t = 0; t < count; ++t) images.Add(TextureImageName(sheet, count, t), DemoSkinImage(sheet, t));
        }
        if (!WriteDemoArchive(options, GamePathToRelative(GetLanguageFilePathFor(language, kLanguageLayoutImage)),
                              images, error)) {
            return false;
        }
    }
    return true;
}

}  // namespace contentkit
