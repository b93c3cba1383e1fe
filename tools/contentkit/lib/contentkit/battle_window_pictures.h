// The pictures of the demo set's common battle textures (texture group 0 of the common package): the HUD glyph
// sheet of the side panels' numbers, the face panel's frame and mask, the button icon sheet and the plain plates
// the common animations show. Each picture is a finished DDS image sized the way the sprites that take it read
// their texels.
#pragma once
#include <cstdint>
#include <vector>

namespace contentkit {

// Colours are RGBA words as the DDS writer takes them: R in the low byte, A in the high byte.
inline constexpr uint32_t kPictureClear = 0x00000000u;

// A `width` x `height` picture of one colour.
std::vector<uint8_t> MakePlainPicture(uint32_t width, uint32_t height, uint32_t rgba);

// A plate: `fill` with a one-texel edge of `edge` along its top and bottom rows.
std::vector<uint8_t> MakePlatePicture(uint32_t width, uint32_t height, uint32_t fill, uint32_t edge);

// The HUD glyph sheet, 192 x 24 texels of 16 x 24 cells: the slash at x 0, the placeholder (a dash) at 16 and digit
// d at (d + 2) x 16, drawn in white on a clear ground.
inline constexpr uint32_t kHudGlyphCellWidth = 16;
inline constexpr uint32_t kHudGlyphCellHeight = 24;
std::vector<uint8_t> MakeHudGlyphSheet();

// A damage figure's digit sheet, 800 x 112 texels of 80 x 112 cells: digit d at x = d x 80, drawn in `ink` on a
// clear ground.
inline constexpr uint32_t kDamageDigitCellWidth = 80;
inline constexpr uint32_t kDamageDigitCellHeight = 112;
std::vector<uint8_t> MakeDamageDigitSheet(uint32_t ink);

// The face panel's frame, 128 x 152 texels: a border of `edge` around a clear middle.
std::vector<uint8_t> MakeFaceFramePicture(uint32_t edge);

// The button icon sheet, 160 x 120 texels: rows of 40 for the skip, fast-forward and third icons, each 80 wide,
// dim at x 0 and lit at x 80.
std::vector<uint8_t> MakeButtonIconSheet();

}  // namespace contentkit
