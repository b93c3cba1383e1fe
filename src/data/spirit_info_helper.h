// The spirit information: the rows of the master data's spirit table, reached through one object that is created on
// first use and entered in the allocation registry (so the UI layer's reset destroys it before a release-all).
#pragma once
#include "ui/core/kzt_object.h"

#include <cstdint>

class KZT_SpiritInfoHelper : public KZT_Object {
public:
    // The object, created (and registered) on first use.
    static KZT_SpiritInfoHelper* Instance();
    // Deletes the object, takes it out of the allocation registry and clears the pointer; nothing when none exists.
    static void DestroyInstance();
    // The object, or null when none exists.
    static KZT_SpiritInfoHelper* Existing();

    const uint8_t* firstRow = nullptr;
    int32_t rowCount = 0;
};
