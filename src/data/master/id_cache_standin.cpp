// Stand-in: the id cache remembers nothing; every lookup asks the pilot search by code text.
#include "data/master/id_cache.h"

#include "data/heap_singleton.h"
#include "data/master/runtime_build.h"

namespace nox1::mt {

CacheIdInfo* CacheIdInfo::Instance() { return HeapSingleton<CacheIdInfo>::Get(); }
void CacheIdInfo::DestroyInstance() { HeapSingleton<CacheIdInfo>::Destroy(); }

int32_t CacheIdInfo::Lookup(CacheIdInfo*, const char* code) { return GetPilotIdByCode(code); }

}  // namespace nox1::mt
