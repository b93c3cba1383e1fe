// Writer of the battle animation's descriptor file (battleanim/resources/battle_descriptor_file.h) and the demo set's tables.
#pragma once
#include "contentkit/demo.h"

#include "battleanim/resources/battle_descriptor_file.h"

#include <cstdint>
#include <string>
#include <vector>

namespace contentkit {

// The file as the tables give it (whatever they hold, so tests can write broken files).
std::vector<uint8_t> BuildBattleDescriptorFile(const BattleDescriptorTables& tables);

// The demo tables: four robot sets (robot 2 of category 1, robot 3 of category 2), six weapon sets (weapon k of
// category k / 2, subcategory k % 2, general bit k), four background sets (1 and 3 flag the layers' background),
// three barrier rows (entry bases 0, 4, 8; sounds 40, 41, 42; row 1 offset by the form) and three combinations:
// weapon 10 with 11 adds 12 and, to the second list, 13; weapon 10 with 11 and 14 adds 15, 16 and 17; weapon 20
// alone adds 21..27 to the second list.
BattleDescriptorTables DemoBattleDescriptors();

// The demo tables' archive ("DATA/BATTLE/BtlDescriptor.cpk", one entry).
bool WriteDemoBattleDescriptors(const DemoOptions& options, std::string& error);

}  // namespace contentkit
