// The part of the demo set that start-up and the way to the title screen load, besides movies, sounds and the add-on
// indexes: the language texture packs (boot logos 0 to 4, the map's icon images 5 to 7, the title's images
// 118 with the menu's item names and the library rows' names, the effect textures 119), the effect archive, the
// status-image pack with the placeholder image and the common texture group's images, and the five button-hint
// packs. Every path and image count is taken from the game's own tables.
#pragma once
#include "contentkit/demo.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace contentkit {

// Boot logos are drawn over the whole 1920 x 1080 screen whatever their size; a quarter of it in each direction keeps
// the four packs small (a full-size logo is 8 MB uncompressed).
inline constexpr uint32_t kDemoLogoWidth = 480;
inline constexpr uint32_t kDemoLogoHeight = 270;

// The title image set's images 1 to 6 (or 7): the menu's item names in the language, drawn white over a transparent
// image the size of one menu bar of the title's effects (320 x 28 in their 960 x 544 screen).
inline constexpr uint32_t kTitleMenuNameImageWidth = 320;
inline constexpr uint32_t kTitleMenuNameImageHeight = 28;
inline constexpr int32_t kTitleMenuNameHeight = 22;
// Images 8 to 14 of the set: the library rows' names (robots, characters, keywords, works, sound, flow chart,
// hints), drawn the same way over an image the size of one library bar (252 x 22).
inline constexpr int kTitleLibraryRowFirstImage = 8;
inline constexpr uint32_t kTitleLibraryRowImageWidth = 252;
inline constexpr uint32_t kTitleLibraryRowImageHeight = 22;
inline constexpr int32_t kTitleLibraryRowNameHeight = 19;

// The entry name of image n of a group of `count` images of an id, as the texture groups look it up.
std::string TextureImageName(int imageId, int count, int n);

// A game path ('\' separated) as the writers take it ('/').
std::string GamePathToRelative(std::string_view gamePath);

bool WriteDemoStartUpContent(const DemoOptions& options, std::string& error);
// The simplified battle display's caption sheet (texture 6 of the effects' shared set: ten rows of 256 x 40) and
// status-indicator sheet (texture 7: eight rows of 224 x 40) of a language as DDS images: each row a band of its own
// colour with its words, the lines of the entries EASY_BATTLE_CAPTIONS and EASY_BATTLE_INDICATORS of the language's
// system texts; false with "<file>: <entry> ..." when an entry is short of a line or a line cannot be drawn.
bool DrawEasyBattleSheets(const DemoOptions& options, int language, std::vector<uint8_t>& captions,
                          std::vector<uint8_t>& indicators, std::string& error);
// The common textures alone: the status-image pack (the placeholder, images 0 to 8 and the pieces' shadow, image 9)
// and the five button-hint packs.
bool WriteDemoCommonTextures(const DemoOptions& options, std::string& error);

}  // namespace contentkit
