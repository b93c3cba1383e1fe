// Mesh instances: a Mesh placed in a node, one part per mesh part, and the skin of a skinned mesh.
//
// This is the scene-graph side that building a model needs: which mesh a node holds, which instance material
// binds each part's material symbol, and the skin palettes. Effect instances and drawing belong to the material
// layer and are attached to the parts there.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "graphics/model_document.h"
#include "graphics/model_mesh.h"
#include "graphics/model_node.h"
#include "graphics/model_skin.h"

namespace sce::SampleUtil::Graphics::Collada {

class InstanceMeshPart {
public:
    virtual ~InstanceMeshPart() = default;
};

class InstanceMesh {
public:
    virtual ~InstanceMesh() = default;
    virtual void UpdateSkin() = 0;  // the skin's palette update; nothing without a skin
    virtual uint32_t GetPartCount() const = 0;
    virtual InstanceMeshPart* GetPart(uint32_t index) const = 0;  // null when index >= the count
    virtual Mesh* GetMesh() const = 0;
};

namespace Internal {

class InstanceMeshPartImpl final : public InstanceMeshPart {
public:
    ColladaLoader* loader = nullptr;     // not owned
    const MeshPart* meshPart = nullptr;  // not owned
    std::string materialId;              // the bound material's id (the instance material's target less '#')
};

class InstanceMeshImpl final : public InstanceMesh {
public:
    void UpdateSkin() override {
        if (skin) skin->UpdatePalette();
    }
    uint32_t GetPartCount() const override { return partCount; }
    InstanceMeshPart* GetPart(uint32_t index) const override { return index < partCount ? &parts[index] : nullptr; }
    Mesh* GetMesh() const override { return mesh; }

    ColladaLoader* loader = nullptr;            // not owned; its matrix-change listener is told of draws
    Mesh* mesh = nullptr;                       // not owned
    const SkeletonList* skeletons = nullptr;    // owned by the model's register; template controller instances only
    uint32_t partCount = 0;
    std::unique_ptr<InstanceMeshPartImpl[]> parts;
    std::unique_ptr<InstanceSkin> skin;
};

// A mesh instance from an instance-geometry record: one part per mesh part, each bound through the first instance
// material whose symbol equals the part's material symbol. 0, or -1 (after "materialId %s was not found") when a
// part has no binding; the parts before it keep theirs.
int32_t BuildGeometryInstance(InstanceMeshImpl& instance, ColladaLoader* loader, Mesh& mesh,
                              const Dae::Common::BindMaterial* bindMaterial);
// The same for an instance-controller record, then its skeleton list (handed to the register) and its skin bound
// under `root`. 0, or -1 when a part has no binding (no skin is made). Both give kMalformedScene for a binding
// whose target names nothing, and the controller build for a skin whose joints cannot all be found.
int32_t BuildControllerInstance(InstanceMeshImpl& instance, ColladaLoader* loader, Mesh& mesh,
                                const Dae::Controller::InstanceController& record, SkeletonListRegister& skeletons,
                                Node& root);

// Makes `instance` a copy of a template mesh instance inside another tree: the mesh, the parts with copies of their
// effect instances, and (for a template controller instance) a new skin whose joints are found under `newRoot`.
// The copy keeps no skeleton list. 0, or kMalformedScene when the skin's joints are not all under `newRoot`.
int32_t CloneInstanceMesh(InstanceMeshImpl& instance, ColladaLoader* loader, const InstanceMeshImpl& source,
                          Node& newRoot);

}  // namespace Internal
}  // namespace sce::SampleUtil::Graphics::Collada
