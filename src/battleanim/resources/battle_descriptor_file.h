// The battle animation's descriptor tables as a file of the content set ("DATA\BATTLE\BtlDescriptor.cpk", entry
// "descriptors.bin"), little-endian:
//
//   header        "BDSC", u32 version (1), u32 counts of robot sets, weapon sets, background sets, barrier rows and
//                 weapon combination rows, u32 zero
//   attribute     16 bytes each, robots, then weapons, then backgrounds: i8 category, i8 subcategory, two bytes,
//   sets          three u32 bit sets (general, category match, category and subcategory match)
//   barrier rows  8 bytes each: i16 entry base, u8 offset flag (0 or 1), one zero byte, i16 sound, two zero bytes
//   combinations  44 bytes each: 22 x i16: key, 7 required weapon numbers, 7 for the weapon list, 7 for the second
//                 list (negative: none)
//
// A set or row is found by its place in its table. The file is exactly as long as its counts say; each table holds
// at most its limit below.
#pragma once
#include "battleanim/resources/battle_attribute_tables.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

inline constexpr const char* kBattleDescriptorArchive = "DATA\\BATTLE\\BtlDescriptor.cpk";
inline constexpr const char* kBattleDescriptorEntry = "descriptors.bin";
inline constexpr uint32_t kBattleDescriptorMagic = 0x43534442;  // "BDSC"
inline constexpr uint32_t kBattleDescriptorVersion = 1;
inline constexpr std::size_t kBattleDescriptorHeaderSize = 32;
inline constexpr std::size_t kAttributeSetSize = 16;
inline constexpr std::size_t kBarrierRowSize = 8;
inline constexpr std::size_t kWeaponCombinationRowSize = 44;
inline constexpr uint32_t kMaxAttributeSets = 4096;       // per table
inline constexpr uint32_t kMaxBarrierRows = 256;
inline constexpr uint32_t kMaxWeaponCombinationRows = 455;

struct BattleDescriptorTables {
    std::vector<AttributeSet> robots, weapons, backgrounds;
    std::vector<BarrierRow> barriers;
    std::vector<WeaponCombinationRow> combinations;
};

// Reads a descriptor file. False with what is at fault in `why` ("barrier row 2: offset flag 7 is not 0 or 1").
bool ReadBattleDescriptorFile(std::span<const uint8_t> bytes, BattleDescriptorTables& out, std::string& why);
