// Writer of the scenario table (stage-data entry 6, data/scenario/scenario_table.h): the record count, 12 unread
// bytes, then the records of variable length, each text zero-padded to a multiple of 4 bytes.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace contentkit {

struct ScenarioTableEntry {
    std::string id;          // up to 8 characters
    int32_t orderKey = 11;   // group 1, first place
    int32_t number = -1;
    int32_t bytes[7] = {};   // bytes 1 to 7
    int32_t kind = 0;
    int32_t valueA = 0;
    int32_t byteB = 0;
    uint32_t flagWord = 0;
    std::string title;
    std::string second;
    std::string rule;
};

std::vector<uint8_t> BuildScenarioTable(std::span<const ScenarioTableEntry> entries);

// The demo scenario table (in the common stage-data pack, stage_data_content.h): numbered kind-0
// stages "001a" to "003a" ("001a" and "002a" the two protagonists' first stages, both followed by the same
// intermission), a kind-10 prologue "000p", an unnumbered stage "003b", a kind-7 final stage "004a", the
// bonus scenario "3001" and the kind-5 epilogue "401" that starts a new lap.
std::vector<ScenarioTableEntry> DemoScenarioTable();

}  // namespace contentkit
