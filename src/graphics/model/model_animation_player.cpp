/*
 * Poses a node tree from baked frames. The constructor resolves each track's node id once, and
 * Pose then turns one stored frame per track into that node's local matrix. SetTime and SetFrame
 * differ only in the picker they hand to Pose. Bindings are raw pointers into the set's track
 * vector and into the tree, so neither may be rebuilt while a player uses them.
 */
#include "graphics/model/model_animation_player.h"

#include <algorithm>
#include <new>

#include "graphics/model/model_instance_scene.h"
#include "graphics/model/model_node.h"

namespace sce::SampleUtil::Graphics::Collada {

namespace Internal {

AnimationPlayerImpl::AnimationPlayerImpl(const AnimationSet& set, Node& sceneRoot)
    : set_(&set), sceneRoot_(&sceneRoot) {
    bindings_.reserve(set.tracks.size());
    for (const AnimationNodeTrack& track : set.tracks) {
        bindings_.push_back({&track, sceneRoot.FindNodeById(track.nodeId)});
    }
}

template <typename PickFrame>
void AnimationPlayerImpl::Pose(PickFrame pick) {
    for (const Binding& binding : bindings_) {
        const uint32_t count = binding.track->GetFrameCount();
        // Skipping empty tracks also keeps count - 1 below from wrapping.
        if (binding.node == nullptr || count == 0) continue;
        const Matrix4 local = ComposeMatrix(binding.track->frames[std::min(pick(count), count - 1)]);
        binding.node->SetLocalMatrix(local.data());
    }
    sceneRoot_->UpdateWorldMatrix();
    sceneRoot_->UpdateSkins();
}

void AnimationPlayerImpl::SetTime(float seconds) {
    float u = 0.0f;
    if (set_->frameStep != 0.0f) {
        float t = seconds;
        if (t > set_->endTime) t = set_->endTime;
        // Tested last, so the start wins if the set's start lies after its end.
        if (t < set_->startTime) t = set_->startTime;
        u = (t - set_->startTime) / set_->frameStep;
    }
    // Truncated, 0 when not above 0; compared before the conversion so that any value converts safely.
    Pose([u](uint32_t count) {
        if (!(u > 0.0f)) return 0u;
        // With 60 frames at 1/60 s, the end time 1 lands here near 60 and gives the last frame,
        // 59.
        return u >= static_cast<float>(count - 1) ? count - 1 : static_cast<uint32_t>(u);
    });
}

void AnimationPlayerImpl::SetFrame(uint32_t frame) {
    // An empty set gives 0 instead of wrapping round to the largest index.
    const uint32_t limited = std::min(frame, set_->frameCount == 0 ? 0u : set_->frameCount - 1);
    Pose([limited](uint32_t) { return limited; });
}

}  // namespace Internal

int32_t CreateAnimationPlayer(AnimationPlayer** out, Node* sceneRoot, const AnimationSet* set) {
    if (out == nullptr || sceneRoot == nullptr || set == nullptr) return -3;
    auto* player = new (std::nothrow) Internal::AnimationPlayerImpl(*set, *sceneRoot);
    if (player == nullptr) return -8;
    *out = player;
    return 0;
}

int32_t CreateAnimationPlayer(AnimationPlayer** out, InstanceVisualScene* scene, const AnimationSet* set) {
    if (scene == nullptr) return -3;
    return CreateAnimationPlayer(out, scene->GetRootNode(), set);
}

}  // namespace sce::SampleUtil::Graphics::Collada
