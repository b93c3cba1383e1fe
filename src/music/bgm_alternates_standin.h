// Test controls of the BGM-alternates stand-in.
#pragma once
#include <cstdint>

namespace standin {

// From now on `bgm` has `alternate` as its alternate (-1 removes it).
void SetBgmAlternate(int32_t bgm, int32_t alternate);
void ResetBgmAlternates();

}  // namespace standin
