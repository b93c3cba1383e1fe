// Observation of the keyword position store stand-in: the keywords added since the last reset.
#pragma once
#include <cstdint>

namespace standin {

struct SavedKeyword {
    char word[64] = {};
    int32_t x = 0;
    int32_t y = 0;
    uint8_t paletteIndex = 0;
};

int32_t SavedKeywordCount();
// Null outside the added ones.
const SavedKeyword* GetSavedKeyword(int32_t n);
void ResetSavedKeywords();

}  // namespace standin
