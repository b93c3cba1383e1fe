/*
 * Turns in-memory descriptor tables into one byte image and packs the demo set's tables into an
 * archive. The image is a header with a count per table, followed by the rows of each table with
 * no offsets or separators, so a reader finds a table only from the counts and row sizes before
 * it. Field order and widths here are therefore the format itself. Data flows from the demo tables
 * through the builder to the archive writer, with no state kept between calls.
 */
#include "contentkit/battle_descriptor_writer.h"

#include "contentkit/archive_writer.h"
#include "contentkit/le_bytes.h"

namespace contentkit {

namespace {

// Each set takes 16 bytes: four single bytes, then three 32-bit words from byte 4 on. A negative
// category keeps its bit pattern, so -1 is stored as 0xFF.
void PutSets(std::vector<uint8_t>& out, const std::vector<AttributeSet>& sets) {
    for (const AttributeSet& set : sets) {
        PutU8(out, static_cast<uint8_t>(set.category));
        PutU8(out, static_cast<uint8_t>(set.subcategory));
        PutU8(out, set.bytes[0]);
        PutU8(out, set.bytes[1]);
        for (uint32_t bits : set.bits) PutU32(out, bits);
    }
}

// The list has no stored length: all seven slots are written, 14 bytes, and an unused slot's -1
// becomes 0xFFFF.
void PutNumbers(std::vector<uint8_t>& out, const int16_t (&numbers)[7]) {
    for (int16_t n : numbers) PutU16(out, static_cast<uint16_t>(n));
}

}  // namespace

std::vector<uint8_t> BuildBattleDescriptorFile(const BattleDescriptorTables& tables) {
    std::vector<uint8_t> out;
    PutU32(out, kBattleDescriptorMagic);
    PutU32(out, kBattleDescriptorVersion);
    // The counts must stay in the order in which the tables are written below.
    for (std::size_t count : {tables.robots.size(), tables.weapons.size(), tables.backgrounds.size(),
                              tables.barriers.size(), tables.combinations.size()}) {
        PutU32(out, static_cast<uint32_t>(count));
    }
    // This zero word brings the header to 32 bytes.
    PutU32(out, 0);
    PutSets(out, tables.robots);
    PutSets(out, tables.weapons);
    PutSets(out, tables.backgrounds);
    for (const BarrierRow& row : tables.barriers) {
        PutU16(out, static_cast<uint16_t>(row.entryBase));
        PutU8(out, row.offsetFlag);
        // The zero byte puts the sound at offset 4, and the closing zero word makes the row 8
        // bytes.
        PutU8(out, 0);
        PutU16(out, static_cast<uint16_t>(row.sound));
        PutU16(out, 0);
    }
    // A row is 44 bytes: the 2-byte key and three lists of 14.
    for (const WeaponCombinationRow& row : tables.combinations) {
        PutU16(out, static_cast<uint16_t>(row.key));
        PutNumbers(out, row.required);
        PutNumbers(out, row.firstList);
        PutNumbers(out, row.secondList);
    }
    return out;
}

BattleDescriptorTables DemoBattleDescriptors() {
    BattleDescriptorTables t;
    t.robots = {
        {0, 0, {0, 0}, {0x1u, 0, 0}},
        {0, 1, {0, 0}, {0x2u, 0, 0}},
        {1, 0, {1, 0}, {0x4u, 0x1u, 0}},
        {2, 0, {0, 1}, {0x8u, 0, 0x1u}},
    };
    for (int k = 0; k < 6; ++k) {
        // For example, k = 5 gives category 2, subcategory 1 and bits 0x20.
        t.weapons.push_back({static_cast<int8_t>(k / 2), static_cast<int8_t>(k % 2), {0, 0}, {1u << k, 0, 0}});
    }
    // Byte 14 of a background set is the layers' background flag (the third bit set's byte 2).
    t.backgrounds = {
        {0, 0, {0, 0}, {0, 0, 0}},
        {1, 0, {0, 0}, {0, 0, 0x00010000u}},
        {2, 0, {0, 0}, {0, 0, 0}},
        {3, 0, {0, 0}, {0, 0, 0x00010000u}},
    };
    t.barriers = {{0, 0, 40}, {4, 1, 41}, {8, 0, 42}};
    constexpr int16_t kNone = -1;
    t.combinations = {
        {10,
         {11, kNone, kNone, kNone, kNone, kNone, kNone},
         {12, kNone, kNone, kNone, kNone, kNone, kNone},
         {13, kNone, kNone, kNone, kNone, kNone, kNone}},
        {10,
         {11, 14, kNone, kNone, kNone, kNone, kNone},
         {15, 16, kNone, kNone, kNone, kNone, kNone},
         {17, kNone, kNone, kNone, kNone, kNone, kNone}},
        {20,
         {kNone, kNone, kNone, kNone, kNone, kNone, kNone},
         {kNone, kNone, kNone, kNone, kNone, kNone, kNone},
         {21, 22, 23, 24, 25, 26, 27}},
    };
    return t;
}

bool WriteDemoBattleDescriptors(const DemoOptions& options, std::string& error) {
    ArchiveWriter archive;
    archive.Add(kBattleDescriptorEntry, BuildBattleDescriptorFile(DemoBattleDescriptors()));
    return WriteDemoArchive(options, "DATA/BATTLE/BtlDescriptor.cpk", archive, error);
}

}  // namespace contentkit
