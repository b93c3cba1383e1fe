// Writer of add-on descriptors and of the add-on index archive (app/addons/addon_descriptor.h): the archive
// "DATA/DLCDIRE/BFL_<language code>.CPK" with entries 0 to 30, each a descriptor or an empty entry of eight zero bytes.
#pragma once
#include "contentkit/archive_writer.h"
#include "contentkit/demo.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace contentkit {

struct AddonRecordParams {
    std::string kindName;  // at most 15 characters
    std::string key;       // at most 23
    std::string fileName;  // at most 87, under the DATA folder, '\' separated
};

struct AddonDescriptorParams {
    std::string packName;  // at most 95 characters
    std::vector<AddonRecordParams> records;
};

// One descriptor entry. False (with a message) when a name does not fit its field or holds a zero byte.
bool WriteAddonDescriptor(const AddonDescriptorParams& descriptor, std::vector<uint8_t>& out, std::string& error);

// The eight zero bytes of an entry that lists nothing.
std::vector<uint8_t> EmptyAddonEntry();

// The index archive: entries[n] as entry n, and empty entries for the rest up to entry 30. Entry n is named as the
// game names its descriptor ("NOX0010nn.BFL"). False when more than 31 entries are given.
bool BuildAddonIndex(const std::vector<std::vector<uint8_t>>& entries, ArchiveWriter& out, std::string& error);

// "DATA/DLCDIRE/BFL_<code>.CPK" under the data folder.
std::string AddonIndexPath(std::string_view languageCode);

// The demo's add-on packs, as the records name their files under the data folder.
inline constexpr const char* kDemoBonusPackName = "BonusStories";
inline constexpr const char* kDemoBonusPackFile = "DLC\\BSBUILTIN.CPK";
inline constexpr const char* kDemoStagePackName = "BonusStage300";
inline constexpr const char* kDemoStagePackFile = "DLC\\STG300.CPK";

// The demo set's index for every language code the game asks for, with two packs: entry 0 "BonusStories", a
// "bsbuiltin" record whose package holds the records of DemoBuiltinBonusRecords in entry 0; entry 1
// "BonusStage300", a "stage" record keyed "300@<LL>" for each game language the index serves, whose package is
// the stage archive of content/demo/addons/stages (stage "300"). Both packages are written beside the indexes.
bool WriteDemoAddonIndexes(const DemoOptions& options, std::string& error);

}  // namespace contentkit
