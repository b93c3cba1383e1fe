// The fuzz targets' entry points as the replay program finds them by name.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

struct FuzzEntry {
    const char* name;
    int (*testOneInput)(const uint8_t* data, size_t size);
};

extern const std::span<const FuzzEntry> kFuzzEntries;
