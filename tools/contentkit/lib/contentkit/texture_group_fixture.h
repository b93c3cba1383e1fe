// A pack for the texture-group tests: the images of id 42 under plain, numbered and key names, one numbered image
// missing, each image told apart by its width.
#pragma once
#include "contentkit/archive_writer.h"

#include <cstdint>
#include <vector>

namespace contentkit {

// A 4-pixel-high image of the width.
std::vector<uint8_t> MakeWidthImage(uint32_t width);

// "ID00042.DDS" 8 wide; "ID00042_000.DDS" 16 and "ID00042_001.DDS" 24 wide ("ID00042_002.DDS" missing);
// "ID00042_PTR00001a2b_000.DDS" 32 and "ID00042_PTR00001a2b_001.DDS" 40 wide.
ArchiveWriter MakeTextureGroupFixturePack();

}  // namespace contentkit
