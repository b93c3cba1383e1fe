/*
 * Remembers pilot ids under the address of their code text, so that Lookup runs GetPilotIdByCode's
 * table search only for an address that has no remembered id.
 */
#include "data/master/id_cache.h"

#include "data/heap_singleton.h"
#include "data/master/runtime_build.h"

namespace nox1::mt {

CacheIdInfo* CacheIdInfo::Instance() { return HeapSingleton<CacheIdInfo>::Get(); }
void CacheIdInfo::DestroyInstance() { HeapSingleton<CacheIdInfo>::Destroy(); }

int32_t CacheIdInfo::Lookup(const char* code) {
    if (code == nullptr) return -1;
    if (const auto found = byCode_.find(code); found != byCode_.end()) return found->second;
    const int32_t id = GetPilotIdByCode(code);
    if (id != -1) byCode_.emplace(code, id);
    return id;
}

}  // namespace nox1::mt
