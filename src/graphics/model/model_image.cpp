/*
 * Takes, keeps and gives back one cached texture for each image. ResolveModelImage turns the
 * document's file reference into a path, asks the resource manager for the texture and fills the
 * image only once it has one. Loader, path and texture are kept together because Release needs all
 * three to return the use.
 */
#include "graphics/model/model_image.h"

#include "graphics/model/model_loader_access.h"
#include "graphics/model/model_material_codes.h"
#include "graphics/core/graphics_loader.h"

namespace sce::SampleUtil::Graphics::Collada {

ModelImage::~ModelImage() { Release(); }

// A non-null texture_ marks a held use, so a second call, such as the destructor's after
// LibraryImages::Release, gives nothing back twice. The clearing comes last because ReleaseTexture
// still needs path_.
void ModelImage::Release() {
    if (Internal::ResourceManager* resources = Internal::ModelResourceManager(loader_); resources && texture_) {
        resources->ReleaseTexture(path_);
    }
    loader_ = nullptr;
    texture_ = nullptr;
    id_.clear();
    name_.clear();
    file_.clear();
    path_.clear();
}

int32_t ResolveModelImage(ModelImage& image, ColladaLoader* loader, const std::string& modelPath,
                          const Dae::Image::Image& document) {
    const std::string path = Internal::ResolveModelImagePath(modelPath, document.file);
    Internal::ResourceManager* resources = Internal::ModelResourceManager(loader);
    Texture* texture = resources != nullptr ? resources->GetTexture(path) : nullptr;
    if (texture == nullptr) {
        // A missing file is cached with one use; give it back so that the cache holds nothing for this model.
        if (resources != nullptr) resources->ReleaseTexture(path);
        return kStatusNoModelFile;
    }
    image.loader_ = loader;
    image.id_ = document.id;
    image.name_ = document.name;
    image.file_ = document.file;
    image.path_ = path;
    image.texture_ = texture;
    return 0;
}

namespace Internal {

ModelImage* LibraryImages::Find(std::string_view id) const {
    for (uint32_t i = 0; i < count; ++i) {
        if (images[i].GetId() == id) return &images[i];
    }
    return nullptr;
}

void LibraryImages::Release() {
    for (uint32_t i = 0; i < count; ++i) images[i].Release();
    images.reset();
    count = 0;
}

}  // namespace Internal

}  // namespace sce::SampleUtil::Graphics::Collada
