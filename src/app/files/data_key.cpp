/*
 * Picks the data key from the environment or the built-in default, reading the variable afresh at
 * each call.
 */
#include "app/files/data_key.h"

#include "platform/os/log_sink.h"

#include <cstdlib>
#include <cstring>

DataKeySetting ReadDataKeySetting() {
    const char* env = std::getenv("DUN_DATA_KEY");
    if (env == nullptr || *env == '\0') return {kDefaultDataKey, true};
    const std::size_t length = std::strlen(env);
    if (length > kMaxDataKeyLength) return {kDefaultDataKey, false};
    // The view points into the environment's own string, so it holds only until that variable is
    // changed.
    return {std::string_view(env, length), true};
}

std::string_view DataKey() { return ReadDataKeySetting().key; }

bool CheckDataKeySetting() {
    if (ReadDataKeySetting().usable) return true;
    plat::os::LogSettingProblem("DUN_DATA_KEY", std::getenv("DUN_DATA_KEY"), "is longer than 56 bytes",
                                "no archive can be read with it, so the program stops");
    return false;
}
