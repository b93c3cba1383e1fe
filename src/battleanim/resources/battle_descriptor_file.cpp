/*
 * Turns the bytes of a descriptor file into tables, checking the header, the counts and the total
 * size before any table is sized. The rows are then read in file order with one running reader, so
 * the order of the reads is the file format. On failure the output tables are left empty and the
 * reason is in the caller's string.
 */
#include "battleanim/resources/battle_descriptor_file.h"

#include "base/byte_reader.h"

#include <cstdio>

namespace {

struct TableCount {
    const char* name;
    uint32_t limit;
};

constexpr TableCount kTableCounts[5] = {
    {"robot sets", kMaxAttributeSets},        {"weapon sets", kMaxAttributeSets},
    {"background sets", kMaxAttributeSets},   {"barrier rows", kMaxBarrierRows},
    {"combination rows", kMaxWeaponCombinationRows},
};

// The format must take the name first, then one or two %lld; a surplus b is ignored. Version 2
// gives "version 2 is not 1".
std::string Fault(const char* format, const char* name, long long a, long long b = 0) {
    char line[160];
    std::snprintf(line, sizeof line, format, name, a, b);
    return line;
}

void ReadSets(ByteReader& in, uint32_t count, std::vector<AttributeSet>& out) {
    out.resize(count);
    for (AttributeSet& set : out) {
        set.category = in.I8();
        set.subcategory = in.I8();
        // Braced initialisers are evaluated left to right, so the two bytes keep their file order.
        set.bytes = {in.U8(), in.U8()};
        for (uint32_t& bits : set.bits) bits = in.U32();
    }
}

}  // namespace

bool ReadBattleDescriptorFile(std::span<const uint8_t> bytes, BattleDescriptorTables& out, std::string& why) {
    out = {};
    ByteReader in(bytes, "battle descriptors");
    if (in.U32("magic") != kBattleDescriptorMagic || !in) {
        why = in ? "not a descriptor file (no BDSC mark)" : in.Error().Text();
        return false;
    }
    const uint32_t version = in.U32("version");
    uint32_t counts[5] = {};
    for (uint32_t& count : counts) count = in.U32("count");
    in.U32("reserved");
    if (!in) {
        why = in.Error().Text();
        return false;
    }
    if (version != kBattleDescriptorVersion) {
        why = Fault("%s %lld is not %lld", "version", version, kBattleDescriptorVersion);
        return false;
    }
    // Example: 4 attribute sets in all, 3 barrier rows and 1 combination give 32 + 64 + 24 + 44 =
    // 164 bytes.
    std::size_t expected = kBattleDescriptorHeaderSize;
    for (int t = 0; t < 5; ++t) {
        // Checked before the count is used, which bounds both the sum and the later resizes: at
        // every limit the file is 218,708 bytes.
        if (counts[t] > kTableCounts[t].limit) {
            why = Fault("%s: %lld is more than %lld", kTableCounts[t].name, counts[t], kTableCounts[t].limit);
            return false;
        }
        expected += std::size_t{counts[t]} * (t < 3   ? kAttributeSetSize
                                              : t == 3 ? kBarrierRowSize
                                                       : kWeaponCombinationRowSize);
    }
    // An exact match means the row reads below use up the file without running past it, so they
    // are not checked one by one.
    if (bytes.size() != expected) {
        why = Fault("%s: the counts give %lld bytes, the file has %lld", "size", static_cast<long long>(expected),
                    static_cast<long long>(bytes.size()));
        return false;
    }
    ReadSets(in, counts[0], out.robots);
    ReadSets(in, counts[1], out.weapons);
    ReadSets(in, counts[2], out.backgrounds);
    out.barriers.resize(counts[3]);
    for (std::size_t i = 0; i < out.barriers.size(); ++i) {
        BarrierRow& row = out.barriers[i];
        row.entryBase = in.I16();
        row.offsetFlag = in.U8();
        // This read and the U16 below skip padding, whose value is not checked; without them the
        // next row would start too early.
        in.U8();
        row.sound = in.I16();
        in.U16();
        if (row.offsetFlag > 1) {
            why = Fault("%s %lld: offset flag %lld is not 0 or 1", "barrier row", static_cast<long long>(i),
                        row.offsetFlag);
            // The attribute sets and earlier rows are already filled in, so they are dropped too.
            out = {};
            return false;
        }
    }
    out.combinations.resize(counts[4]);
    for (WeaponCombinationRow& row : out.combinations) {
        row.key = in.I16();
        for (int16_t& n : row.required) n = in.I16();
        for (int16_t& n : row.firstList) n = in.I16();
        for (int16_t& n : row.secondList) n = in.I16();
    }
    return true;
}
