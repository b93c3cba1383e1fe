#include "graphics/model/model_skin.h"
#include "graphics/core/graphics_loader.h"

#include <gtest/gtest.h>

#include "graphics/model/model_instance_mesh.h"
#include "graphics/model/model_test_support.h"
#include "support/log_capture.h"

using sce::SampleUtil::Graphics::kStatusRefused;

namespace {

using namespace modeltest;
using contentkit::MakeFloatSource;
using contentkit::MakeInput;
using contentkit::MakeNameSource;
using sce::SampleUtil::Graphics::kIdentityMatrix4;
using sce::SampleUtil::Graphics::Matrix4;
using sce::SampleUtil::Graphics::VertexAttribute;
using sce::SampleUtil::Graphics::VertexAttributeSemantic;

// Geometry "G": positions 0 to 2 and two normals; corners (0/n0 1/n0 2/n0) (0/n1 1/n0 2/n0), so slot 3 holds
// position 0 again and slots 4 and 5 hold no vertex. Controller "C" skins it to joints J0 to J8.
dae::Collada SkinFixture() {
    dae::Collada document = OneGroupDocument({0, 0, 1, 0, 2, 0, 0, 1, 1, 0, 2, 0}, 2);
    dae::Controller::Skin& skin = contentkit::AddSkin(document, "C", "G", "Joints", "Poses", "Weights");
    std::vector<std::string> names;
    std::vector<float> poses;
    for (int j = 0; j < 9; ++j) {
        names.push_back("J" + std::to_string(j));
        poses.insert(poses.end(), kIdentityMatrix4.begin(), kIdentityMatrix4.end());
    }
    skin.sources.push_back(MakeNameSource("Joints", names, 0));
    skin.sources.push_back(MakeFloatSource("Poses", poses, {"TRANSFORM"}));
    skin.sources.push_back(MakeFloatSource("Weights", {0.5f, 0.0f, 0.1f}, {"WEIGHT"}));
    dae::Controller::VertexWeights& weights = *skin.vertexWeights;
    weights.count = 3;
    // Vertex 0: (J3, 0.5) (J1, 0) (J7, 0.5). Vertex 1: nine positive. Vertex 2: eight positive, a ninth of 0.
    weights.influenceCounts = {3, 9, 9};
    weights.pairValues = {3, 0, 1, 1, 7, 0};
    for (int j = 0; j < 9; ++j) weights.pairValues.insert(weights.pairValues.end(), {j, 2});
    for (int j = 0; j < 9; ++j) weights.pairValues.insert(weights.pairValues.end(), {8 - j, j < 8 ? 2 : 1});
    return document;
}

struct BuiltSkin {
    internal::geometry::LibraryGeometries geometries;
    internal::controller::LibraryControllers skins;
    int32_t Build(const dae::Collada& document) {
        EXPECT_EQ(internal::BuildGeometryLibrary(geometries, document.geometries, nullptr), 0);
        return internal::BuildSkinLibrary(skins, nullptr, document.controllers, geometries);
    }
};

TEST(ModelSkin, RowsKeepTheFirstEightPositiveInfluences) {
    BuiltSkin built;
    testsupport::CaptureLog();
    ASSERT_EQ(built.Build(WriteAndReadBack(SkinFixture())), 0);
    const std::string output = testsupport::TakeCapturedLog();

    ASSERT_EQ(built.skins.skins.size(), 1u);
    const internal::controller::Skin& skin = *built.skins.skins[0];
    EXPECT_EQ(skin.controllerId, "C");
    EXPECT_EQ(skin.jointNames.size(), 9u);
    EXPECT_FALSE(skin.jointReferenceKind);
    ASSERT_EQ(skin.parts.size(), 1u);
    const internal::SkinMeshPart& part = skin.parts[0];
    ASSERT_EQ(part.rowCount, 6u);

    using Indices = std::vector<uint16_t>;
    using Weights = std::vector<float>;
    const auto indicesOf = [&](int r) { return Indices(part.rows[r].indices, part.rows[r].indices + 8); };
    const auto weightsOf = [&](int r) { return Weights(part.rows[r].weights, part.rows[r].weights + 8); };
    EXPECT_EQ(indicesOf(0), (Indices{3, 7, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(weightsOf(0), (Weights{0.5f, 0.5f, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(indicesOf(1), (Indices{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(weightsOf(1), Weights(8, 0.1f));
    EXPECT_EQ(indicesOf(2), (Indices{8, 7, 6, 5, 4, 3, 2, 1}));
    // Slot 3 holds position 0 again and gets the same row; slots 4 and 5 hold no vertex and stay zero.
    EXPECT_EQ(indicesOf(3), indicesOf(0));
    EXPECT_EQ(weightsOf(3), weightsOf(0));
    for (int r : {4, 5}) {
        EXPECT_EQ(indicesOf(r), Indices(8, 0));
        EXPECT_EQ(weightsOf(r), Weights(8, 0.0f));
    }

    // One warning per vertex slot whose vertex has more than eight influences (slots 1 and 2).
    const std::string warning =
        "collada\\source\\graphics\\collada\\collada_controller(199) Warning: skin #G has more than 8 weights per "
        "vertex\n";
    EXPECT_EQ(output, warning + warning);

    const VertexAttribute expected[] = {
        {1, 0, 2, 4, VertexAttributeSemantic::BLENDINDICES, 0}, {1, 8, 2, 4, VertexAttributeSemantic::BLENDINDICES, 1},
        {1, 16, 9, 4, VertexAttributeSemantic::BLENDWEIGHT, 0}, {1, 32, 9, 4, VertexAttributeSemantic::BLENDWEIGHT, 1},
        {2, 0, 9, 1, VertexAttributeSemantic::NORMAL, 0}};
    for (const VertexAttribute& attribute : expected) {
        EXPECT_EQ(part.FindAttribute(attribute.semantic, attribute.semanticIndex), attribute);
    }
}

TEST(ModelSkin, InverseBindMatricesAreTransposed) {
    BuiltSkin built;
    ASSERT_EQ(built.Build(contentkit::MakeSkinnedStripModel("strip.dae")), 0);
    const internal::controller::Skin& skin = *built.skins.skins[0];
    EXPECT_TRUE(skin.jointReferenceKind);
    EXPECT_EQ(skin.jointNames, (std::vector<std::string>{"Bone0", "Bone1"}));
    ASSERT_EQ(skin.inverseBindMatrices.size(), 2u);
    EXPECT_EQ(skin.inverseBindMatrices[0], kIdentityMatrix4);
    Matrix4 down = kIdentityMatrix4;
    down[13] = -1.0f;
    EXPECT_EQ(skin.inverseBindMatrices[1], down);
    EXPECT_EQ(skin.sourceGeometry->geometryId, "StripGeometry");
}

TEST(ModelSkin, MalformedSkinsFailTheBuild) {
    struct Case {
        const char* what;
        void (*spoil)(dae::Controller::Skin&);
    };
    const Case cases[] = {
        {"joint index past the joints", [](dae::Controller::Skin& s) { s.vertexWeights->pairValues[0] = 9; }},
        {"negative joint index", [](dae::Controller::Skin& s) { s.vertexWeights->pairValues[0] = -1; }},
        {"weight index past the weights", [](dae::Controller::Skin& s) { s.vertexWeights->pairValues[1] = 3; }},
        {"negative weight index", [](dae::Controller::Skin& s) { s.vertexWeights->pairValues[1] = -2; }},
        {"too few pair values", [](dae::Controller::Skin& s) { s.vertexWeights->pairValues.pop_back(); }},
        {"negative influence count", [](dae::Controller::Skin& s) { s.vertexWeights->influenceCounts[1] = -1; }},
        {"a vertex slot without influences", [](dae::Controller::Skin& s) {
             s.vertexWeights->count = 2;
             s.vertexWeights->influenceCounts.pop_back();
         }},
        {"skin of no geometry", [](dae::Controller::Skin& s) { s.source = "#H"; }},
        {"empty skin source", [](dae::Controller::Skin& s) { s.source.clear(); }},
        {"no joints record", [](dae::Controller::Skin& s) { s.joints.reset(); }},
        {"no vertex weights", [](dae::Controller::Skin& s) { s.vertexWeights.reset(); }},
        {"no weight input", [](dae::Controller::Skin& s) { s.vertexWeights->inputs.pop_back(); }},
        {"joint source without names", [](dae::Controller::Skin& s) { s.sources[0].nameArray.reset(); }},
        {"inverse bind matrices one float short",
         [](dae::Controller::Skin& s) { s.sources[1].floatArray->values.pop_back(); }},
        {"more weighted joints than bind poses", [](dae::Controller::Skin& s) {
             s.sources.push_back(MakeNameSource("More", std::vector<std::string>(10, "J"), 0));
             s.vertexWeights->inputs[0].source = "#More";
         }},
    };
    for (const Case& c : cases) {
        dae::Collada document = SkinFixture();
        c.spoil(*document.controllers.controllers[0].skin);
        BuiltSkin built;
        testsupport::CaptureLog();
        EXPECT_EQ(built.Build(document), kStatusRefused) << c.what;
        EXPECT_NE(testsupport::TakeCapturedLog().find("Skin C cannot be built"), std::string::npos) << c.what;
        EXPECT_TRUE(built.skins.skins.empty()) << c.what;
    }

    // A skin controller without an id could not be told from an unskinned mesh.
    {
        dae::Collada document = SkinFixture();
        document.controllers.controllers[0].id.clear();
        BuiltSkin built;
        testsupport::CaptureLog();
        EXPECT_EQ(built.Build(document), kStatusRefused);
        testsupport::TakeCapturedLog();
    }

    // A controller without a skin record makes no skin and no mesh.
    dae::Collada document = SkinFixture();
    document.controllers.controllers[0].skin.reset();
    BuiltSkin built;
    EXPECT_EQ(built.Build(document), 0);
    EXPECT_TRUE(built.skins.skins.empty());
}

// v x S for the skinning matrix S stored transposed at joint j of a palette.
std::array<float, 3> SkinPoint(std::span<const float> palette, int j, float x, float y, float z) {
    const float* t = palette.data() + 16 * j;  // t[4c + r] = S[r][c]
    std::array<float, 3> out{};
    for (int c = 0; c < 3; ++c) out[c] = x * t[4 * c + 0] + y * t[4 * c + 1] + z * t[4 * c + 2] + t[4 * c + 3];
    return out;
}

TEST(ModelSkin, PaletteFollowsTheJointNodes) {
    BuiltModel model;
    ASSERT_EQ(model.Build(WriteAndReadBack(contentkit::MakeSkinnedStripModel("strip.dae"))), 0);
    auto* strip = model.scene.FindNodeById("Strip");
    ASSERT_NE(strip, nullptr);
    auto* instance = static_cast<internal::InstanceMeshImpl*>(strip->GetInstanceMesh(0));
    ASSERT_NE(instance, nullptr);
    ASSERT_NE(instance->skin, nullptr);
    const internal::InstanceSkin& skin = *instance->skin;
    EXPECT_EQ(skin.GetJointCount(), 2u);
    ASSERT_EQ(model.skeletons.size(), 1u);
    EXPECT_EQ(*model.skeletons[0], (std::vector<std::string>{"#Armature_Bone0"}));
    EXPECT_EQ(instance->skeletons, model.skeletons[0].get());
    EXPECT_EQ(skin.GetCurrentPaletteIndex(), 1u);  // the build ran one update

    // At the bind pose every joint's matrix is the identity.
    auto* root = model.scene.GetRootNode();
    root->UpdateWorldMatrix();
    root->UpdateSkins();
    EXPECT_EQ(skin.GetCurrentPaletteIndex(), 2u);
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(skin.GetPaletteValues()[16 * j + i], kIdentityMatrix4[i], 1e-6f);
    }

    // Turn Bone1 by 90 degrees about z at its place one unit up: the top of the strip (bound to Bone1 alone)
    // swings from (0, 2, 0) to (-1, 1, 0); the bottom (Bone0 alone) stays.
    const Matrix4 turned = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1};
    model.scene.FindNodeBySid("Bone1")->SetLocalMatrix(turned.data());
    root->UpdateWorldMatrix();
    root->UpdateSkins();
    EXPECT_EQ(skin.GetCurrentPaletteIndex(), 0u);
    const auto top = SkinPoint(skin.GetPaletteValues(), 1, 0, 2, 0);
    EXPECT_NEAR(top[0], -1.0f, 1e-6f);
    EXPECT_NEAR(top[1], 1.0f, 1e-6f);
    EXPECT_NEAR(top[2], 0.0f, 1e-6f);
    const auto bottom = SkinPoint(skin.GetPaletteValues(), 0, 1, 0, 0);
    EXPECT_EQ(bottom, (std::array<float, 3>{1, 0, 0}));
    root->UpdateSkins();
    EXPECT_EQ(skin.GetCurrentPaletteIndex(), 1u);
}

// Scene: root > A > (sid J), root > B > (sid J, then sid K below it).
dae::Scene::Node JointTree() {
    dae::Scene::Node root;
    root.id = "root";
    for (const char* id : {"A", "B"}) {
        dae::Scene::Node& branch = root.children.emplace_back();
        branch.id = id;
        dae::Scene::Node& joint = branch.children.emplace_back();
        joint.id = std::string(id) + "J";
        joint.sid = "J";
    }
    dae::Scene::Node& k = root.children[1].children[0].children.emplace_back();
    k.id = "BK";
    k.sid = "K";
    return root;
}

TEST(ModelSkin, BindSkinSearchesTheSkeletonRootsInOrder) {
    const dae::Scene::Node record = JointTree();
    internal::NodeInternal root;
    internal::CopyNodeStructure(root, record, nullptr);
    internal::MeshImpl mesh;
    mesh.controllerId = "C";
    mesh.jointReferenceKind = 1;
    mesh.jointNames = {"J"};
    mesh.inverseBindMatrices = {kIdentityMatrix4};
    const float* underA = root.FindNodeById("AJ")->GetWorldMatrixPointer();
    const float* underB = root.FindNodeById("BJ")->GetWorldMatrixPointer();

    struct Case {
        internal::SkeletonList skeletons;
        const float* joint;
    };
    const Case cases[] = {
        {{"#B", "#A"}, underB},        // a joint under both roots comes from the first
        {{"#A", "#B"}, underA},
        {{}, underA},                  // no skeletons: the whole tree, first match in pre-order
        {{"#Nowhere", "#B"}, underB},  // a reference that names no node is passed over
    };
    for (const Case& c : cases) {
        const auto skin = internal::BindSkin(c.skeletons, mesh, nullptr, root);
        ASSERT_NE(skin, nullptr);
        // Move each candidate in turn; the palette shows which world matrix the joint reads.
        for (const char* id : {"AJ", "BJ"}) {
            const Matrix4 moved = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 0, 0, 1};
            root.FindNodeById(id)->SetLocalMatrix(moved.data());
            root.UpdateWorldMatrix();
            skin->UpdatePalette();
            const bool follows = skin->GetPaletteValues()[3] == 5.0f;
            const float* node = root.FindNodeById(id)->GetWorldMatrixPointer();
            EXPECT_EQ(follows, node == c.joint) << id;
            root.FindNodeById(id)->SetLocalMatrix(kIdentityMatrix4.data());
        }
    }

    // By id instead of sid.
    mesh.jointReferenceKind = 0;
    mesh.jointNames = {"BK"};
    EXPECT_NE(internal::BindSkin({}, mesh, nullptr, root), nullptr);

    // A joint found under no root: three diagnostic lines and no skin.
    mesh.jointNames = {"K"};
    testsupport::CaptureLog();
    EXPECT_EQ(internal::BindSkin({"#B", "#A"}, mesh, nullptr, root), nullptr);
    EXPECT_EQ(testsupport::TakeCapturedLog(), "Joint SID=K is not found\nskeletons are (2)\n  B\n  A\n");
}

}  // namespace
