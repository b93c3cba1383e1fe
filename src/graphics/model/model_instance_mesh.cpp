/*
 * Builds, copies, draws and tears down mesh instances. Both build functions reset the instance
 * through BeginMeshInstance and then bind parts to materials; the controller variant also
 * registers a skeleton list and binds a skin. A clone takes its parts from an existing instance
 * instead, and needs that instance's skeleton list to bind a skin of its own. Drawing runs from
 * the instance to its parts to their effect instances, with the skin's current palette passed down
 * unchanged.
 */
#include "graphics/model/model_instance_mesh.h"
#include "graphics/core/graphics_loader.h"

#include <cstdio>

#include "graphics/model/model_data.h"
#include "graphics/model/model_loader_access.h"
#include "graphics/model/model_material.h"
#include "platform/os/log_sink.h"

namespace sce::SampleUtil::Graphics::Collada::Internal {

namespace {

// Binds part after part to its instance material (and, with a model, that material's parameter block for pass 0):
// 0, -1 (after the message) at the first part without a binding, or kMalformedScene for a binding whose target
// names nothing.
int32_t BindInstanceParts(InstanceMeshImpl& instance, ColladaLoader* loader, Mesh& mesh,
                          const Dae::Common::BindMaterial* bindMaterial, ColladaData* model) {
    // The whole array exists before the first part is bound. If part 2 of 4 finds no binding,
    // parts 0 and 1 stay bound while parts 2 and 3 have a null meshPart, which Draw and AddEffect
    // skip.
    instance.parts = std::make_unique<InstanceMeshPartImpl[]>(instance.partCount);
    const Dae::Common::TechniqueCommon* technique = bindMaterial ? bindMaterial->technique.get() : nullptr;
    for (uint32_t i = 0; i < instance.partCount; ++i) {
        const MeshPart* meshPart = mesh.GetMeshPart(i);
        const Dae::Common::InstanceMaterial* binding = nullptr;
        if (technique != nullptr) {
            for (const Dae::Common::InstanceMaterial& candidate : technique->instanceMaterials) {
                if (candidate.symbol == meshPart->GetMaterialSymbol()) {
                    binding = &candidate;
                    break;
                }
            }
        }
        if (binding == nullptr) {
            plat::os::LogOut("materialId %s was not found\n", meshPart->GetMaterialSymbol().c_str());
            return kStatusRefused;
        }
        std::string_view materialId;
        if (!Dae::ReferenceId(binding->target, materialId)) return kMalformedScene;
        Material* material = nullptr;
        if (model != nullptr) {
            material = model->FindMaterial(std::string(materialId));
            if (material == nullptr) return kMalformedScene;
        }
        InstanceMeshPartImpl& part = instance.parts[i];
        // loader and meshPart must be set before AddEffect below: it passes both to the new effect
        // instance, and with a null meshPart it would return 0 without making one.
        part.loader = loader;
        part.meshPart = meshPart;
        part.materialId = std::string(materialId);
        if (material != nullptr) part.AddEffect(material->GetParameterBlock(), 0);
    }
    return 0;
}

MatrixChangeListener* ListenerOf(ColladaLoader* loader) {
    return loader != nullptr ? loader->GetMatrixChangeListener() : nullptr;
}

}  // namespace

InstanceMeshPartImpl::~InstanceMeshPartImpl() { ReleaseEffects(); }

void InstanceMeshPartImpl::Draw(GraphicsContext* context, UniformBuffer* palette, int32_t pass) {
    if (meshPart == nullptr) return;
    // Nothing is filtered by pass here; each effect instance gets the call together with the pass
    // number.
    for (const auto& effect : effects) {
        DrawModelEffectInstance(*effect, context, meshPart->GetVertexBuffer(), palette, meshPart->GetIndexBuffer(),
                                static_cast<uint16_t>(meshPart->GetIndexCount()), pass);
    }
}

void InstanceMeshPartImpl::BindParameters(ShaderParameterReference* reference) {
    for (const auto& effect : effects) BindParameterReference(*effect, reference);
}

int32_t InstanceMeshPartImpl::AddEffect(Graphics::Effect::EffectData* block, int32_t pass) {
    if (meshPart == nullptr) return 0;  // a part without a material binding has nothing to draw
    // The effect instance lives on the heap, so its address stays the same when the vector grows.
    auto effect = std::make_unique<EffectInstance>();
    const int32_t result = InitModelEffectInstance(*effect, loader, meshPart, block, pass);
    if (result != 0) return result;
    effects.push_back(std::move(effect));
    return 0;
}

// Each effect instance is reset before the vector deletes it. A call on an empty list does
// nothing, so ReleaseContents and then the part's own destructor can both run this.
void InstanceMeshPartImpl::ReleaseEffects() {
    for (const auto& effect : effects) ResetModelEffectInstance(*effect);
    effects.clear();
}

InstanceMeshImpl::~InstanceMeshImpl() { ReleaseContents(); }

void InstanceMeshImpl::BindParameters(ShaderParameterReference* reference) {
    for (uint32_t i = 0; i < partCount; ++i) parts[i].BindParameters(reference);
}

void InstanceMeshImpl::Draw(const Matrix4& world, GraphicsContext* context, int32_t pass) {
    if (partCount == 0) return;
    if (listener != nullptr) listener->OnWorldMatrixChanged(world, context, pass);
    // Draw only fetches the palette. UpdateSkin is what brings it up to date, so it has to run
    // after the pose changes and before this call.
    UniformBuffer* palette = skin ? skin->GetCurrentPalette() : nullptr;
    for (uint32_t i = 0; i < partCount; ++i) parts[i].Draw(context, palette, pass);
}

// Parts ahead of a failing one keep their new effect instance: if part 1 of 3 fails, part 0 has
// one and part 2 is not tried.
int32_t InstanceMeshImpl::AddEffect(Graphics::Effect::EffectData* block, int32_t pass) {
    for (uint32_t i = 0; i < partCount; ++i) {
        if (const int32_t result = parts[i].AddEffect(block, pass); result != 0) return result;
    }
    return 0;
}

// partCount bounds the loops over parts and GetPart, so it has to drop to 0 along with the array.
// The mesh, loader and listener pointers stay set.
void InstanceMeshImpl::ReleaseContents() {
    for (uint32_t i = 0; i < partCount; ++i) parts[i].ReleaseEffects();
    parts.reset();
    partCount = 0;
    skeletons = nullptr;
    skin.reset();
}

namespace {

// The state both kinds of instance start from: the mesh and its part count, no skeletons, no skin.
void BeginMeshInstance(InstanceMeshImpl& instance, ColladaLoader* loader, Mesh& mesh) {
    instance.loader = loader;
    instance.listener = ListenerOf(loader);
    instance.mesh = &mesh;
    instance.skeletons = nullptr;
    instance.skin.reset();
    instance.partCount = mesh.GetMeshPartCount();
}

}  // namespace

int32_t BuildGeometryInstance(InstanceMeshImpl& instance, ColladaLoader* loader, Mesh& mesh,
                              const Dae::Common::BindMaterial* bindMaterial, ColladaData* model) {
    BeginMeshInstance(instance, loader, mesh);
    // With a count of 0 no array is made and a null bindMaterial does not matter; Draw returns at
    // once for such an instance.
    if (instance.partCount == 0) return 0;
    return BindInstanceParts(instance, loader, mesh, bindMaterial, model);
}

int32_t BuildControllerInstance(InstanceMeshImpl& instance, ColladaLoader* loader, Mesh& mesh,
                                const Dae::Controller::InstanceController& record, SkeletonListRegister& skeletons,
                                Node& root, ColladaData* model) {
    BeginMeshInstance(instance, loader, mesh);
    // Parts are bound first, so a missing binding returns before anything is added to the skeleton
    // register.
    if (const int32_t bound = BindInstanceParts(instance, loader, mesh, record.bindMaterial.get(), model);
        bound != 0) {
        return bound;
    }
    auto list = std::make_unique<SkeletonList>(record.skeletons);
    // The raw pointer is taken before the move, which leaves `list` empty. The list object itself
    // does not move, so the pointer holds for as long as the register keeps it.
    instance.skeletons = list.get();
    skeletons.push_back(std::move(list));
    instance.skin = BindSkin(*instance.skeletons, mesh, loader, root);
    // When the joints are not found, the list stays in the register and instance.skeletons stays
    // set, but the instance has no skin.
    return instance.skin ? 0 : kMalformedScene;
}

int32_t CloneInstanceMesh(InstanceMeshImpl& instance, ColladaLoader* loader, const InstanceMeshImpl& source,
                          Node& newRoot) {
    // The copy takes over the source's loader and listener; the `loader` argument serves only to
    // bind the new skin.
    instance.loader = source.loader;
    instance.listener = source.listener;
    instance.mesh = source.mesh;
    instance.partCount = source.partCount;
    instance.parts = std::make_unique<InstanceMeshPartImpl[]>(instance.partCount);
    for (uint32_t i = 0; i < instance.partCount; ++i) {
        InstanceMeshPartImpl& part = instance.parts[i];
        const InstanceMeshPartImpl& from = source.parts[i];
        part.loader = from.loader;
        part.meshPart = from.meshPart;
        part.materialId = from.materialId;
        part.effects.reserve(from.effects.size());
        for (const auto& effect : from.effects) {
            // Each part needs effect instances of its own, since ReleaseEffects resets and deletes
            // them with the part that holds them.
            auto copy = std::make_unique<EffectInstance>();
            CopyModelEffectInstance(*copy, *effect);
            part.effects.push_back(std::move(copy));
        }
    }
    instance.skeletons = nullptr;
    instance.skin.reset();
    // A source without a skeleton list counts as unskinned. As clones keep no list, cloning a
    // clone gives an instance without a skin and still returns 0.
    if (source.skeletons == nullptr || source.mesh == nullptr) return 0;
    instance.skin = BindSkin(*source.skeletons, *source.mesh, loader, newRoot);
    return instance.skin ? 0 : kMalformedScene;
}

}  // namespace sce::SampleUtil::Graphics::Collada::Internal
