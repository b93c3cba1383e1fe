// Stand-in until the model loader is built: none is created, and the display start-up goes on as it will with it.
#include "app/display_loaders.h"

int32_t CreateDisplayModelLoader(sce::SampleUtil::Graphics::Impl::GraphicsContextImpl&) { return 0; }
