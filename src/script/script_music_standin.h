// Control and observation of the script music stand-in.
#pragma once
#include <cstdint>

namespace standin {

struct ScriptBgmRequest {
    int32_t id = -1;
    int32_t hold = -1;
};

// The last id played outside the skip (id -1: none).
ScriptBgmRequest LastScriptBgmRequest();
// The id remembered during the skip (-1: none).
int32_t DeferredScriptBgm();
// What PlayScriptBgmById answers outside the skip (-1 unless a test says otherwise).
void SetScriptBgmResult(int result);
void ResetScriptMusic();

}  // namespace standin
