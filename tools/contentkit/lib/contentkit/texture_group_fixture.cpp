/*
 * Builds in memory a pack of images that differ in width, from 8 to 40 pixels in steps of 8, so
 * that a lookup's result shows which entry name it chose.
 */
#include "contentkit/texture_group_fixture.h"

#include "contentkit/dds_writer.h"

namespace contentkit {

std::vector<uint8_t> MakeWidthImage(uint32_t width) { return MakeDemoPicture(width, 4, 0xFF0000FFu, 0x00FF00FFu); }

ArchiveWriter MakeTextureGroupFixturePack() {
    ArchiveWriter pack;
    pack.Add("ID00042.DDS", MakeWidthImage(8));
    pack.Add("ID00042_000.DDS", MakeWidthImage(16));
    pack.Add("ID00042_001.DDS", MakeWidthImage(24));
    pack.Add("ID00042_PTR00001a2b_000.DDS", MakeWidthImage(32));
    pack.Add("ID00042_PTR00001a2b_001.DDS", MakeWidthImage(40));
    return pack;
}

}  // namespace contentkit
