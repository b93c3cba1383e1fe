// The animation player: poses one node tree from a model's baked animation.
//
// A player binds each node track of an animation set to the node of the same id in the tree it poses. Setting its
// time (or frame) picks the stored frame, writes it as the node's local matrix, then updates the tree's world
// matrices and skin palettes. It keeps no clock: callers pass the time every frame and loop it themselves
// (GetAnimationDuration gives the end to compare with). Frames are picked in single precision and never blended:
// with a step of 1/60 s, SetTime(0.5) shows frame 29, because 0.5 / 0.016666668 is 29.999998.
//
// The tree a player poses is the node tree of an instanced scene (or any tree, given by its root node). The
// animation set and that tree must outlive the player. A player is a reference-counted resource: its creator
// gives it back with ReleaseResource.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "graphics/core/resource.h"
#include "graphics/model/model_animation_set.h"

namespace sce::SampleUtil::Graphics::Collada {

class InstanceVisualScene;
class Node;

class AnimationPlayer : public SampleUtil::Resource {
public:
    // Shows the frame at `seconds` (clamped to the set's start and end).
    virtual void SetTime(float seconds) = 0;
    // Shows frame `frame` (at most the last).
    virtual void SetFrame(uint32_t frame) = 0;
    virtual const AnimationSet* GetAnimationSet() const = 0;
};

namespace Internal {

class AnimationPlayerImpl final : public AnimationPlayer, public SampleUtil::Impl::ResourceImpl {
public:
    struct Binding {
        const AnimationNodeTrack* track;
        Node* node;  // null when the tree has no node of the track's id
    };

    AnimationPlayerImpl(const AnimationSet& set, Node& sceneRoot);

    void SetTime(float seconds) override;
    void SetFrame(uint32_t frame) override;
    const AnimationSet* GetAnimationSet() const override { return set_; }
    const char* GetTypeName() const override { return "Graphics::Collada::AnimationPlayer"; }

    const std::vector<Binding>& GetBindings() const { return bindings_; }

private:
    // Writes frame min(pick, frames - 1) of every bound track (tracks without frames write nothing), then updates
    // world matrices and skins.
    template <typename PickFrame>
    void Pose(PickFrame pick);

    std::vector<Binding> bindings_;
    const AnimationSet* set_;
    Node* sceneRoot_;
};

}  // namespace Internal

// A player over the tree under `sceneRoot` (an instanced scene's root node), holding one reference. 0, or -3 when
// an argument is null (or -8 without memory); `out` is then untouched.
int32_t CreateAnimationPlayer(AnimationPlayer** out, Node* sceneRoot, const AnimationSet* set);
// A player over an instanced scene's node tree; the same results.
int32_t CreateAnimationPlayer(AnimationPlayer** out, InstanceVisualScene* scene, const AnimationSet* set);
// No tree: -3.
inline int32_t CreateAnimationPlayer(AnimationPlayer** /*out*/, std::nullptr_t, const AnimationSet* /*set*/) {
    return -3;
}

}  // namespace sce::SampleUtil::Graphics::Collada
