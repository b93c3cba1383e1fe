/*
 * Bounded string writes that treat size as the whole destination, terminator included; the
 * clearing copy is an append onto an emptied buffer.
 */
#include "base/ui_strings.h"

#include <cstring>

void StrAppendSafe(char* dst, const char* src, std::size_t size) {
    if (dst == nullptr || src == nullptr || size == 0) return;
    const std::size_t used = strnlen(dst, size);
    // No terminator within size: nothing is appended, and the last byte is overwritten to end the
    // string.
    if (used >= size) {
        dst[size - 1] = '\0';
        return;
    }
    const std::size_t room = size - used - 1;
    const std::size_t length = strnlen(src, room);
    std::memcpy(dst + used, src, length);
    dst[used + length] = '\0';
}

void StrCopyOrClear(char* dst, const char* src, std::size_t size) {
    if (dst == nullptr || size == 0) return;
    dst[0] = '\0';
    StrAppendSafe(dst, src, size);
}

void StrCopyBounded(char* dst, const char* src, std::size_t size) {
    if (dst == nullptr || size == 0) return;
    std::memset(dst, 0, size);
    if (src != nullptr) std::memcpy(dst, src, strnlen(src, size - 1));
}
