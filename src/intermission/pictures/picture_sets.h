// The readers of the status-picture lookup files: the set list (FSET), the set files that say which archive holds
// which picture number and variant, the robot picture table ("ID65535") and the DIF placements. Every offset, size,
// count and name is checked against the bytes; a file that fails is refused whole.
#pragma once
#include "intermission/scenekit/kit_records.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

// The placement of a picture (eight ints, also the layout of a DIF record).
using DifRecord = Placement;
namespace difvalue {
inline constexpr std::size_t kOffsetX = 0, kOffsetY = 1, kSourceX = 2, kSourceY = 3, kSourceWidth = 4,
                             kSourceHeight = 5, kTextureWidth = 6, kTextureHeight = 7;
}

inline constexpr int32_t kPictureSetRows = 1280;
inline constexpr int32_t kRobotPictureRows = 512;
inline constexpr std::size_t kPictureArchiveNameBytes = 16;

// An archive name of a lookup file: at most 16 bytes up to a NUL, and no path of its own ('/', '\' or "..");
// false for any other.
bool IsSafePictureArchiveName(std::string_view name);

// The set archive names of an FSET file ("CGDH", count, offset, 32-byte "CGDD" records). Records without "CGDD" or
// with an unsafe name are skipped. False (nothing listed) for a file without "CGDH", with no records, or whose
// records run past its end.
bool ReadPictureSetList(std::span<const uint8_t> file, std::vector<std::string>& names);

struct PictureListElement {
    int32_t image = 0;  // n of "ID%05d.DDS"
    int16_t variant = 0;
    int16_t alternative = -1;  // negative: none
};

struct PictureSetEntry {
    int32_t number = -1;
    int32_t redirect = -1;                  // negative: none
    uint8_t flags = 0;                      // bit 0 no mirroring in layouts 2 and 6, bit 1 composite
    std::vector<PictureListElement> faces;  // list A
    std::vector<PictureListElement> whole;  // list B (whole pictures and close-ups)
};

struct PictureSetFile {
    std::string faceArchive;               // empty: none
    std::string wholeArchive;              // empty: none
    std::vector<PictureSetEntry> entries;  // those with a number in 0..1279
};

// A set file; false (and `out` unusable) for one with no entries or that fails a check: entries or lists past the
// end, an entry size below 32, a negative list count, an unsafe archive name.
bool ReadPictureSetFile(std::span<const uint8_t> file, PictureSetFile& out);

// One row of the set table: where a picture number's lists and archives are.
struct PictureSetRow {
    const PictureSetEntry* entry = nullptr;
    std::span<const PictureListElement> faces;
    std::span<const PictureListElement> whole;
    const char* faceArchive = nullptr;
    const char* wholeArchive = nullptr;
};

class PictureSetTable {
public:
    // Adds a read set file: every entry's row takes the entry, its face list and archive when it lists faces, its
    // whole list and archive when it lists those.
    void Add(std::unique_ptr<PictureSetFile> file);
    // The row of a picture number; numbers outside 0..1279 use row 0.
    const PictureSetRow& Row(int32_t number) const;
    void Clear();

private:
    std::array<PictureSetRow, kPictureSetRows> rows_{};
    std::vector<std::unique_ptr<PictureSetFile>> files_;
};

struct RobotPictureRow {
    int32_t priority = -1;
    int32_t number = 0;
    int32_t redirect = -1;
    int32_t carried = -1;
    std::array<char, kPictureArchiveNameBytes + 1> archive{};
};

class RobotPictureTable {
public:
    RobotPictureTable() { Clear(); }
    // Records of "ID65535" (a 32-byte header with the count at 8, then 32-byte records): a record replaces the row
    // of its number when its priority is higher. Records with a number outside 0..511 or an unsafe name are skipped.
    // False (nothing read) when the count is negative or the records run past the end.
    bool Read(std::span<const uint8_t> file);
    const RobotPictureRow& Row(int32_t number) const { return rows_[static_cast<std::size_t>(number)]; }
    void Clear();

private:
    std::array<RobotPictureRow, kRobotPictureRows> rows_{};
};

// Which placement record of a character DIF: 4, 5 or 6; 0 for the kind's default.
int ChooseDifRecord(uint32_t requestFlags);
// The placement of a character picture from its DIF: record `record` (4..6) of a file of at least 224 bytes that
// begins with "COORDDIFFSET" and whose texture size is not zero; false otherwise (the caller takes the default).
bool ReadCharacterDif(std::span<const uint8_t> file, int record, DifRecord& out);
// A robot picture's placement: the first 32 bytes; false (all zero) for a shorter file.
bool ReadRobotDif(std::span<const uint8_t> file, DifRecord& out);
// The default placement of a picture kind (0x10, 0x30, anything else a face).
const DifRecord& DefaultDifRecord(uint32_t kind);
