// The texture wrapper: a picture in memory uploaded as a one-texture group and drawn as one quad.
#include "dialogue/backgrounds/wrap_texture.h"

#include "dialogue/backgrounds/colour_filter.h"
#include "draw2d/renderer2d.h"

namespace rask::mt {

namespace {

constexpr int kScreenFitCentred = 3;
constexpr int kColourOperationPlain = 0;
constexpr int kColourOperationByAlpha = 1;
constexpr float kFullWidth = 1920.0f;
constexpr float kFullHeight = 1080.0f;

}  // namespace

WrapTexture::~WrapTexture() { Release(); }

void WrapTexture::Release() {
    // The flag guards the group, so repeated calls and the destructor release a loaded group once.
    if (loaded_ != 0) ReleaseTextureGroup(&group_);
    loaded_ = 0;
}

bool WrapTexture::SetImage(const uint8_t* bytes, uint64_t size, uint64_t width, uint64_t height) {
    // Zeroed first, so after rejected input Upload fails and the old texture is gone too.
    size_ = width_ = height_ = 0;
    Release();
    if (bytes == nullptr || size == 0 || width == 0 || height == 0) return false;
    // The pointer is kept without a copy; the caller's buffer must stay valid until Upload has
    // read it.
    bytes_ = bytes;
    size_ = size;
    width_ = width;
    height_ = height;
    return true;
}

bool WrapTexture::Upload() {
    if (bytes_ == nullptr || size_ == 0 || width_ == 0 || height_ == 0) return false;
    Release();
    // Zero means success. After a failure loaded_ stays 0, so Draw does nothing.
    if (LoadTextureGroupFromMemory(bytes_, static_cast<std::size_t>(size_), &group_) != 0) {
        ReleaseTextureGroup(&group_);
        return false;
    }
    loaded_ = 1;
    return true;
}

void WrapTexture::Draw(std::span<const float> values) {
    const std::size_t count = values.size();
    float x = count > 0 ? values[0] : 0.0f;
    float y = count > 1 ? values[1] : 0.0f;
    float width = count > 2 ? values[2] : kFullWidth;
    float height = count > 3 ? values[3] : kFullHeight;
    // Missing values take defaults, so {100, 50} draws 1920 x 1080 at that position; depth is read
    // from a span of exactly five values.
    const float depth = count == 5 ? values[4] : 1.0f;
    if (loaded_ == 0) return;
    float r = 1.0f, g = 1.0f, b = 1.0f;
    GetColourFilterFactors(r, g, b);
    SetScreenFitMode(kScreenFitCentred);
    SetDrawTextured();
    SetColorOperation2D(kColourOperationPlain);
    BindTextureGroupTexture(&group_, 0);
    Quad2D* quad = GetPrimitiveBuffer(4);
    if (quad == nullptr) return;
    SetQuadRect(quad, x, y, width, height, depth);
    // The texture rectangle is given in the picture's own width and height, not in 0 to 1.
    quad->SetUvRect(0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_));
    quad->SetColorF(r, g, b, 1.0f);
    DrawPrimitive2D(quad, kTopologyTriangleStrip, 4);
}

// Draw leaves the plain operation set; this switches to the by-alpha one, whatever was set before.
void RestoreColorOperation2D() { SetColorOperation2D(kColourOperationByAlpha); }

}  // namespace rask::mt
