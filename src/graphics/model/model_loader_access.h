// What model building reaches through the model loader: its resource manager (model textures and programs, the
// built-in resources), its graphics loader and the shader-parameter manager in use. Each answer is null without a
// loader (the CPU-only builds of the tests).
#pragma once

#include "graphics/model/collada_loader.h"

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

// Gives a pair of model programs back to the loader's cache (those that are held) and forgets them.
inline void ReleaseModelPrograms(ColladaLoader* loader, Program*& vertex, Program*& fragment) {
    if (ResourceManager* resources = ModelResourceManager(loader)) {
        if (vertex != nullptr) resources->ReleaseProgram(vertex);
        if (fragment != nullptr) resources->ReleaseProgram(fragment);
    }
    vertex = nullptr;
    fragment = nullptr;
}

}  // namespace sce::SampleUtil::Graphics::Collada::Internal
