// Stand-in: there is no spirit table, so the object holds no rows; it is created, registered and destroyed as the
// real one is.
#include "data/spirit_info_helper.h"

#include "app/boot/memory.h"
#include "app/flow/standin_calls.h"

#include <new>

namespace {

KZT_SpiritInfoHelper* g_spiritInfo = nullptr;

}  // namespace

KZT_SpiritInfoHelper* KZT_SpiritInfoHelper::Instance() {
    if (g_spiritInfo == nullptr) {
        g_spiritInfo = new (std::nothrow) KZT_SpiritInfoHelper();
        if (g_spiritInfo != nullptr) RegisterAllocation(g_spiritInfo, sizeof(KZT_SpiritInfoHelper));
    }
    return g_spiritInfo;
}

void KZT_SpiritInfoHelper::DestroyInstance() {
    if (g_spiritInfo == nullptr) return;
    NoteStandInCall("DestroySpiritInfoHelper");
    UnregisterAllocation(g_spiritInfo);
    delete g_spiritInfo;
    g_spiritInfo = nullptr;
}

KZT_SpiritInfoHelper* KZT_SpiritInfoHelper::Existing() { return g_spiritInfo; }
