#include "graphics/model_instance_mesh.h"

#include <cstdio>

namespace sce::SampleUtil::Graphics::Collada::Internal {

namespace {

// Binds part after part to its instance material; false (after the message) at the first part without one.
bool BindInstanceParts(InstanceMeshImpl& instance, ColladaLoader* loader, Mesh& mesh,
                       const Dae::Common::BindMaterial* bindMaterial) {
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
        std::string_view materialId;
        if (binding == nullptr || !Dae::ReferenceId(binding->target, materialId)) {
            std::printf("materialId %s was not found\n", meshPart->GetMaterialSymbol().c_str());
            return false;
        }
        InstanceMeshPartImpl& part = instance.parts[i];
        part.loader = loader;
        part.meshPart = meshPart;
        part.materialId = std::string(materialId);
    }
    return true;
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
    return BindInstanceParts(instance, loader, mesh, bindMaterial) ? 0 : -1;
}

int32_t BuildControllerInstance(InstanceMeshImpl& instance, ColladaLoader* loader, Mesh& mesh,
                                const Dae::Controller::InstanceController& record, SkeletonListRegister& skeletons,
                                Node& root) {
    instance.loader = loader;
    instance.mesh = &mesh;
    instance.skeletons = nullptr;
    instance.skin.reset();
    instance.partCount = mesh.GetMeshPartCount();
    if (!BindInstanceParts(instance, loader, mesh, record.bindMaterial.get())) return -1;
    auto list = std::make_unique<SkeletonList>(record.skeletons);
    instance.skeletons = list.get();
    skeletons.push_back(std::move(list));
    instance.skin = BindSkin(*instance.skeletons, mesh, loader, root);
    return instance.skin ? 0 : -1;
}

}  // namespace sce::SampleUtil::Graphics::Collada::Internal
