// The language pack's images the map draws icons from: the status-icon sheets (language images 5 and 6) and the mark
// texture group (image 7). Each image the map reads is a column (the placement markers: three columns) of 192 x 160
// icon cells; every figure stands on a transparent cell, clear of the middle where the squad's piece shows through, so
// that icons of one squad never cover one another or the piece. The images of the three ids that the map never
// reads are a 4 x 4 transparent picture (all three ids are loaded at start-up).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace contentkit {

// The language image ids of the sheets and the mark group.
inline constexpr int kStatusSheetAImageId = 5;
inline constexpr int kStatusSheetBImageId = 6;
inline constexpr int kMarkGroupImageId = 7;

struct MapIconImages {
    // By image id 5, 6 and 7: one DDS image per texture of the id.
    std::array<std::vector<std::vector<uint8_t>>, 3> sets;
    // The image of texture n of the id; null when the id is not one of the three or n is outside its count.
    const std::vector<uint8_t>* Find(int imageId, int n) const;
};

// Draws the three ids' icon images with the language's font (for the numbers). False with a message when no
// installed font serves it.
bool DrawMapIconImages(int language, MapIconImages& images, std::string& error);

}  // namespace contentkit
