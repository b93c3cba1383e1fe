// Add-on content for tests: descriptor entries and index archives written with the content kit.
#pragma once
#include "contentkit/addon_index_writer.h"
#include "support/temp_dir.h"

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// A descriptor entry; a description the writer refuses fails the calling test.
std::vector<uint8_t> AddonDescriptorBytes(const contentkit::AddonDescriptorParams& settings);

// The index archive of a language code under `dir`: entries[n] as entry n (an empty vector for an empty entry),
// empty entries up to entry 30.
void WriteAddonIndex(const TempDir& dir, const std::string& code, std::vector<std::vector<uint8_t>> entries);

}  // namespace testsupport
