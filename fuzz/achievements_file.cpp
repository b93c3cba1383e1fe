// The achievements file parser over arbitrary text.
#include "platform/store/stats_file.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto parsed = plat::store::ParseAchievements(text)) {
        // Whatever parses must write back to a file that parses to the same set.
        const auto again = plat::store::ParseAchievements(plat::store::FormatAchievements(*parsed));
        if (!again || *again != *parsed) __builtin_trap();
    }
    return 0;
}
