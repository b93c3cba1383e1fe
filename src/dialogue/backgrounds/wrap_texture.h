// A picture held in memory and made into a texture that is drawn as one quad, tinted with the scene's colour
// filter.
#pragma once
#include <cstdint>

namespace rask::mt {

class WrapTexture {
public:
    WrapTexture();
    ~WrapTexture();
    WrapTexture(const WrapTexture&) = delete;
    WrapTexture& operator=(const WrapTexture&) = delete;

    // Releases the texture held and takes the picture data (not copied); false when a value is missing.
    bool SetData(const uint8_t* data, uint64_t size, int32_t width, int32_t height);
    // Makes the texture from the data; true when it is ready.
    bool Create();
    // When a texture exists: drawn textured on screen fit mode 3 over the rectangle, its vertex colour the colour
    // filter's factors (white without a filter).
    void Draw(float x, float y, float width, float height, float depth);
    void Release();

private:
    struct Texture;
    Texture* texture_;
};

}  // namespace rask::mt
