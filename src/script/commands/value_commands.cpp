#include "script/commands/value_commands.h"

#include "app/progress/game_progress.h"
#include "script/commands/script_args.h"

#include <lua.hpp>

namespace {

constexpr int32_t kCountForStage = 1;
constexpr int32_t kAccumulate = 1;
constexpr int32_t kSetFlag = 1;

bool IsScriptGameFlag(int32_t flag) { return flag >= 0 && flag < kScriptGameFlagCount; }

// Runs the add; with stage count 0 the stage's counter is put back, so the amount does not count for the stage.
template <class Add>
void AddForStage(int32_t& stageCounter, int32_t stageCount, Add add) {
    const int32_t before = stageCounter;
    add();
    if (stageCount == 0) stageCounter = before;
}

}  // namespace

int32_t GetGameFlagChecked(int32_t flag) { return IsScriptGameFlag(flag) ? GameFlagGet(flag) : 0; }

int ScMoneyGet(lua_State* state) {
    EndScriptArgs(state);
    return PushScriptInt(state, GetMoney());
}

int ScMoneyAdd(lua_State* state) {
    const int32_t amount = ScriptIntArg(state, 1);
    const bool stageCountGiven = !lua_isnoneornil(state, 2);
    const int32_t stageCount = ScriptIntArgOr(state, 2, kCountForStage);
    // Accumulate is read only after a stage count.
    const int32_t accumulate = stageCountGiven ? ScriptIntArgOr(state, 3, kAccumulate) : kAccumulate;
    EndScriptArgs(state);
    AddForStage(GetGameProgress().stageMoneyGain, stageCount,
                [&] { AddMoney(amount, accumulate == kAccumulate ? 0 : 1); });
    return 0;
}

int ScZchipAdd(lua_State* state) {
    const int32_t amount = ScriptIntArg(state, 1);
    const int32_t stageCount = ScriptIntArgOr(state, 2, kCountForStage);
    EndScriptArgs(state);
    AddForStage(GetGameProgress().stageChipGain, stageCount, [&] { AddChips(amount, 0); });
    return 0;
}

int ScGflagSet(lua_State* state) {
    const int32_t flag = ScriptIntArg(state, 1);
    const int32_t value = ScriptIntArgOr(state, 2, kSetFlag);
    EndScriptArgs(state);
    if (!IsScriptGameFlag(flag)) return 0;
    if (value == kSetFlag) {
        GameFlagSet(flag);
    } else {
        GameFlagClear(flag);
    }
    return 0;
}

int ScGflagGet(lua_State* state) {
    const int32_t flag = ScriptIntArg(state, 1);
    EndScriptArgs(state);
    return PushScriptInt(state, GetGameFlagChecked(flag));
}

int ScDnPointGet(lua_State* state) {
    EndScriptArgs(state);
    return PushScriptInt(state, GetGameProgress().pointCounter);
}
