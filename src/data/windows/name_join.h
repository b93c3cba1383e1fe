// How each language joins a pilot's two name parts: which part comes first and what separates them. One rule per
// language index (0 Japanese, 1 English, 2 Korean, 3 and 4 the two Chinese variants); ComposeNameParts
// (data/windows/pilot_display.h) builds the name with the current language's rule.
#pragma once
#include <cstdint>

struct NameJoin {
    const char* first;
    const char* second;
    const char* separatorKey;  // scene-text key of the separator; null for none
};

// (order flag, part A, part B): order flag 1 keeps A first, any other value puts B first.
using NameJoinRule = NameJoin (*)(int32_t order, const char* a, const char* b);

NameJoin JoinNamePartsJapanese(int32_t order, const char* a, const char* b);
NameJoin JoinNamePartsEnglish(int32_t order, const char* a, const char* b);
NameJoin JoinNamePartsKorean(int32_t order, const char* a, const char* b);
NameJoin JoinNamePartsChineseT(int32_t order, const char* a, const char* b);
NameJoin JoinNamePartsChineseH(int32_t order, const char* a, const char* b);

// The rule of a language index; an index outside 0..4 takes the rule of 0.
NameJoinRule GetNameJoinRule(int32_t language);
