// The settings file reader and writer over arbitrary file contents, in memory: what a write leaves must read back
// as written, and must not disturb another section's value.
#include "app/settings/profile_file.h"

#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    FindProfileValue(text, "DISPLAY", "TYPE");
    const auto window = FindProfileValue(text, "window", "x");
    const auto written = SetProfileValue(text, "GRAPHICS", "MSAA", "4");
    if (!written) __builtin_trap();  // a valid name and value are always written
    if (FindProfileValue(*written, "graphics", "msaa") != std::optional<std::string>("4")) __builtin_trap();
    if (FindProfileValue(*written, "window", "x") != window && window) {
        // Only a WINDOW section that is itself the first GRAPHICS section could change, and it cannot.
        __builtin_trap();
    }
    return 0;
}
