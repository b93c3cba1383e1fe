// The bonus record scenarios ("300" to "349"): their records, read from the bonus records file of the language's
// stage data and completed by the records of add-on packages, each record giving the scenario's story number, its
// clear and repeat rewards, a description and a title.
//
// Records file (little-endian): record count (i32), record stride (u32), offset of the first record (u32), offset of
// the text pool (u32, the pool runs to the end of the file); each record at least 120 bytes: id (8), package code
// (20), flag A, flag B, story number (i32 each), pack code (8), four member ids (8 each), clear money, clear TacP
// (i32), clear parts (4 x u32, bit n of word w: part kind 32 w + n), repeat money, repeat TacP (i32), description and
// title offsets in the pool (i32; a title offset of 0: none). The file is outside input: a count below 0, a stride
// below 120, a record or either offset past the data, or a text offset outside the pool refuses the whole file.
#pragma once
#include <cstdint>
#include <span>

struct AddonRecordFields;

inline constexpr int kBonusRecordMinStride = 120;
inline constexpr int kBonusRecordPartListSize = 16;
inline constexpr int kBonusTextBlockSlots = 32;

struct BonusScenarioRecord {
    char id[9];
    char packageCode[21];
    uint8_t flagA;
    uint8_t flagB;
    int32_t storyNumber;
    char packCode[9];
    char memberIds[4][9];
    int32_t clearMoney;
    int32_t clearTacP;
    int32_t repeatMoney;
    int32_t repeatTacP;
    const char* description;  // inside a text block of the table; null in a slot no record filled
    int32_t partsCount;       // kinds in the clear parts list
    uint32_t partSet[4];
    int32_t clearParts[kBonusRecordPartListSize];  // zero-ended when fewer
    const char* title;                             // null: none
};

// Whether `file` keeps the layout's rules (above).
bool IsBonusRecordFileValid(std::span<const uint8_t> file);
// Merges the records of a valid file into the table: its pool copied into a new text block (the first free of 32
// slots, else the last, whose older block stays alive), each record stored into the first entry whose id is empty or
// equal (8 bytes), dropped when none. False, the table untouched, for an invalid file.
bool MergeBonusScenarioRecords(std::span<const uint8_t> file);

// The records of the language's file, reloaded when `languageCode` differs from the one remembered for a held table.
// A missing or refused file gives a held, empty table, not looked for again until the language changes.
void LoadBonusScenarioRecords(const char* languageCode);
// The first record with that id (the table loaded when none is held); null when none.
const BonusScenarioRecord* FindBonusScenarioRecord(const char* id);
// The record's title when it has one, else the scenario table's first text of the id.
const char* GetBonusScenarioTitle(const char* id);
// The table state emptied: no records, no remembered language, every text block released.
void ResetBonusScenarioRecords();
// The table made from `file` alone (count from its header), as the load does; false, the table held and empty, for
// an invalid file.
bool SetBonusScenarioRecordsFromFile(std::span<const uint8_t> file);
// The table state emptied and the add-on content type "bsbuiltin" registered with LoadBuiltinBonusRecords (false
// when there is no add-on manager yet).
bool RegisterBonusRecordContentType();
// The "bsbuiltin" handler: mounts entry 0 of the package and, once loaded, merges its records; true when finished
// with the package. A package that fails to load is finished with, unmerged, so that the scan goes on.
bool LoadBuiltinBonusRecords(const AddonRecordFields& package, uint32_t& step);
// The table's records (empty when none is held).
std::span<const BonusScenarioRecord> GetBonusScenarioRecords();
