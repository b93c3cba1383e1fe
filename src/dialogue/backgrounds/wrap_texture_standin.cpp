// Stand-in of the encyclopedia layer's texture wrapper: each operation forwards to the 2D layer's texture group in
// one call.
#include "dialogue/backgrounds/wrap_texture.h"

#include "dialogue/backgrounds/colour_filter.h"
#include "draw2d/renderer2d.h"
#include "draw2d/texture_group.h"

namespace rask::mt {

// The picture bytes are borrowed, so the caller must keep them alive until Create has read them.
struct WrapTexture::Texture {
    TextureGroup group;
    const uint8_t* data = nullptr;
    uint64_t size = 0;
};

WrapTexture::WrapTexture() : texture_(new Texture()) {}

WrapTexture::~WrapTexture() {
    // The group lives inside texture_, so it has to be released before the delete.
    Release();
    delete texture_;
}

void WrapTexture::Release() { ReleaseTextureGroup(&texture_->group); }

// The old texture goes first, even when the new values are refused. Width and height are checked
// but not stored; Draw asks the loaded texture for its size.
bool WrapTexture::SetData(const uint8_t* data, uint64_t size, int32_t width, int32_t height) {
    Release();
    if (data == nullptr || size == 0 || width <= 0 || height <= 0) return false;
    texture_->data = data;
    texture_->size = size;
    return true;
}

bool WrapTexture::Create() {
    return texture_->data != nullptr &&
           LoadTextureGroupFromMemory(texture_->data, static_cast<std::size_t>(texture_->size), &texture_->group) == 0;
}

void WrapTexture::Draw(float x, float y, float width, float height, float depth) {
    TextureGroup& group = texture_->group;
    if (group.textures == nullptr || group.textures[0] == nullptr) return;
    // White is the default because GetColourFilterFactors leaves its outputs untouched when there
    // is no filter colour.
    float r = 1.0f, g = 1.0f, b = 1.0f;
    GetColourFilterFactors(r, g, b);
    BindTextureGroupTexture(&group, 0);
    Quad2D* quad = GetPrimitiveBuffer(4);
    if (quad == nullptr) return;
    SetScreenFitMode(3);
    SetQuadRect(quad, x, y, width, height, depth);
    // The rectangle spans the full size of the loaded texture, so the whole picture is stretched
    // to the given width and height.
    quad->SetUvRect(0.0f, 0.0f, static_cast<float>(GetTextureWidth(&group, 0)),
                    static_cast<float>(GetTextureHeight(&group, 0)));
    quad->SetColorF(r, g, b, 1.0f);
    // The strip uses the same four vertices that were requested from the primitive buffer above.
    DrawPrimitive2D(quad, kTopologyTriangleStrip, 4);
}

}  // namespace rask::mt
