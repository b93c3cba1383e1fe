/*
 * Formats image names into the caller's buffer; the overload without a key passes 0, which selects
 * the names without a PTR part.
 */
#include "draw2d/texture_group.h"

#include <cstdio>

bool FormatTextureImageName(std::span<char> out, int imageId, int count, int n) {
    return FormatTextureImageName(out, imageId, 0, count, n);
}

bool FormatTextureImageName(std::span<char> out, int imageId, uint32_t key, int count, int n) {
    if (out.empty()) return false;
    // The %llx conversion reads an unsigned long long, so the 32-bit key is widened first.
    const auto wideKey = static_cast<unsigned long long>(key);
    int length = 0;
    if (key != 0) {
        length = count < 2 ? std::snprintf(out.data(), out.size(), "ID%05d_PTR%08llx.DDS", imageId, wideKey)
                           : std::snprintf(out.data(), out.size(), "ID%05d_PTR%08llx_%03d.DDS", imageId, wideKey, n);
    } else {
        length = count < 2 ? std::snprintf(out.data(), out.size(), "ID%05d.DDS", imageId)
                           : std::snprintf(out.data(), out.size(), "ID%05d_%03d.DDS", imageId, n);
    }
    // snprintf returns the untruncated length without the terminator: "ID00007.DDS" has 11
    // characters, so 12 bytes are needed.
    return length >= 0 && static_cast<std::size_t>(length) < out.size();
}
