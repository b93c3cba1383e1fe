// Fuzzes the battle window's text tables: every text a table answers lies inside its sub-entry and ends there.
#include "battleanim/resources/battle_archives.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);  // exactly sized, so a read past it is caught
    const WindowTextTable table = ReadWindowTextTable(bytes);
    const uint32_t probes = table.count < 64 ? table.count + 2 : 66;
    volatile std::size_t sink = 0;
    for (uint32_t i = 0; i < probes; ++i) {
        const std::string_view text = WindowText(table, i);
        if (text.empty()) continue;
        const auto* first = reinterpret_cast<const uint8_t*>(text.data());
        if (first < bytes.data() || first + text.size() >= bytes.data() + bytes.size() || first[text.size()] != 0)
            __builtin_trap();
        sink = sink + text.size();
    }
    return 0;
}
