/*
 * Parses the environment variable anew on each call and caches nothing, so the key getter and the
 * start-up check share one reading of the rules.
 */
#include "data/scenario/scramble_key.h"

#include "platform/os/log_sink.h"

#include <cerrno>
#include <cstdlib>

ScrambleKeySetting ReadScrambleKeySetting() {
    const char* env = std::getenv("DUN_SCRAMBLE_KEY");
    if (env == nullptr || *env == '\0') return {kDefaultScrambleKey, true};
    char* end = nullptr;
    // strtoul reports overflow through errno but never clears it; an old error would reject a good
    // value.
    errno = 0;
    const unsigned long value = std::strtoul(env, &end, 0);
    // Base 0 also reads octal: "010" gives 8.
    if (errno != 0 || end == env || *end != '\0' || *env == '-' || value == 0 || value > 255) {
        return {kDefaultScrambleKey, false};
    }
    return {static_cast<uint8_t>(value), true};
}

uint8_t ScrambleKey() { return ReadScrambleKeySetting().key; }

void CheckScrambleKeySetting() {
    if (ReadScrambleKeySetting().usable) return;
    plat::os::LogSettingProblem("DUN_SCRAMBLE_KEY", std::getenv("DUN_SCRAMBLE_KEY"),
                                "is not a number from 1 to 255", "the default 0x5a is used");
}
