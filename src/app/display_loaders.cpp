/*
 * Owns the program's one font loader, which is built on the graphics context's own loader.
 */
#include "app/display_loaders.h"

#include "graphics/font.h"
#include "graphics/graphics_context.h"

namespace {

sce::SampleUtil::Graphics::FontLoader* g_fontLoader = nullptr;

}  // namespace

int32_t CreateDisplayFontLoader(sce::SampleUtil::Graphics::Impl::GraphicsContextImpl& context) {
    // Creation overwrites the pointer, so an earlier loader is released first or it would leak.
    ReleaseFontLoader();
    return sce::SampleUtil::Graphics::CreateFontLoader(&g_fontLoader, &context.GetLoaderImpl());
}

sce::SampleUtil::Graphics::FontLoader* GetFontLoader() { return g_fontLoader; }

void ReleaseFontLoader() {
    if (g_fontLoader == nullptr) return;
    sce::SampleUtil::ReleaseResource(g_fontLoader);
    g_fontLoader = nullptr;
}
