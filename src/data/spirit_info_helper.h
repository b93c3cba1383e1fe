// The spirit information: the rows of the master data's spirit table, reached through one object that is created on
// first use and entered in the allocation registry (so the UI layer's reset destroys it before a release-all).
#pragma once
#include "base/kzt_object.h"

#include <cstdint>

struct SpiritRow;

class KZT_SpiritInfoHelper : public KZT_Object {
public:
    // The object, created (and registered) on first use, and filled again while it holds no rows.
    static KZT_SpiritInfoHelper* Instance();
    // Deletes the object, takes it out of the allocation registry and clears the pointer; nothing when none exists.
    static void DestroyInstance();
    // The object, or null when none exists.
    static KZT_SpiritInfoHelper* Existing();
    // Rows from the loaded spirit table: the first row and the count, or null and 0 when it is not loaded or empty.
    static void Fill(KZT_SpiritInfoHelper& helper);

    const uint8_t* firstRow = nullptr;
    int32_t rowCount = 0;
};

// Row i of the spirit information; null outside 0..count-1 or without rows.
const SpiritRow* GetSpiritRow(int32_t index);
// The name text of row i; an empty text out of range.
const char* GetSpiritRowName(int32_t index);
// The spirit table's row count and first row, read from the master data directly; 0 / null when not loaded.
int32_t GetSpiritCount();
const SpiritRow* GetFirstSpiritRow();
