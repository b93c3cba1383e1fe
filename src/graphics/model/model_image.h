// Model images: the textures a model's effects sample, one per document image.
//
// Each image's file reference is resolved against the model's folder (model_material_codes.h) and the texture is
// taken from the model loader's resource manager, which loads it from the map archive on first use and counts its
// users afterwards. An image gives its use back when it is destroyed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "graphics/model/model_document.h"

namespace sce::SampleUtil::Graphics {
class Texture;
}

namespace sce::SampleUtil::Graphics::Collada {

class ColladaLoader;

class ModelImage {
public:
    ModelImage() = default;
    ~ModelImage();
    ModelImage(const ModelImage&) = delete;
    ModelImage& operator=(const ModelImage&) = delete;

    const std::string& GetId() const { return id_; }
    const std::string& GetName() const { return name_; }
    const std::string& GetFile() const { return file_; }  // the reference as the document writes it
    const std::string& GetPath() const { return path_; }  // the archive path the texture was taken under
    Texture* GetTexture() const { return texture_; }

    // Gives the texture use back (ReleaseTexture of the resolved path) and forgets everything.
    void Release();

private:
    friend int32_t ResolveModelImage(ModelImage& image, ColladaLoader* loader, const std::string& modelPath,
                                     const Dae::Image::Image& document);

    ColladaLoader* loader_ = nullptr;  // not owned
    std::string id_;
    std::string name_;
    std::string file_;
    std::string path_;
    Texture* texture_ = nullptr;  // one use of the resource manager's cache entry
};

namespace Internal {

// The model's images, one per document image in document order.
class LibraryImages {
public:
    virtual ~LibraryImages() = default;

    // The first image whose id equals `id`, or null.
    ModelImage* Find(std::string_view id) const;
    ModelImage* Get(uint32_t index) const { return index < count ? &images[index] : nullptr; }
    // Gives every image's texture back and empties the library.
    void Release();

    std::unique_ptr<ModelImage[]> images;
    uint32_t count = 0;
};

}  // namespace Internal

// Resolves the image's file against the model path and takes its texture. 0, or -6 when no texture can be had
// for the resolved path (the image then holds nothing; the cache keeps no use of it).
int32_t ResolveModelImage(ModelImage& image, ColladaLoader* loader, const std::string& modelPath,
                          const Dae::Image::Image& document);

}  // namespace sce::SampleUtil::Graphics::Collada
