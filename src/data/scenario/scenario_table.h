// The scenario table: one record per scenario (stage) under its scenario id, with its title and two further
// texts, its place in the flow of scenarios, the number shown to the player, its kind and a few bytes and flags
// that other layers read. Read on first use from stage-data entry 6 and kept for the run. Every lookup takes an
// id, where "_now_" and "_next_" name the current and the next scenario.
//
// The entry is outside input: a record whose fields or texts do not lie inside the entry ends the table there.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "data/scenario_record_bytes.h"  // GetCurrentScenarioByte11 and 12: flag bytes of bits 4 and 5

struct ScenarioRecord {
    const char* id = "0000";
    const char* title = "";
    const char* second = "";
    const char* rule = "";  // the stage-rule text
    int16_t orderKey = 0;   // <= 0: invalid; key / 10 the group, key % 10 the place in it
    int16_t number = 0;     // shown to the player; -1 when the record has none
    int16_t valueA = 0;
    uint8_t byteB = 0;
    int8_t byte1 = 100;
    uint8_t byte2 = 0;  // base bonus count
    uint8_t byte3 = 0;  // bonus count added with game flag 0
    uint8_t byte4 = 0;  // ... with game flag 292
    uint8_t byte5 = 0;  // ... with game flag 440
    uint8_t byte6 = 0;
    uint8_t byte7 = 0;
    uint8_t kind = 0;
    uint8_t flags[4] = {};  // bits 2, 3, 4 and 5 of the flag word
    uint8_t mode = 0;       // bits 0-1 of the flag word: 0 gives 0, 1 gives 2, 2 and 3 give 1

    // The title as shown: "？？？" for the current scenario while the script layer hides its title; a bonus
    // scenario's title from its bonus scenario record when that has one; else the record's title ("" for null).
    static const char* GetTitle(const ScenarioRecord* record);
};

// Kinds with a meaning here.
inline constexpr uint8_t kScenarioKindNumbered = 0;
inline constexpr uint8_t kScenarioKindFinal = 7;
inline constexpr uint8_t kScenarioKindPrologue = 10;
inline constexpr int kStageDataScenarioTableEntry = 6;

// (Re)loads the table from stage-data entry 6; a missing entry leaves the table as it was.
void LoadScenarioTable();
// Builds the table from an entry image (what LoadScenarioTable does with the loaded entry).
void SetScenarioTableFromImage(std::span<const uint8_t> image);
// Forgets the table (tests); the next query loads it again.
void ResetScenarioTable();

std::span<const ScenarioRecord> GetScenarioTable();
// -2: the current scenario's record; another negative index or one past the table: the empty record.
const ScenarioRecord* GetScenarioRecord(int index);
// The first record whose id equals the resolved id exactly; the empty record when none.
const ScenarioRecord* FindScenarioRecordById(const char* id);
const ScenarioRecord* FindScenarioRecord(const char* id);
int FindScenarioIndex(const char* id);  // -1 when none
bool IsScenarioRecordValid(const ScenarioRecord* record);

// Queries; each answers its invalid value for an invalid record.
int GetScenarioKind(const char* id);  // 8 when invalid
int GetScenarioKindByIndex(int index);
int GetScenarioNumberOrZero(const char* id);
// The record's number; for a record without one (not of kind 8 or 9), the last number of the records up to it.
int GetScenarioNumber(const char* id);
int GetLastScenarioNumber();       // -1 for an empty table
int GetCurrentScenarioGroup();     // 1 when invalid
bool IsScenarioPastFirstOfGroup(const char* id);
bool IsScenarioGroupStart(int index, int number);
int GetScenarioBonusCount(const char* id);
bool IsScenarioByte1AtLeast100(const char* id);  // empty or null id: "_now_"
int GetScenarioByte7(const char* id);
int GetScenarioByte13(const char* id);  // the mode byte
// A resolved id of more than two characters: '3' and a positive decimal number.
bool IsBonusScenarioCode(const char* id);  // empty or null id: "_now_"

// Texts.
const char* GetScenarioText1(const char* id);
// For a prologue (kind 10): "プロローグ第N話『title』" with N = number + 2 in full-width digits ("？？？" when N is
// outside 0..9), in a shared 64-byte buffer; the title for other kinds; "？？？" when invalid.
const char* GetPrologueTitle(const char* id);
void GetScenarioClearCaptionKey(const char* id, char* buffer, std::size_t size);
void FormatScenarioNumberTitle(const char* id, char* buffer, std::size_t size);
void FormatScenarioTitle(const char* id, char* buffer, std::size_t size);
void FormatCurrentScenarioTitle(char* buffer, std::size_t size);

// The int32 at the front of `cursor`, which moves past it; false (cursor unchanged) when fewer than 4 bytes remain.
bool ReadNextInt(std::span<const uint8_t>& cursor, int32_t& value);

// Constant switches the save, title and main-sequence code branch on.
inline bool FeatureOnA() { return true; }
inline bool FeatureOnB() { return true; }
inline bool FeatureOnC() { return true; }
inline bool FeatureOnD() { return true; }
inline bool FeatureOnE() { return true; }
inline void FeatureNoOp() {}
