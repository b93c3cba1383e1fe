// The accessors of the encyclopedia tables (mt_zukan, read through the master data's encyclopedia view): the n-th
// entry of a dictionary in work order and in reading order, the counts, the names and the index-of lookups.
//
// Entry functions answer a TableResult: 1 the id is written, 2 no entry at this index (an empty slot, or an entry
// not seen), 3 the index lies outside the table, 4 the table is missing. They set the id to -1 first (0 for
// GetWorkOrderOfDescription). Counts never look at more than 4096 positions; a missing table counts 0.
#pragma once
#include <cstdint>

#include "encyclopedia/pages/index_pages.h"

enum TableResult : int32_t {
    kTableOk = kIdFound,
    kTableNoEntry = kIdNoEntry,
    kTableOutOfRange = kIdPastEnd,
    kTableMissing = kIdTableMissing,
};

// The most positions a count or a list builder looks at.
inline constexpr int32_t kMaxTablePositions = 4096;

// The keyword's seen bit (or the debug switch that shows every keyword); false for a negative index.
bool IsKeywordSeen(int32_t index);

// Every entry, seen or not.
int32_t GetKeywordIdInWorkOrder(int32_t index, int32_t* id);
int32_t GetKeywordIdInReadingOrder(int32_t index, int32_t* id);
int32_t GetCharacterIdInReadingOrder(int32_t index, int32_t* id);
int32_t GetRobotIdInReadingOrder(int32_t index, int32_t* id);
int32_t GetCharacterIdInWorkOrder(int32_t index, int32_t* id);
int32_t GetRobotIdInWorkOrder(int32_t index, int32_t* id);
// The encyclopedia index of keyword `index`.
int32_t GetEncyclopediaIndexOfKeyword(int32_t index, int32_t* out);
// Only what the player has seen; the rest answers 2.
int32_t GetSeenKeywordIdInWorkOrder(int32_t index, int32_t* id);
int32_t GetSeenKeywordIdInReadingOrder(int32_t index, int32_t* id);
int32_t GetSeenCharacterIdInReadingOrder(int32_t index, int32_t* id);
int32_t GetSeenRobotIdInReadingOrder(int32_t index, int32_t* id);
// Through the work order of every entry: 3 passes through, otherwise 1 for a seen id, else 2 (a missing table gives
// id -1, so 2).
int32_t GetSeenCharacterIdInWorkOrder(int32_t index, int32_t* id);
int32_t GetSeenRobotIdInWorkOrder(int32_t index, int32_t* id);
// The work number of the n-th work in description order (the out value 0 first; never 2).
int32_t GetWorkOrderOfDescription(int32_t index, int32_t* work);

// The counts. The seen reading-order count of characters adds one for each protagonist seen under any of his or
// her eight ids; the count of every character in reading order adds two (the protagonists are not in the table).
int32_t CountSeenCharactersInWorkOrder();
int32_t CountSeenRobotsInWorkOrder();
int32_t CountCharactersInWorkOrder();
int32_t CountRobotsInWorkOrder();
int32_t CountSeenKeywordsInWorkOrder();
int32_t CountKeywordsInWorkOrder();
int32_t CountSeenKeywordsInReadingOrder();
int32_t CountKeywordsInReadingOrder();
int32_t CountSeenCharactersInReadingOrder();
int32_t CountCharactersInReadingOrder();
int32_t CountSeenRobotsInReadingOrder();
int32_t CountRobotsInReadingOrder();
// The number of works (constant 3); 0 without the constants.
int32_t GetWorkCount();
// The number of keywords (constant 2); 0 without the constants.
int32_t GetKeywordCount();

// Names: null when the table is missing or the index or id has none.
const char* GetKeywordName(int32_t index);
// The empty text where there is no name.
const char* GetWorkItemName(int32_t index);
const char* GetWorkNameOfPilot(int32_t pilotId);
const char* GetWorkNameOfRobot(int32_t robotId);
const char* GetWorkNameOfKeyword(int32_t index);
const char* GetPilotReading(int32_t pilotId);

// Constants 0-3 into first and 4-7 into second; false (nothing written) without the eight constants.
bool ReadConstDataArray(uint32_t first[4], uint32_t second[4]);

// The keyword definitions of every keyword: true when the keyword data already holds them all, else registers every
// keyword with the builder and builds the data from "MtA_all_keyword_def.cpk" of the language folder (the common
// folder's when the language has none). A package that cannot be read or that the builder refuses is named on
// standard error; without keywords in the master data nothing is built (false).
bool EnsureKeywordDefinitions();
