// Stand-in: no text style to reset; the text is returned as it is (no full-width conversion table yet).
#include "ui/text_utils.h"

#include <cstdio>

void ResetTextStyleWithSize(int, int) {}

const char* ToFullWidth(const char* text, char* buffer, std::size_t size) {
    static char shared[512];
    if (buffer == nullptr) {
        buffer = shared;
        size = sizeof shared;
    }
    if (size == 0) return "";
    std::snprintf(buffer, size, "%s", text != nullptr ? text : "");
    return buffer;
}
