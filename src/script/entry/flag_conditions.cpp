/*
 * Compares game flags with expected values and sets or clears them, with one range check ahead of
 * every flag access, so that a number outside the range never reaches the flag store.
 */
#include "script/entry/flag_conditions.h"

#include "app/progress/game_progress.h"
#include "script/commands/value_commands.h"

namespace {

bool IsConditionGameFlag(int32_t flag) { return flag >= 0 && flag < kScriptGameFlagCount; }

}  // namespace

bool IsFlagConditionMet(int32_t flag, int32_t value) {
    return !IsConditionGameFlag(flag) || GameFlagGet(flag) == value;
}

// A count of 0 gives true.
bool AreFlagConditionsMet(const int32_t* flags, const int32_t* values, int count) {
    for (int i = 0; i < count; ++i) {
        if (!IsFlagConditionMet(flags[i], values[i])) return false;
    }
    return true;
}

void SetGameFlagValue(int32_t flag, int32_t value) {
    if (!IsConditionGameFlag(flag)) return;
    if (value != 0) {
        GameFlagSet(flag);
    } else {
        GameFlagClear(flag);
    }
}
