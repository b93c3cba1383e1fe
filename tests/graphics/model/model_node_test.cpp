/*
 * Checks how scene records become a node tree and how that tree computes its matrices.
 * CopyNodeStructure comes first and creates the nodes with their ids, sids and links;
 * BuildNodeContent then fills in transformation elements, local matrices and mesh instances. World
 * matrices are derived from the local ones only when an update is called on the root. Some tests
 * run the whole model build, others make both calls by hand on small records.
 */
#include "graphics/model/model_node.h"

#include <gtest/gtest.h>

#include "graphics/core/matrix.h"
#include "graphics/model/model_instance_mesh.h"
#include "graphics/model/model_test_support.h"
#include "support/log_capture.h"

namespace {

using namespace modeltest;
using sce::SampleUtil::Graphics::kIdentityMatrix4;
using sce::SampleUtil::Graphics::Matrix4;
using sce::SampleUtil::Graphics::Collada::Node;
using modeltest::Apply;


TEST(ModelNode, LocalMatrixFromElements) {
    // The quad node: translate (1, 0, 0), then rotateZ 90 in document order: a point is rotated, then translated.
    BuiltModel model;
    ASSERT_EQ(model.Build(WriteAndReadBack(contentkit::MakeStaticQuadModel("quad.dae"))), 0);
    auto* quad = static_cast<internal::NodeInternal*>(model.scene.FindNodeById("Quad"));
    ASSERT_NE(quad, nullptr);
    // The point (1, 0, 0) turns to (0, 1, 0) and then moves to (1, 1, 0). Applied the other way
    // round it would end at (0, 2, 0). The comparison allows a small error because the cosine of
    // 90 degrees is not exactly zero in floats.
    const auto p = Apply(quad->GetLocalMatrix(), 1, 0, 0);
    EXPECT_NEAR(p[0], 1.0f, 1e-6f);
    EXPECT_NEAR(p[1], 1.0f, 1e-6f);
    EXPECT_EQ(quad->GetElements().size(), 2u);
    EXPECT_EQ(quad->FindElementBySid("rotateZ"), quad->GetElements()[1].get());
    EXPECT_EQ(quad->FindElementBySid("rotate"), nullptr);

    // No elements: identity. A last element whose bottom-right is 2 still gives exactly 1 there.
    auto* root = static_cast<internal::NodeInternal*>(model.scene.GetRootNode());
    EXPECT_EQ(root->GetLocalMatrix(), kIdentityMatrix4);
    dae::Scene::Node record;
    auto matrix = std::make_unique<internal::Matrix>();
    matrix->matrix = Translation(0, 0, 3);
    // Element 15 is the bottom-right one. It is spoiled here to prove that evaluation sets it to 1
    // and does not pass it on.
    matrix->matrix[15] = 2.0f;
    record.elements.push_back(std::move(matrix));
    internal::NodeInternal node;
    // The node has to exist with its children before its content is built, so this call comes
    // first.
    internal::CopyNodeStructure(node, record, nullptr);
    // The mesh library can stay empty because the record has no geometry or controller instances
    // to resolve.
    internal::LibraryMeshes meshes;
    internal::SkeletonListRegister skeletons;
    ASSERT_EQ(internal::BuildNodeContent(node, nullptr, record, meshes, skeletons, node), 0);
    EXPECT_EQ(node.GetLocalMatrix(), Translation(0, 0, 3));
    Matrix4 evaluated{};
    EXPECT_EQ(node.EvaluateElements(evaluated), Translation(0, 0, 3));
}

// root (translate 1,0,0) > child (translate 0,2,0) > grandchild (scale 3).
dae::Scene::Node Chain() {
    dae::Scene::Node root;
    root.id = "root";
    auto t = std::make_unique<internal::Translate>();
    t->vector = {1, 0, 0, 0};
    root.elements.push_back(std::move(t));
    // References into the child lists stay valid here because nothing more is appended to a list
    // once a reference into it is taken.
    dae::Scene::Node& child = root.children.emplace_back();
    child.id = "child";
    auto t2 = std::make_unique<internal::Translate>();
    t2->vector = {0, 2, 0, 0};
    child.elements.push_back(std::move(t2));
    dae::Scene::Node& grandchild = child.children.emplace_back();
    grandchild.id = "grandchild";
    auto s = std::make_unique<internal::Scale>();
    s->vector = {3, 3, 3, 0};
    grandchild.elements.push_back(std::move(s));
    return root;
}

TEST(ModelNode, WorldMatricesChainDownTheTree) {
    const dae::Scene::Node record = Chain();
    internal::NodeInternal root;
    internal::CopyNodeStructure(root, record, nullptr);
    internal::LibraryMeshes meshes;
    internal::SkeletonListRegister skeletons;
    internal::BuildNodeContent(root, nullptr, record, meshes, skeletons, root);
    auto* child = static_cast<internal::NodeInternal*>(root.GetChild(0));
    auto* grandchild = static_cast<internal::NodeInternal*>(child->GetChild(0));
    EXPECT_EQ(grandchild->GetParent(), child);

    // Called on the root so that each parent's world matrix is ready before its children use it.
    root.UpdateWorldMatrix();
    Matrix4 world{};
    grandchild->GetWorldMatrix(world);
    const Matrix4 expected =
        Times(Times(grandchild->GetLocalMatrix(), child->GetLocalMatrix()), root.GetLocalMatrix());
    EXPECT_EQ(world, expected);
    // The point (1, 0, 0) is scaled to (3, 0, 0), moved by the child to (3, 2, 0) and by the root
    // to (4, 2, 0).
    EXPECT_EQ(Apply(world, 1, 0, 0), (std::array<float, 3>{4, 2, 0}));
    // The translation along x comes from the root alone. The grandchild's scale acts before it and
    // leaves it at 1.
    EXPECT_EQ(grandchild->GetWorldMatrixPointer()[12], 1.0f);

    // Setting a local matrix changes the world only after the next update.
    const Matrix4 moved = Translation(0, 0, 7);
    child->SetLocalMatrix(moved.data());
    // Still 0 from the earlier update, so whoever sets a local matrix must update before reading
    // world matrices.
    EXPECT_EQ(grandchild->GetWorldMatrixPointer()[14], 0.0f);
    root.UpdateWorldMatrix();
    EXPECT_EQ(grandchild->GetWorldMatrixPointer()[14], 7.0f);

    // From the elements: the root's world stays; the others evaluate their elements, not their local matrices.
    const Matrix4 rootMoved = Translation(9, 9, 9);
    root.SetLocalMatrix(rootMoved.data());
    // This ordinary update is needed first: the update from elements keeps the root's world matrix
    // as it finds it.
    root.UpdateWorldMatrix();
    root.UpdateWorldFromElements();
    root.GetWorldMatrix(world);
    EXPECT_EQ(world, rootMoved);
    // 9 from the root plus 2 from the element. Had the local matrix set above been used, y would
    // be 9.
    EXPECT_EQ(child->GetWorldMatrixPointer()[13], 11.0f);  // its own translate (0, 2, 0) under the root's world
    // Evaluating the elements leaves the local matrix alone, so a later ordinary update would
    // bring the moved position back.
    EXPECT_EQ(child->GetLocalMatrix(), moved);
}

TEST(ModelNode, LookupsArePreOrderFirstMatch) {
    // root "x" > [ "a" > ["x", "d"], "a" > ["d"] ]; sids as the ids with an "s".
    dae::Scene::Node record;
    record.id = "x";
    for (int i = 0; i < 2; ++i) {
        dae::Scene::Node& a = record.children.emplace_back();
        a.id = "a";
        a.sid = "sa" + std::to_string(i);
        // Only the first "a" has an "x" child, which puts its "d" at index 1 while the second one
        // has its "d" at index 0.
        if (i == 0) a.children.emplace_back().id = "x";
        dae::Scene::Node& d = a.children.emplace_back();
        d.id = "d";
        d.sid = "sd";
    }
    internal::NodeInternal root;
    internal::CopyNodeStructure(root, record, nullptr);
    // The node the search starts from is tested before its descendants, so the deeper "x" is never
    // reached.
    EXPECT_EQ(root.FindNodeById("x"), &root);
    EXPECT_EQ(root.FindNodeById("a"), root.GetChild(0));
    EXPECT_EQ(root.FindNodeById("d"), root.GetChild(0)->GetChild(1));  // the first subtree before the next sibling
    EXPECT_EQ(root.FindNodeBySid("sa1"), root.GetChild(1));
    EXPECT_EQ(root.FindNodeBySid("sd"), root.GetChild(0)->GetChild(1));
    EXPECT_EQ(root.FindNodeById("dd"), nullptr);
    EXPECT_EQ(root.GetChild(2), nullptr);
    EXPECT_EQ(root.GetChildCount(), 2u);
    // Only the structure was copied, so there are no mesh instances yet and the lookup must cope
    // with an empty list.
    EXPECT_EQ(root.GetInstanceMesh(0), nullptr);
}

TEST(ModelNode, InstancesAndMissingReferences) {
    // Node "Both": two controller instances and one geometry instance, in that order of mesh instances.
    dae::Collada document = contentkit::MakeSkinnedStripModel("strip.dae");
    dae::Collada quad = contentkit::MakeStaticQuadModel("quad.dae");
    // Only the geometry is moved out. The quad's scene is still needed below for its instance and
    // material binding.
    document.geometries.geometries.push_back(std::move(quad.geometries.geometries[0]));
    dae::Scene::Node& root = document.visualScenes.visualScenes[0].root;
    // Appending another child to the root may move this node in memory, so it is filled completely
    // before "Broken" is added. The same holds for "Broken" and "Unbound".
    dae::Scene::Node& both = root.children.emplace_back();
    both.id = "Both";
    for (int i = 0; i < 2; ++i) {
        dae::Controller::InstanceController copy;
        copy.url = "#StripSkin";
        copy.skeletons = {"#Armature_Bone0"};
        copy.bindMaterial = std::make_unique<dae::Common::BindMaterial>();
        copy.bindMaterial->technique = std::make_unique<dae::Common::TechniqueCommon>();
        copy.bindMaterial->technique->instanceMaterials.push_back({"StripMaterial", "#StripMat", {}, {}});
        both.instanceControllers.push_back(std::move(copy));
    }
    dae::Scene::Node& quadNode = quad.visualScenes.visualScenes[0].root.children[0];
    both.instanceGeometries.push_back(std::move(quadNode.instanceGeometries[0]));

    // Node "Broken": a geometry nobody has; its child gets no content. Node "Unbound": no material binding.
    dae::Scene::Node& broken = root.children.emplace_back();
    broken.id = "Broken";
    auto t = std::make_unique<internal::Translate>();
    t->vector = {5, 0, 0, 0};
    broken.elements.push_back(std::move(t));
    broken.instanceGeometries.emplace_back().url = "#NoSuchGeometry";
    dae::Scene::Node& brokenChild = broken.children.emplace_back();
    brokenChild.id = "BrokenChild";
    // This geometry does exist, so the child's missing content can only come from its parent's
    // failure.
    brokenChild.instanceGeometries.emplace_back().url = "#QuadGeometry";
    dae::Scene::Node& unbound = root.children.emplace_back();
    unbound.id = "Unbound";
    unbound.instanceGeometries.emplace_back().url = "#QuadGeometry";

    BuiltModel model;
    // Capturing starts before the build because the messages are written while it runs.
    testsupport::CaptureLog();
    // A missing geometry or material binding is logged but does not make the build fail.
    ASSERT_EQ(model.Build(document), 0);
    const std::string output = testsupport::TakeCapturedLog();
    // The logged name has no '#', so the reference mark is dropped before the lookup.
    EXPECT_NE(output.find("Geometry NoSuchGeometry was not found\n"), std::string::npos);
    EXPECT_NE(output.find("materialId QuadMaterial was not found\n"), std::string::npos);

    Node* bothNode = model.scene.FindNodeById("Both");
    ASSERT_EQ(bothNode->GetInstanceMeshCount(), 3u);
    EXPECT_TRUE(bothNode->GetInstanceMesh(0)->GetMesh()->IsSkinned());
    EXPECT_TRUE(bothNode->GetInstanceMesh(1)->GetMesh()->IsSkinned());
    EXPECT_EQ(bothNode->GetInstanceMesh(2)->GetMesh()->GetGeometryId(), "QuadGeometry");
    EXPECT_EQ(bothNode->GetInstanceMesh(3), nullptr);
    const auto* bound = static_cast<internal::InstanceMeshPartImpl*>(bothNode->GetInstanceMesh(2)->GetPart(0));
    EXPECT_EQ(bound->materialId, "QuadMat");
    // The two instances in "Both" name the same joint and still get a skeleton each.
    EXPECT_EQ(model.skeletons.size(), 3u);  // the strip node's and two of "Both"

    auto* brokenNode = static_cast<internal::NodeInternal*>(model.scene.FindNodeById("Broken"));
    // The translation by 5 is not applied: the failed instance stops the node before its elements
    // are taken over.
    EXPECT_EQ(brokenNode->GetLocalMatrix(), kIdentityMatrix4);
    EXPECT_TRUE(brokenNode->GetElements().empty());
    // The instance slot remains with a null mesh, so code walking the instances has to test
    // GetMesh.
    EXPECT_EQ(brokenNode->GetInstanceMesh(0)->GetMesh(), nullptr);
    EXPECT_EQ(brokenNode->GetChild(0)->GetInstanceMeshCount(), 0u);
    // The siblings after it were still built.
    Node* unboundNode = model.scene.FindNodeById("Unbound");
    ASSERT_EQ(unboundNode->GetInstanceMeshCount(), 1u);
    // The part is still there without a material binding; only the message reports the gap.
    EXPECT_EQ(unboundNode->GetInstanceMesh(0)->GetPartCount(), 1u);
}

TEST(ModelNode, VisualSceneOfTheSkinnedSample) {
    BuiltModel model;
    ASSERT_EQ(model.Build(WriteAndReadBack(contentkit::MakeSkinnedStripModel("strip.dae"))), 0);
    EXPECT_EQ(model.scene.GetId(), "StripScene");
    EXPECT_EQ(model.scene.GetName(), "StripScene");
    EXPECT_EQ(model.scene.GetRootNode()->GetId(), "Scene");
    EXPECT_EQ(model.scene.FindNodeBySid("Bone1"), model.scene.FindNodeById("Armature_Bone1"));
    // "Bone1" is a sid, and the id lookup does not fall back to sids.
    EXPECT_EQ(model.scene.FindNodeById("Bone1"), nullptr);
}

}  // namespace
