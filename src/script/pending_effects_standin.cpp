// Stand-in: no scripted effects exist; the flag is held and the calls are noted in order.
#include "script/pending_effects.h"

#include "script/pending_effects_standin.h"

namespace {
std::string g_pendingCalls;
bool g_pendingFlag = false;

void NotePendingCall(const char* call) {
    if (!g_pendingCalls.empty()) g_pendingCalls += ' ';
    g_pendingCalls += call;
}
}  // namespace

void RaisePendingEffectsFlag() {
    g_pendingFlag = true;
    NotePendingCall("raise");
}

void StartPendingEffects() { NotePendingCall("start"); }

void CompletePendingEffects() {
    g_pendingFlag = false;
    NotePendingCall("complete");
}

namespace standin {

const std::string& PendingEffectsCalls() { return g_pendingCalls; }
bool PendingEffectsFlag() { return g_pendingFlag; }
void ResetPendingEffects() {
    g_pendingCalls.clear();
    g_pendingFlag = false;
}

}  // namespace standin
