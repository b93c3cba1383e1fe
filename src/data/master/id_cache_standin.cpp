// Stand-in: the id cache remembers nothing; every lookup asks the pilot search by code text.
#include "data/master/id_cache.h"

#include "data/master/runtime_build.h"

namespace nox1::mt {

CacheIdInfo* CacheIdInfo::Instance() {
    static CacheIdInfo cache;
    return &cache;
}

int32_t CacheIdInfo::Lookup(CacheIdInfo*, const char* code) { return GetPilotIdByCode(code); }

}  // namespace nox1::mt
