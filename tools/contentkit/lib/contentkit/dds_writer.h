// Writer of uncompressed DDS images as the game's image reader takes them: the "DDS " magic, the 124-byte header,
// 32-bit pixels in R, G, B, A byte order, top row first, one mip level.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace contentkit {

inline constexpr std::size_t kDdsHeaderBytes = 128;  // magic and header

// `rgba` holds width x height x 4 bytes; fewer leave the rest black and opaque.
std::vector<uint8_t> WriteDdsRgba8(uint32_t width, uint32_t height, std::span<const uint8_t> rgba);

// A picture for the demo set: a vertical gradient from `top` to `bottom` (RGBA) inside a white frame two pixels
// wide, so that a drawn image is told apart from a cleared screen.
std::vector<uint8_t> MakeDemoPicture(uint32_t width, uint32_t height, uint32_t top, uint32_t bottom);

// A picture drawn where it stands on the screen: a transparent canvas of `width` x `height` with the demo picture of
// `figureWidth` x `figureHeight` (as MakeDemoPicture makes it) at (`x`, `y`), clipped to the canvas.
std::vector<uint8_t> MakeDemoFigure(uint32_t width, uint32_t height, uint32_t x, uint32_t y, uint32_t figureWidth,
                                    uint32_t figureHeight, uint32_t top, uint32_t bottom);

}  // namespace contentkit
