// Fuzzes the text-block checks behind every dictionary: a block the dictionary takes must let every entry, key,
// line and parameter be read inside it; a refused block leaves the dictionary empty.
#include "base/memory.h"
#include "base/sys_text_dictionary.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    auto* block = static_cast<uint8_t*>(AlignedAlloc16(size == 0 ? 1 : size));
    if (block == nullptr) return 0;
    std::memcpy(block, data, size);
    SysTextDictionary dict;
    const int32_t count = dict.Attach(block, static_cast<uint32_t>(size));
    if (count < 0) {
        if (dict.TotalCount() != 0) __builtin_trap();
        AlignedFree(block);
        return 0;
    }
    dict.BuildIndex(0);
    volatile std::size_t sink = 0;
    SysTextRef ref;
    for (int32_t i = 0; i < count && i < 4096; ++i) {
        if (!dict.GetRefAt(i, ref)) __builtin_trap();
        const char* key = ref.block->layout.String(TextEntryKey(ref.entry));
        sink = sink + std::strlen(key) + static_cast<std::size_t>(GetSysTextParam(ref, 3));
        for (int32_t n = 0; n < ref.GetLineCount() && n < 64; ++n) sink = sink + std::strlen(ref.GetLine(n));
        if (dict.FindRecord(key) == nullptr) __builtin_trap();
    }
    return 0;  // the dictionary frees the block
}
