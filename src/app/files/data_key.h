// The data key: the Blowfish key with which every archive entry is enciphered.
//
// It is a setting with a built-in default. DUN_DATA_KEY overrides it for data built with another key; the content
// kit reads the same setting, so data it builds in that environment reads back in the same environment.
#pragma once
#include <cstddef>
#include <string_view>

// The built-in key: 15 printable ASCII characters, used without a terminator.
inline constexpr std::string_view kDefaultDataKey = "q7Vd-mR2xLp9TzW";
inline constexpr std::size_t kMaxDataKeyLength = 56;

// The setting as read: the key in use and whether a set $DUN_DATA_KEY can be a key (1 to 56 bytes; an empty
// value counts as not set).
struct DataKeySetting {
    std::string_view key;
    bool usable = true;
};
DataKeySetting ReadDataKeySetting();

// $DUN_DATA_KEY when it is set and holds 1 to 56 bytes, else kDefaultDataKey.
std::string_view DataKey();

// Start-up check of the game and the content kit: a $DUN_DATA_KEY that cannot be a key is told on standard error
// and the result is false (the caller stops with exit status 1: data read with another key is garbage).
bool CheckDataKeySetting();
