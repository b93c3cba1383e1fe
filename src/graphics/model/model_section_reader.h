// The reader of a model's nine section files.
//
// A model is named by a path such as "MapTop/map001/cursor.dae"; its section files are the map archive's entries
// named by that path with a fixed suffix appended. Each section is nothing but its records, little-endian, without
// header or padding. The reader is strict where the bytes are outside input: a read past an entry's end, a string
// length outside 1..128, a negative count, a count too large for the bytes left, a transformation kind above 4 or
// nodes nested deeper than kMaxModelNodeDepth fail the section, and with it the model load.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/model/model_document.h"

namespace sce::SampleUtil::Graphics::Collada {

// The archive that holds every model's section files.
inline constexpr const char* kModelArchivePath = "data\\mapetc\\MapDataNox001Win.cpk";

// The sections in the order in which they are read.
enum class ModelSection : uint8_t {
    kAsset,
    kGeometries,
    kAnimations,
    kControllers,
    kVisualScenes,
    kImages,
    kEffects,
    kMaterials,
    kScene,
};
inline constexpr int kModelSectionCount = 9;
inline constexpr std::array<const char*, kModelSectionCount> kModelSectionSuffixes = {
    ".asset", ".geometries", ".animations", ".controllers", ".visual_scenes",
    ".images", ".effects", ".materials", ".scene"};

// Deepest node nesting a visual scene may have (the root is depth 1).
inline constexpr int kMaxModelNodeDepth = 128;

namespace Internal {

class SectionStream;

// Reads one section's records into the document's library for it, replacing what that library held.
// 0, or -1 when the section is malformed (the library is then left empty).
int32_t ReadModelSection(Dae::Collada& document, ModelSection section, SectionStream& stream);

// Reads the nine sections of document.modelPath from the map archive, one entry at a time, in table order.
// 0, or -1 when an entry cannot be loaded or is malformed.
int32_t ReadModelSections(Dae::Collada& document);

}  // namespace Internal
}  // namespace sce::SampleUtil::Graphics::Collada
