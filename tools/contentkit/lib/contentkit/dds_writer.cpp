/*
 * Encodes RGBA pixels as an uncompressed DDS image and draws simple test pictures through that
 * encoder. MakeDemoPicture computes a framed gradient and encodes it; MakeDemoFigure takes such an
 * encoded picture, copies its pixels onto a larger canvas and encodes that again. Pixel buffers
 * are tightly packed, four bytes per pixel, with no row padding.
 */
#include "contentkit/dds_writer.h"

#include "contentkit/le_bytes.h"

#include <algorithm>

namespace contentkit {

namespace {

constexpr uint32_t kDdsdCaps = 0x1;
constexpr uint32_t kDdsdHeight = 0x2;
constexpr uint32_t kDdsdWidth = 0x4;
constexpr uint32_t kDdsdPitch = 0x8;
constexpr uint32_t kDdsdPixelFormat = 0x1000;
constexpr uint32_t kDdsdMipMapCount = 0x20000;
constexpr uint32_t kDdpfAlphaPixels = 0x1;
constexpr uint32_t kDdpfRgb = 0x40;
constexpr uint32_t kDdsCapsTexture = 0x1000;

uint8_t Channel(uint32_t rgba, int shift) { return static_cast<uint8_t>(rgba >> shift); }

}  // namespace

std::vector<uint8_t> WriteDdsRgba8(uint32_t width, uint32_t height, std::span<const uint8_t> rgba) {
    // Built from the magic, not appended to an empty vector: GCC 12 warns (wrongly) about that copy at -O2.
    std::vector<uint8_t> out = {'D', 'D', 'S', ' '};
    const std::size_t pixelBytes = std::size_t{width} * height * 4;
    out.reserve(kDdsHeaderBytes + pixelBytes);
    // The header's size excludes the four magic bytes; the fields from here to the reserved words
    // must add up to 124 for the pixels to start at kDdsHeaderBytes.
    PutU32(out, 124);
    PutU32(out, kDdsdCaps | kDdsdHeight | kDdsdWidth | kDdsdPitch | kDdsdPixelFormat | kDdsdMipMapCount);
    PutU32(out, height);
    PutU32(out, width);
    PutU32(out, width * 4);  // pitch
    PutU32(out, 0);          // depth
    PutU32(out, 1);          // mip levels
    for (int i = 0; i < 11; ++i) PutU32(out, 0);
    // Pixel format: 32 bytes.
    PutU32(out, 32);
    PutU32(out, kDdpfRgb | kDdpfAlphaPixels);
    PutU32(out, 0);  // no four-character code
    PutU32(out, 32);
    PutU32(out, 0x000000FFu);  // red in byte 0
    PutU32(out, 0x0000FF00u);
    PutU32(out, 0x00FF0000u);
    PutU32(out, 0xFF000000u);  // alpha in byte 3
    PutU32(out, kDdsCapsTexture);
    for (int i = 0; i < 4; ++i) PutU32(out, 0);  // caps 2 to 4, reserved
    // Surplus input is dropped, so the pixel data matches the stated size either way.
    const std::size_t given = std::min(pixelBytes, rgba.size());
    out.insert(out.end(), rgba.begin(), rgba.begin() + static_cast<std::ptrdiff_t>(given));
    // `i` counts from the first pixel byte, so alpha falls on the right byte even when the input
    // ends in the middle of a pixel.
    for (std::size_t i = given; i < pixelBytes; ++i) out.push_back((i % 4) == 3 ? 255 : 0);
    return out;
}

std::vector<uint8_t> MakeDemoPicture(uint32_t width, uint32_t height, uint32_t top, uint32_t bottom) {
    std::vector<uint8_t> pixels(std::size_t{width} * height * 4);
    constexpr uint32_t kBorder = 2;
    for (uint32_t y = 0; y < height; ++y) {
        // Blend weight from 0 at the top row to 255 at the bottom one; height 5 gives 0, 63, 127,
        // 191, 255. A single row takes the top colour, which avoids dividing by zero.
        const uint32_t t = height > 1 ? y * 255 / (height - 1) : 0;
        uint8_t row[4];
        for (int c = 0; c < 4; ++c) {
            const uint32_t a = Channel(top, 24 - 8 * c);
            const uint32_t b = Channel(bottom, 24 - 8 * c);
            row[c] = static_cast<uint8_t>((a * (255 - t) + b * t) / 255);
        }
        for (uint32_t x = 0; x < width; ++x) {
            // Adding the border to x and y, not subtracting it from the size, keeps the unsigned
            // test right for tiny pictures. Anything up to four pixels wide or tall is all frame.
            const bool frame = x < kBorder || y < kBorder || x + kBorder >= width || y + kBorder >= height;
            uint8_t* p = &pixels[(std::size_t{y} * width + x) * 4];
            for (int c = 0; c < 4; ++c) p[c] = frame ? 255 : row[c];
        }
    }
    return WriteDdsRgba8(width, height, pixels);
}

std::vector<uint8_t> MakeDemoFigure(uint32_t width, uint32_t height, uint32_t x, uint32_t y, uint32_t figureWidth,
                                    uint32_t figureHeight, uint32_t top, uint32_t bottom) {
    const std::vector<uint8_t> figure = MakeDemoPicture(figureWidth, figureHeight, top, bottom);
    std::vector<uint8_t> pixels(std::size_t{width} * height * 4, 0);  // transparent black
    // The guard keeps the unsigned subtraction from wrapping when the figure starts beyond the
    // canvas. On a canvas 100 wide, a figure 50 wide at x 80 keeps 20 columns.
    const uint32_t rows = y < height ? std::min(figureHeight, height - y) : 0;
    const uint32_t columns = x < width ? std::min(figureWidth, width - x) : 0;
    for (uint32_t row = 0; row < rows; ++row) {
        // Skips the figure's DDS header and steps by its full row width even when columns are
        // clipped. The copy replaces canvas pixels, alpha included, with no blending.
        const auto from = figure.begin() + static_cast<std::ptrdiff_t>(kDdsHeaderBytes + std::size_t{row} * figureWidth * 4);
        std::copy(from, from + static_cast<std::ptrdiff_t>(std::size_t{columns} * 4),
                  pixels.begin() + static_cast<std::ptrdiff_t>((std::size_t{y + row} * width + x) * 4));
    }
    return WriteDdsRgba8(width, height, pixels);
}

}  // namespace contentkit
