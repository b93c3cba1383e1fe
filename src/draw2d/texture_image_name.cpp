#include "draw2d/texture_group.h"

#include <cstdio>

bool FormatTextureImageName(std::span<char> out, int imageId, int count, int n) {
    if (out.empty()) return false;
    const int length = count < 2 ? std::snprintf(out.data(), out.size(), "ID%05d.DDS", imageId)
                                 : std::snprintf(out.data(), out.size(), "ID%05d_%03d.DDS", imageId, n);
    return length >= 0 && static_cast<std::size_t>(length) < out.size();
}
