/*
 * Fills InstanceMeshImpl objects in one of three ways: from a geometry record, from a controller
 * record, or by copying an existing instance into another tree. The two record builds share one
 * binding step, which gives each mesh part the id of its material; the controller build then adds
 * a skeleton list and a skin. The copy takes its part bindings from the source and binds a fresh
 * skin under the new root, using the source's skeleton list.
 */
#include "graphics/model_instance_mesh.h"

#include <cstdio>

namespace sce::SampleUtil::Graphics::Collada::Internal {

namespace {

// Binds part after part to its instance material: 0, -1 (after the message) at the first part without one, or
// kMalformedScene for a binding whose target names nothing.
int32_t BindInstanceParts(InstanceMeshImpl& instance, ColladaLoader* loader, Mesh& mesh,
                          const Dae::Common::BindMaterial* bindMaterial) {
    instance.parts = std::make_unique<InstanceMeshPartImpl[]>(instance.partCount);
    const Dae::Common::TechniqueCommon* technique = bindMaterial ? bindMaterial->technique.get() : nullptr;
    for (uint32_t i = 0; i < instance.partCount; ++i) {
        const MeshPart* meshPart = mesh.GetMeshPart(i);
        const Dae::Common::InstanceMaterial* binding = nullptr;
        if (technique != nullptr) {
            // The first matching symbol wins: with symbols A, B, B, a part asking for B takes the
            // second record.
            for (const Dae::Common::InstanceMaterial& candidate : technique->instanceMaterials) {
                if (candidate.symbol == meshPart->GetMaterialSymbol()) {
                    binding = &candidate;
                    break;
                }
            }
        }
        // A null technique also ends here, so a mesh with parts cannot be built without bind
        // material data.
        if (binding == nullptr) {
            std::printf("materialId %s was not found\n", meshPart->GetMaterialSymbol().c_str());
            return -1;
        }
        std::string_view materialId;
        if (!Dae::ReferenceId(binding->target, materialId)) return kMalformedScene;
        InstanceMeshPartImpl& part = instance.parts[i];
        part.loader = loader;
        part.meshPart = meshPart;
        part.materialId = std::string(materialId);
    }
    return 0;
}

}  // namespace

int32_t BuildGeometryInstance(InstanceMeshImpl& instance, ColladaLoader* loader, Mesh& mesh,
                              const Dae::Common::BindMaterial* bindMaterial) {
    instance.loader = loader;
    instance.mesh = &mesh;
    instance.skeletons = nullptr;
    instance.skin.reset();
    instance.partCount = mesh.GetMeshPartCount();
    if (instance.partCount == 0) return 0;
    return BindInstanceParts(instance, loader, mesh, bindMaterial);
}

int32_t BuildControllerInstance(InstanceMeshImpl& instance, ColladaLoader* loader, Mesh& mesh,
                                const Dae::Controller::InstanceController& record, SkeletonListRegister& skeletons,
                                Node& root) {
    instance.loader = loader;
    instance.mesh = &mesh;
    instance.skeletons = nullptr;
    instance.skin.reset();
    instance.partCount = mesh.GetMeshPartCount();
    // Materials are bound before the skeleton list is made, so a failed binding leaves nothing
    // behind in the register.
    if (const int32_t bound = BindInstanceParts(instance, loader, mesh, record.bindMaterial.get()); bound != 0) {
        return bound;
    }
    auto list = std::make_unique<SkeletonList>(record.skeletons);
    // The raw pointer is taken before the move empties `list`; the register then owns the object,
    // whose address stays the same.
    instance.skeletons = list.get();
    skeletons.push_back(std::move(list));
    instance.skin = BindSkin(*instance.skeletons, mesh, loader, root);
    return instance.skin ? 0 : kMalformedScene;
}

int32_t CloneInstanceMesh(InstanceMeshImpl& instance, ColladaLoader* loader, const InstanceMeshImpl& source,
                          Node& newRoot) {
    instance.loader = source.loader;
    instance.mesh = source.mesh;
    instance.partCount = source.partCount;
    instance.parts = std::make_unique<InstanceMeshPartImpl[]>(instance.partCount);
    for (uint32_t i = 0; i < instance.partCount; ++i) {
        InstanceMeshPartImpl& part = instance.parts[i];
        const InstanceMeshPartImpl& from = source.parts[i];
        part.loader = from.loader;
        part.meshPart = from.meshPart;
        part.materialId = from.materialId;
    }
    instance.skeletons = nullptr;
    instance.skin.reset();
    // Copies end up with null skeletons, so copying a copy gives no skin. Clone from the template
    // instance to keep skinning.
    if (source.skeletons == nullptr || source.mesh == nullptr) return 0;
    instance.skin = BindSkin(*source.skeletons, *source.mesh, loader, newRoot);
    return instance.skin ? 0 : kMalformedScene;
}

}  // namespace sce::SampleUtil::Graphics::Collada::Internal
