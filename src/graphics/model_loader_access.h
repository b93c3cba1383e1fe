// What model building reaches through the model loader: its resource manager (model textures and programs, the
// built-in resources), its graphics loader and the shader-parameter manager in use. Each answer is null without a
// loader (the CPU-only builds of the tests).
#pragma once

#include "graphics/collada_loader.h"

namespace sce::SampleUtil::Graphics::Collada::Internal {

inline ColladaLoaderImpl* ModelLoaderImpl(ColladaLoader* loader) { return dynamic_cast<ColladaLoaderImpl*>(loader); }

inline ResourceManager* ModelResourceManager(ColladaLoader* loader) {
    ColladaLoaderImpl* impl = ModelLoaderImpl(loader);
    return impl != nullptr ? impl->GetResourceManager() : nullptr;
}

inline BuiltinResource* ModelBuiltins(ColladaLoader* loader) {
    ResourceManager* manager = ModelResourceManager(loader);
    return manager != nullptr ? &manager->GetBuiltinResource() : nullptr;
}

}  // namespace sce::SampleUtil::Graphics::Collada::Internal
