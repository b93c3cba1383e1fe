// The event layer's screen fades over the 2D layer's screen fade.
#include "script/script_fades.h"

#include "data/lua/event_skip.h"
#include "script/lua/lua_host.h"

namespace {

const FadeColor& FadeEntry(int n) {
    return ScriptFadeColours[n >= 0 && n < kScriptFadeColourCount ? static_cast<std::size_t>(n) : 0];
}

// Enough to reach the end of any fade.
constexpr int kFadeSkipFrames = 1 << 24;
constexpr int kFadeFastExtraFrames = 2;

uint8_t PollScriptFade(TQLuaMng*) { return IsScriptFadeRunning() ? kContinuationWaiting : 0; }

}  // namespace

const ScriptContinuation kScriptFadeWait{PollScriptFade};

void StartScriptFade(int from, int to, int frames, bool hold) {
    StartScreenFade(FadeEntry(from), FadeEntry(to), frames, 1.0f, hold ? 1 : 0);
}

void StopScriptFade() { StopScreenFade(); }

bool IsScriptFadeRunning() {
    const int32_t mode = GetSkipMode();
    if (mode == kSkipModeFast) AdvanceScreenFade(kFadeFastExtraFrames);
    if (mode == kSkipModeSkip) AdvanceScreenFade(kFadeSkipFrames);
    return GetScreenFadeState() == kScreenFadeRunning;
}
