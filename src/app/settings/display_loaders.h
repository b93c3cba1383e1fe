// The two loaders the display start-up creates over the new graphics context: the model loader (3D models of the
// map and their shaders) and the font loader (glyph rasterising for the 2D text). Both live for the process.
#pragma once
#include <cstdint>

namespace sce::SampleUtil::Graphics {
class FontLoader;
namespace Collada {
class ColladaLoader;
}
namespace Impl {
class GraphicsContextImpl;
}
}  // namespace sce::SampleUtil::Graphics

// 0, or the creation's failure code.
int32_t CreateDisplayModelLoader(sce::SampleUtil::Graphics::Impl::GraphicsContextImpl& context);
int32_t CreateDisplayFontLoader(sce::SampleUtil::Graphics::Impl::GraphicsContextImpl& context);

// The loaders made by CreateDisplayModelLoader and CreateDisplayFontLoader; null before.
sce::SampleUtil::Graphics::Collada::ColladaLoader* GetColladaLoader();
sce::SampleUtil::Graphics::FontLoader* GetFontLoader();
// Releases both (tests, before their graphics context goes).
void ReleaseDisplayLoaders();
