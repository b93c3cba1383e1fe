// The 32-byte entry of the AI's candidate lists, and the operations on arrays of them: reset, compact (used entries
// to the front), keep the leading run of equal keys, and sort by one of three keys in either direction.
//
// An entry is used when its primary key is non-zero. The sorts are stable: entries with equal keys keep their order,
// so among equal candidates the one listed first (the lower weapon slot, the unit met first) stays ahead.
#pragma once
#include <cstdint>

namespace vela::mt {

struct ListEntry {
    void* element = nullptr;  // the candidate (a unit or a weapon record)
    void* second = nullptr;
    int32_t primaryKey = 0;
    int32_t secondaryKey = 0;
    uint16_t firstShort = 0xFFFF;
    uint16_t secondShort = 0;
    uint16_t tertiaryKey = 0;
    uint16_t lastShort = 0xFFFF;
};
static_assert(sizeof(ListEntry) == 32);

// Every entry of [first, end) takes the initial values; false for a null pointer or an empty range.
bool ResetEntryRange(ListEntry* first, ListEntry* end);
// The same for `count` entries; false for null or a count below 1.
bool ResetEntries(ListEntry* entries, int32_t count);
// Moves the used entries to the front in their order and resets the entries behind them; the number used. With none
// used (or null, or a count below 1) nothing is reset and the result is 0.
int32_t CompactEntries(ListEntry* entries, int32_t count);
// Keeps the leading entries whose primary key equals the first's and resets the rest; how many were kept (0 for
// null or a count below 1).
int32_t KeepLeadingRun(ListEntry* entries, int32_t count);
// Sorts by the key, ascending or larger first (signed for the 32-bit keys, unsigned for the 16-bit key); nothing for
// null or fewer than two entries.
void SortEntriesByPrimaryKey(ListEntry* entries, int32_t count, bool ascending);
void SortEntriesBySecondaryKey(ListEntry* entries, int32_t count, bool ascending);
void SortEntriesByTertiaryKey(ListEntry* entries, int32_t count, bool ascending);

}  // namespace vela::mt
