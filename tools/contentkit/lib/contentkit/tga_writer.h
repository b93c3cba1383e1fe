// Writer of uncompressed 32-bit TGA images (the image files that model materials name).
#pragma once

#include <cstdint>
#include <vector>

namespace contentkit {

// A true-colour TGA of 32 bits, stored top row first; `rgba` holds width x height pixels, top row first. Empty
// when the pixels do not fill the image.
std::vector<uint8_t> MakeTgaImage(uint16_t width, uint16_t height, const std::vector<uint8_t>& rgba);

}  // namespace contentkit
