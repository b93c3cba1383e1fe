// Node animation channels: the animated values of a model document, read once when the model is built.
//
// Each channel takes key times and key values from a sampler of its animation and drives one transformation
// element of one node: a rotation angle, one coordinate or the whole vector of a translation or scale, a whole
// matrix or one matrix entry. Scalar targets move linearly between keys and hold the first and last values outside
// the key range; vector and matrix targets step from key to key. Channels are evaluated only while the model's
// animation is baked (model_animation_set.h); nothing is evaluated while the game runs.
//
// Everything a channel takes from the file is checked when it is built: the sampler and the key-time and
// key-value sources it names must exist, there must be at least one key, key times must be finite and never go
// down, the values must cover every key for the target's kind, and matrix-entry indices must lie in 0 to 3. A
// failed check fails the build, and with it the model load.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/model/model_document.h"
#include "graphics/model/model_transform.h"

namespace sce::SampleUtil::Graphics::Collada::Internal {

class NodeInternal;

enum AnimationTargetKind : int32_t {
    kTargetMatrixEntry = 0,
    kTargetAngle = 1,
    kTargetVector = 2,
    kTargetMatrix = 3,
    kTargetX = 4,
    kTargetY = 5,
    kTargetZ = 6,
    kTargetUnsupported = 7,
};

// A parsed target text: "node/sid", "node/sid.MEMBER" or "node/sid(first)(second)".
struct AnimationTarget {
    AnimationTargetKind kind = kTargetUnsupported;
    std::string text;  // as the document gives it
    std::string nodeId;
    std::string elementSid;
    std::string member;
    int32_t firstIndex = 0;   // matrix entries: the group (row) the value goes to
    int32_t secondIndex = 0;  // matrix entries: the value within the group
};

struct TransformAnimationChannel {
    AnimationTarget target;
    uint32_t keyCount = 0;
    std::vector<float> keyTimes;   // seconds, keyCount entries, never decreasing
    std::vector<float> keyValues;  // the whole value array: 1 float per key (scalars), 3 (vectors) or 16 (matrices)
    float startTime = 0.0f;        // the first key time
    float endTime = 0.0f;          // the last key time
    // The lookup grid: slot j (time start + j x step) holds the last key at or before that time, so sampling
    // starts its key search close to the answer.
    float step = 0.0f;
    std::vector<int32_t> lookup;
    uint32_t slotCount = 0;
};

struct TransformAnimation {
    std::vector<TransformAnimationChannel> channels;  // one per document channel, in document order
};

// The model's animations, one per document animation in document order; the loaded model keeps it.
struct LibraryTransformAnimations {
    std::vector<TransformAnimation> animations;
};

// Largest lookup grid of one channel. A channel whose keys would need more slots (a tiny gap between two keys of a
// long channel) gets a coarser grid of this many slots; sampling gives the same values either way.
inline constexpr uint32_t kMaxAnimationSlots = 1u << 16;

// One TransformAnimation per document animation. 0, or -1 (after a diagnostic line) when a channel is malformed.
int32_t BuildLibraryTransformAnimations(LibraryTransformAnimations& library,
                                        const Dae::Animation::LibraryAnimations& document);
// One channel per document channel: its sampler, key times (the INPUT source) and key values (the OUTPUT source).
int32_t BuildTransformAnimation(TransformAnimation& animation, const Dae::Animation::Animation& document);
// Copies the keys, builds the lookup grid and parses the target; `matrixFlag` says the values are 4x4 matrices.
// 0, or -1 when the keys or the target are malformed (see the top of this file).
int32_t BuildAnimationChannel(TransformAnimationChannel& channel, std::span<const float> keyTimes,
                              std::span<const float> keyValues, const std::string& targetText, bool matrixFlag);

// Splits a target text into node id, element sid, member or matrix-entry indices and sets its kind; an unknown
// member is kind 7 and prints "collada\source\graphics\collada\collada_animation:78: unsupported targetString=...".
// False when a matrix-entry target lacks a closing parenthesis or its second index.
bool ParseAnimationTarget(AnimationTarget& target, std::string_view text, bool matrixFlag);

// The floats per key a target kind reads: 1 for scalars, 3 for vectors, 16 for matrices, 0 for kind 7.
uint32_t AnimationValueWidth(AnimationTargetKind kind);

// The key the search for time t starts from: key 0 without slots, else the grid entry of t's slot.
uint32_t FindStartingKey(const TransformAnimationChannel& channel, float t);

struct AnimationKeyPair {
    uint32_t first;
    uint32_t second;
    bool operator==(const AnimationKeyPair&) const = default;
};
// The keys around t, searched from `startKey`: (i, i + 1) when t lies in [t[i], t[i + 1]); (0, 0) before the first
// key; (last, last) at or after the last key.
AnimationKeyPair FindKeyPair(const TransformAnimationChannel& channel, float t, uint32_t startKey);

float SampleScalar(const TransformAnimationChannel& channel, float t);
std::array<float, 4> SampleVector(const TransformAnimationChannel& channel, float t);  // fourth value 0
Matrix4 SampleMatrix(const TransformAnimationChannel& channel, float t);  // the key's 16 values, transposed

struct AnimationTimeRange {
    float start;
    float end;
};
// The smallest start and the largest end over the channels (animations); an empty one gives (3.4028235e38,
// 1.1754944e-38).
AnimationTimeRange GetAnimationTimeRange(const TransformAnimation& animation);
AnimationTimeRange GetLibraryTimeRange(const LibraryTransformAnimations& library);

// One animation bound to the elements of a template tree: per channel its target element, or null when the
// target's node or element is not found.
struct TransformAnimationTargetInstance {
    const TransformAnimation* animation = nullptr;
    std::vector<TransformationElement*> elements;
};

void BindAnimationTargets(TransformAnimationTargetInstance& instance, const TransformAnimation& animation,
                          NodeInternal& root);
// Sets every bound element to its channel's value at time t.
void ApplyAnimationTargets(const TransformAnimationTargetInstance& instance, float t);

}  // namespace sce::SampleUtil::Graphics::Collada::Internal
