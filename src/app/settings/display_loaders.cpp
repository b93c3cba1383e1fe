/*
 * Holds one model loader and one font loader in file-level pointers that the getters hand out.
 * Creating a loader again releases the previous one first, so a repeated start-up over a new
 * context leaves no earlier loader behind.
 */
#include "app/settings/display_loaders.h"

#include "graphics/model/collada_loader.h"
#include "graphics/text/font.h"
#include "graphics/core/graphics_context.h"

namespace {

sce::SampleUtil::Graphics::Collada::ColladaLoader* g_colladaLoader = nullptr;
sce::SampleUtil::Graphics::FontLoader* g_fontLoader = nullptr;

// Takes the pointer by reference so that it is null afterwards: a second release does nothing and
// the getters do not return a released loader.
template <typename T>
void ReleaseLoader(T*& loader) {
    if (loader == nullptr) return;
    sce::SampleUtil::ReleaseResource(loader);
    loader = nullptr;
}

}  // namespace

int32_t CreateDisplayModelLoader(sce::SampleUtil::Graphics::Impl::GraphicsContextImpl& context) {
    ReleaseLoader(g_colladaLoader);
    // No shader-parameter manager or listener of the game's own: the loader uses its default manager.
    return sce::SampleUtil::Graphics::Collada::CreateColladaLoader(&g_colladaLoader, &context.GetLoaderImpl(), nullptr,
                                                                   nullptr);
}

int32_t CreateDisplayFontLoader(sce::SampleUtil::Graphics::Impl::GraphicsContextImpl& context) {
    ReleaseLoader(g_fontLoader);
    return sce::SampleUtil::Graphics::CreateFontLoader(&g_fontLoader, &context.GetLoaderImpl());
}

sce::SampleUtil::Graphics::Collada::ColladaLoader* GetColladaLoader() { return g_colladaLoader; }

sce::SampleUtil::Graphics::FontLoader* GetFontLoader() { return g_fontLoader; }

void ReleaseDisplayLoaders() {
    ReleaseLoader(g_fontLoader);
    ReleaseLoader(g_colladaLoader);
}
