#include "script/gifts/gift_commands.h"

#include <memory>
#include <vector>

#include "script/commands/script_args.h"
#include "script/gifts/gift_records.h"
#include "script/gifts/gift_result.h"
#include "script/gifts/gift_window.h"
#include "data/lua/event_skip.h"
#include "script/lua/lua_host.h"
#include "data/providers/pending_effects.h"
#include "script/script_fades.h"

namespace {

constexpr int32_t kFramesAfterGiftWindow = 60;

// The result of the running command: built when the command starts, applied and released when the window has
// closed.
struct GiftRun {
    std::unique_ptr<GiftResult> result;
    bool applied = false;
    int32_t frames = 0;
};
GiftRun g_giftRun;

uint8_t PollGiftRun(TQLuaMng*) {
    GiftRun& run = g_giftRun;
    if (!run.applied) {
        if (PollGiftWindow() == -1) return kContinuationWaiting;
        ApplyGiftResult(*run.result);
        run.applied = true;
    }
    if (run.frames < kFramesAfterGiftWindow) {
        ++run.frames;
        return kContinuationWaiting;
    }
    run = {};
    return 0;
}

constexpr ScriptContinuation kGiftWindowWait = {PollGiftRun};

}  // namespace

namespace {

// The table's gifts tested into a result; none when the table gives no gift. The records live only here.
std::unique_ptr<GiftResult> BuildResultOfTable(lua_State* state) {
    const int32_t count = ReadGiftTable(state, {});
    if (count <= 0) return nullptr;
    std::vector<GiftRecord> gifts(static_cast<std::size_t>(count));
    const int32_t read = ReadGiftTable(state, gifts);
    if (read <= 0) return nullptr;
    auto result = std::make_unique<GiftResult>();
    BuildGiftResult(std::span(gifts.data(), static_cast<std::size_t>(read)), *result);
    return result;
}

// True when the command waits for the window (the result then belongs to the run).
bool StartGiftRun(lua_State* state) {
    std::unique_ptr<GiftResult> result = BuildResultOfTable(state);
    EndScriptArgs(state);
    if (result == nullptr) return false;
    if (result->somethingToShow == 0 && result->messagesPresent == 0) {
        ApplyGiftResult(*result);
        return false;
    }
    if (IsEventSkipping()) CompletePendingEffects();
    StopScriptFade();
    g_giftRun = {std::move(result), false, 0};
    OpenGiftWindow(*g_giftRun.result);
    return true;
}

}  // namespace

int ScGiftExecB(lua_State* state) {
    // Nothing with a destructor may be live across the yield.
    if (!StartGiftRun(state)) return 0;
    return YieldWithContinuation(state, kGiftWindowWait);
}
