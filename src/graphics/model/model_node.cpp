/*
 * Builds a model's node tree and runs the per-frame walks over it. BuildVisualScene copies the
 * whole structure first and fills in the nodes' content second, so every node has its final
 * address before a mesh instance is built with a reference to the root. The per-frame walks handle
 * a node before its children; UpdateWorldMatrix depends on this, as a child multiplies by its
 * parent's new world matrix. Draw reads the stored world matrices, so they must be up to date by
 * then.
 */
#include "graphics/model/model_node.h"

#include <cstdio>

#include "graphics/core/matrix.h"
#include "graphics/model/model_instance_mesh.h"
#include "graphics/model/model_mesh.h"
#include "platform/os/log_sink.h"

namespace sce::SampleUtil::Graphics::Collada::Internal {

namespace {

// The mesh an instance reference names, or null after "<kind> <id> was not found". An empty id names nothing
// (an unskinned mesh's controller id is empty too).
Mesh* FindInstancedMesh(const LibraryMeshes& meshes, std::string_view id, const char* kind,
                        Mesh* (*find)(const LibraryMeshes&, std::string_view)) {
    Mesh* mesh = !id.empty() ? find(meshes, id) : nullptr;
    // A string_view need not end in a zero byte, so its length goes along as the precision.
    if (mesh == nullptr) plat::os::LogOut("%s %.*s was not found\n", kind, static_cast<int>(id.size()), id.data());
    return mesh;
}

}  // namespace

// Constructor and destructor are defined here because the header only declares InstanceMeshImpl,
// and the array in meshes_ can be deleted only where that type is complete.
NodeInternal::NodeInternal() = default;

NodeInternal::~NodeInternal() { ReleaseNodeContents(); }

// An empty sid matches the first node in walk order that has none, so it is no way to ask for
// "nothing".
Node* NodeInternal::FindNodeBySid(const std::string& sid) {
    if (sid_ == sid) return this;
    for (uint32_t i = 0; i < childCount_; ++i) {
        if (Node* found = children_[i].FindNodeBySid(sid)) return found;
    }
    return nullptr;
}

Node* NodeInternal::FindNodeById(const std::string& id) {
    if (id_ == id) return this;
    for (uint32_t i = 0; i < childCount_; ++i) {
        if (Node* found = children_[i].FindNodeById(id)) return found;
    }
    return nullptr;
}

// Starts from the identity, which is also the result for a node without elements. With a
// translation T followed by a rotation R, out becomes T and then R x T, so a row-vector point is
// rotated first and moved second.
Matrix4& NodeInternal::EvaluateElements(Matrix4& out) const {
    out = kIdentityMatrix4;
    Matrix4 element;
    for (const auto& e : elements_) {
        e->GetMatrix(element);
        // The third argument is the left factor and the first the right one. `out` is both input
        // and output here, so MultiplyMatrix4 has to allow that.
        MultiplyMatrix4(out.data(), out.data(), element.data());  // element x accumulated
    }
    out[15] = 1.0f;
    return out;
}

// Changes the local matrix only; the world matrices here and below keep their old values until
// UpdateWorldMatrix runs.
void NodeInternal::SetLocalMatrix(const float* matrix) {
    for (int i = 0; i < 16; ++i) local_[i] = matrix[i];
}

Matrix4& NodeInternal::GetWorldMatrix(Matrix4& out) const {
    out = world_;
    return out;
}

// Started below the root, this uses the parent's stored world matrix, which must then be current.
// A local move of 5 along x under a parent moved by 10 gives a world move of 15.
void NodeInternal::UpdateWorldMatrix() {
    if (parent_ == nullptr) {
        world_ = local_;
    } else {
        MultiplyMatrix4(parent_->world_.data(), world_.data(), local_.data());  // local x parent's world
    }
    for (uint32_t i = 0; i < childCount_; ++i) children_[i].UpdateWorldMatrix();
}

void NodeInternal::UpdateSkins() {
    for (uint32_t i = 0; i < meshCount_; ++i) meshes_[i].UpdateSkin();
    for (uint32_t i = 0; i < childCount_; ++i) children_[i].UpdateSkins();
}

void NodeInternal::Draw(GraphicsContext* context, const Matrix4& model, int32_t pass) {
    if (meshCount_ != 0) {
        Matrix4 world;
        MultiplyMatrix4(model.data(), world.data(), world_.data());  // this node's world x model
        for (uint32_t i = 0; i < meshCount_; ++i) meshes_[i].Draw(world, context, pass);
    }
    // Children get `model` unchanged, because their world matrices already contain this node's;
    // passing `world` down would apply it twice.
    for (uint32_t i = 0; i < childCount_; ++i) children_[i].Draw(context, model, pass);
}

void NodeInternal::BindParameters(ShaderParameterReference* reference) {
    for (uint32_t i = 0; i < meshCount_; ++i) meshes_[i].BindParameters(reference);
    for (uint32_t i = 0; i < childCount_; ++i) children_[i].BindParameters(reference);
}

// Effect instances added before a failure are not taken back here.
int32_t NodeInternal::AddEffect(Graphics::Effect::EffectData* block, int32_t pass) {
    for (uint32_t i = 0; i < meshCount_; ++i) {
        if (const int32_t result = meshes_[i].AddEffect(block, pass); result != 0) return result;
    }
    for (uint32_t i = 0; i < childCount_; ++i) {
        if (const int32_t result = children_[i].AddEffect(block, pass); result != 0) return result;
    }
    return 0;
}

InstanceMesh* NodeInternal::GetInstanceMesh(uint32_t index) const {
    return index < meshCount_ ? &meshes_[index] : nullptr;
}

Node* NodeInternal::GetChild(uint32_t index) const { return index < childCount_ ? &children_[index] : nullptr; }

// Looks at this node's own elements and not at its children's. The node keeps ownership of the
// result.
TransformationElement* NodeInternal::FindElementBySid(const std::string& sid) const {
    for (const auto& element : elements_) {
        if (element->Sid() == sid) return element.get();
    }
    return nullptr;
}

// Reads the elements and ignores the local matrix, so a changed element shows up without touching
// local_. In a tree without elements each child would simply take its parent's world matrix, hence
// the use on template trees only.
void NodeInternal::UpdateWorldFromElements() {
    if (parent_ != nullptr) {
        Matrix4 evaluated;
        EvaluateElements(evaluated);
        MultiplyMatrix4(parent_->world_.data(), world_.data(), evaluated.data());
    }
    for (uint32_t i = 0; i < childCount_; ++i) children_[i].UpdateWorldFromElements();
}

// Clears the children's contents before deleting their array, then does the same for the mesh
// instances. The counts go to 0, so a second call, such as the one from the destructor, finds
// nothing left to do. Ids and matrices stay.
int32_t NodeInternal::ReleaseNodeContents() {
    elements_.clear();
    for (uint32_t i = 0; i < childCount_; ++i) children_[i].ReleaseNodeContents();
    children_.reset();
    childCount_ = 0;
    for (uint32_t i = 0; i < meshCount_; ++i) meshes_[i].ReleaseContents();
    meshes_.reset();
    meshCount_ = 0;
    return 0;
}

// Takes the tree down while the model and loader pointers are still set, then drops those pointers
// without deleting anything, since the scene does not own them.
VisualSceneImpl::~VisualSceneImpl() {
    if (root_) root_->ReleaseNodeContents();
    root_.reset();
    model_ = nullptr;
    loader_ = nullptr;
}

Node* VisualSceneImpl::FindNodeById(const std::string& id) const { return root_ ? root_->FindNodeById(id) : nullptr; }

Node* VisualSceneImpl::FindNodeBySid(const std::string& sid) const {
    return root_ ? root_->FindNodeBySid(sid) : nullptr;
}

int32_t CopyNodeStructure(NodeInternal& node, const Dae::Scene::Node& record, NodeInternal* parent) {
    node.id_ = record.id;
    node.sid_ = record.sid;
    node.parent_ = parent;
    node.childCount_ = static_cast<uint32_t>(record.children.size());
    // The array gets its full size at once and is not resized, so the &node handed to each child
    // as its parent stays valid.
    node.children_ = std::make_unique<NodeInternal[]>(node.childCount_);
    for (uint32_t i = 0; i < node.childCount_; ++i) CopyNodeStructure(node.children_[i], record.children[i], &node);
    return 0;
}

int32_t BuildNodeContent(NodeInternal& node, ColladaLoader* loader, const Dae::Scene::Node& record,
                         LibraryMeshes& meshes, SkeletonListRegister& skeletons, NodeInternal& root,
                         ColladaData* model) {
    // One array holds both kinds of instance, and `next` runs on across both loops: two
    // controllers and one geometry take slots 0, 1 and 2.
    node.meshCount_ = static_cast<uint32_t>(record.instanceControllers.size() + record.instanceGeometries.size());
    node.meshes_ = std::make_unique<InstanceMeshImpl[]>(node.meshCount_);
    uint32_t next = 0;
    for (const Dae::Controller::InstanceController& instance : record.instanceControllers) {
        std::string_view id;
        if (!Dae::ReferenceId(instance.url, id)) return kMalformedScene;
        Mesh* mesh = FindInstancedMesh(meshes, id, "Controller", FindMeshByControllerId);
        if (mesh == nullptr) return kMalformedScene;  // a skin the model does not have: nothing to draw it with
        // Only kMalformedScene stops the build; after any other result the loop goes on with the
        // next instance.
        if (BuildControllerInstance(node.meshes_[next++], loader, *mesh, instance, skeletons, root, model) ==
            kMalformedScene) {
            return kMalformedScene;
        }
    }
    for (const Dae::Geometry::InstanceGeometry& instance : record.instanceGeometries) {
        std::string_view id;
        if (!Dae::ReferenceId(instance.url, id)) return kMalformedScene;
        Mesh* mesh = FindInstancedMesh(meshes, id, "Geometry", FindMeshByGeometryId);
        // Milder than the missing controller above: -1 ends this node's own content, and a parent
        // building its children carries on with the next one.
        if (mesh == nullptr) return -1;
        if (BuildGeometryInstance(node.meshes_[next++], loader, *mesh, instance.bindMaterial.get(), model) ==
            kMalformedScene) {
            return kMalformedScene;
        }
    }
    node.elements_.reserve(record.elements.size());
    // Cloned, so the node owns its elements and does not share them with the document record.
    for (const auto& element : record.elements) node.elements_.push_back(element->Clone());
    for (uint32_t i = 0; i < node.childCount_; ++i) {
        // A child's own failures stay its own; only data the model cannot be built from ends the build.
        if (BuildNodeContent(node.children_[i], loader, record.children[i], meshes, skeletons, root, model) ==
            kMalformedScene) {
            return kMalformedScene;
        }
    }
    // Reached only when the node's own instances were built and nothing below was malformed. The
    // world matrix is not set here; that is left to UpdateWorldMatrix.
    node.EvaluateElements(node.local_);
    return 0;
}

int32_t BuildVisualScene(VisualSceneImpl& scene, ColladaLoader* loader, const Dae::Scene::VisualScene& record,
                         LibraryMeshes& meshes, SkeletonListRegister& skeletons, ColladaData* model) {
    scene.model_ = model;
    scene.loader_ = loader;
    scene.id_ = record.id;
    scene.name_ = record.name;
    auto root = std::make_unique<NodeInternal>();
    CopyNodeStructure(*root, record.root, nullptr);
    const int32_t result = BuildNodeContent(*root, loader, record.root, meshes, skeletons, *root, model);
    // After kMalformedScene the tree may end halfway, so its skins are not updated.
    if (result != kMalformedScene) root->UpdateSkins();
    // Moves only the pointer: the root node keeps its address, so the parent pointers to it stay
    // valid. Until this line the scene has no root and its searches return null.
    scene.root_ = std::move(root);
    // A -1 from the root's own content still counts as success: -1 gives 0, and only
    // kMalformedScene gives -1.
    return result == kMalformedScene ? -1 : 0;
}

}  // namespace sce::SampleUtil::Graphics::Collada::Internal
