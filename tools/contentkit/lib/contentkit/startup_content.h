// The part of the demo set that start-up and the way to the title screen load, besides movies, sounds and the add-on
// indexes: the language texture packs (boot logos 0 to 4, the map's language images 5 and 6, the title's images
// 118, the effect textures 119), the effect archive, the status-image pack with the placeholder image and the five
// button-hint packs. Every path and image count is taken from the game's own tables.
#pragma once
#include "contentkit/demo.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace contentkit {

// Boot logos are drawn over the whole 1920 x 1080 screen whatever their size; a quarter of it in each direction keeps
// the four packs small (a full-size logo is 8 MB uncompressed).
inline constexpr uint32_t kDemoLogoWidth = 480;
inline constexpr uint32_t kDemoLogoHeight = 270;

// The entry name of image n of a group of `count` images of an id, as the texture groups look it up.
std::string TextureImageName(int imageId, int count, int n);

// A game path ('\' separated) as the writers take it ('/').
std::string GamePathToRelative(std::string_view gamePath);

bool WriteDemoStartUpContent(const DemoOptions& options, std::string& error);

}  // namespace contentkit
