// The archive container: the one file format in which the game's data archives are stored.
//
// All numbers are little-endian.
//
// Header, 16 bytes:
//   offset  0  char[4]  magic "DARC"
//   offset  4  u32      version, 1 or 2
//   offset  8  u32      entry count (at most kMaxArchiveEntries)
//   offset 12  u32      table size: the number of bytes of the entry table, which follows the header at once
//
// Key check (version 2 only), 8 bytes right after the entry table: kArchiveKeyCheckText enciphered as the entries
// are, with the key the entries were enciphered with. The file-loading layer deciphers it when the archive is bound,
// so that a wrong data key is reported at once instead of turning every entry into noise. Version 1 has none.
//
// Entry table: `entry count` records, one after the other, filling exactly `table size` bytes. Each record:
//   offset  0  i32      index: the number by which the entry is looked up; >= 0, unique in the archive
//   offset  4  u16      name length in bytes, 1 to 255
//   offset  6  u16      0
//   offset  8  u64      offset of the entry's bytes from the start of the file
//   offset 16  u32      stored size: bytes the entry occupies in the file
//   offset 20  u32      size: bytes a read delivers; version 1 stores entries as they are, so it equals the stored size
//   offset 24  u8[]     name: UTF-8, '/' separated, no terminator and no zero byte
// Names are looked up ignoring ASCII letter case, with '\' and '/' alike; no two entries of an archive may have the
// same name under that rule.
//
// Entry bytes: anywhere after the table (and the key check), each inside the file. Every entry is stored enciphered with the data key
// (Blowfish in ECB mode, each 8-byte block's halves read as little-endian words, a tail under 8 bytes left plain);
// reads deliver the stored bytes unchanged and the file-loading layer deciphers them.
//
// An archive that breaks any rule above is refused as a whole when it is bound.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/fs/kit_memory.h"

namespace plat::fs {

inline constexpr char kArchiveMagic[4] = {'D', 'A', 'R', 'C'};
inline constexpr uint32_t kArchiveVersion = 2;         // what the writer makes; version 1 is still read
inline constexpr uint32_t kArchiveVersionNoKeyCheck = 1;
inline constexpr std::size_t kArchiveKeyCheckSize = 8;
inline constexpr char kArchiveKeyCheckText[kArchiveKeyCheckSize] = {'D', 'A', 'R', 'C', '-', 'K', 'E', 'Y'};
inline constexpr std::size_t kArchiveHeaderSize = 16;
inline constexpr std::size_t kArchiveRecordSize = 24;
inline constexpr std::size_t kMaxArchiveNameLength = 255;
inline constexpr uint32_t kMaxArchiveEntries = 1u << 20;

struct ArchiveHeader {
    uint32_t version = kArchiveVersion;
    uint32_t entryCount = 0;
    uint32_t tableSize = 0;

    bool HasKeyCheck() const { return version >= 2; }
    // Where the key check (version 2) is, and where entry bytes may begin.
    uint64_t KeyCheckOffset() const { return kArchiveHeaderSize + static_cast<uint64_t>(tableSize); }
    uint64_t DataStart() const { return KeyCheckOffset() + (HasKeyCheck() ? kArchiveKeyCheckSize : 0); }
};

// One entry as the table lists it.
struct EntryInfo {
    int32_t index = -1;
    uint64_t offset = 0;
    uint32_t storedSize = 0;
    uint32_t size = 0;
};

// Reads the header from the first kArchiveHeaderSize bytes of a file of `fileSize` bytes. False when the magic or
// version is unknown, the count is too large, or the table (and key check) would not fit in the file.
bool ReadArchiveHeader(std::span<const uint8_t> bytes, uint64_t fileSize, ArchiveHeader& out);

// The parsed entry table of one archive, with lookups by index and by name.
class ArchiveTable {
public:
    // Parses a whole table (`tableBytes`, exactly header.tableSize bytes) of a file of `fileSize` bytes.
    // False (and the table left empty) when any record breaks the format.
    bool Parse(const ArchiveHeader& header, std::span<const uint8_t> tableBytes, uint64_t fileSize);

    std::size_t Count() const { return entries_.size(); }
    // The key check as stored (version 2); absent for version 1.
    void SetKeyCheck(std::span<const uint8_t> bytes);
    bool HasKeyCheck() const { return hasKeyCheck_; }
    const uint8_t* KeyCheck() const { return keyCheck_; }
    const EntryInfo* FindByIndex(int32_t index) const;
    // Ignores ASCII letter case; '\' matches '/'.
    const EntryInfo* FindByName(std::string_view name) const;
    void Clear();

private:
    struct Named {
        uint32_t nameOffset;
        uint32_t nameLength;
        uint32_t entry;  // position in entries_
    };
    std::string_view NameOf(const Named& n) const;

    std::vector<EntryInfo, KitAllocator<EntryInfo>> entries_;  // sorted by index
    std::vector<Named, KitAllocator<Named>> byName_;            // sorted by folded name
    std::vector<char, KitAllocator<char>> names_;
    bool hasKeyCheck_ = false;
    uint8_t keyCheck_[kArchiveKeyCheckSize] = {};
};

// Parses a whole archive image held in memory (header, table and entries): the reader the fuzz target drives.
bool ParseArchiveImage(std::span<const uint8_t> image, ArchiveTable& out);

}  // namespace plat::fs
