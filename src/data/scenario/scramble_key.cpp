#include "data/scenario/scramble_key.h"

#include <cerrno>
#include <cstdlib>

uint8_t ScrambleKey() {
    const char* env = std::getenv("DUN_SCRAMBLE_KEY");
    if (env == nullptr || *env == '\0') return kDefaultScrambleKey;
    char* end = nullptr;
    errno = 0;
    const unsigned long value = std::strtoul(env, &end, 0);
    if (errno != 0 || end == env || *end != '\0' || value == 0 || value > 255) return kDefaultScrambleKey;
    return static_cast<uint8_t>(value);
}
