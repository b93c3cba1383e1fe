// Visual scenes and nodes: a model's scene graph.
//
// A node has an id, a sid, transformation elements (template trees only), a local and a world matrix, its mesh
// instances and its children. Matrices are 16 floats row after row with points as row vectors (p x M), so a
// node's world matrix is its local matrix x its parent's world matrix. Children and mesh instances live in one
// array per node and never move, so node and world-matrix pointers stay valid as long as the tree.
//
// Per frame a user of a tree sets local matrices, then runs the root's UpdateWorldMatrix, then its UpdateSkins.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/model/model_document.h"
#include "graphics/model/model_skin.h"
#include "graphics/model/model_transform.h"

namespace sce::SampleUtil::Graphics {
class GraphicsContext;
namespace Effect {
class EffectData;
}
}  // namespace sce::SampleUtil::Graphics

namespace sce::SampleUtil::Graphics::Collada {

class ColladaData;
class ColladaLoader;
class InstanceMesh;
class ShaderParameterReference;

class Node {
public:
    virtual ~Node() = default;
    virtual std::string GetId() const = 0;
    virtual std::string GetSid() const = 0;
    // Depth-first pre-order: this node, then each child's subtree in index order; the first match wins.
    virtual Node* FindNodeBySid(const std::string& sid) = 0;
    virtual Node* FindNodeById(const std::string& id) = 0;
    // The product of the elements, the one added last applying first to a point; bottom-right set to 1.
    virtual Matrix4& EvaluateElements(Matrix4& out) const = 0;
    virtual void SetLocalMatrix(const float* matrix) = 0;
    virtual Matrix4& GetWorldMatrix(Matrix4& out) const = 0;
    virtual const float* GetWorldMatrixPointer() const = 0;
    // Pre-order: world = local (root) or local x parent's world.
    virtual void UpdateWorldMatrix() = 0;
    // Pre-order: updates the skin palette of every mesh instance.
    virtual void UpdateSkins() = 0;
    // Pre-order: each mesh instance draws with its world matrix (this node's world x `model`), then the children
    // with the same `model`, which places the model's root in the world.
    virtual void Draw(GraphicsContext* context, const Matrix4& model, int32_t pass) = 0;
    // Pre-order over nodes, mesh instances, parts and effect instances: binds what `reference` gives.
    virtual void BindParameters(ShaderParameterReference* reference) = 0;
    // Pre-order: every part gets an effect instance of `block` for the pass. 0, or the first failure (which ends
    // the walk).
    virtual int32_t AddEffect(Graphics::Effect::EffectData* block, int32_t pass) = 0;
    virtual InstanceMesh* GetInstanceMesh(uint32_t index) const = 0;  // null when index >= the count
    virtual uint32_t GetInstanceMeshCount() const = 0;
    virtual uint32_t GetChildCount() const = 0;
    virtual Node* GetChild(uint32_t index) const = 0;  // null when index >= the count
};

class VisualScene {
public:
    virtual ~VisualScene() = default;
    virtual std::string GetId() const = 0;
    virtual std::string GetName() const = 0;
    virtual Node* FindNodeById(const std::string& id) const = 0;
    virtual Node* FindNodeBySid(const std::string& sid) const = 0;
    virtual Node* GetRootNode() const = 0;
};

namespace Internal {

class InstanceMeshImpl;
struct LibraryMeshes;

// What a scene build gives back when the document names something the model cannot be built from: an instance
// reference without an id, a controller id that names no skinned mesh, a material binding without a material, a
// joint that no skeleton holds. It fails the model load.
inline constexpr int32_t kMalformedScene = -4;

// The model's register of skeleton lists: it owns the skeleton references of every skinned mesh instance.
using SkeletonListRegister = std::vector<std::unique_ptr<SkeletonList>>;

class NodeInternal final : public Node {
public:
    NodeInternal();
    ~NodeInternal() override;
    NodeInternal(const NodeInternal&) = delete;
    NodeInternal& operator=(const NodeInternal&) = delete;

    std::string GetId() const override { return id_; }
    std::string GetSid() const override { return sid_; }
    Node* FindNodeBySid(const std::string& sid) override;
    Node* FindNodeById(const std::string& id) override;
    Matrix4& EvaluateElements(Matrix4& out) const override;
    void SetLocalMatrix(const float* matrix) override;
    Matrix4& GetWorldMatrix(Matrix4& out) const override;
    const float* GetWorldMatrixPointer() const override { return world_.data(); }
    void UpdateWorldMatrix() override;
    void UpdateSkins() override;
    void Draw(GraphicsContext* context, const Matrix4& model, int32_t pass) override;
    void BindParameters(ShaderParameterReference* reference) override;
    int32_t AddEffect(Graphics::Effect::EffectData* block, int32_t pass) override;
    InstanceMesh* GetInstanceMesh(uint32_t index) const override;
    uint32_t GetInstanceMeshCount() const override { return meshCount_; }
    uint32_t GetChildCount() const override { return childCount_; }
    Node* GetChild(uint32_t index) const override;

    // The first element whose sid equals `sid`, or null.
    TransformationElement* FindElementBySid(const std::string& sid) const;
    // Template trees (animation baking): world = the evaluated elements x parent's world, for every node with a
    // parent; the root's world and all local matrices stay as they are.
    void UpdateWorldFromElements();
    int32_t ReleaseNodeContents();

    const Matrix4& GetLocalMatrix() const { return local_; }
    NodeInternal* GetParent() const { return parent_; }
    const std::vector<std::unique_ptr<TransformationElement>>& GetElements() const { return elements_; }

private:
    friend int32_t CopyNodeStructure(NodeInternal& node, const Dae::Scene::Node& record, NodeInternal* parent);
    friend int32_t BuildNodeContent(NodeInternal& node, ColladaLoader* loader, const Dae::Scene::Node& record,
                                    LibraryMeshes& meshes, SkeletonListRegister& skeletons, NodeInternal& root,
                                    ColladaData* model);
    friend int32_t CopyNodeTree(NodeInternal& node, const NodeInternal& source, NodeInternal* parent);
    friend int32_t CloneNodeMeshes(NodeInternal& node, ColladaLoader* loader, const NodeInternal& source,
                                   NodeInternal& newRoot);

    std::string id_;
    std::string sid_;
    std::vector<std::unique_ptr<TransformationElement>> elements_;
    std::unique_ptr<InstanceMeshImpl[]> meshes_;
    uint32_t meshCount_ = 0;
    alignas(16) Matrix4 local_ = kIdentityMatrix4;
    alignas(16) Matrix4 world_ = kIdentityMatrix4;
    NodeInternal* parent_ = nullptr;
    std::unique_ptr<NodeInternal[]> children_;
    uint32_t childCount_ = 0;
};

class VisualSceneImpl final : public VisualScene {
public:
    ~VisualSceneImpl() override;

    std::string GetId() const override { return id_; }
    std::string GetName() const override { return name_; }
    Node* FindNodeById(const std::string& id) const override;
    Node* FindNodeBySid(const std::string& sid) const override;
    Node* GetRootNode() const override { return root_.get(); }
    ColladaData* GetModel() const { return model_; }
    ColladaLoader* GetLoader() const { return loader_; }

private:
    friend int32_t BuildVisualScene(VisualSceneImpl& scene, ColladaLoader* loader,
                                    const Dae::Scene::VisualScene& record, LibraryMeshes& meshes,
                                    SkeletonListRegister& skeletons, ColladaData* model);

    ColladaData* model_ = nullptr;     // not owned
    ColladaLoader* loader_ = nullptr;  // not owned
    std::string id_;
    std::string name_;
    std::unique_ptr<NodeInternal> root_;
};

// Builds the template tree from a visual-scene record: the node structure first, then each node's mesh instances,
// elements and local matrix, then the first skin update. Mesh parts take their materials' parameter blocks from
// `model` (none without one). 0, or -1 when a node meets kMalformedScene (the tree is kept as far as it was built,
// for the release).
int32_t BuildVisualScene(VisualSceneImpl& scene, ColladaLoader* loader, const Dae::Scene::VisualScene& record,
                         LibraryMeshes& meshes, SkeletonListRegister& skeletons, ColladaData* model = nullptr);
// Pre-order: ids, sids, parents and the children arrays. 0.
int32_t CopyNodeStructure(NodeInternal& node, const Dae::Scene::Node& record, NodeInternal* parent);
// Mesh instances (controllers, then geometries), cloned elements, the children's content, the local matrix.
// 0, or -1 when a geometry instance names no mesh: the node then keeps an identity local matrix and its children
// stay empty (the rest of the tree is still built). kMalformedScene, at once, for what the model cannot be built
// from (see there), found in this node or below.
int32_t BuildNodeContent(NodeInternal& node, ColladaLoader* loader, const Dae::Scene::Node& record,
                         LibraryMeshes& meshes, SkeletonListRegister& skeletons, NodeInternal& root,
                         ColladaData* model = nullptr);

}  // namespace Internal
}  // namespace sce::SampleUtil::Graphics::Collada
