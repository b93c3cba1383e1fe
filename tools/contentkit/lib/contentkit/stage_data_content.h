// The stage-data packs ("DATA/teskdata/<folder>/WPACK_*.CPK"): each number a pack's entry table lists is stored at
// the table's entry index, so the packs and the locator's tables (save/stage_data_path.h) always agree.
#pragma once
#include "contentkit/demo.h"
#include "app/files/stage_data_path.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace contentkit {

// "DATA/teskdata/<folder>/<pack>" of a set and language, '/' separated.
std::string StageDataPackRelativePath(StageDataPackSet set, int language);

using StageDataFiles = std::vector<std::pair<int, std::vector<uint8_t>>>;  // {number, bytes}

// Writes the pack of `set` for `language` under `dataDir` with `files`; false (with a message) for a number the
// pack's table does not list.
bool WriteStageDataPack(const std::string& dataDir, StageDataPackSet set, int language, const StageDataFiles& files,
                        std::string& error);
// Writes each file into the pack that the locator takes it from for `language` (the first set listing its number),
// one pack per set holding every file given for it.
bool WriteStageDataFiles(const std::string& dataDir, int language, const StageDataFiles& files, std::string& error);

// The demo's file of a stage-data number (empty when the demo has none); false with a message when its source fails.
bool BuildDemoStageDataFile(const std::string& demoSourceDir, int number, std::vector<uint8_t>& out,
                            std::string& error);

// Every pack of the three sets for the five languages, each holding the demo file of every number it lists.
bool WriteDemoStageDataPacks(const DemoOptions& options, std::string& error);

}  // namespace contentkit
