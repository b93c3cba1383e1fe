/*
 * Turns a material record into its own copy of the effect it names, and undoes that on release.
 * BuildMaterial looks the effect up, copies its parameter block and description, then asks the
 * resource manager for the programs. The destructor runs ReleaseMaterialPrograms, so built
 * materials need no separate call.
 */
#include "graphics/model/model_material.h"

#include "graphics/model/model_effect.h"
#include "graphics/model/model_loader_access.h"
#include "graphics/model/model_material_codes.h"
#include "graphics/core/graphics_loader.h"

namespace sce::SampleUtil::Graphics::Collada::Internal {

MaterialImpl::~MaterialImpl() { ReleaseMaterialPrograms(*this); }

int32_t BuildMaterial(MaterialImpl& material, const Dae::Material::Material& document, const LibraryEffects& effects) {
    material.id = document.id;
    std::string_view effectId;
    if (!Dae::ReferenceId(document.effect, effectId)) return kStatusRefused;
    material.effectId = std::string(effectId);
    const ModelEffect* effect = effects.FindEffect(effectId);
    if (effect == nullptr) return kStatusRefused;
    material.parameterBlock.CopyFrom(effect);
    material.description.CopyFrom(effect->description);
    material.loader = effect->loader;
    // Paths and entry points are read from the copied description, which must therefore be filled
    // by now. A program the effect does not hold is not requested.
    if (ResourceManager* resources = ModelResourceManager(material.loader)) {
        const std::string prefix = kModelShaderPathPrefix;
        if (effect->vertexProgram != nullptr) {
            material.vertexProgram = resources->GetVertexProgram(prefix + material.description.vertex.path,
                                                                 material.description.vertex.entry);
        }
        if (effect->fragmentProgram != nullptr) {
            material.fragmentProgram = resources->GetFragmentProgram(prefix + material.description.fragment.path,
                                                                     material.description.fragment.entry);
        }
    }
    return 0;
}

void ReleaseMaterialPrograms(MaterialImpl& material) {
    material.parameterBlock.Clear();
    // The programs go back before the loader is forgotten, since their cache is reached through
    // it. They are null afterwards, so a second call releases nothing.
    ReleaseModelPrograms(material.loader, material.vertexProgram, material.fragmentProgram);
    material.loader = nullptr;
    material.id.clear();
}

}  // namespace sce::SampleUtil::Graphics::Collada::Internal
