// Stand-in: the copiers copy the bytes as they are.
#include "save/save_blocks.h"

#include <cstring>

// Both spans carry their length in the type, so a buffer of another fixed size does not compile;
// memmove also allows source and destination to overlap.
void CopyPlayerTagsBlock(std::span<const uint8_t, kPlayerTagsBlockSize> source,
                         std::span<uint8_t, kPlayerTagsBlockSize> destination) {
    std::memmove(destination.data(), source.data(), kPlayerTagsBlockSize);
}

void CopyTagStateBlock(std::span<const uint8_t, kTagStateBlockSize> source,
                       std::span<uint8_t, kTagStateBlockSize> destination) {
    std::memmove(destination.data(), source.data(), kTagStateBlockSize);
}
