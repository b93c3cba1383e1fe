// Fuzzes the in-place reader of sub-entry tables: every sub-entry it hands out lies inside the buffer.
#include "app/files/pack_entry_table.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const PackEntryTable table({data, size});
    const uint32_t count = table.GetCount();
    for (uint32_t n = 0; n <= count && n < 4096; ++n) {
        const uint8_t* entry = table.GetEntry(n);
        const uint32_t length = table.GetEntrySize(n);
        if (entry == nullptr) {
            if (length != 0) __builtin_trap();
            continue;
        }
        if (entry < data || static_cast<std::size_t>(entry - data) + length > size) __builtin_trap();
        volatile uint8_t sink = 0;
        for (uint32_t i = 0; i < length; ++i) sink = sink ^ entry[i];
    }
    return 0;
}
