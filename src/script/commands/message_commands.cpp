// The message commands over the event layer's message scenes.
#include "script/commands/message_commands.h"

#include <array>

#include "rules/script_rules/name_lookups.h"
#include "script/commands/script_args.h"
#include "data/lua/event_skip.h"
#include "script/lua/lua_host.h"
#include "script/script_messages.h"

namespace {

// The terminator is included, so ScriptTextArg keeps at most 255 bytes of message text.
constexpr int kMessageTextSize = 256;
// Either of these bits in the script's flags makes ScSdemo return without waiting.
constexpr int32_t kSdemoReturnAtOnce = kMessageStoryDemo | kMessageKeepCursor;
constexpr int kPilotKeySize = 64;
constexpr int32_t kDeadMessageScene = 999;

// The pilot message record of the pilot whose key string is argument `index`; null when it has none.
const DeadMessageRow* ReadPilotMessage(lua_State* state, int index) {
    std::array<char, kPilotKeySize> key{};
    if (!ScriptTextArg(state, index, key.data(), kPilotKeySize)) return nullptr;
    const int32_t pilotId = PilotIdFromName(key.data());
    // Ids -1 and -2 give null without a lookup; 0 and up, and -3 and below, go to
    // FindPilotMessage.
    return pilotId >= 0 || pilotId < -2 ? FindPilotMessage(pilotId) : nullptr;
}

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

// The text is copied out before the stack is emptied, and event skipping is ended even when no
// usable text was given. The script is suspended only if the box opened.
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
    // The scene is started before the flags are tested, so a bit of kSdemoReturnAtOnce drops only
    // the wait, not the scene.
    if (!StartStoryDemo(args.scene, args.flags) || (args.flags & kSdemoReturnAtOnce) != 0) return 0;
    return YieldWithContinuation(state, kStoryDemoWait);
}

// Ignores whether the scene started and returns at once; ScSdemoWait is the separate wait.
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

int ScMessDirect(lua_State* state) {
    const int32_t scene = ScriptIntArg(state, 1);
    const DeadMessageRow* speaker = ReadPilotMessage(state, 2);
    const int32_t flags = ScriptIntArgOr(state, 3, 0);
    EndScriptArgs(state);
    // Without a message record the scene is not started and the script runs on.
    if (speaker == nullptr || !StartDirectDialogue(scene, *speaker, flags)) return 0;
    return YieldWithContinuation(state, kDirectDialogueWait);
}

int ScDeadmess(lua_State* state) {
    const DeadMessageRow* speaker = ReadPilotMessage(state, 1);
    EndScriptArgs(state);
    // The order matters: the skip and null tests come before StartDirectDialogue, so a skipped
    // event starts no scene and a null speaker is not dereferenced. ScMessDirect has no such skip
    // test.
    if (IsEventSkipping() || speaker == nullptr || !StartDirectDialogue(kDeadMessageScene, *speaker, 0)) return 0;
    return YieldWithContinuation(state, kDirectDialogueWait);
}
