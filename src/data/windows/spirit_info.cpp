/*
 * Serves the master data's spirit rows by index through one shared helper, created on first use,
 * that caches the table's start and row count. Row and name lookups read this cache, while the
 * count and first-row queries ask the master data on each call and leave the helper alone.
 */
#include "base/memory.h"
#include "data/master/runtime_build.h"
#include "data/spirit_info_helper.h"

#include <new>

namespace {

KZT_SpiritInfoHelper* g_spiritInfo = nullptr;

// An empty table counts as a failure, so on true there is at least one row in [begin, end).
bool SpiritTableRows(SpiritRow*& begin, SpiritRow*& end) {
    begin = nullptr;
    end = nullptr;
    return rask::mt::DataOfRuntimeBuild::Instance()->GetSpiritTable(begin, end) && begin != nullptr && end > begin;
}

}  // namespace

void KZT_SpiritInfoHelper::Fill(KZT_SpiritInfoHelper& helper) {
    SpiritRow* begin = nullptr;
    SpiritRow* end = nullptr;
    const bool loaded = SpiritTableRows(begin, end);
    helper.firstRow = loaded ? reinterpret_cast<const uint8_t*>(begin) : nullptr;
    helper.rowCount = loaded ? static_cast<int32_t>(end - begin) : 0;
}

KZT_SpiritInfoHelper* KZT_SpiritInfoHelper::Instance() {
    if (g_spiritInfo == nullptr) {
        g_spiritInfo = new (std::nothrow) KZT_SpiritInfoHelper();
        if (g_spiritInfo == nullptr) return nullptr;
        Fill(*g_spiritInfo);
        RegisterAllocation(g_spiritInfo, sizeof(KZT_SpiritInfoHelper));
    } else if (g_spiritInfo->firstRow == nullptr) {
        // A helper made before the table was available holds a null firstRow, so each later call
        // retries until the fill succeeds; after that the cached range is kept until
        // DestroyInstance.
        Fill(*g_spiritInfo);
    }
    return g_spiritInfo;
}

void KZT_SpiritInfoHelper::DestroyInstance() {
    if (g_spiritInfo == nullptr) return;
    UnregisterAllocation(g_spiritInfo);
    delete g_spiritInfo;
    g_spiritInfo = nullptr;
}

KZT_SpiritInfoHelper* KZT_SpiritInfoHelper::Existing() { return g_spiritInfo; }

const SpiritRow* GetSpiritRow(int32_t index) {
    const KZT_SpiritInfoHelper* helper = KZT_SpiritInfoHelper::Instance();
    if (helper == nullptr || helper->firstRow == nullptr || index < 0 || index >= helper->rowCount) return nullptr;
    // firstRow is a byte pointer; the cast makes index 2 advance two whole rows, not two bytes.
    return reinterpret_cast<const SpiritRow*>(helper->firstRow) + index;
}

const char* GetSpiritRowName(int32_t index) {
    const SpiritRow* row = GetSpiritRow(index);
    const char* text = row != nullptr ? MasterText(row->name) : nullptr;
    return text != nullptr ? text : "";
}

int32_t GetSpiritCount() {
    SpiritRow* begin = nullptr;
    SpiritRow* end = nullptr;
    return SpiritTableRows(begin, end) ? static_cast<int32_t>(end - begin) : 0;
}

const SpiritRow* GetFirstSpiritRow() {
    SpiritRow* begin = nullptr;
    SpiritRow* end = nullptr;
    return SpiritTableRows(begin, end) ? begin : nullptr;
}
