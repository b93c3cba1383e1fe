// The event layer's id tables, loaded with the master data from one chunk of their own: the pilot index table (925
// pilot ids), the robot index table (784 robot ids), the pilot group table (924 {pilot id, group} pairs), the pilot
// relation table (77 rows) and the pilot-group link table that the cursor lookups follow. The
// event scripts turn a running number into a pilot or robot id through the index tables and put pilots into groups
// for the pilot-group selector.
//
// The chunk (tag "ev-idtbl"; little-endian): u32 P, then P pilot ids (i32); u32 R, then R robot ids (i32); u32 G,
// then G pairs of 8 bytes (pilot id i32, group u16, two zero bytes); then, when the chunk goes on, u32 K and K pilot
// relation rows of 12 bytes (pilot id i32, kind i16, reserved i16, value i32); then, when it goes on, u32 L and L
// pilot-group link records of 2 bytes (the two groups linked to group g in record g, 0xFF for none). P is at most 925,
// R at most 784, G at most 924, K at most 77, L at most 1024; the entries past a count are -1 (pilot group pairs,
// relation rows and link records: not listed). A chunk that ends after the pairs has no relation rows or link
// records, one that ends after the relation rows no link records. A chunk whose counts are too large or whose data
// ends early is refused whole (reported on standard error) and the tables are left as they were.
#pragma once
#include <cstdint>
#include <span>

inline constexpr char kEventIdTablesTag[] = "ev-idtbl";
inline constexpr int32_t kPilotIndexCount = 925;
inline constexpr int32_t kRobotIndexCount = 784;
inline constexpr int32_t kPilotGroupPairCount = 924;

struct PilotGroupPair {
    int32_t pilotId;
    uint16_t group;
};

// One row of the pilot relation table: kind 0 relates the pilot to pilot `value`; kind 1 to the pilot of the unit on
// the map whose robot has link key `value` (the pilot itself when there is none). A pilot id of -1 ends the table.
struct PilotRelationRow {
    int32_t pilotId;
    int16_t kind;
    int16_t reserved;
    int32_t value;
};
inline constexpr int32_t kPilotRelationRowCount = 77;

// Record g of the pilot-group link table: the two pilot groups linked to group g (-1 when absent).
struct PilotGroupLinkRecord {
    int32_t firstGroup = -1;
    int32_t secondGroup = -1;
};
inline constexpr int32_t kPilotGroupLinkCapacity = 1024;

// Reads a chunk's data into the five tables; false (tables unchanged) when it is refused.
bool LoadEventIdTables(std::span<const uint8_t> data);
// The tables: the pilot and robot ids of each index (-1 past the loaded ones), and the listed pilot group pairs.
std::span<const int32_t> GetPilotIndexTable();
std::span<const int32_t> GetRobotIndexTable();
std::span<const PilotGroupPair> GetPilotGroupPairs();
// Replaces the pilot group pairs with the first 924 of `pairs` (an empty span empties them).
void SetPilotGroupPairs(std::span<const PilotGroupPair> pairs);
// The listed pilot relation rows; replaced by the first 77 of `rows` (an empty span empties them).
std::span<const PilotRelationRow> GetPilotRelationRows();
void SetPilotRelationRows(std::span<const PilotRelationRow> rows);
// The pilot-group link records; false while none is loaded. Replaced by the first 1024 of `records` (an empty span
// unloads the table).
bool GetPilotGroupLinkTable(std::span<const PilotGroupLinkRecord>& records);
void SetPilotGroupLinkRecords(std::span<const PilotGroupLinkRecord> records);
// Every table empty (all ids -1, no pair).
void ClearEventIdTables();
