// The names and descriptions of the robots' built-in abilities: a data file of the language's stage-data pack
// holding 146 length-prefixed records {int32 length counting itself, UTF-8 text with its zero}: records 0..72 the
// names, 73..145 the descriptions.
#pragma once
#include <cstdint>
#include <span>

inline constexpr int32_t kRobotAbilityTextRecords = 73;
inline constexpr int32_t kRobotAbilityTextStageEntry = 5;

struct RobotAbilityTextTables {
    const char* names[kRobotAbilityTextRecords];
    const char* descriptions[kRobotAbilityTextRecords];
};

// Points the tables into `data` (which must end with a zero byte so that no text runs past it). The walk ends at a
// record whose length is below 4 or runs past the data; every record not reached reads as the empty text. Returns
// the number of records reached.
int32_t ParseRobotAbilityTexts(std::span<const uint8_t> data, RobotAbilityTextTables& tables);

// (Re)loads the texts of the current language's pack; the tables are emptied first, so a failed load leaves none.
void LoadRobotAbilityTexts(const char* languageCode);
// Name record `record` (0..72); the empty text outside.
const char* GetRobotAbilityNameRecord(int32_t record);
// Description record `record` (0..72, the description of name record `record`); the empty text outside.
const char* GetRobotAbilityDescriptionRecord(int32_t record);
// The description of ability number n (0..43); the empty text outside.
const char* GetRobotAbilityDescriptionText(int32_t n);
// The name of ability number n (0..43); the empty text outside.
const char* GetRobotAbilityNameText(int32_t n);
// The description of list row `row` (0..61) of the ability windows: rows 0..55 ask about entry row, rows 56..61 about
// entries 65, 66, 56, 57, 58, 59 (entries outside 0..43 read as the empty text); "Com_Blank" for other rows (a
// shared buffer).
const char* GetRobotAbilityDescriptionTextByRow(int32_t row);
