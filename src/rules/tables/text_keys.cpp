/*
 * Null-tolerant run-time wrappers over the constexpr MakeTextKeys, plus a block copy that reports
 * failure by code; both setters replace all five keys and hand the same pointer back.
 */
#include "rules/tables/text_keys.h"

#include <cstdio>

TextKeyBlock* InitBlankTextKeys(TextKeyBlock* block) {
    if (block != nullptr) *block = MakeTextKeys();
    return block;
}

TextKeyBlock* SetTextKeys(TextKeyBlock* block, const char* k0, const char* k1, const char* k2, const char* k3,
                          const char* k4) {
    // MakeTextKeys finishes a separate block before the assignment, so a key may point into the
    // block being overwritten.
    if (block != nullptr) *block = MakeTextKeys(k0, k1, k2, k3, k4);
    return block;
}

int32_t CopyTextKeys(TextKeyBlock* destination, const TextKeyBlock* source) {
    if (destination == nullptr) return kTextKeysInvalidArgument;
    if (source == nullptr) {
        *destination = TextKeyBlock{};
        std::fputs("CopyTextKeys: invalid argument (null source); the keys are cleared\n", stderr);
        return kTextKeysInvalidArgument;
    }
    *destination = *source;
    return 0;
}
