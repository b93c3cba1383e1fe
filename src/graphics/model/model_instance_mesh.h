// Mesh instances: a Mesh placed in a node, one part per mesh part, and the skin of a skinned mesh.
//
// Each part carries the effect instances it draws with: the one its material gives it for pass 0 when the model
// is built, and any that AddEffect adds for other passes. Drawing a mesh instance tells the loader's
// matrix-change listener the instance's world matrix once, then draws every part with the skin's current palette
// (or none), and each part draws the effect instances made for the pass asked for.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/model/model_document.h"
#include "graphics/model/model_effect_instance.h"
#include "graphics/model/model_mesh.h"
#include "graphics/model/model_node.h"
#include "graphics/model/model_skin.h"

namespace sce::SampleUtil::Graphics {
class GraphicsContext;
class UniformBuffer;
}  // namespace sce::SampleUtil::Graphics

namespace sce::SampleUtil::Graphics::Collada {

class ColladaData;
class MatrixChangeListener;
class ShaderParameterReference;

class InstanceMeshPart {
public:
    virtual ~InstanceMeshPart() = default;
    // Draws every effect instance of the pass; `palette` is bound as the vertex stage's constant buffer 1.
    virtual void Draw(GraphicsContext* context, UniformBuffer* palette, int32_t pass) = 0;
    virtual void BindParameters(ShaderParameterReference* reference) = 0;
    // A new effect instance of the block for the pass. 0, or the instance's failure (it is then not kept).
    virtual int32_t AddEffect(Graphics::Effect::EffectData* block, int32_t pass) = 0;
};

class InstanceMesh {
public:
    virtual ~InstanceMesh() = default;
    virtual void UpdateSkin() = 0;  // the skin's palette update; nothing without a skin
    virtual void BindParameters(ShaderParameterReference* reference) = 0;
    // Nothing without parts; otherwise the listener hears `world` once, then every part draws.
    virtual void Draw(const Matrix4& world, GraphicsContext* context, int32_t pass) = 0;
    virtual uint32_t GetPartCount() const = 0;
    virtual InstanceMeshPart* GetPart(uint32_t index) const = 0;  // null when index >= the count
    virtual Mesh* GetMesh() const = 0;
    // Every part in order; the first failure ends the walk and is returned.
    virtual int32_t AddEffect(Graphics::Effect::EffectData* block, int32_t pass) = 0;
};

namespace Internal {

class InstanceMeshPartImpl final : public InstanceMeshPart {
public:
    ~InstanceMeshPartImpl() override;

    void Draw(GraphicsContext* context, UniformBuffer* palette, int32_t pass) override;
    void BindParameters(ShaderParameterReference* reference) override;
    int32_t AddEffect(Graphics::Effect::EffectData* block, int32_t pass) override;
    // Resets and deletes every effect instance.
    void ReleaseEffects();

    ColladaLoader* loader = nullptr;     // not owned
    const MeshPart* meshPart = nullptr;  // not owned; null for a part that found no material binding
    std::vector<std::unique_ptr<EffectInstance>> effects;
    std::string materialId;  // the bound material's id (the instance material's target less '#')
};

class InstanceMeshImpl final : public InstanceMesh {
public:
    ~InstanceMeshImpl() override;

    void UpdateSkin() override {
        if (skin) skin->UpdatePalette();
    }
    void BindParameters(ShaderParameterReference* reference) override;
    void Draw(const Matrix4& world, GraphicsContext* context, int32_t pass) override;
    uint32_t GetPartCount() const override { return partCount; }
    InstanceMeshPart* GetPart(uint32_t index) const override { return index < partCount ? &parts[index] : nullptr; }
    Mesh* GetMesh() const override { return mesh; }
    int32_t AddEffect(Graphics::Effect::EffectData* block, int32_t pass) override;
    // The parts with their effect instances and the skin; the skeleton list is forgotten (the register owns it).
    void ReleaseContents();

    MatrixChangeListener* listener = nullptr;  // the loader's; not owned
    ColladaLoader* loader = nullptr;           // not owned
    Mesh* mesh = nullptr;                      // not owned
    const SkeletonList* skeletons = nullptr;   // owned by the model's register; template controller instances only
    uint32_t partCount = 0;
    std::unique_ptr<InstanceMeshPartImpl[]> parts;
    std::unique_ptr<InstanceSkin> skin;
};

// A mesh instance from an instance-geometry record: one part per mesh part, each bound through the first instance
// material whose symbol equals the part's material symbol and given that material's parameter block for pass 0
// (when a model is given: CPU-only builds make no effect instances). 0, or -1 (after "materialId %s was not
// found") when a part has no binding; the parts before it keep theirs. kMalformedScene for a binding whose target
// is empty or names no material of the model.
int32_t BuildGeometryInstance(InstanceMeshImpl& instance, ColladaLoader* loader, Mesh& mesh,
                              const Dae::Common::BindMaterial* bindMaterial, ColladaData* model = nullptr);
// The same for an instance-controller record, then its skeleton list (handed to the register) and its skin bound
// under `root`. 0, -1 when a part has no binding (no skin is made), kMalformedScene as above or when the skin's
// joints cannot all be found.
int32_t BuildControllerInstance(InstanceMeshImpl& instance, ColladaLoader* loader, Mesh& mesh,
                                const Dae::Controller::InstanceController& record, SkeletonListRegister& skeletons,
                                Node& root, ColladaData* model = nullptr);

// Makes `instance` a copy of a template mesh instance inside another tree: the mesh, the parts with copies of their
// effect instances, and (for a template controller instance) a new skin whose joints are found under `newRoot`.
// The copy keeps no skeleton list. 0, or kMalformedScene when the skin's joints are not all under `newRoot`.
int32_t CloneInstanceMesh(InstanceMeshImpl& instance, ColladaLoader* loader, const InstanceMeshImpl& source,
                          Node& newRoot);

}  // namespace Internal
}  // namespace sce::SampleUtil::Graphics::Collada
