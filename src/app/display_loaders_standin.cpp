// Stand-in until the model loader and the font loader are built: neither is created and both report success, so
// the display start-up goes on to the common 2D textures as it will with them.
#include "app/display_loaders.h"

int32_t CreateDisplayModelLoader(sce::SampleUtil::Graphics::Impl::GraphicsContextImpl&) { return 0; }
int32_t CreateDisplayFontLoader(sce::SampleUtil::Graphics::Impl::GraphicsContextImpl&) { return 0; }
