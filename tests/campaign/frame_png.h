// A composed frame written as a PNG file (8-bit RGB, stored without compression), to look at what a test drew.
#pragma once
#include "draw2d/draw2d_fixture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace campaign {

// Writes `pixels` (row by row, `width` wide, red, green and blue first in each) to `path`; false when the file
// cannot be written or the sizes do not match.
bool WriteFramePng(const std::string& path, int32_t width, int32_t height,
                   const std::vector<draw2dtest::Pixel>& pixels);

// When DUN_FRAME_SHOT_DIR names a folder, writes the frame there as "<name>.png" and reports the path; does
// nothing otherwise.
void ShootFrame(const char* name, int32_t width, int32_t height, const std::vector<draw2dtest::Pixel>& pixels);

}  // namespace campaign
