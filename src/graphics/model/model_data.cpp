/*
 * Builds a runtime model from its document, answers lookups in it and takes it apart again.
 * LoadDocument reads the sections into a temporary document and hands it to BuildColladaData,
 * which works in dependency order: materials use the images, meshes the geometry and skins, the
 * scene the meshes, and the bake the animations and the scene. Once the arguments pass the null
 * check, a failing step goes through ReleaseContents, so the model ends up either complete or
 * empty.
 */
#include "graphics/model/model_data.h"

#include "graphics/model/model_effect.h"
#include "graphics/model/model_geometry.h"
#include "graphics/model/model_material.h"
#include "graphics/model/model_section_reader.h"
#include "graphics/model/model_skin.h"
#include "graphics/core/graphics_loader.h"

namespace sce::SampleUtil::Graphics::Collada {

ColladaData::~ColladaData() = default;

namespace Internal {

LibraryMaterials::~LibraryMaterials() { Release(); }

// The result points into the array and dangles once Release has run.
MaterialImpl* LibraryMaterials::Find(std::string_view id) const {
    for (uint32_t i = 0; i < count; ++i) {
        if (materials[i].id == id) return &materials[i];
    }
    return nullptr;
}

MaterialImpl* LibraryMaterials::Get(uint32_t index) const { return index < count ? &materials[index] : nullptr; }

void LibraryMaterials::Release() {
    // Programs go back while the materials still exist. Setting count to 0 afterwards makes a
    // second call, such as the destructor's, do nothing.
    for (uint32_t i = 0; i < count; ++i) ReleaseMaterialPrograms(materials[i]);
    materials.reset();
    count = 0;
}

ColladaDataImpl::ColladaDataImpl() = default;

// Releases explicitly because members are destroyed in reverse order of declaration, which would
// take the skeleton lists before the scene that was built with them.
ColladaDataImpl::~ColladaDataImpl() { ReleaseContents(); }

Material* ColladaDataImpl::FindMaterial(const std::string& id) const { return materials_.Find(id); }

Material* ColladaDataImpl::GetMaterial(uint32_t index) const { return materials_.Get(index); }

Mesh* ColladaDataImpl::FindMeshByControllerId(const std::string& id) const {
    // The qualifier is needed: unqualified, the name would find this member function instead of
    // the free one.
    return Internal::FindMeshByControllerId(meshes_, id);
}

Mesh* ColladaDataImpl::FindMeshByGeometryId(const std::string& id) const {
    return Internal::FindMeshByGeometryId(meshes_, id);
}

Mesh* ColladaDataImpl::GetMesh(uint32_t index) const {
    return index < meshes_.meshes.size() ? meshes_.meshes[index].get() : nullptr;
}

int32_t ColladaDataImpl::ReleaseContents() {
    // Users go before what they were built from: the scene before skeletons and meshes, the meshes
    // before materials, the materials before images. Keep this order when adding a library.
    ReleaseAnimationSet(animationSet_);
    visualScene_.reset();  // its destructor releases the node contents: effect instances, skins
    skeletons_.clear();
    animations_.reset();
    meshes_.meshes.clear();  // each part gives its vertex and index buffers back
    materials_.Release();
    images_.Release();
    return 0;
}

int32_t ColladaDataImpl::LoadDocument(ColladaDataImpl* data, const char* path, ColladaLoader* loader,
                                      float frameStep) {
    if (data == nullptr || path == nullptr || loader == nullptr) return kStatusNullArgument;
    // Destroyed on return, whether the load succeeds or fails, so nothing kept in the model may
    // point into the document.
    auto document = std::make_unique<Dae::Collada>();
    document->modelPath = path;
    if (ReadModelSections(*document) != 0) return kStatusRefused;
    return BuildColladaData(data, document.get(), path, loader, frameStep);
}

int32_t BuildImageLibrary(LibraryImages& library, ColladaLoader* loader, const std::string& modelPath,
                          const Dae::Image::LibraryImages& document) {
    library.Release();
    const auto count = static_cast<uint32_t>(document.images.size());
    if (count == 0) return 0;
    library.images = std::make_unique<ModelImage[]>(count);
    library.count = count;
    for (uint32_t i = 0; i < count; ++i) {
        // Only negative results count as failures, and the code is passed on unchanged so that the
        // caller can tell a missing image from a malformed document.
        if (const int32_t result = ResolveModelImage(library.images[i], loader, modelPath, document.images[i]);
            result < 0) {
            library.Release();
            return result;
        }
    }
    return 0;
}

namespace {

// Builds the effects, then one material per document material against them; the effects go when the materials
// have what they need. 0, or -1 for an effect or material that names nothing.
int32_t BuildMaterials(LibraryMaterials& materials, ColladaLoader* loader, const Dae::Collada& document,
                       const LibraryImages& images) {
    LibraryEffects effects;
    for (const Dae::effect::Effect& documentEffect : document.effects) {
        auto effect = std::make_unique<ModelEffect>();
        const int32_t built = BuildEffect(*effect, loader, documentEffect, images);
        // Added before its result is checked, so a failed effect is disposed of with the others
        // when this function returns.
        effects.effects.push_back(std::move(effect));
        if (built != 0) return kStatusRefused;
    }
    // The count covers the whole array before the first material is built. After a failure Release
    // therefore also visits materials that were never built, and ReleaseMaterialPrograms has to
    // accept them in their initial state.
    materials.count = static_cast<uint32_t>(document.materials.size());
    materials.materials = std::make_unique<MaterialImpl[]>(materials.count);
    for (uint32_t i = 0; i < materials.count; ++i) {
        if (BuildMaterial(materials.materials[i], document.materials[i], effects) != 0) return kStatusRefused;
    }
    return 0;
}

}  // namespace

int32_t BuildColladaData(ColladaDataImpl* data, const Dae::Collada* document, const char* path,
                         ColladaLoader* loader, float frameStep) {
    if (data == nullptr || document == nullptr || path == nullptr || loader == nullptr) return kStatusNullArgument;
    ColladaDataImpl& model = *data;
    model.modelPath_ = path;
    model.loader_ = loader;
    // Empties the model and passes the result through; the path and loader stay set.
    const auto fail = [&model](int32_t result) {
        model.ReleaseContents();
        return result;
    };

    if (const int32_t result = BuildImageLibrary(model.images_, loader, model.modelPath_, document->images);
        result < 0) {
        return fail(result);
    }
    if (BuildMaterials(model.materials_, loader, *document, model.images_) != 0) return fail(kStatusRefused);

    // Geometry and skins exist only until the meshes have copied what they need.
    {
        // Declared before the skins, which are built from it, so an early return destroys the
        // skins first.
        geometry::LibraryGeometries geometries;
        if (const int32_t result = BuildGeometryLibrary(geometries, document->geometries, loader); result < 0) {
            return fail(result);
        }
        controller::LibraryControllers skins;
        // The skins must succeed first: the || stops before the meshes when they fail.
        if (BuildSkinLibrary(skins, loader, document->controllers, geometries) != 0 ||
            BuildMeshLibrary(model.meshes_, loader, skins, geometries) != 0) {
            return fail(kStatusRefused);
        }
        geometries.meshes.clear();
        ReleaseSkinLibrary(skins);
    }

    model.animations_ = std::make_unique<LibraryTransformAnimations>();
    if (BuildLibraryTransformAnimations(*model.animations_, document->animations) != 0) return fail(kStatusRefused);

    // Only the first visual scene becomes the model's scene, whatever the scene section names.
    if (document->visualScenes.visualScenes.empty()) return fail(kStatusRefused);
    // The scene is stored in the model before it is built, so a failure part way is cleaned up by
    // ReleaseContents like the rest.
    model.visualScene_ = std::make_unique<VisualSceneImpl>();
    if (BuildVisualScene(*model.visualScene_, loader, document->visualScenes.visualScenes[0], model.meshes_,
                         model.skeletons_, &model) != 0) {
        return fail(kStatusRefused);
    }
    // Comes last because it runs the animations on the finished scene's tree. An animation over
    // the bake limits fails the whole load, not just its playback.
    if (BakeNodeAnimation(model.animationSet_, *model.animations_, *model.visualScene_, frameStep) != 0) {
        return fail(kStatusRefused);
    }
    return 0;
}

}  // namespace Internal
}  // namespace sce::SampleUtil::Graphics::Collada
