// Add-on descriptors: the entries of the add-on index archive that list the records of one add-on pack.
//
// The index archive ("DATA\<folder>\BFL_<language code>.CPK") holds entries 0 to 30. An entry whose first 8 bytes
// are "ADDCONT" and a zero byte is a descriptor; any other entry (eight zero bytes by convention) lists nothing.
// Descriptor layout, little-endian:
//   offset   0  char[8]   "ADDCONT", 0
//   offset   8  u32       number of records
//   offset  12  u8[20]    unused
//   offset  32  char[96]  pack name, zero-terminated
//   offset 128  the records, 128 bytes each:
//     offset  0  char[16]  kind name, zero-terminated; selects the handler
//     offset 16  char[24]  key, zero-terminated; identifies the record within its kind
//     offset 40  char[88]  file name of the record's data under the "DATA" folder, zero-terminated
//
// The entry comes from a file, so nothing in it is trusted: the record count is clamped to the records the entry
// holds, every name is cut to its field (terminated within it), and a record whose kind name is empty or whose file
// name could leave the data folder (absolute, a drive letter, "..") is refused.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

inline constexpr std::size_t kAddonKindNameSize = 16;
inline constexpr std::size_t kAddonKeySize = 24;
inline constexpr std::size_t kAddonFileNameSize = 88;
inline constexpr std::size_t kAddonRecordSize = 128;
inline constexpr std::size_t kAddonPackNameSize = 96;
inline constexpr std::size_t kAddonDescriptorHeaderSize = 128;
inline constexpr std::size_t kAddonDescriptorCountOffset = 8;
inline constexpr std::size_t kAddonDescriptorPackNameOffset = 32;
inline constexpr char kAddonDescriptorMagic[8] = {'A', 'D', 'D', 'C', 'O', 'N', 'T', '\0'};

// Entries 0..30 of the index archive are read, and each must exist.
inline constexpr int kAddonIndexEntryCount = 31;
inline constexpr const char* kAddonDataFolder = "DATA";
inline constexpr const char* kAddonFolderName = "DLCDIRE";
inline constexpr const char* kAddonIndexPathFormat = "%s\\%s\\BFL_%s.CPK";    // "DATA", folder, language code
inline constexpr const char* kAddonDescriptorNameFormat = "%s%02d.BFL";       // add-on code, entry number
inline constexpr const char* kAddonRecordPathFormat = "%s\\%s";               // "DATA", file name

// Language codes by game language (0 Japanese, 1 English, 2 Korean, 3 and 4 the Chinese variants); entry 5 is the
// add-on code that names the descriptors.
inline constexpr std::array<const char*, 6> kAddonCodes = {"JP", "EN", "HG", "CN", "CN", "NOX0010"};
inline constexpr int kAddonCodeIndex = 5;

// The part of a record its handler receives: the key, then the file name.
struct AddonRecordFields {
    char key[kAddonKeySize];
    char fileName[kAddonFileNameSize];
};

// One record as a descriptor stores it.
struct AddonRecordData {
    char kindName[kAddonKindNameSize];
    AddonRecordFields fields;
};
static_assert(sizeof(AddonRecordData) == kAddonRecordSize);

// A descriptor entry whose header has been checked. `records` holds exactly recordCount records.
struct AddonDescriptor {
    char packName[kAddonPackNameSize] = {};  // terminated within the field
    uint32_t listedCount = 0;                // the count the entry states
    uint32_t recordCount = 0;                // the records it really holds (at most listedCount)
    std::span<const uint8_t> records;
};

// True when the entry starts with "ADDCONT" and a zero byte.
bool IsAddonDescriptor(std::span<const uint8_t> entry);

// Reads a descriptor's header. False when the entry is not a descriptor or is too short for its header.
bool ReadAddonDescriptor(std::span<const uint8_t> entry, AddonDescriptor& out);

// Record n (below recordCount) with each name terminated within its field and the bytes after a terminator zeroed.
// False (out zeroed) when the record is refused: an empty kind name or an unsafe file name.
bool ReadAddonRecord(const AddonDescriptor& descriptor, uint32_t n, AddonRecordData& out);

// A file name that stays below the data folder: not starting with '\' or '/', no drive letter and no "..".
bool IsSafeAddonFileName(std::string_view name);

// Copies a zero-terminated text of at most `field.size()` bytes into `out`, cut so that it ends with a terminator
// inside `out`; the rest of `out` is zeroed.
void CopyAddonName(std::span<char> out, std::span<const char> field);
void CopyAddonName(std::span<char> out, const char* text);

// Compares a stored name with a caller's text, both read no further than the field.
bool AddonNameEquals(std::span<const char> field, const char* text);

// The code used for the game language (outside 0..4 counts as Japanese).
const char* GetAddonLanguageCode(int language);
