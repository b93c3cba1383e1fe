// A model as the map archive holds it: its nine section entries, and beside them the files its images and
// shader-profile effects name (image files under the model's folder, shader code under "MapTop/shaders/").
#pragma once
#include "contentkit/archive_writer.h"
#include "contentkit/demo.h"

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/model/model_document.h"

namespace contentkit {

// Where the demo set keeps the map archive under its data folder (the game's "data\mapetc\MapDataNox001Win.cpk"
// folds onto it).
inline constexpr const char* kMapArchivePath = "DATA/mapetc/MapDataNox001Win.cpk";

// One file a model needs, under its archive entry name.
struct ModelFile {
    std::string name;
    std::vector<uint8_t> bytes;
};

// Adds the section entries of `document` (named by its model path) and `files`. False, with a message, when the
// document cannot be stored.
bool AddModelToArchive(ArchiveWriter& archive, const sce::SampleUtil::Graphics::Collada::Dae::Collada& document,
                       const std::vector<ModelFile>& files, std::string& error);

// The demo set's models: the skinned, animated strip and the textured quad, in the map archive.
inline constexpr const char* kDemoStripModelPath = "MapTop/map001/strip.dae";
inline constexpr const char* kDemoQuadModelPath = "MapTop/map001/quad.dae";
// The map archive also holds the demo stage's cell file (map 1, contentkit/map_cell_writer.h), its map file with the
// models it names, and the map view's cursor and compass models (contentkit/map_file_writer.h).
inline constexpr int32_t kDemoStageMapNumber = 1;
bool WriteDemoModelArchive(const DemoOptions& options, std::string& error);

}  // namespace contentkit
