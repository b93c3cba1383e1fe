/*
 * Samples a model's animations at a fixed step and stores each targeted node's local matrix as
 * scale, rotation and translation. BakeNodeAnimation first settles which nodes get tracks, then
 * counts frames and checks both limits before it allocates frame storage. For each frame it
 * applies all animations to the template tree and sends the resulting local matrices through
 * DecomposeMatrix; ComposeMatrix is the way back for playback. Both use row vectors, with the
 * translation in elements 12 to 14, and must keep the same quaternion sign convention.
 */
#include "graphics/model/model_animation_set.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "graphics/model/model_node.h"
#include "platform/os/log_sink.h"

namespace sce::SampleUtil::Graphics::Collada {

// An end time, not a length: a set running from 2 s to 5 s gives 5.
float GetAnimationDuration(const AnimationSet& set) { return set.endTime; }

namespace Internal {

namespace {

using Vec3 = std::array<float, 3>;

Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

float Dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Fills the rows that `present` marks missing so that the three rows form a right-handed orthonormal basis around
// the present ones.
void CompleteBasis(std::array<Vec3, 3>& rows, const std::array<bool, 3>& present) {
    const int missing = 3 - static_cast<int>(std::count(present.begin(), present.end(), true));
    if (missing == 3) {
        rows = {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}};
    } else if (missing == 2) {
        // The only present row; the two after it in cyclic order get filled, which keeps the basis
        // right-handed.
        const int p = present[0] ? 0 : present[1] ? 1 : 2;
        const Vec3& a = rows[p];
        // The axis least aligned with the present row, made orthogonal to it.
        int axis = 0;
        for (int i = 1; i < 3; ++i) {
            // The strict comparison keeps the lower axis on a tie: for the row (1, 0, 0) it picks
            // axis 1, so the filled rows are (0, 1, 0) and (0, 0, 1).
            if (std::fabs(a[i]) < std::fabs(a[axis])) axis = i;
        }
        Vec3 u{};
        u[axis] = 1.0f;
        const float along = Dot(u, a);
        for (int i = 0; i < 3; ++i) u[i] -= along * a[i];
        // The smallest component of a unit row is at most about 0.577, so this length is at least
        // about 0.816 and the division never meets 0.
        const float length = std::sqrt(Dot(u, u));
        for (float& v : u) v /= length;
        rows[(p + 1) % 3] = u;
        rows[(p + 2) % 3] = Cross(a, u);
    } else if (missing == 1) {
        const int k = !present[0] ? 0 : !present[1] ? 1 : 2;
        // Taking the other two rows in cyclic order gives the right sign: row 1 is row 2 x row 0,
        // not row 0 x row 2.
        rows[k] = Cross(rows[(k + 1) % 3], rows[(k + 2) % 3]);
    }
}

// The node-animation player of a bake: every animation bound to the template tree.
struct TransFormAnimationPlayer {
    // One entry per animation in library order: targets[a] is bound from animations[a].
    std::vector<TransformAnimationTargetInstance> targets;
    float startTime = 0.0f;  // both 0 when the library's start lies after its end
    float endTime = 0.0f;
    NodeInternal* root = nullptr;
};

// Common exit for a bake over the limits. The set loses its tracks and frame count but keeps the
// step and times already written.
int32_t RefuseBake(AnimationSet& set, const AnimationTimeRange& range, float frameStep, const char* reason) {
    plat::os::LogOut("node animation from %g to %g s at %g s a frame: %s\n", range.start, range.end, frameStep, reason);
    ReleaseAnimationSet(set);
    return -1;
}

}  // namespace

std::array<float, 4> MatrixToQuaternion(const std::array<float, 9>& r) {
    const auto m = [&](int row, int column) { return r[3 * row + column]; };
    const float trace = m(0, 0) + m(1, 1) + m(2, 2);
    // Each branch divides by four times a component that is large enough. A positive trace makes s
    // greater than 2; otherwise the largest diagonal element picks x, y or z, and for a rotation s
    // is then at least 2. The identity has trace 3, so s is 4 and w is 1; a half turn about x has
    // diagonal 1, -1, -1, so s is 4 and x is 1.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;  // 4w
        return {(m(1, 2) - m(2, 1)) / s, (m(2, 0) - m(0, 2)) / s, (m(0, 1) - m(1, 0)) / s, 0.25f * s};
    }
    if (m(0, 0) >= m(1, 1) && m(0, 0) >= m(2, 2)) {
        const float s = std::sqrt(1.0f + m(0, 0) - m(1, 1) - m(2, 2)) * 2.0f;  // 4x
        return {0.25f * s, (m(0, 1) + m(1, 0)) / s, (m(0, 2) + m(2, 0)) / s, (m(1, 2) - m(2, 1)) / s};
    }
    if (m(1, 1) >= m(2, 2)) {
        const float s = std::sqrt(1.0f + m(1, 1) - m(0, 0) - m(2, 2)) * 2.0f;  // 4y
        return {(m(0, 1) + m(1, 0)) / s, 0.25f * s, (m(1, 2) + m(2, 1)) / s, (m(2, 0) - m(0, 2)) / s};
    }
    const float s = std::sqrt(1.0f + m(2, 2) - m(0, 0) - m(1, 1)) * 2.0f;  // 4z
    return {(m(0, 2) + m(2, 0)) / s, (m(1, 2) + m(2, 1)) / s, 0.25f * s, (m(0, 1) - m(1, 0)) / s};
}

AnimationFrame DecomposeMatrix(const Matrix4& m) {
    AnimationFrame frame;
    std::array<Vec3, 3> rows;
    std::array<bool, 3> present{};
    for (int i = 0; i < 3; ++i) {
        rows[i] = {m[4 * i], m[4 * i + 1], m[4 * i + 2]};
        const float length = std::sqrt(Dot(rows[i], rows[i]));
        frame.scale[i] = length;
        present[i] = length > 0.0f;
        if (present[i]) {
            for (float& v : rows[i]) v /= length;
        }
    }
    // The quaternion needs three unit rows, so zero rows are replaced here. Their scale of 0 is
    // already stored, and ComposeMatrix multiplies the substitute row back to zero.
    CompleteBasis(rows, present);
    frame.rotation = MatrixToQuaternion({rows[0][0], rows[0][1], rows[0][2], rows[1][0], rows[1][1], rows[1][2],
                                         rows[2][0], rows[2][1], rows[2][2]});
    frame.translation = {m[12], m[13], m[14], 0.0f};
    return frame;
}

Matrix4 ComposeMatrix(const AnimationFrame& frame) {
    const auto [x, y, z, w] = frame.rotation;
    // The inverse of MatrixToQuaternion: a quarter turn about z, (0, 0, 0.707, 0.707), gives a
    // first row of about (0, 1, 0), so x turns into y.
    const std::array<Vec3, 3> rows = {Vec3{1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y)},
                                      Vec3{2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x)},
                                      Vec3{2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y)}};
    Matrix4 out{};
    for (int i = 0; i < 3; ++i) {
        // Scale multiplies whole rows because DecomposeMatrix divided whole rows by their lengths.
        // The fourth element of these rows stays 0.
        for (int j = 0; j < 3; ++j) out[4 * i + j] = rows[i][j] * frame.scale[i];
    }
    out[12] = frame.translation[0];
    out[13] = frame.translation[1];
    out[14] = frame.translation[2];
    out[15] = 1.0f;
    return out;
}

// Leaves the step, the times and the scene pointer as they are.
void ReleaseAnimationSet(AnimationSet& set) {
    set.tracks.clear();
    set.frameCount = 0;
}

int32_t BakeNodeAnimation(AnimationSet& set, const LibraryTransformAnimations& library, VisualSceneImpl& scene,
                          float frameStep) {
    ReleaseAnimationSet(set);
    set.visualScene = &scene;
    set.frameStep = frameStep;
    // Every node of a template tree is a NodeInternal.
    auto* root = static_cast<NodeInternal*>(scene.GetRootNode());

    std::vector<std::string> ids;
    for (const TransformAnimation& animation : library.animations) {
        for (const TransformAnimationChannel& channel : animation.channels) ids.push_back(channel.target.nodeId);
    }
    // Several channels can target one node. std::unique removes only adjacent duplicates, so the
    // sort must come first; it also fixes the order of the tracks.
    std::sort(ids.begin(), ids.end());  // byte-wise: a text sorts before any longer text that begins with it
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    std::vector<std::pair<std::string, NodeInternal*>> animated;
    for (std::string& id : ids) {
        auto* node = root != nullptr ? static_cast<NodeInternal*>(root->FindNodeById(id)) : nullptr;
        if (node != nullptr) animated.emplace_back(std::move(id), node);
    }

    const AnimationTimeRange range = GetLibraryTimeRange(library);
    set.startTime = range.start;
    set.endTime = range.end;
    const float start = range.start;
    // With a step of 0 this is infinite or not a number, and the test below keeps it from being
    // used.
    const float whole = (range.end - range.start) / frameStep;
    uint64_t frames = 0;
    if (frameStep != 0.0f && whole >= 0.0f) {
        // Compared as a float before the conversion, since converting a value too large for the
        // integer type is undefined.
        if (whole > static_cast<float>(kMaxAnimationFrames)) {
            return RefuseBake(set, range, frameStep, "too many frames");
        }
        frames = static_cast<uint64_t>(whole);
    }
    // A remainder shorter than a step still gets a frame: 0 to 1 s at 0.4 s gives 2 whole steps,
    // then a third frame at 0.8 s. With a step of 0, a range that is not empty gets a single frame
    // at its start.
    if (range.end > start + static_cast<float>(frames) * frameStep) ++frames;
    // Checked again because the extra frame can go one past the limit.
    if (frames > kMaxAnimationFrames) return RefuseBake(set, range, frameStep, "too many frames");
    // At the longest bake, 65536 frames, this leaves room for 32 tracks.
    if (frames * animated.size() > kMaxAnimationTrackFrames) {
        return RefuseBake(set, range, frameStep, "too many node frames");
    }
    set.frameCount = static_cast<uint32_t>(frames);

    set.tracks.resize(animated.size());
    for (size_t k = 0; k < animated.size(); ++k) {
        set.tracks[k].nodeId = animated[k].first;
        set.tracks[k].frames.resize(set.frameCount);
    }
    // Without a root no id was found, so there are no tracks to fill; this counts as success.
    if (root == nullptr) return 0;

    TransFormAnimationPlayer player;
    player.root = root;
    if (range.start <= range.end) {
        player.startTime = range.start;
        player.endTime = range.end;
    }
    player.targets.resize(library.animations.size());
    for (size_t a = 0; a < library.animations.size(); ++a) {
        BindAnimationTargets(player.targets[a], library.animations[a], *root);
    }
    Matrix4 local;
    for (uint32_t i = 0; i < set.frameCount; ++i) {
        // Computed from the index rather than summed, so rounding errors do not build up over a
        // long bake.
        const float t = start + static_cast<float>(i) * frameStep;
        // All animations are applied before any matrix is read, so a node driven by several of
        // them is stored with their combined result.
        for (const TransformAnimationTargetInstance& target : player.targets) ApplyAnimationTargets(target, t);
        root->UpdateWorldFromElements();
        root->UpdateSkins();
        for (size_t k = 0; k < animated.size(); ++k) {
            set.tracks[k].frames[i] = DecomposeMatrix(animated[k].second->EvaluateElements(local));
        }
    }
    return 0;
}

}  // namespace Internal
}  // namespace sce::SampleUtil::Graphics::Collada
