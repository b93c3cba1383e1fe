/*
 * Makes a drawable copy of a visual scene in two walks over the template's tree. CopyNodeTree
 * first builds the nodes, then CloneNodeMeshes adds the mesh instances, whose skins look up their
 * joints in the new tree. World matrices are computed last, before the scene is handed to the
 * caller.
 */
#include "graphics/model/model_instance_scene.h"

#include "graphics/model/model_instance_mesh.h"
#include "graphics/core/graphics_loader.h"

namespace sce::SampleUtil::Graphics::Collada {

InstanceVisualScene::~InstanceVisualScene() = default;

int32_t CreateInstanceVisualScene(InstanceVisualScene** out, VisualScene* scene) {
    if (out == nullptr || scene == nullptr) return kStatusNullArgument;
    auto* templateRoot = static_cast<Internal::NodeInternal*>(scene->GetRootNode());
    auto root = std::make_unique<Internal::NodeInternal>();
    ColladaLoader* loader = nullptr;
    // A scene of another implementation leaves the loader null, and cloning goes on with that.
    if (auto* impl = dynamic_cast<Internal::VisualSceneImpl*>(scene)) loader = impl->GetLoader();
    if (templateRoot != nullptr) {
        Internal::CopyNodeTree(*root, *templateRoot, nullptr);
        // The copy has the template's ids and sids, so every joint the template found is found again.
        Internal::CloneNodeMeshes(*root, loader, *templateRoot, *root);
    }
    root->UpdateWorldMatrix();
    *out = new Internal::InstanceVisualSceneImpl(scene, std::move(root));
    return 0;
}

namespace Internal {

InstanceVisualSceneImpl::InstanceVisualSceneImpl(VisualScene* scene, std::unique_ptr<NodeInternal> root)
    : root_(std::move(root)), scene_(scene) {}

InstanceVisualSceneImpl::~InstanceVisualSceneImpl() {
    root_->ReleaseNodeContents();
    root_.reset();
    scene_ = nullptr;
}

int32_t CopyNodeTree(NodeInternal& node, const NodeInternal& source, NodeInternal* parent) {
    node.id_ = source.id_;
    node.sid_ = source.sid_;
    node.local_ = source.local_;
    node.parent_ = parent;
    node.meshCount_ = 0;
    node.childCount_ = source.childCount_;
    // Allocated at full size in one step, so the node addresses stored as parent_ stay valid.
    node.children_ = std::make_unique<NodeInternal[]>(node.childCount_);
    for (uint32_t i = 0; i < node.childCount_; ++i) CopyNodeTree(node.children_[i], source.children_[i], &node);
    return 0;
}

// The node tree must be complete first, because a skin's joints may sit in a branch that this walk
// reaches later. A failure is remembered without ending the walk: with one bad skin among five
// meshes, the other four are still cloned.
int32_t CloneNodeMeshes(NodeInternal& node, ColladaLoader* loader, const NodeInternal& source, NodeInternal& newRoot) {
    int32_t result = 0;
    node.meshCount_ = source.meshCount_;
    node.meshes_ = std::make_unique<InstanceMeshImpl[]>(node.meshCount_);
    for (uint32_t i = 0; i < node.meshCount_; ++i) {
        if (CloneInstanceMesh(node.meshes_[i], loader, source.meshes_[i], newRoot) != 0) result = kMalformedScene;
    }
    for (uint32_t i = 0; i < node.childCount_; ++i) {
        if (CloneNodeMeshes(node.children_[i], loader, source.children_[i], newRoot) != 0) result = kMalformedScene;
    }
    return result;
}

}  // namespace Internal
}  // namespace sce::SampleUtil::Graphics::Collada
