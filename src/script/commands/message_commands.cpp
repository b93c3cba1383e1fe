// The message commands over the event layer's message scenes.
#include "script/commands/message_commands.h"

#include <array>

#include "script/commands/script_args.h"
#include "script/lua/event_skip.h"
#include "script/lua/lua_host.h"
#include "script/script_messages.h"

namespace {

constexpr int kMessageTextSize = 256;
constexpr int32_t kSdemoReturnAtOnce = kMessageStoryDemo | kMessageKeepCursor;

struct SceneArgs {
    int32_t scene;
    int32_t flags;
};

SceneArgs ReadSceneArgs(lua_State* state) {
    const SceneArgs args{ScriptIntArg(state, 1), ScriptIntArgOr(state, 2, 0)};
    EndScriptArgs(state);
    return args;
}

}  // namespace

int ScMsgDialog(lua_State* state) {
    std::array<char, kMessageTextSize> text{};
    const bool hasText = ScriptTextArg(state, 1, text.data(), kMessageTextSize);
    EndScriptArgs(state);
    EndEventSkip();
    if (!hasText || !OpenScriptMessageBox(text.data())) return 0;
    return YieldWithContinuation(state, kScriptMessageBoxWait);
}

int ScMess(lua_State* state) {
    const SceneArgs args = ReadSceneArgs(state);
    if (!StartMapDialogue(args.scene, args.flags)) return 0;
    return YieldWithContinuation(state, kMapDialogueWait);
}

int ScSdemo(lua_State* state) {
    const SceneArgs args = ReadSceneArgs(state);
    if (!StartStoryDemo(args.scene, args.flags) || (args.flags & kSdemoReturnAtOnce) != 0) return 0;
    return YieldWithContinuation(state, kStoryDemoWait);
}

int ScSdemoStart(lua_State* state) {
    const SceneArgs args = ReadSceneArgs(state);
    StartStoryDemo(args.scene, args.flags);
    return 0;
}

int ScSdemoBgDraw(lua_State* state) {
    EndScriptArgs(state);
    return YieldWithContinuation(state, kStoryDemoBackgroundWait);
}

int ScSdemoWait(lua_State* state) {
    EndScriptArgs(state);
    return YieldWithContinuation(state, kStoryDemoWait);
}
