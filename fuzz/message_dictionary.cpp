// Fuzzes the message dictionary's way of taking text blocks: blocks appended one after the other, each time indexed
// again with the message table's bucket count. The input is up to four blocks, each after its size (four bytes).
// A block that is refused leaves the dictionary as it was; every entry of the blocks taken reads inside them, and
// its key finds a record whose key is the same text.
#include "base/memory.h"
#include "base/sys_text_dictionary.h"
#include "data/providers/message_text.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    SysTextDictionary dictionary;
    for (int b = 0; b < 4 && size >= 4; ++b) {
        uint32_t blockSize = 0;
        std::memcpy(&blockSize, data, 4);
        data += 4;
        size -= 4;
        if (blockSize > size) blockSize = static_cast<uint32_t>(size);
        auto* block = static_cast<uint8_t*>(AlignedAlloc16(blockSize == 0 ? 1 : blockSize));
        if (block == nullptr) return 0;
        std::memcpy(block, data, blockSize);
        data += blockSize;
        size -= blockSize;
        const int32_t before = dictionary.TotalCount();
        const int32_t count = dictionary.Append(block, blockSize, true, kMessageBucketCount);
        if (count < 0) {
            if (dictionary.TotalCount() != before) __builtin_trap();
            AlignedFree(block);
            continue;
        }
        if (count != dictionary.TotalCount() || count < before) __builtin_trap();
        // An index is built once there are entries, with at least the message table's buckets.
        if (count > 0 && dictionary.BucketCount() < kMessageBucketCount) __builtin_trap();
    }
    volatile std::size_t sink = 0;
    SysTextRef ref;
    for (int32_t i = 0; i < dictionary.TotalCount() && i < 4096; ++i) {
        if (!dictionary.GetRefAt(i, ref)) __builtin_trap();
        const char* key = ref.block->layout.String(TextEntryKey(ref.entry));
        for (int32_t n = 0; n < ref.GetLineCount() && n < 64; ++n) sink = sink + std::strlen(ref.GetLine(n));
        const SysTextIndexRecord* found = dictionary.FindRecord(key);
        if (found == nullptr || std::strcmp(found->key, key) != 0) __builtin_trap();
        sink = sink + static_cast<std::size_t>(dictionary.GetLineCount(key));
    }
    return 0;  // the dictionary frees the blocks it took
}
