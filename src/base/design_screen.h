// The design screen: the 1920 x 1080 space every screen is laid out in (the mouse reports its position in it, full-
// screen quads cover it), and skin space, in which the skins and the screens' pointer areas are given: each axis in
// halves of the design size, 0 to 2 across the screen, or -1 to 1 about its centre.
#pragma once
#include <cstdint>

inline constexpr int32_t kDesignWidth = 1920;
inline constexpr int32_t kDesignHeight = 1080;
inline constexpr float kDesignHalfWidth = kDesignWidth / 2;    // 960
inline constexpr float kDesignHalfHeight = kDesignHeight / 2;  // 540

// One axis of the design screen in skin space: from the left or top edge (0 to 2), or about the centre (-1 to 1).
constexpr float DesignXToSkin(float x) { return x / kDesignHalfWidth; }
constexpr float DesignYToSkin(float y) { return y / kDesignHalfHeight; }
constexpr float DesignXToSkinCentred(float x) { return DesignXToSkin(x) - 1.0f; }
constexpr float DesignYToSkinCentred(float y) { return DesignYToSkin(y) - 1.0f; }

// A point of skin space.
struct SkinSpacePoint {
    float x = 0;
    float y = 0;
};

// A point of the design screen in skin space from its top left corner: 0 to 2 on each axis.
constexpr SkinSpacePoint DesignToSkin(float x, float y) { return {DesignXToSkin(x), DesignYToSkin(y)}; }

// The same about the screen's centre: -1 to 1 on each axis.
constexpr SkinSpacePoint DesignToSkinCentred(float x, float y) {
    const SkinSpacePoint p = DesignToSkin(x, y);
    return {p.x - 1.0f, p.y - 1.0f};
}
