// The map file of a map ("MapTop/map%03d/map%03d.bin" in the map archive, 17496 bytes laid out as the engine's
// MapFileLayout): the map's size, its model names, the placed instances, the light and the grid colour. Beside it,
// the demo stage's map file and the models it names, and the map view's fixed cursor and compass models.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "contentkit/archive_writer.h"
#include "map/view/map_file.h"

namespace contentkit {

struct MapFileSource {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<std::string> modelNames;        // at most 32, each below 128 bytes
    std::vector<MapInstanceRecord> instances;   // at most 64
    std::array<float, 3> lightPosition = {5000.0f, 5000.0f, 5000.0f};
    std::array<int32_t, 4> lightColour = {255, 255, 255, 255};
    std::array<int32_t, 4> gridColour = {255, 255, 255, 255};
};

// The file's bytes (the counts are the list sizes); empty, with a message, when a list or a name is too long.
std::vector<uint8_t> WriteMapFile(const MapFileSource& source, std::string& error);

// An instance record of a model: position, the file's scale (the instance shows half of it), no rotation, no
// animation, draw group 0.
MapInstanceRecord MakeMapInstance(int32_t modelIndex, std::array<float, 3> position, std::array<float, 3> scale);

// The demo stage's map file: "ground" (the land's cells at their heights), "tower" on the hill turning about y, and
// "water" over the sea with a u scroll of 0.005 a frame in texture animation 0.
MapFileSource DemoStageMapFile();
// Adds the demo stage's map file and its three models to the archive; false with a message on failure.
bool AddDemoStageMap(ArchiveWriter& archive, std::string& error);
// Adds the map view's fixed models: the cursor (vcur_01a, a frame over one cell, and the pointers vcur_02a..02e)
// and the compass (Compass_01a_win, its plate, and Compass_01b_win, its needle).
bool AddMapViewFixedModels(ArchiveWriter& archive, std::string& error);

}  // namespace contentkit
