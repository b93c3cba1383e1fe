/*
 * Creates font loaders and, through them, fonts. Every creation allocates without throwing and
 * writes the out-pointer only after the new object is complete, so on failure the caller's pointer
 * keeps its old value.
 */
#include "graphics/text/font.h"

#include "graphics/core/graphics_loader.h"

#include <new>

namespace sce::SampleUtil::Graphics {

FontLoader::~FontLoader() = default;

int32_t CreateFontLoader(FontLoader** out, GraphicsLoader* graphicsLoader) {
    if (out == nullptr || graphicsLoader == nullptr) return kStatusNullArgument;
    auto* loader = new (std::nothrow) Impl::FontLoaderImpl(graphicsLoader);
    if (loader == nullptr) return kStatusNoMemory;
    *out = loader;
    return 0;
}

namespace Impl {

FontLoaderImpl::~FontLoaderImpl() = default;

int32_t FontLoaderImpl::CreateFont(Font** out, const FontDesc* desc, uint32_t capacity) {
    if (out == nullptr) return kStatusNullArgument;
    auto* font = new (std::nothrow) FontImpl2();
    if (font == nullptr) return kStatusNoMemory;
    const int32_t result = font->Init(this, desc, capacity);
    // Init's code goes to the caller unchanged, and the font it could not finish never leaves this
    // function.
    if (result != 0) {
        delete font;
        return result;
    }
    *out = font;
    return 0;
}

}  // namespace Impl

}  // namespace sce::SampleUtil::Graphics
