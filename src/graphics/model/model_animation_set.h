// Baked node animation: the local matrix of every animated node at every frame, as the loaded model keeps it.
//
// When a model is built, all of its animations are evaluated together on the template tree at a fixed frame step
// (the step the model loader is given; the map passes 1/60 s), and each animated node's local matrix is stored
// per frame as scale, rotation (a unit quaternion) and translation. The frames cover [start, end) of the whole
// library: start 0, end 1 and a step of 1/60 give 60 frames; the end time itself is never a frame. An animation
// player (model_animation_player.h) turns a stored frame back into a matrix; nothing is interpolated.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/model/model_animation.h"
#include "graphics/model/model_transform.h"

namespace sce::SampleUtil::Graphics::Collada {

class VisualScene;

struct AnimationFrame {
    std::array<float, 4> scale{};        // x, y, z; the fourth is not read
    std::array<float, 4> rotation{};     // unit quaternion x, y, z, w
    std::array<float, 4> translation{};  // x, y, z; the fourth is not read
};

struct AnimationNodeTrack {
    std::string nodeId;
    std::vector<AnimationFrame> frames;  // the set's frame count
    uint32_t GetFrameCount() const { return static_cast<uint32_t>(frames.size()); }
};

struct AnimationSet {
    float frameStep = 0.0f;  // seconds between frames
    float startTime = 0.0f;
    float endTime = 0.0f;
    std::vector<AnimationNodeTrack> tracks;  // in byte-wise order of node id
    const VisualScene* visualScene = nullptr;  // the baked template scene, not owned
    uint32_t frameCount = 0;
};

// The set's end time: callers that loop an animation compare their time with it.
float GetAnimationDuration(const AnimationSet& set);

namespace Internal {

class VisualSceneImpl;

// Longest bake, in frames (18 minutes at 60 frames a second), and the most frames of all tracks together; a
// longer animation fails the model load.
inline constexpr uint32_t kMaxAnimationFrames = 1u << 16;
inline constexpr uint64_t kMaxAnimationTrackFrames = uint64_t{1} << 21;

// Evaluates every animation of `library` on the template tree of `scene` at start + i x frameStep for each frame
// i, and stores the local matrix of each node that a channel targets (ids that no node has get no track). The
// elements keep the values of the last frame. 0, or -1 (the set left empty) when the bake would exceed the limits.
int32_t BakeNodeAnimation(AnimationSet& set, const LibraryTransformAnimations& library, VisualSceneImpl& scene,
                          float frameStep);
// Drops the tracks and their frames.
void ReleaseAnimationSet(AnimationSet& set);

// Scale = the lengths of the first three rows, rotation = the quaternion of those rows normalised, translation =
// the fourth row. A row of length 0 (a node scaled to nothing) keeps scale 0 and is left out of the rotation,
// which the other rows then determine.
AnimationFrame DecomposeMatrix(const Matrix4& m);
// The unit quaternion (x, y, z, w) of a 3x3 rotation given row by row (row vectors: row i is the image of axis i).
std::array<float, 4> MatrixToQuaternion(const std::array<float, 9>& rotation);
// The rotation's rows times the scales, the translation as the fourth row, 1 in the last element.
Matrix4 ComposeMatrix(const AnimationFrame& frame);

}  // namespace Internal
}  // namespace sce::SampleUtil::Graphics::Collada
