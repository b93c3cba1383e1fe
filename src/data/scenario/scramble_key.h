// The scramble key of the joined texts ("jstr") of scenario files: every text byte that is neither 0 nor the key
// is stored exclusive-or the key.
//
// It is a setting with a built-in default, like the data key (app/files/data_key.h). DUN_SCRAMBLE_KEY overrides it
// for data built with another key; the content kit reads the same setting.
#pragma once
#include <cstdint>

inline constexpr uint8_t kDefaultScrambleKey = 0x5a;

// The setting as read: the key in use and whether a set $DUN_SCRAMBLE_KEY is a number from 1 to 255 (decimal, or
// hexadecimal after "0x"; an empty value counts as not set).
struct ScrambleKeySetting {
    uint8_t key = kDefaultScrambleKey;
    bool usable = true;
};
ScrambleKeySetting ReadScrambleKeySetting();

// $DUN_SCRAMBLE_KEY when it is usable, else kDefaultScrambleKey.
uint8_t ScrambleKey();

// Start-up check of the game and the content kit: a $DUN_SCRAMBLE_KEY that is not usable is told on standard
// error; the default is used.
void CheckScrambleKeySetting();

// The unscrambled (or scrambled: the rule is its own inverse) form of one byte under `key`.
constexpr uint8_t ScrambleByte(uint8_t byte, uint8_t key) {
    return byte == 0 || byte == key ? byte : static_cast<uint8_t>(byte ^ key);
}
