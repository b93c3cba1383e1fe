// The texture count of an image file's header, on arbitrary bytes.
#include "draw2d/texture_group.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int count = GetGnfTextureCount(std::span<const uint8_t>(data, size));
    if (count < 0 || count > 255) __builtin_trap();
    return 0;
}
