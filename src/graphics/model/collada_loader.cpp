/*
 * Builds the model loader and, through it, models. CreateColladaLoader makes the object and hands
 * it to Initialize, which sets up the shared shader table, the resource manager and the parameter
 * manager that Load later relies on. Both creation paths write the caller's pointer only after
 * success and release the half-made object otherwise.
 */
#include "graphics/model/collada_loader.h"

#include "graphics/model/model_data.h"
#include "graphics/core/graphics_loader.h"

#include <new>

namespace sce::SampleUtil::Graphics::Collada {

ColladaLoader::~ColladaLoader() = default;

int32_t CreateColladaLoader(ColladaLoader** out, GraphicsLoader* graphicsLoader, ShaderParameterReference* manager,
                            MatrixChangeListener* listener) {
    if (out == nullptr) return kStatusNullArgument;
    auto* loader = new (std::nothrow) Internal::ColladaLoaderImpl();
    if (loader == nullptr) return kStatusNoMemory;
    const int32_t result = loader->Initialize(graphicsLoader, manager, listener);
    if (result != 0) {
        ReleaseResource(static_cast<ColladaLoader*>(loader));
        return result;
    }
    *out = loader;
    return 0;
}

namespace Internal {

ColladaLoaderImpl::ColladaLoaderImpl() = default;

ColladaLoaderImpl::~ColladaLoaderImpl() {
    // The own manager goes first (a caller's manager stays the caller's); its shadow texture is a built-in.
    m_managerInUse = nullptr;
    m_ownManager.reset();
    m_resourceManager.reset();
    m_graphicsLoader = nullptr;
    m_listener = nullptr;
}

int32_t ColladaLoaderImpl::Initialize(GraphicsLoader* graphicsLoader, ShaderParameterReference* manager,
                                      MatrixChangeListener* listener) {
    if (graphicsLoader == nullptr) return kStatusNullArgument;
    m_graphicsLoader = graphicsLoader;
    m_resourceManager = std::make_unique<ResourceManager>(graphicsLoader);
    // The table must be filled before the built-in resources are initialized, because their phong
    // programs are made from its entries.
    PreloadBuiltinShaders();
    BuiltinResource& builtins = m_resourceManager->GetBuiltinResource();
    builtins.Initialize(graphicsLoader);
    m_ownsManager = manager == nullptr;
    // Made even when the caller brings a manager: GetDefaultShaderParameterManager returns this
    // one. It takes the blank texture, so the built-ins must exist by now.
    m_ownManager = std::make_unique<DefaultShaderParameterManagerImpl>(builtins.blankTexture);
    m_managerInUse = manager != nullptr ? manager : m_ownManager.get();
    // Chosen apart from the manager: a caller's manager with a null listener still leaves the
    // loader's own manager listening.
    m_listener = listener != nullptr ? listener : m_ownManager.get();
    return 0;
}

int32_t ColladaLoaderImpl::Load(ColladaData** out, const char* path, float frameStep) {
    if (out == nullptr || path == nullptr) return kStatusNoModelFile;
    auto* data = new (std::nothrow) ColladaDataImpl();
    if (data == nullptr) return kStatusNoMemory;
    const int32_t result = ColladaDataImpl::LoadDocument(data, path, this, frameStep);
    if (result != 0) {
        ReleaseResource(static_cast<ColladaData*>(data));
        return result;
    }
    *out = data;
    return 0;
}

}  // namespace Internal

}  // namespace sce::SampleUtil::Graphics::Collada
