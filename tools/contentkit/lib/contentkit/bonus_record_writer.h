// Writer of the bonus scenario records file (stage-data entry 2): a 16-byte header {record count, record stride,
// offset of the first record, offset of the text pool}, records of 120 bytes, then the pool of zero-ended texts
// that the records point into.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace contentkit {

struct BonusRecordEntry {
    std::string id;           // up to 7 characters ("300" to "349")
    std::string packageCode;  // up to 19 characters
    int32_t flagA = 0;
    int32_t flagB = 0;
    int32_t storyNumber = 0;
    std::string packCode;     // up to 7 characters
    std::string memberIds[4];
    int32_t clearMoney = 0;
    int32_t clearTacP = 0;
    uint32_t clearParts[4] = {};  // bit n of word w: part kind 32 w + n
    int32_t repeatMoney = 0;
    int32_t repeatTacP = 0;
    std::string description;
    std::string title;        // empty: no title (offset 0)
};

inline constexpr uint32_t kBonusRecordStride = 120;

std::vector<uint8_t> BuildBonusRecordFile(std::span<const BonusRecordEntry> records);

// The demo's bonus records: the side story "300".
std::vector<BonusRecordEntry> DemoBonusRecords();
// The demo's built-in add-on records: "300" again, now naming the add-on package that holds its stage ("300"), and a
// second side story "301" (whose package is not installed). A package's records only replace the records file's
// records of the same id, so "301" is dropped while the file does not list it.
std::vector<BonusRecordEntry> DemoBuiltinBonusRecords();

}  // namespace contentkit
