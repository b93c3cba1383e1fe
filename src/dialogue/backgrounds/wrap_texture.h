// A picture held in memory and made into a texture that is drawn as one quad, tinted with the scene's colour
// filter. Declared here, beside the story-demo background that owns one; the encyclopedia layer builds it.
#pragma once
#include <cstdint>
#include <span>

#include "draw2d/texture_group.h"

namespace rask::mt {

class WrapTexture {
public:
    WrapTexture() = default;
    // Releases the texture when it is loaded.
    virtual ~WrapTexture();
    WrapTexture(const WrapTexture&) = delete;
    WrapTexture& operator=(const WrapTexture&) = delete;

    // Forgets the picture held (the texture released) and takes the new one's bytes (not copied), byte size, width
    // and height; false, with nothing held, when any of them is missing.
    bool SetImage(const uint8_t* bytes, uint64_t size, uint64_t width, uint64_t height);
    // Makes the texture from the picture held; true when it is loaded.
    bool Upload();
    // Once loaded: the quad textured with the whole picture on screen fit mode 3, colour operation 0, its vertex
    // colour the colour filter's factors (white without a filter) at alpha 1. Five values are {x, y, width,
    // height, depth}; fewer give x, y, width, height from those present, else 0, 0, 1920, 1080, at depth 1.
    void Draw(std::span<const float> values);
    // The texture released; the picture stays held for the next upload.
    void Release();
    bool IsLoaded() const { return loaded_ != 0; }

private:
    const uint8_t* bytes_ = nullptr;
    uint64_t size_ = 0;
    uint64_t width_ = 0;
    uint64_t height_ = 0;
    TextureGroup group_;
    uint8_t loaded_ = 0;
};

// The 2D colour operation back to 1 (blending by the alpha) after a texture quad.
void RestoreColorOperation2D();

}  // namespace rask::mt
