// Alternate versions of BGM numbers (a piece with a second arrangement that replaces it once unlocked).
#pragma once
#include <cstdint>

// The alternate BGM number of `bgm`; -1 when it has none, when it is an alternate itself, or outside 0..130.
int32_t GetBgmAlternateId(int32_t bgm);
