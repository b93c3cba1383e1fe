// The demo's skins: "DATA\KZTDATA\<language>\LayoutData.cpk" (layout and style blocks from content/demo/skin) and
// "LayoutImage.cpk" (sheet 0: frame, button and icon art; sheet 1: digits) for every language.
#pragma once
#include "contentkit/demo.h"
#include "contentkit/skin_writer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace contentkit {

// Reads the demo's skin source (skin/skin.txt), which the skins and the font atlases are both made from.
bool ReadDemoSkinSource(const DemoOptions& options, SkinBuilder& skin, std::string& error);

bool WriteDemoSkins(const DemoOptions& options, const SkinBuilder& skin, std::string& error);

// The images of the two sheets, as DDS files: sheet 0 has 6 textures, sheet 1 has 2.
std::vector<uint8_t> DemoSkinImage(int sheet, int texture);

}  // namespace contentkit
