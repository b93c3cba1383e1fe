// Blocks of five text keys, as the constant tables of abilities and skills carry them: every key "Com_Blank" unless
// one is given, given keys cut to 31 characters.
#pragma once
#include <cstdint>

#include "rules/effects/effect_records.h"

inline constexpr const char* kBlankTextKey = "Com_Blank";

// The five keys set to "Com_Blank"; returns the block.
TextKeyBlock* InitBlankTextKeys(TextKeyBlock* block);
// InitBlankTextKeys, then each non-null key copied over its slot (at most 31 bytes and a terminator, cut after a
// whole UTF-8 character).
TextKeyBlock* SetTextKeys(TextKeyBlock* block, const char* k0, const char* k1, const char* k2, const char* k3,
                          const char* k4);

inline constexpr int32_t kTextKeysInvalidArgument = 22;
// Copies the whole block; a null source clears the destination, is reported on standard error and answers
// kTextKeysInvalidArgument, else 0.
int32_t CopyTextKeys(TextKeyBlock* destination, const TextKeyBlock* source);

// The constant form for the static tables: the same result as SetTextKeys.
constexpr TextKeyBlock MakeTextKeys(const char* k0 = nullptr, const char* k1 = nullptr, const char* k2 = nullptr,
                                    const char* k3 = nullptr, const char* k4 = nullptr) {
    TextKeyBlock block{};
    const char* given[kTextKeyCount] = {k0, k1, k2, k3, k4};
    for (int i = 0; i < kTextKeyCount; ++i) {
        const char* source = given[i] != nullptr ? given[i] : kBlankTextKey;
        int n = 0;
        for (; n < kTextKeySize - 1 && source[n] != '\0'; ++n) block.keys[i][n] = source[n];
        // A key cut inside a UTF-8 character loses the whole character.
        if (n == kTextKeySize - 1 && (static_cast<unsigned char>(source[n]) & 0xC0u) == 0x80u) {
            while (n > 0 && (static_cast<unsigned char>(source[n - 1]) & 0xC0u) == 0x80u) --n;
            if (n > 0) --n;
        }
        for (; n < kTextKeySize; ++n) block.keys[i][n] = '\0';
    }
    return block;
}
