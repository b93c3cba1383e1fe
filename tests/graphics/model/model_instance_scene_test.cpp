// Instanced scenes on the CPU side: copies of the template tree, their own skins, and the scene data a model
// cannot be built from.
#include "graphics/model/model_instance_scene.h"

#include <gtest/gtest.h>

#include <functional>

#include "graphics/model/model_animation_player.h"
#include "graphics/model/model_instance_mesh.h"
#include "graphics/model/model_test_support.h"
#include "support/log_capture.h"

using sce::SampleUtil::Graphics::kStatusNullArgument;

namespace {

using namespace modeltest;
using sce::SampleUtil::Graphics::kIdentityMatrix4;
using sce::SampleUtil::Graphics::Matrix4;
using sce::SampleUtil::Graphics::Collada::CreateInstanceVisualScene;
using sce::SampleUtil::Graphics::Collada::InstanceVisualScene;
using sce::SampleUtil::Graphics::Collada::Node;

// An instanced scene released with ReleaseResource at the end of the scope.
struct ScopedSceneInstance {
    // Stays null until CreateInstanceVisualScene fills it through its address.
    InstanceVisualScene* scene = nullptr;
    // Every test declares its BuiltModel before these, so the copies are destroyed first, while
    // the template scene they point back to still exists.
    ~ScopedSceneInstance() { sce::SampleUtil::ReleaseResource(scene); }
    internal::NodeInternal* Find(const std::string& id) const {
        // The cast is unchecked. It reaches internals such as GetLocalMatrix and GetElements, and
        // most callers use the result without a null test, so the id must exist in the sample
        // model.
        return static_cast<internal::NodeInternal*>(scene->FindNodeById(id));
    }
};

// Returns the out-parameter's matrix by value so that it can stand directly in a comparison. It
// only reads what is stored: after a local matrix changes, UpdateWorldMatrix has to run first.
Matrix4 World(const Node* node) {
    Matrix4 m;
    node->GetWorldMatrix(m);
    return m;
}

// Needs a node with at least one instanced mesh. The skin still belongs to that mesh, so the
// pointer is good only while the instanced scene lives.
internal::InstanceSkin* SkinOf(Node* node) {
    return static_cast<internal::InstanceMeshImpl*>(node->GetInstanceMesh(0))->skin.get();
}

TEST(ModelInstanceScene, CopiesTheTemplateTreeWithoutElements) {
    BuiltModel model;
    ASSERT_EQ(model.Build(WriteAndReadBack(contentkit::MakeStaticQuadModel("quad.dae"))), 0);
    ScopedSceneInstance instance;
    ASSERT_EQ(CreateInstanceVisualScene(&instance.scene, &model.scene), 0);
    ASSERT_NE(instance.scene, nullptr);
    EXPECT_EQ(instance.scene->GetVisualScene(), &model.scene);
    auto* impl = dynamic_cast<internal::InstanceVisualSceneImpl*>(instance.scene);
    ASSERT_NE(impl, nullptr);
    EXPECT_STREQ(impl->GetTypeName(), "Graphics::Collada::InstanceVisualScene");
    // The single reference is the caller's, which ScopedSceneInstance gives back.
    EXPECT_EQ(impl->GetReferenceCount(), 1u);

    auto* templateQuad = static_cast<internal::NodeInternal*>(model.scene.FindNodeById("Quad"));
    internal::NodeInternal* quad = instance.Find("Quad");
    ASSERT_NE(quad, nullptr);
    // Different nodes with equal ids and matrices: this is what shows a copy rather than a second
    // pointer into the template.
    EXPECT_NE(quad, templateQuad);
    EXPECT_EQ(quad->GetSid(), "Quad");
    EXPECT_EQ(instance.scene->FindNodeBySid("Quad"), quad);
    EXPECT_EQ(quad->GetParent(), instance.scene->GetRootNode());
    EXPECT_EQ(quad->GetLocalMatrix(), templateQuad->GetLocalMatrix());
    // The copy takes over the composed local matrix only; the transform elements it was composed
    // from stay with the template.
    EXPECT_TRUE(quad->GetElements().empty());
    EXPECT_FALSE(templateQuad->GetElements().empty());
    // Created at rest: world matrices hold the template's pose, the template's own stay as they were.
    EXPECT_EQ(World(quad), templateQuad->GetLocalMatrix());
    EXPECT_EQ(World(templateQuad), kIdentityMatrix4);

    ASSERT_EQ(quad->GetInstanceMeshCount(), 1u);
    auto* mesh = static_cast<internal::InstanceMeshImpl*>(quad->GetInstanceMesh(0));
    auto* templateMesh = static_cast<internal::InstanceMeshImpl*>(templateQuad->GetInstanceMesh(0));
    // Geometry is shared and per-instance state is not: both nodes name the same mesh, each has
    // its own part object, and the copied part still refers to the shared mesh's part 0.
    EXPECT_EQ(mesh->GetMesh(), templateMesh->GetMesh());
    ASSERT_EQ(mesh->GetPartCount(), 1u);
    EXPECT_NE(mesh->GetPart(0), templateMesh->GetPart(0));
    EXPECT_EQ(static_cast<internal::InstanceMeshPartImpl*>(mesh->GetPart(0))->meshPart,
              templateMesh->GetMesh()->GetMeshPart(0));
    // The quad is placed as plain geometry without a controller, so there is no skin to copy.
    EXPECT_EQ(mesh->skin, nullptr);
}

TEST(ModelInstanceScene, TwoInstancesPoseAndSkinIndependently) {
    BuiltModel model;
    ASSERT_EQ(model.Build(WriteAndReadBack(contentkit::MakeSkinnedStripModel("strip.dae"))), 0);
    ScopedSceneInstance a;
    ScopedSceneInstance b;
    ASSERT_EQ(CreateInstanceVisualScene(&a.scene, &model.scene), 0);
    ASSERT_EQ(CreateInstanceVisualScene(&b.scene, &model.scene), 0);
    EXPECT_EQ(model.skeletons.size(), 1u);  // the copies keep no skeleton lists of their own

    // Each copy's skin reads the joints of its own tree.
    for (ScopedSceneInstance* s : {&a, &b}) {
        auto* mesh = static_cast<internal::InstanceMeshImpl*>(s->Find("Strip")->GetInstanceMesh(0));
        // The joints are resolved while the copy is made: the skin already has its two joints
        // although the mesh holds no skeleton list to look them up in later.
        EXPECT_EQ(mesh->skeletons, nullptr);
        ASSERT_NE(mesh->skin, nullptr);
        EXPECT_EQ(mesh->skin->GetJointCount(), 2u);
        EXPECT_EQ(mesh->skin->GetCurrentPaletteIndex(), 0u);  // nothing written before the first update
    }

    Matrix4 moved = Translation(0, 0, 4);
    // Only a's first bone moves. Its child Armature_Bone1 keeps its own local matrix and has to
    // inherit the move through the world update.
    a.Find("Armature_Bone0")->SetLocalMatrix(moved.data());
    for (ScopedSceneInstance* s : {&a, &b}) {
        // World matrices go first because the palettes are computed from them. In the other order
        // a's palette would still show the rest pose and the 4 expected below would be 0.
        s->scene->GetRootNode()->UpdateWorldMatrix();
        s->scene->GetRootNode()->UpdateSkins();
    }
    // A child's world matrix is its local one times its parent's, here a translation by (0, 1, 4).
    EXPECT_EQ(World(a.Find("Armature_Bone1")), Times(Translation(0, 1, 0), moved));
    EXPECT_EQ(World(b.Find("Armature_Bone1")), Translation(0, 1, 0));
    // The edit must not reach the template either, or later copies would start out moved.
    EXPECT_EQ(static_cast<internal::NodeInternal*>(model.scene.FindNodeById("Armature_Bone0"))->GetLocalMatrix(),
              kIdentityMatrix4);

    // Joint 0 of a's palette moves bind space by (0, 0, 4); b's is the identity.
    const auto paletteA = SkinOf(a.Find("Strip"))->GetPaletteValues();
    const auto paletteB = SkinOf(b.Find("Strip"))->GetPaletteValues();
    // A Matrix4 keeps its z translation at index 14 (row 3, column 2), so the transposed palette
    // has it at 2 * 4 + 3 = 11.
    EXPECT_FLOAT_EQ(paletteA[11], 4.0f);  // transposed: row 2, column 3
    // Two joints of 16 floats each; i % 16 starts the identity again for joint 1. That joint
    // stands at (0, 1, 0) in the world, but its inverse bind matrix cancels this at rest.
    for (int i = 0; i < 32; ++i) EXPECT_FLOAT_EQ(paletteB[i], kIdentityMatrix4[i % 16]) << i;
}

TEST(ModelInstanceScene, AnimationPlayerOverAnInstancedScene) {
    BuiltModel model;
    const dae::Collada document = WriteAndReadBack(contentkit::MakeSkinnedStripModel("strip.dae"));
    ASSERT_EQ(model.Build(document), 0);
    internal::LibraryTransformAnimations animations;
    ASSERT_EQ(internal::BuildLibraryTransformAnimations(animations, document.animations), 0);
    sce::SampleUtil::Graphics::Collada::AnimationSet set;
    // Baked against the template scene and later played on a copy. The tracks name their nodes by
    // id, and the copy has the same ids.
    ASSERT_EQ(internal::BakeNodeAnimation(set, animations, model.scene, 1.0f / 60.0f), 0);

    ScopedSceneInstance a;
    ScopedSceneInstance b;
    ASSERT_EQ(CreateInstanceVisualScene(&a.scene, &model.scene), 0);
    ASSERT_EQ(CreateInstanceVisualScene(&b.scene, &model.scene), 0);
    sce::SampleUtil::Graphics::Collada::AnimationPlayer* player = nullptr;
    ASSERT_EQ(CreateAnimationPlayer(&player, a.scene, &set), 0);
    // Declared after the scenes and the animation set, so the player is released before what it
    // works on.
    modeltest::Held<sce::SampleUtil::Graphics::Collada::AnimationPlayer> owned(player);
    InstanceVisualScene* none = nullptr;
    EXPECT_EQ(CreateAnimationPlayer(&player, none, &set), kStatusNullArgument);
    // The failed call must leave the pointer it was given alone; it still holds the first player.
    EXPECT_EQ(player, owned.get());

    // Nominally 0.5 s is step 30 of 1/60 s, yet the frame expected here is 29. A change in how a
    // time is turned into a frame shows up in this test.
    owned->SetTime(0.5f);  // frame 29: the stepped channels still show their first key
    // The sample must animate Marker, because the search result is used without a check.
    const auto& marker = *std::find_if(set.tracks.begin(), set.tracks.end(),
                                       [](const auto& t) { return t.nodeId == "Marker"; });
    EXPECT_EQ(a.Find("Marker")->GetLocalMatrix(), internal::ComposeMatrix(marker.frames[29]));
    EXPECT_EQ(b.Find("Marker")->GetLocalMatrix(), kIdentityMatrix4);
    // No UpdateSkins call appears in this test: the player itself brings the skins up to date, and
    // that one palette write moves a's index from 0 to 1. No player drives b, so its index stays
    // at 0.
    EXPECT_EQ(SkinOf(a.Find("Strip"))->GetCurrentPaletteIndex(), 1u);
    EXPECT_EQ(SkinOf(b.Find("Strip"))->GetCurrentPaletteIndex(), 0u);
}

TEST(ModelInstanceScene, NullArgumentsCreateNothing) {
    BuiltModel model;
    ASSERT_EQ(model.Build(WriteAndReadBack(contentkit::MakeStaticQuadModel("quad.dae"))), 0);
    // A made-up address that is only compared, never followed. Being neither null nor a real
    // scene, it shows whether the failed call wrote anything at all, even a null.
    InstanceVisualScene* out = reinterpret_cast<InstanceVisualScene*>(uintptr_t{0x10});
    EXPECT_EQ(CreateInstanceVisualScene(&out, nullptr), kStatusNullArgument);
    EXPECT_EQ(out, reinterpret_cast<InstanceVisualScene*>(uintptr_t{0x10}));
    EXPECT_EQ(CreateInstanceVisualScene(nullptr, &model.scene), kStatusNullArgument);
}

// Scene data the model cannot be built from fails the scene build; a missing geometry or material binding does not.
TEST(ModelInstanceScene, ScenesTheModelCannotBeBuiltFrom) {
    using Edit = std::function<void(dae::Scene::Node& root)>;
    // Returns a reference so that the edits change the document itself. The path relies on the
    // sample keeping the skinned node as the root's second child.
    const auto strip = [](dae::Scene::Node& root) -> dae::Controller::InstanceController& {
        return root.children[1].instanceControllers[0];
    };
    const struct {
        const char* what;
        // A std::function and not a function pointer, because many of the edits capture strip.
        Edit edit;
        int32_t result;
    } cases[] = {
        {"the sample", [](dae::Scene::Node&) {}, 0},
        {"controller naming no skin", [&](dae::Scene::Node& r) { strip(r).url = "#NoSuchSkin"; }, -1},
        {"controller naming a geometry", [&](dae::Scene::Node& r) { strip(r).url = "#StripGeometry"; }, -1},
        {"controller reference without an id", [&](dae::Scene::Node& r) { strip(r).url = "#"; }, -1},
        {"empty controller reference", [&](dae::Scene::Node& r) { strip(r).url.clear(); }, -1},
        {"empty geometry reference",
         [](dae::Scene::Node& r) { r.children[2].instanceGeometries.emplace_back(); }, -1},
        {"geometry naming nothing",
         [](dae::Scene::Node& r) { r.children[2].instanceGeometries.emplace_back().url = "#Nothing"; }, 0},
        {"material binding without a target",
         [&](dae::Scene::Node& r) { strip(r).bindMaterial->technique->instanceMaterials[0].target.clear(); }, -1},
        {"no material binding for the symbol",
         [&](dae::Scene::Node& r) { strip(r).bindMaterial->technique->instanceMaterials[0].symbol = "Other"; }, 0},
        {"skeleton without the joints", [&](dae::Scene::Node& r) { strip(r).skeletons = {"#Marker"}; }, -1},
        {"skeleton naming no node", [&](dae::Scene::Node& r) { strip(r).skeletons = {"#Nowhere"}; }, -1},
        {"broken deep in the tree",
         [](dae::Scene::Node& r) {
             // Adds the bad reference four levels below the root, so the error has to travel back
             // up through each level of the node recursion.
             r.children[0].children[0].children[0].children.emplace_back().instanceControllers.emplace_back().url =
                 "#Nothing";
         },
         -1},
    };
    // Each case starts from a new document and a new model, so no edit carries over into the next
    // one.
    for (const auto& c : cases) {
        dae::Collada document = contentkit::MakeSkinnedStripModel("strip.dae");
        c.edit(document.visualScenes.visualScenes[0].root);
        BuiltModel model;
        // Most cases are meant to fail, so whatever the build logs is captured and dropped to keep
        // the test output readable.
        testsupport::CaptureLog();
        EXPECT_EQ(model.Build(document), c.result) << c.what;
        testsupport::TakeCapturedLog();
        // Whatever was built can be released.
    }
}

}  // namespace
