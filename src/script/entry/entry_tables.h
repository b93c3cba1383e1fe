// Readers of the unit entry and placement tables of the stage scripts. A table is a flat Lua sequence read value by
// value: its first value is its version as text (at least 100), a value that is not a number reads -1 and a missing
// trailing value -1; robot and pilot names become ids through the master data. Each reader counts without a buffer
// and fills with one; the table sits at stack position 1.
#pragma once
#include <cstdint>
#include <span>

#include "script/entry/placement_records.h"
#include "script/entry/unit_entry_record.h"

struct lua_State;

// The keyword tables: the value of a text, or of the end row for a text not in the table (-1).
int32_t EntryKindOfKeyword(const char* text);
// "N_01".."N_90" 0..89, "E_A".."E_O" 90..104, "M_01".."M_10" 105..114, "G_01".."G_20" 115..134.
int32_t SquadSlotOfName(const char* text);

// Without records: the record count (negative when the argument is not a table; 0 for a version below 100). With
// records: fills at most records.size() and returns how many; 0 at the first record whose kind has no operation
// code. The entry-set number and the notify flag come back through the pointers.
int32_t ReadUnitEntryTable(lua_State* state, std::span<UnitEntryRecord> records, int32_t* entrySet);
int32_t ReadPlayerPlacementTable(lua_State* state, std::span<PlayerPlacementRecord> records);
// The sortie table at stack position 1 into the set-up (defaults first); false, with the defaults, when it is not
// a table or its version is below 100. Positions after the 91st are not read.
bool ReadSortieTable(lua_State* state, SortieSetup& setup);
