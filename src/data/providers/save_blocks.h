// The save layer's copiers of the squad blocks that its images embed (field by field in the save layer).
#pragma once
#include <cstdint>
#include <span>

inline constexpr std::size_t kPlayerTagsBlockSize = 42240;
inline constexpr std::size_t kTagStateBlockSize = 69320;

// 160 squad records of 264 bytes.
void CopyPlayerTagsBlock(std::span<const uint8_t, kPlayerTagsBlockSize> source,
                         std::span<uint8_t, kPlayerTagsBlockSize> destination);
// 243 squad records, then the list tables of 160, 243 and 243 entries of 8 bytes; both into an image and out.
void CopyTagStateBlock(std::span<const uint8_t, kTagStateBlockSize> source,
                       std::span<uint8_t, kTagStateBlockSize> destination);
