/*
 * Builds models from documents made in memory and checks the resulting meshes: their order,
 * lookups, joint data, vertex layout and buffer contents. BuiltModel runs the build, and the
 * loader it is given beforehand decides whether GPU buffers exist. Where they do, the bytes are
 * read back from the GPU and compared, since the part itself keeps no copy of its geometry.
 */
#include "graphics/model/model_mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "graphics/core/buffer.h"
#include "graphics/graphics_fixture.h"
#include "graphics/model/collada_loader.h"
#include "graphics/model/model_test_support.h"
#include "platform/gpu/buffer.h"

namespace {

using namespace modeltest;
using sce::SampleUtil::Graphics::kIdentityMatrix4;
using sce::SampleUtil::Graphics::VertexAttribute;
using sce::SampleUtil::Graphics::VertexAttributeSemantic;
using sce::SampleUtil::Graphics::Collada::Mesh;
using sce::SampleUtil::Graphics::Collada::MeshPart;

namespace gfx = sce::SampleUtil::Graphics;

// A model loader that only hands out the test context as its graphics loader: enough to make mesh buffers.
class BufferOnlyLoader final : public gfx::Collada::ColladaLoader {
public:
    // Loading fails and the other getters give null, so a mesh build that began to need more than
    // the graphics loader would show up in these tests.
    int32_t Load(gfx::Collada::ColladaData**, const char*, float) override { return -1; }
    gfx::Collada::DefaultShaderParameterManager* GetDefaultShaderParameterManager() override { return nullptr; }
    gfx::GraphicsLoader* GetGraphicsLoader() override {
        // The context is shared by the tests and only its address is handed out, so this loader
        // owns nothing.
        return static_cast<gfx::GraphicsContext*>(&graphicstest::Context());
    }
    gfx::Collada::MatrixChangeListener* GetMatrixChangeListener() override { return nullptr; }
};

// The first `size` bytes a buffer holds, read back from the GPU.
template <typename TypedBuffer>
std::vector<uint8_t> ReadBack(TypedBuffer* buffer, size_t size) {
    std::vector<uint8_t> bytes(size);
    EXPECT_NE(buffer, nullptr);
    // EXPECT_NE records the failure but does not stop, so a null buffer must leave here before it
    // is dereferenced. The caller then gets an empty vector and has to check the size before
    // indexing.
    if (buffer == nullptr) return {};
    auto* storage = static_cast<gfx::Impl::BufferImpl*>(buffer->GetBuffer());
    EXPECT_TRUE(storage->GetGpuBuffer()->ReadBytes(0, bytes.data(), static_cast<uint32_t>(size)));
    return bytes;
}

// The skinned strip with a second, unskinned geometry "Plain" (a copy of the quad's) placed before it.
dae::Collada StripWithPlainGeometry() {
    dae::Collada document = contentkit::MakeSkinnedStripModel("strip.dae");
    dae::Collada quad = contentkit::MakeStaticQuadModel("quad.dae");
    auto& geometries = document.geometries.geometries;
    // Placed first on purpose: the built order must come from skinning and not from the order in
    // the document.
    geometries.insert(geometries.begin(), std::move(quad.geometries.geometries[0]));
    geometries[0].id = "Plain";
    return document;
}

TEST(ModelMesh, SkinnedMeshesComeFirstAndLookupsFindThem) {
    BuiltModel model;
    ASSERT_EQ(model.Build(StripWithPlainGeometry()), 0);
    const auto& meshes = model.meshes.meshes;
    ASSERT_EQ(meshes.size(), 2u);  // the skinned strip, then the plain geometry; no unskinned strip
    EXPECT_EQ(meshes[0]->GetGeometryId(), "StripGeometry");
    EXPECT_TRUE(meshes[0]->IsSkinned());
    EXPECT_EQ(meshes[1]->GetGeometryId(), "Plain");
    EXPECT_FALSE(meshes[1]->IsSkinned());

    EXPECT_EQ(internal::FindMeshByGeometryId(model.meshes, "StripGeometry"), meshes[0].get());
    EXPECT_EQ(internal::FindMeshByGeometryId(model.meshes, "Plain"), meshes[1].get());
    // Ids are compared whole, so a prefix of "Plain" finds nothing. The controller lookup below
    // follows the same rule.
    EXPECT_EQ(internal::FindMeshByGeometryId(model.meshes, "Pla"), nullptr);
    EXPECT_EQ(internal::FindMeshByControllerId(model.meshes, "StripSkin"), meshes[0].get());
    EXPECT_EQ(internal::FindMeshByControllerId(model.meshes, "Strip"), nullptr);
}

TEST(ModelMesh, SkinnedPartAppendsTheSkinRowToEveryVertex) {
    BufferOnlyLoader loader;
    BuiltModel model;
    // The loader has to be set before Build, because the buffers are made during the build.
    model.loader = &loader;
    ASSERT_EQ(model.Build(WriteAndReadBack(contentkit::MakeSkinnedStripModel("strip.dae"))), 0);
    const Mesh& mesh = *model.meshes.meshes[0];
    EXPECT_EQ(mesh.GetControllerId(), "StripSkin");
    EXPECT_EQ(mesh.GetJointReferenceKind(), 1u);
    ASSERT_EQ(mesh.GetJointCount(), 2u);
    EXPECT_EQ(mesh.GetJointName(1), "Bone1");
    // An index equal to the joint count gives an empty name, just as the part index past the end
    // below gives null.
    EXPECT_EQ(mesh.GetJointName(2), "");
    ASSERT_NE(mesh.GetInverseBindMatrices(), nullptr);
    // Elements 12 to 14 hold the translation, so element 13 moves joint 1's vertices by -1 along y
    // into joint space.
    EXPECT_EQ(mesh.GetInverseBindMatrices()[1][13], -1.0f);
    EXPECT_EQ(mesh.GetBindShapeMatrix(), kIdentityMatrix4);
    ASSERT_EQ(mesh.GetMeshPartCount(), 1u);
    EXPECT_EQ(mesh.GetMeshPart(1), nullptr);

    const MeshPart& part = *mesh.GetMeshPart(0);
    EXPECT_TRUE(part.skinned);
    EXPECT_EQ(part.GetMaterialSymbol(), "StripMaterial");
    // Position and normal take 12 bytes each. The skin row adds eight 16-bit indices (16 bytes)
    // and eight float weights (32 bytes).
    EXPECT_EQ(part.GetStride(), 24u + 48u);
    // Four triangles give 12 vertex slots, one per index, although the indices below name only
    // vertices 0 to 5.
    EXPECT_EQ(part.vertexCount, 12u);
    EXPECT_EQ(part.GetIndexCount(), 12u);
    // The geometry lives in the part's buffers only.
    const std::vector<uint8_t> indexBytes = ReadBack(part.GetIndexBuffer(), 12 * 2);
    std::vector<uint16_t> indices(12);
    // The smaller size is copied, so a failed, empty read back ends in a mismatch below and not in
    // a read past the end.
    std::memcpy(indices.data(), indexBytes.data(), std::min(indexBytes.size(), indices.size() * 2));
    EXPECT_EQ(indices, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 3, 2, 4, 3, 4, 5}));
    ASSERT_NE(part.GetVertexBuffer(), nullptr);
    EXPECT_EQ(part.GetVertexBuffer()->GetBuffer()->GetSize(), 12u * 72u);
    const std::vector<uint8_t> vertexBytes = ReadBack(part.GetVertexBuffer(), 12 * 72);
    ASSERT_EQ(vertexBytes.size(), 12u * 72u);

    // The second number is the byte offset, the third the component format and the fourth the
    // component count. Format 2 takes two bytes a component and format 9 four, so the offsets run
    // 24, 32, 40, 56 and end at the stride of 72.
    const std::vector<VertexAttribute> expected = {{0, 0, 9, 3, VertexAttributeSemantic::POSITION, 0},
                                                   {0, 12, 9, 3, VertexAttributeSemantic::NORMAL, 0},
                                                   {0, 24, 2, 4, VertexAttributeSemantic::BLENDINDICES, 0},
                                                   {0, 32, 2, 4, VertexAttributeSemantic::BLENDINDICES, 1},
                                                   {0, 40, 9, 4, VertexAttributeSemantic::BLENDWEIGHT, 0},
                                                   {0, 56, 9, 4, VertexAttributeSemantic::BLENDWEIGHT, 1}};
    EXPECT_EQ(part.attributes, expected);
    EXPECT_EQ(part.FindMeshPartAttribute(VertexAttributeSemantic::BLENDWEIGHT, 1).offset, 56);
    // A missing attribute comes back as a value with count 0 and semantic NONE, so callers test
    // those and not a pointer.
    EXPECT_EQ(part.FindMeshPartAttribute(VertexAttributeSemantic::TEXCOORD, 0),
              (VertexAttribute{0, 0, 9, 0, VertexAttributeSemantic::NONE, 0}));

    // Vertex 2 is the strip's middle right corner (1, 1, 0), half on each joint.
    const uint8_t* vertex = vertexBytes.data() + 2 * 72;
    float position[3];
    // Copied out because the bytes have no guaranteed float alignment.
    std::memcpy(position, vertex, sizeof position);
    EXPECT_EQ(std::vector<float>(position, position + 3), (std::vector<float>{1, 1, 0}));
    internal::SkinRow row;
    // The row starts after the 24 bytes of position and normal, and its size must stay 48 bytes to
    // match the stride.
    std::memcpy(&row, vertex + 24, sizeof row);
    EXPECT_EQ(row.indices[0], 0);
    EXPECT_EQ(row.indices[1], 1);
    EXPECT_EQ(row.weights[0], 0.5f);
    EXPECT_EQ(row.weights[1], 0.5f);
    // Unused influence slots weigh zero, so the weights of this vertex still add up to 1.
    EXPECT_EQ(row.weights[2], 0.0f);
}

TEST(ModelMesh, UnskinnedMeshHasNoJoints) {
    BuiltModel model;
    ASSERT_EQ(model.Build(contentkit::MakeStaticQuadModel("quad.dae")), 0);
    ASSERT_EQ(model.meshes.meshes.size(), 1u);
    const Mesh& mesh = *model.meshes.meshes[0];
    EXPECT_FALSE(mesh.IsSkinned());
    EXPECT_EQ(mesh.GetControllerId(), "");
    EXPECT_EQ(mesh.GetJointCount(), 0u);
    EXPECT_EQ(mesh.GetJointReferenceKind(), 0u);
    EXPECT_EQ(mesh.GetInverseBindMatrices(), nullptr);
    EXPECT_EQ(mesh.GetBindShapeMatrix(), kIdentityMatrix4);
    const MeshPart& part = *mesh.GetMeshPart(0);
    EXPECT_FALSE(part.skinned);
    // Position 12, normal 12 and texture coordinates 8 bytes, with no skin row added.
    EXPECT_EQ(part.GetStride(), 32u);
    EXPECT_EQ(part.vertexCount, 6u);
    // Without a graphics loader no buffers are made, and nothing else holds the geometry.
    EXPECT_EQ(part.GetVertexBuffer(), nullptr);
    EXPECT_EQ(part.GetIndexBuffer(), nullptr);
    EXPECT_EQ(part.attributes.size(), 3u);
}

TEST(ModelMesh, GroupWithoutFloatsBuildsAnEmptyVertex) {
    // Positions whose accessor has no params: every attribute has count 0 and a vertex is 0 bytes long.
    dae::Collada document = OneGroupDocument({0, 0, 1, 0, 2, 0}, 1);
    dae::Geometry::Mesh& mesh = *document.geometries.geometries[0].mesh;
    // The params give the number of floats per element, so without them each attribute is empty.
    for (auto& source : mesh.sources) source.technique->accessor->params.clear();
    BuiltModel model;
    ASSERT_EQ(model.Build(document), 0);
    const MeshPart& part = *model.meshes.meshes[0]->GetMeshPart(0);
    EXPECT_EQ(part.GetStride(), 0u);
    // Six index values with two inputs per corner make three corners. The indices survive even
    // though a vertex has no bytes, so the build must not divide by the stride.
    EXPECT_EQ(part.GetIndexCount(), 3u);
    EXPECT_EQ(part.attributes.size(), 2u);
}

}  // namespace
