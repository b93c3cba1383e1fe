// The intermission flag set and the scene text table, as the unit rules read them.
#pragma once
#include <cstdint>

// Bit n of the intermission flag set; false outside the set.
bool IsImFlagSet(int32_t n);
void SetImFlag(int32_t n);

// A found key of the scene text table: the joined lines and the value read as an ability text's value.
struct TextTableRecord {
    const char* text;
    int32_t value;
};

class TextTable {
public:
    // The key's record with its lines joined into `out`; null when absent or while the table is loading.
    static const TextTableRecord* Find(const char* key, char* out);
    // Line `line` of the key; null while loading, for an absent key or a line out of range.
    static const char* GetLine(const char* key, int32_t line, char* out);
};
