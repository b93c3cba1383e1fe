// The prologue data reader on arbitrary bytes: every line's text and command lies inside the block, and each text
// ends within its line.
#include "ui/prologue/prologue_data.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PrologueData view;
    if (!view.Bind(std::span<const uint8_t>(data, size))) return 0;
    const auto* end = reinterpret_cast<const char*>(data + size);
    for (int n = -1; n <= view.LineCount(); ++n) {
        const std::string_view text = view.Text(n);
        if (!text.empty() && (text.data() < reinterpret_cast<const char*>(data) || text.data() + text.size() > end)) {
            __builtin_trap();
        }
        if (text.size() >= view.Header().textLength && !text.empty()) __builtin_trap();
        (void)view.Command(n);
    }
    return 0;
}
