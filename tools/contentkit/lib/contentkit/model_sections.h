// Writer of model section files: a model document (the engine's own record types) as the nine section entries
// the engine reads, named by the model path with each section's suffix.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/model/model_document.h"
#include "graphics/model/model_section_reader.h"

namespace contentkit {

namespace dae = sce::SampleUtil::Graphics::Collada::Dae;
using sce::SampleUtil::Graphics::Collada::ModelSection;

// The bytes of one section. False, with a message, when the document cannot be stored: a string longer than 127
// characters or holding a zero byte, or a list longer than 65535 records.
bool WriteModelSection(const dae::Collada& document, ModelSection section, std::vector<uint8_t>& out,
                       std::string& error);

struct ModelSectionEntry {
    std::string name;  // the model path followed by the section's suffix
    std::vector<uint8_t> bytes;
};

// All nine entries, in the order the engine reads them.
bool WriteModelSections(const dae::Collada& document, std::vector<ModelSectionEntry>& entries, std::string& error);

}  // namespace contentkit
