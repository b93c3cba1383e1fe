/*
 * Remembers the latest quick line by pointer, not by copy, so the record must stay alive until it
 * is replaced or cleared.
 */
#include "dialogue/engine/keyword_event_backup.h"

#include "data/heap_singleton.h"

namespace ns_Mt {

CBackupKeywordEvent* CBackupKeywordEvent::Instance() { return HeapSingleton<CBackupKeywordEvent>::Get(); }
void CBackupKeywordEvent::DestroyInstance() { HeapSingleton<CBackupKeywordEvent>::Destroy(); }

void CBackupKeywordEvent::Take(const EvSrcRecord* record) {
    const int32_t type = EvSrcTypeOf(record);
    if (EvSrcIsQuickLine(type)) {
        kept_ = record;
    } else if (EvSrcIsKeyedLine(type) || EvSrcIsChoice(type)) {
        kept_ = nullptr;
    }
}

}  // namespace ns_Mt
