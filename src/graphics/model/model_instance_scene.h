// Instanced scenes: drawable copies of a model's scene graph.
//
// A model's visual scene is a template. An InstanceVisualScene copies its node tree (ids, sids, local matrices),
// its mesh instances with their effect instances, and binds new skins to the joints of the copy, so that several
// instances of one model stand in one scene with their own poses. The copy keeps no transformation elements: its
// local matrices are set directly (an animation player does that every frame), then the root's UpdateWorldMatrix
// and UpdateSkins run, then the scene is drawn once per pass.
//
// An instanced scene is a reference-counted resource given back with ReleaseResource; the loaded model it was made
// from (its visual scene, meshes, materials and loader) must outlive it.
#pragma once
#include "graphics/core/resource.h"

#include <cstdint>
#include <memory>
#include <string>

#include "graphics/model/model_node.h"

namespace sce::SampleUtil::Graphics::Collada {

class InstanceVisualScene : public Resource {
public:
    ~InstanceVisualScene() override;
    virtual Node* GetRootNode() = 0;
    virtual const Node* GetRootNode() const = 0;
    // The root's Draw, BindParameters and AddEffect (model_node.h).
    virtual void Draw(GraphicsContext* context, const Matrix4& model, int32_t pass) = 0;
    virtual void BindParameters(ShaderParameterReference* reference) = 0;
    virtual int32_t AddEffect(Graphics::Effect::EffectData* block, int32_t pass) = 0;
    virtual Node* FindNodeById(const std::string& id) = 0;
    virtual Node* FindNodeBySid(const std::string& sid) = 0;
    virtual VisualScene* GetVisualScene() const = 0;
};

// A new instanced scene of `scene` in out, posed at rest (every world matrix updated; skin palettes hold nothing
// valid until the first UpdateSkins). 0; -3 when either argument is null (nothing created, out untouched).
int32_t CreateInstanceVisualScene(InstanceVisualScene** out, VisualScene* scene);

namespace Internal {

class InstanceVisualSceneImpl final : public InstanceVisualScene, public SampleUtil::Impl::ResourceImpl {
public:
    InstanceVisualSceneImpl(VisualScene* scene, std::unique_ptr<NodeInternal> root);
    ~InstanceVisualSceneImpl() override;
    const char* GetTypeName() const override { return "Graphics::Collada::InstanceVisualScene"; }

    Node* GetRootNode() override { return root_.get(); }
    const Node* GetRootNode() const override { return root_.get(); }
    void Draw(GraphicsContext* context, const Matrix4& model, int32_t pass) override {
        root_->Draw(context, model, pass);
    }
    void BindParameters(ShaderParameterReference* reference) override { root_->BindParameters(reference); }
    int32_t AddEffect(Graphics::Effect::EffectData* block, int32_t pass) override {
        return root_->AddEffect(block, pass);
    }
    Node* FindNodeById(const std::string& id) override { return root_->FindNodeById(id); }
    Node* FindNodeBySid(const std::string& sid) override { return root_->FindNodeBySid(sid); }
    VisualScene* GetVisualScene() const override { return scene_; }

private:
    std::unique_ptr<NodeInternal> root_;
    VisualScene* scene_;  // not owned
};

// Pre-order: id, sid, local matrix, parent and the children array of every node; no elements, no mesh instances.
int32_t CopyNodeTree(NodeInternal& node, const NodeInternal& source, NodeInternal* parent);
// Pre-order: every node's mesh instances cloned from the source node's (CloneInstanceMesh), skins bound under
// `newRoot`. 0, or kMalformedScene when a skin's joints are not all under `newRoot` (that mesh keeps no skin).
int32_t CloneNodeMeshes(NodeInternal& node, ColladaLoader* loader, const NodeInternal& source, NodeInternal& newRoot);

}  // namespace Internal
}  // namespace sce::SampleUtil::Graphics::Collada
