// Writers of the status pictures' lookup files: the set list (FSET), set files, the robot picture table ("ID65535")
// and the DIF placements of character and robot pictures.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace contentkit {

// The entry "ID%05d.DDS" or "ID%05d.DIF" of a picture archive.
std::string PictureEntryName(int32_t n, bool dif);

// FSET: "CGDH", the record count, the offset of the first record (16), then one 32-byte "CGDD" record per set
// archive name. Names are cut to 16 bytes without a terminator when they fill them.
std::vector<uint8_t> WritePictureSetList(const std::vector<std::string>& setArchives);

struct PictureSetElement {
    int32_t image = 0;
    int16_t variant = 0;
    int16_t alternative = -1;
};

struct PictureSetEntrySource {
    int32_t number = 0;
    int32_t redirect = -1;
    uint8_t flags = 0;  // bit 0 no mirroring in layouts 2 and 6, bit 1 composite
    std::vector<PictureSetElement> faces;
    std::vector<PictureSetElement> whole;
};

// A set file: the entry count, the offset of the first entry (48), the face and whole/close-up archive names at 16
// and 32, then the entries, each 32 bytes and its two lists, its size field giving its whole length.
std::vector<uint8_t> WritePictureSetFile(std::string_view faceArchive, std::string_view wholeArchive,
                                         const std::vector<PictureSetEntrySource>& entries);

struct RobotPictureSource {
    int32_t priority = 0;
    int32_t number = 0;
    int32_t redirect = -1;
    std::string archive;  // empty: the default picture
};

// "ID65535": a 32-byte header with the record count at 8, then 32-byte records.
std::vector<uint8_t> WriteRobotPictureTable(const std::vector<RobotPictureSource>& records);

// x offset, y offset, source x, source y, source width, source height, texture width, texture height.
using DifValues = std::array<int32_t, 8>;

// A character picture's DIF: 224 bytes, record 0 beginning with "COORDDIFFSET", records 4, 5 and 6 the placements
// of the larger layouts, the close-up layouts and the rest.
std::vector<uint8_t> WriteCharacterDif(const DifValues& whole, const DifValues& closeUp, const DifValues& other);
// A robot picture's DIF: the one placement at offset 0.
std::vector<uint8_t> WriteRobotDif(const DifValues& placement);

}  // namespace contentkit
