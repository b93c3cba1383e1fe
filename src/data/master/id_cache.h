// The id cache: pilot ids by code text, remembered per code-text pointer.
#pragma once
#include <cstdint>

namespace nox1::mt {

class CacheIdInfo {
public:
    // Created on first use.
    static CacheIdInfo* Instance();
    // Deletes it (the game manager's teardown); the next Instance makes a new one.
    static void DestroyInstance();
    virtual ~CacheIdInfo() = default;
    // The pilot id of a code text (GetPilotIdByCode), remembered per pointer unless it is -1.
    static int32_t Lookup(CacheIdInfo* cache, const char* code);
};

}  // namespace nox1::mt
