// A loaded model (ColladaData): the runtime form of one model document.
//
// The model loader creates an empty ColladaDataImpl and asks it to load itself from a path and an animation frame
// step. Loading reads the model's nine section files into a document, converts it library by library (images,
// effects and materials, geometry, skins and meshes, animations, the first visual scene, the baked animation) and
// throws the document away; effects, CPU geometry and skins exist only during the conversion. The caller of the
// load owns the result and gives it back with ReleaseResource, after every instanced scene made from it.
//
// A document the model cannot be built from fails the load and leaves the model empty: a malformed section, an
// image without its file (-6), an effect, material or scene reference that names nothing, a skin or animation that
// cannot be built, and a document without a visual scene (-1).
#pragma once
#include "graphics/core/resource.h"

#include <cstdint>
#include <memory>
#include <string>

#include "graphics/model/model_animation.h"
#include "graphics/model/model_animation_set.h"
#include "graphics/model/model_document.h"
#include "graphics/model/model_image.h"
#include "graphics/model/model_mesh.h"
#include "graphics/model/model_node.h"

namespace sce::SampleUtil::Graphics::Collada {

class ColladaLoader;
class Material;

class ColladaData : public Resource {
public:
    ~ColladaData() override;
    virtual ColladaLoader* GetLoader() const = 0;
    // Lookups compare whole ids byte for byte and give the first match in library order; index queries give null
    // for an index at or past the count.
    virtual ModelImage* FindImage(const std::string& id) const = 0;
    virtual ModelImage* GetImage(uint32_t index) const = 0;
    virtual uint32_t GetImageCount() const = 0;
    virtual Material* FindMaterial(const std::string& id) const = 0;
    virtual Material* GetMaterial(uint32_t index) const = 0;
    virtual uint32_t GetMaterialCount() const = 0;
    virtual Mesh* FindMeshByControllerId(const std::string& id) const = 0;
    virtual Mesh* FindMeshByGeometryId(const std::string& id) const = 0;
    virtual Mesh* GetMesh(uint32_t index) const = 0;
    virtual uint32_t GetMeshCount() const = 0;
    virtual VisualScene* GetVisualScene() const = 0;
    virtual const AnimationSet* GetAnimationSet() const = 0;
};

namespace Internal {

class MaterialImpl;

// The model's materials, one per document material in document order.
class LibraryMaterials {
public:
    virtual ~LibraryMaterials();
    MaterialImpl* Find(std::string_view id) const;
    MaterialImpl* Get(uint32_t index) const;
    // Gives every material's programs back, then destroys the array.
    void Release();

    std::unique_ptr<MaterialImpl[]> materials;
    uint32_t count = 0;
};

class ColladaDataImpl final : public ColladaData, public SampleUtil::Impl::ResourceImpl {
public:
    ColladaDataImpl();
    ~ColladaDataImpl() override;
    const char* GetTypeName() const override { return "Graphics::Collada::ColladaData"; }

    ColladaLoader* GetLoader() const override { return loader_; }
    ModelImage* FindImage(const std::string& id) const override { return images_.Find(id); }
    ModelImage* GetImage(uint32_t index) const override { return images_.Get(index); }
    uint32_t GetImageCount() const override { return images_.count; }
    Material* FindMaterial(const std::string& id) const override;
    Material* GetMaterial(uint32_t index) const override;
    uint32_t GetMaterialCount() const override { return materials_.count; }
    Mesh* FindMeshByControllerId(const std::string& id) const override;
    Mesh* FindMeshByGeometryId(const std::string& id) const override;
    Mesh* GetMesh(uint32_t index) const override;
    uint32_t GetMeshCount() const override { return static_cast<uint32_t>(meshes_.meshes.size()); }
    VisualScene* GetVisualScene() const override { return visualScene_.get(); }
    const AnimationSet* GetAnimationSet() const override { return &animationSet_; }

    const std::string& GetModelPath() const { return modelPath_; }
    const SkeletonListRegister& GetSkeletonLists() const { return skeletons_; }

    // Reads the model's section files and converts them. 0, -3 when path or loader is null, -1 when a section is
    // malformed, else the failing build's result (the caller then destroys the data).
    static int32_t LoadDocument(ColladaDataImpl* data, const char* path, ColladaLoader* loader, float frameStep);
    // Releases, in this order: the animation set, the visual scene, the skeleton lists, the animation library, the
    // meshes' buffers, the materials' programs, the images' textures. The model is empty again. 0.
    int32_t ReleaseContents();

private:
    friend int32_t BuildColladaData(ColladaDataImpl* data, const Dae::Collada* document, const char* path,
                                    ColladaLoader* loader, float frameStep);

    ColladaLoader* loader_ = nullptr;  // not owned
    std::string modelPath_;
    LibraryImages images_;
    LibraryMaterials materials_;
    std::unique_ptr<LibraryTransformAnimations> animations_;
    LibraryMeshes meshes_;
    AnimationSet animationSet_;
    std::unique_ptr<VisualSceneImpl> visualScene_;
    SkeletonListRegister skeletons_;
};

// Converts a document into the model data, in the order given at the top of this file. 0; -3 when document, path
// or loader is null; otherwise the first failure (after ReleaseContents).
int32_t BuildColladaData(ColladaDataImpl* data, const Dae::Collada* document, const char* path,
                         ColladaLoader* loader, float frameStep);
// One image per document image, in order. 0, or the first failure of ResolveModelImage (the images resolved before
// it are given back and the library is empty).
int32_t BuildImageLibrary(LibraryImages& library, ColladaLoader* loader, const std::string& modelPath,
                          const Dae::Image::LibraryImages& document);

}  // namespace Internal
}  // namespace sce::SampleUtil::Graphics::Collada
