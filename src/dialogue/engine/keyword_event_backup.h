// The record of the last unnamed-speaker line (types 5 to 9) the script engine ran, which the back log and the
// auto-advance text fall back on; a named line or a choice forgets it.
#pragma once
#include "dialogue/source/ev_src_data_manager.h"

template <class T>
class HeapSingleton;

namespace ns_Mt {

class CBackupKeywordEvent {
public:
    static CBackupKeywordEvent* Instance();
    static void DestroyInstance();
    virtual ~CBackupKeywordEvent() = default;

    // Types 5..9 are kept; 0..4 and 10..14 clear the record; others leave it.
    void Take(const EvSrcRecord* record);
    const EvSrcRecord* Kept() const { return kept_; }
    void Clear() { kept_ = nullptr; }

private:
    friend class HeapSingleton<CBackupKeywordEvent>;
    CBackupKeywordEvent() = default;
    const EvSrcRecord* kept_ = nullptr;
};

}  // namespace ns_Mt
