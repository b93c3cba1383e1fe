#include "graphics/model/model_animation_player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <span>

#include "graphics/core/matrix.h"
#include "graphics/model/model_animation_set.h"
#include "graphics/model/model_instance_mesh.h"
#include "graphics/model/model_test_support.h"
#include "support/log_capture.h"

using sce::SampleUtil::Graphics::kStatusRefused;
using sce::SampleUtil::Graphics::kStatusNullArgument;

namespace {

using namespace modeltest;
using contentkit::AddAnimationChannel;
using contentkit::MakeFloatSource;
using sce::SampleUtil::Graphics::kIdentityMatrix4;
using sce::SampleUtil::Graphics::Matrix4;
using sce::SampleUtil::Graphics::Collada::AnimationFrame;
using sce::SampleUtil::Graphics::Collada::AnimationPlayer;
using sce::SampleUtil::Graphics::Collada::AnimationSet;
using sce::SampleUtil::Graphics::Collada::CreateAnimationPlayer;
using sce::SampleUtil::Graphics::Collada::Node;

constexpr float kStep = 0.016666668f;  // 1/60 s, as the map loads its models

Matrix4 Scaling(float x, float y, float z) {
    Matrix4 m = kIdentityMatrix4;
    m[0] = x;
    m[5] = y;
    m[10] = z;
    return m;
}

// A right-handed turn about z (row vectors).
Matrix4 TurnZ(float degrees) {
    const float r = degrees * 3.14159265f / 180.0f;
    Matrix4 m = kIdentityMatrix4;
    m[0] = std::cos(r);
    m[1] = std::sin(r);
    m[4] = -std::sin(r);
    m[5] = std::cos(r);
    return m;
}

void ExpectNear(const Matrix4& actual, const Matrix4& expected, const std::string& what, float tolerance = 1e-5f) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << what << ", element " << i;
}

// A document's runtime tree, animation library and baked set, built in the order of the model load.
struct BakedModel {
    BuiltModel model;
    internal::LibraryTransformAnimations library;
    AnimationSet set;

    int32_t Bake(const dae::Collada& document, float step) {
        int32_t result = model.Build(document);
        if (result == 0) result = internal::BuildLibraryTransformAnimations(library, document.animations);
        if (result == 0) result = internal::BakeNodeAnimation(set, library, model.scene, step);
        return result;
    }
    const sce::SampleUtil::Graphics::Collada::AnimationNodeTrack& Track(size_t i) const { return set.tracks.at(i); }
};

// The sample's local matrices at time t, as its header describes them.
Matrix4 SampleArmature(float t) {
    if (t < 0.5f) return kIdentityMatrix4;
    return Times(TurnZ(90.0f), Translation(1, 0, 0));
}
Matrix4 SampleBone0(float t) {
    return Times(Scaling(1.0f - 0.5f * t, 1.0f + t, 1.0f + 2.0f * t), Translation(t < 0.5f ? 0.0f : 0.5f, 0, 0));
}
Matrix4 SampleBone1(float t) { return Times(TurnZ(45.0f * t), Translation(0, 1, 0)); }
Matrix4 SampleMarker(float t) { return Translation(0, 2.0f * t, 0); }

TEST(ModelAnimationBake, SkinnedSampleAtChosenFrames) {
    BakedModel baked;
    ASSERT_EQ(baked.Bake(WriteAndReadBack(contentkit::MakeSkinnedStripModel("strip.dae")), kStep), 0);
    const AnimationSet& set = baked.set;
    EXPECT_EQ(set.frameStep, kStep);
    EXPECT_EQ(set.startTime, 0.0f);
    EXPECT_EQ(set.endTime, 1.0f);
    EXPECT_EQ(sce::SampleUtil::Graphics::Collada::GetAnimationDuration(set), 1.0f);
    EXPECT_EQ(set.visualScene, &baked.model.scene);
    EXPECT_EQ(set.frameCount, 60u);  // 0, 1/60, ..., 59/60: the end time is not a frame

    // One track per animated node, in byte-wise order of id ("Armature" before "Armature_Bone0").
    ASSERT_EQ(set.tracks.size(), 4u);
    Matrix4 (*const expected[])(float) = {SampleArmature, SampleBone0, SampleBone1, SampleMarker};
    const char* ids[] = {"Armature", "Armature_Bone0", "Armature_Bone1", "Marker"};
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(baked.Track(k).nodeId, ids[k]);
        ASSERT_EQ(baked.Track(k).GetFrameCount(), 60u);
        // Frame 30 falls on 0.5 s, where the stepped channels switch to their second key.
        for (uint32_t frame : {0u, 29u, 30u, 45u, 59u}) {
            const float t = static_cast<float>(frame) * kStep;
            ExpectNear(internal::ComposeMatrix(baked.Track(k).frames[frame]), expected[k](t),
                       std::string(ids[k]) + " frame " + std::to_string(frame));
        }
    }

    // The template's elements keep the values of the last frame.
    auto* bone1 = static_cast<internal::NodeInternal*>(baked.model.scene.FindNodeById("Armature_Bone1"));
    EXPECT_NEAR(static_cast<internal::Rotate*>(bone1->FindElementBySid("rotateZ"))->angle, 45.0f * 59 * kStep, 1e-4f);
    auto* marker = static_cast<internal::NodeInternal*>(baked.model.scene.FindNodeById("Marker"));
    EXPECT_NEAR(static_cast<internal::Matrix*>(marker->FindElementBySid("transform"))->matrix[13], 2.0f * 59 * kStep,
                1e-5f);
}

// Root "R" with "B2" (translate "t", scale "s") and "B10" (translate "t"); one animation over [0, 1].
dae::Collada TwoNodeDocument(const std::vector<std::string>& targets) {
    dae::Collada document;
    dae::Scene::VisualScene& scene = document.visualScenes.visualScenes.emplace_back();
    scene.root.id = "R";
    for (const char* id : {"B2", "B10"}) {
        dae::Scene::Node& node = scene.root.children.emplace_back();
        node.id = id;
        auto translate = std::make_unique<internal::Translate>();
        translate->SetSid("t");
        node.elements.push_back(std::move(translate));
    }
    auto scale = std::make_unique<internal::Scale>();
    scale->SetSid("s");
    scale->vector = {1, 1, 1, 0};
    scene.root.children[0].elements.push_back(std::move(scale));
    dae::Animation::Animation& animation = document.animations.animations.emplace_back();
    animation.id = "A";
    animation.sources.push_back(MakeFloatSource("T", {0.0f, 1.0f}, {"TIME"}));
    animation.sources.push_back(MakeFloatSource("V", {0.0f, 4.0f}, {"X"}));
    dae::Animation::Sampler& sampler = animation.samplers.emplace_back();
    sampler.id = "S";
    sampler.inputs.push_back(contentkit::MakeInput(0, dae::kSemanticInput, "#T"));
    sampler.inputs.push_back(contentkit::MakeInput(0, dae::kSemanticOutput, "#V"));
    for (const std::string& target : targets) animation.channels.push_back({"#S", target});
    return document;
}

TEST(ModelAnimationBake, TracksFollowTheTargetedNodes) {
    // Two channels on B2 make one track; an id that no node has makes none; a channel whose element is missing
    // is skipped.
    BakedModel baked;
    ASSERT_EQ(baked.Bake(TwoNodeDocument({"B2/t.X", "B2/s.Y", "B10/t.Z", "Missing/t.X", "B10/nothing.X"}), 0.25f),
              0);
    ASSERT_EQ(baked.set.tracks.size(), 2u);
    EXPECT_EQ(baked.Track(0).nodeId, "B10");  // byte-wise: "B10" before "B2"
    EXPECT_EQ(baked.Track(1).nodeId, "B2");
    EXPECT_EQ(baked.set.frameCount, 4u);  // 0, 0.25, 0.5, 0.75
    const AnimationFrame& b2 = baked.Track(1).frames[2];  // t = 0.5: value 2
    EXPECT_EQ(b2.translation, (std::array<float, 4>{2, 0, 0, 0}));
    EXPECT_EQ(b2.scale[1], 2.0f);
    EXPECT_EQ(baked.Track(0).frames[3].translation, (std::array<float, 4>{0, 0, 3, 0}));
}

TEST(ModelAnimationBake, FrameCounts) {
    struct Case {
        std::vector<float> times;
        float step;
        uint32_t frames;
    };
    const Case cases[] = {
        {{0.0f, 1.0f}, kStep, 60},   {{0.0f, 1.0f}, 0.25f, 4},  // an exact multiple gives that many frames
        {{0.0f, 1.0f}, 0.3f, 4},     {{0.25f, 1.0f}, 0.0f, 1},  // step 0: one frame at the start time
        {{0.0f, 1.0f}, -0.5f, 1},    {{0.5f}, kStep, 0},        // all keys at one time: no frames
    };
    for (const Case& c : cases) {
        dae::Collada document = TwoNodeDocument({"B2/t.X"});
        document.animations.animations[0].sources[0].floatArray->values = c.times;
        document.animations.animations[0].sources[1].floatArray->values.resize(c.times.size(), 4.0f);
        BakedModel baked;
        ASSERT_EQ(baked.Bake(document, c.step), 0);
        EXPECT_EQ(baked.set.frameCount, c.frames) << c.times.size() << " keys, step " << c.step;
        ASSERT_EQ(baked.set.tracks.size(), 1u);
        EXPECT_EQ(baked.Track(0).GetFrameCount(), c.frames);
        EXPECT_EQ(baked.set.startTime, c.times.front());
    }

    // No animations: no tracks, no frames, and the empty range.
    BakedModel still;
    ASSERT_EQ(still.Bake(TwoNodeDocument({}), kStep), 0);
    EXPECT_TRUE(still.set.tracks.empty());
    EXPECT_EQ(still.set.frameCount, 0u);
    EXPECT_EQ(still.set.startTime, 3.4028235e38f);
    EXPECT_EQ(still.set.endTime, 1.1754944e-38f);
}

TEST(ModelAnimationBake, TooLongAnimationsFailTheBake) {
    // A million seconds at 60 frames a second.
    dae::Collada tooLong = TwoNodeDocument({"B2/t.X"});
    tooLong.animations.animations[0].sources[0].floatArray->values = {0.0f, 1e6f};
    BakedModel baked;
    testsupport::CaptureLog();
    EXPECT_EQ(baked.Bake(tooLong, kStep), kStatusRefused);
    EXPECT_NE(testsupport::TakeCapturedLog(), "");
    EXPECT_TRUE(baked.set.tracks.empty());
    EXPECT_EQ(baked.set.frameCount, 0u);

    // 1000 seconds are 60000 frames: fine for a few nodes, too much for forty.
    dae::Collada many = TwoNodeDocument({});
    many.animations.animations[0].sources[0].floatArray->values = {0.0f, 1000.0f};
    dae::Scene::Node& root = many.visualScenes.visualScenes[0].root;
    for (int i = 0; i < 40; ++i) {
        const std::string id = "N" + std::to_string(i);
        root.children.emplace_back().id = id;
        many.animations.animations[0].channels.push_back({"#S", id + "/t.X"});
    }
    BakedModel crowded;
    testsupport::CaptureLog();
    EXPECT_EQ(crowded.Bake(many, kStep), kStatusRefused);
    EXPECT_NE(testsupport::TakeCapturedLog(), "");
    EXPECT_TRUE(crowded.set.tracks.empty());
}

TEST(ModelAnimationFrames, DecomposeAndComposeRoundTrip) {
    const auto turn = [](float x, float y, float z, float degrees) {
        internal::Rotate rotate;
        const float length = std::sqrt(x * x + y * y + z * z);
        rotate.axis = {x / length, y / length, z / length, 0};
        rotate.angle = degrees;
        Matrix4 m;
        rotate.GetMatrix(m);
        return m;
    };
    const std::pair<const char*, Matrix4> cases[] = {
        {"identity", kIdentityMatrix4},
        {"scaled turn with translation",
         Times(Times(Scaling(2.0f, 0.5f, 3.0f), turn(1, 2, 3, 37.0f)), Translation(4, -5, 6))},
        {"half turn about x", turn(1, 0, 0, 180.0f)},
        {"half turn about y", Times(Scaling(1, 2, 1), turn(0, 1, 0, 180.0f))},
        {"half turn about z", turn(0, 0, 1, 180.0f)},
        {"near half turn off axis", turn(1, 1, 0.2f, 170.0f)},
        {"x scaled to nothing", Times(Times(Scaling(0, 2, 1), turn(1, 0, 0, 90.0f)), Translation(1, 2, 3))},
        {"y and z scaled to nothing", Times(Scaling(3, 0, 0), turn(0, 1, 1, 60.0f))},
        {"everything scaled to nothing", Times(Scaling(0, 0, 0), Translation(7, 8, 9))},
    };
    for (const auto& [name, m] : cases) {
        const AnimationFrame frame = internal::DecomposeMatrix(m);
        for (float v : frame.rotation) EXPECT_TRUE(std::isfinite(v)) << name;
        const auto& q = frame.rotation;
        EXPECT_NEAR(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3], 1.0f, 1e-5f) << name;
        ExpectNear(internal::ComposeMatrix(frame), m, name);
    }

    // A quarter turn about z with scale (2, 3, 4) splits into its parts.
    const AnimationFrame frame = internal::DecomposeMatrix(Times(Scaling(2, 3, 4), TurnZ(90.0f)));
    EXPECT_NEAR(frame.scale[0], 2.0f, 1e-6f);
    EXPECT_NEAR(frame.scale[1], 3.0f, 1e-6f);
    EXPECT_NEAR(frame.scale[2], 4.0f, 1e-6f);
    EXPECT_NEAR(frame.rotation[2], std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(frame.rotation[3], std::sqrt(0.5f), 1e-6f);
}

// The sample baked at 1/60 s and a player over a copy of its tree (ids only, as an instanced scene has them).
struct SamplePlayer {
    BakedModel baked;
    internal::NodeInternal tree;
    Held<AnimationPlayer> player;

    void Start() {
        const dae::Collada document = contentkit::MakeSkinnedStripModel("strip.dae");
        ASSERT_EQ(baked.Bake(document, kStep), 0);
        internal::CopyNodeStructure(tree, document.visualScenes.visualScenes[0].root, nullptr);
        AnimationPlayer* created = nullptr;
        ASSERT_EQ(CreateAnimationPlayer(&created, &tree, &baked.set), 0);
        player.reset(created);
    }
    const Matrix4& Local(const std::string& id) {
        return static_cast<internal::NodeInternal*>(tree.FindNodeById(id))->GetLocalMatrix();
    }
};

TEST(ModelAnimationPlayer, FramePicksInSinglePrecision) {
    SamplePlayer s;
    ASSERT_NO_FATAL_FAILURE(s.Start());
    EXPECT_EQ(s.player->GetAnimationSet(), &s.baked.set);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::pair<float, uint32_t> times[] = {
        {0.5f, 29},  // 0.5 / 0.016666668 is 29.999998 in single precision
        {1.0f, 59}, {-3.0f, 0}, {0.51f, 30}, {1e30f, 59}, {nan, 0}, {0.0f, 0},
    };
    const auto expectFrame = [&](uint32_t frame, const std::string& what) {
        for (const auto& track : s.baked.set.tracks) {
            EXPECT_EQ(s.Local(track.nodeId), internal::ComposeMatrix(track.frames[frame]))
                << what << " " << track.nodeId;
        }
    };
    for (const auto& [t, frame] : times) {
        s.player->SetTime(t);
        expectFrame(frame, "SetTime " + std::to_string(t));
    }
    for (const auto& [k, frame] : std::initializer_list<std::pair<uint32_t, uint32_t>>{{1000, 59}, {30, 30}, {0, 0}}) {
        s.player->SetFrame(k);
        expectFrame(frame, "SetFrame " + std::to_string(k));
    }

    // At 0.5 s the stepped channels still show their first key; from frame 30 on, their second.
    s.player->SetTime(0.5f);
    ExpectNear(s.Local("Armature"), kIdentityMatrix4, "Armature at 0.5 s");
    EXPECT_EQ(s.Local("Armature_Bone0")[12], 0.0f);
    s.player->SetFrame(30);
    ExpectNear(s.Local("Armature"), SampleArmature(0.5f), "Armature at frame 30");
    EXPECT_NEAR(s.Local("Armature_Bone0")[12], 0.5f, 1e-6f);

    // World matrices follow: Bone1's world is its local x Bone0's x the armature's (the root stays identity).
    Matrix4 world;
    s.tree.FindNodeById("Armature_Bone1")->GetWorldMatrix(world);
    ExpectNear(world,
               Times(Times(s.Local("Armature_Bone1"), s.Local("Armature_Bone0")), s.Local("Armature")),
               "Bone1 world");
}

// v x S for the skinning matrix S stored transposed at joint j of a palette.
std::array<float, 3> PalettePoint(std::span<const float> palette, int j, float x, float y, float z) {
    const float* t = palette.data() + 16 * j;
    std::array<float, 3> out{};
    for (int c = 0; c < 3; ++c) out[c] = x * t[4 * c + 0] + y * t[4 * c + 1] + z * t[4 * c + 2] + t[4 * c + 3];
    return out;
}

TEST(ModelAnimationPlayer, PosesTheSkinPalettes) {
    BakedModel baked;
    ASSERT_EQ(baked.Bake(WriteAndReadBack(contentkit::MakeSkinnedStripModel("strip.dae")), kStep), 0);
    Node* root = baked.model.scene.GetRootNode();
    AnimationPlayer* created = nullptr;
    ASSERT_EQ(CreateAnimationPlayer(&created, root, &baked.set), 0);
    Held<AnimationPlayer> player(created);
    auto* instance = static_cast<internal::InstanceMeshImpl*>(root->FindNodeById("Strip")->GetInstanceMesh(0));
    ASSERT_NE(instance->skin, nullptr);

    for (uint32_t frame : {10u, 45u}) {
        player->SetFrame(frame);
        // The top of the strip sits at Bone1's origin + (0, 1, 0) in its bind pose, the bottom at Bone0's.
        Matrix4 bone0;
        Matrix4 bone1;
        root->FindNodeById("Armature_Bone0")->GetWorldMatrix(bone0);
        root->FindNodeById("Armature_Bone1")->GetWorldMatrix(bone1);
        const auto top = PalettePoint(instance->skin->GetPaletteValues(), 1, 0, 2, 0);
        const auto bottom = PalettePoint(instance->skin->GetPaletteValues(), 0, 1, 0, 0);
        const auto topExpected = Apply(bone1, 0, 1, 0);
        const auto bottomExpected = Apply(bone0, 1, 0, 0);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(top[i], topExpected[i], 1e-5f) << "frame " << frame;
            EXPECT_NEAR(bottom[i], bottomExpected[i], 1e-5f) << "frame " << frame;
        }
    }
    // Frame 45 (0.75 s): Bone1 has turned by 33.75 degrees, so the top is no longer straight above it.
    EXPECT_GT(std::fabs(PalettePoint(instance->skin->GetPaletteValues(), 1, 0, 2, 0)[0]), 0.1f);
}

TEST(ModelAnimationPlayer, IsAReferenceCountedResource) {
    BakedModel baked;
    ASSERT_EQ(baked.Bake(TwoNodeDocument({"B2/t.X"}), kStep), 0);
    AnimationPlayer* created = nullptr;
    ASSERT_EQ(CreateAnimationPlayer(&created, baked.model.scene.GetRootNode(), &baked.set), 0);
    auto* counted = dynamic_cast<sce::SampleUtil::Impl::ResourceImpl*>(created);
    ASSERT_NE(counted, nullptr);
    EXPECT_STREQ(counted->GetTypeName(), "Graphics::Collada::AnimationPlayer");
    EXPECT_EQ(counted->GetReferenceCount(), 1u);
    counted->AddReference();  // a second holder
    EXPECT_EQ(sce::SampleUtil::ReleaseResource(created), 0);
    EXPECT_EQ(counted->GetReferenceCount(), 1u);
    created->SetFrame(0);  // still alive for the second holder
    EXPECT_EQ(sce::SampleUtil::ReleaseResource(created), 0);  // the last reference destroys it (ASan would see a leak)
}

TEST(ModelAnimationPlayer, CreationAndSparseSets) {
    BakedModel baked;
    ASSERT_EQ(baked.Bake(TwoNodeDocument({"B2/t.X"}), 0.0f), 0);  // step 0: one frame at the start
    internal::NodeInternal tree;
    AnimationPlayer* const untouched = reinterpret_cast<AnimationPlayer*>(0x10);
    AnimationPlayer* out = untouched;
    EXPECT_EQ(CreateAnimationPlayer(nullptr, &tree, &baked.set), kStatusNullArgument);
    EXPECT_EQ(CreateAnimationPlayer(&out, nullptr, &baked.set), kStatusNullArgument);
    EXPECT_EQ(CreateAnimationPlayer(&out, &tree, nullptr), kStatusNullArgument);
    EXPECT_EQ(out, untouched);

    // A track whose node the tree lacks is bound to nothing and skipped.
    dae::Scene::Node other;
    other.id = "R";
    other.children.emplace_back().id = "B10";
    internal::CopyNodeStructure(tree, other, nullptr);
    ASSERT_EQ(CreateAnimationPlayer(&out, &tree, &baked.set), 0);
    Held<AnimationPlayer> lacking(out);
    const auto& bindings = static_cast<internal::AnimationPlayerImpl*>(lacking.get())->GetBindings();
    ASSERT_EQ(bindings.size(), 1u);
    EXPECT_EQ(bindings[0].node, nullptr);
    lacking->SetTime(0.5f);

    // With step 0 every time shows the one frame.
    ASSERT_EQ(CreateAnimationPlayer(&out, baked.model.scene.GetRootNode(), &baked.set), 0);
    Held<AnimationPlayer> single(out);
    auto* posed = static_cast<internal::NodeInternal*>(baked.model.scene.FindNodeById("B2"));
    posed->SetLocalMatrix(Translation(9, 9, 9).data());
    single->SetTime(5.0f);
    EXPECT_EQ(posed->GetLocalMatrix(), internal::ComposeMatrix(baked.Track(0).frames[0]));

    // Tracks without frames (all keys at one time) write nothing; the world matrices are still updated.
    dae::Collada pinned = TwoNodeDocument({"B2/t.X"});
    pinned.animations.animations[0].sources[0].floatArray->values = {0.5f, 0.5f};
    BakedModel still;
    ASSERT_EQ(still.Bake(pinned, kStep), 0);
    ASSERT_EQ(still.set.frameCount, 0u);
    Node* b2 = still.model.scene.FindNodeById("B2");
    const Matrix4 moved = Translation(0, 3, 0);
    b2->SetLocalMatrix(moved.data());
    ASSERT_EQ(CreateAnimationPlayer(&out, still.model.scene.GetRootNode(), &still.set), 0);
    Held<AnimationPlayer> frameless(out);
    frameless->SetTime(0.5f);
    frameless->SetFrame(3);
    Matrix4 world;
    EXPECT_EQ(b2->GetWorldMatrix(world), moved);
}

}  // namespace
