/*
 * Turns small geometry documents into triangle groups and checks the resulting indices, vertex
 * floats and attribute layout. Most tests start from a one-group document, change its mesh through
 * MeshOf where needed, and then pass it to BuildGeometryLibrary, so every edit has to come before
 * the build. The build gives each distinct tuple of source indices one vertex number and writes
 * that vertex's floats interleaved. Input it cannot represent or resolve must be refused with a
 * log message and leave the library empty.
 */
#include "graphics/model/model_geometry.h"
#include "graphics/core/graphics_loader.h"

#include <gtest/gtest.h>

#include "graphics/model/model_test_support.h"
#include "support/log_capture.h"

using sce::SampleUtil::Graphics::kStatusRefused;

namespace {

using namespace modeltest;
using sce::SampleUtil::Graphics::VertexAttribute;
using sce::SampleUtil::Graphics::VertexAttributeSemantic;
using contentkit::MakeFloatSource;
using contentkit::MakeInput;

TEST(ModelGeometry, QuadDeIndexesIntoSharedVertices) {
    // The document goes through a write and a read first, so the build sees what a stored file
    // yields and not only the structure in memory.
    const dae::Collada document = WriteAndReadBack(contentkit::MakeStaticQuadModel("quad.dae"));
    internal::geometry::LibraryGeometries library;
    ASSERT_EQ(internal::BuildGeometryLibrary(library, document.geometries, nullptr), 0);
    ASSERT_EQ(library.meshes.size(), 1u);
    const internal::geometry::GeomMesh& mesh = *library.meshes[0];
    EXPECT_EQ(mesh.geometryId, "QuadGeometry");
    ASSERT_EQ(mesh.GetTriangleGroupCount(), 1);
    const internal::geometry::Triangles& t = mesh.triangles[0];

    // Corner tuples (0,0,0) (1,0,1) (2,0,2) (0,0,0) (2,0,2) (3,0,3): numbers follow first appearance.
    EXPECT_EQ(t.indices, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(t.GetIndexCount(), 6);
    EXPECT_EQ(t.cornerCount, 6u);
    EXPECT_EQ(t.distinctVertexCount, 4u);
    // Maps a vertex number back to its element in the position source. It has one entry for each
    // corner, so the two past the four distinct vertices hold -1.
    EXPECT_EQ(t.positionIndex, (std::vector<int32_t>{0, 1, 2, 3, -1, -1}));
    EXPECT_EQ(t.materialSymbol, "QuadMaterial");

    // POSITION (from the vertices record), NORMAL, TEXCOORD 0, tightly packed floats.
    ASSERT_EQ(t.GetAttributeCount(), 3u);
    // Offsets are in bytes: three floats put NORMAL at 12, three more put TEXCOORD at 24, and its
    // two floats end the vertex at 32.
    EXPECT_EQ(t.GetAttribute(0), (VertexAttribute{0, 0, 9, 3, VertexAttributeSemantic::POSITION, 0}));
    EXPECT_EQ(t.GetAttribute(1), (VertexAttribute{0, 12, 9, 3, VertexAttributeSemantic::NORMAL, 0}));
    EXPECT_EQ(t.GetAttribute(2), (VertexAttribute{0, 24, 9, 2, VertexAttributeSemantic::TEXCOORD, 0}));
    EXPECT_EQ(t.GetStride(), 32u);
    // Storage is sized by corners, not by distinct vertices: 6 corners of 8 floats, of which 4
    // vertices are filled.
    ASSERT_EQ(t.vertexData.size(), 6u * 8u);
    // Vertex 2 starts at float 2 * 8 = 16 and holds position (1, 1, 0), normal (0, 0, 1) and
    // texture coordinate (1, 0).
    const std::vector<float> vertex2(t.vertexData.begin() + 16, t.vertexData.begin() + 24);
    EXPECT_EQ(vertex2, (std::vector<float>{1, 1, 0, 0, 0, 1, 1, 0}));
    // Slots past the distinct vertices are never indexed and stay zero.
    for (size_t i = 4 * 8; i < t.vertexData.size(); ++i) EXPECT_EQ(t.vertexData[i], 0.0f);

    EXPECT_EQ(t.FindAttribute(VertexAttributeSemantic::TEXCOORD, 0).offset, 24);
    // A lookup that finds nothing returns a placeholder that repeats the requested semantic and
    // index. Its first field is 2, where the attributes found above have 0, so callers can tell
    // them apart.
    EXPECT_EQ(t.FindAttribute(VertexAttributeSemantic::TEXCOORD, 1),
              (VertexAttribute{2, 0, 9, 1, VertexAttributeSemantic::TEXCOORD, 1}));
}

// Returns a reference into the document, so edits change what the build will read. The first
// geometry must exist and have a mesh.
dae::Geometry::Mesh& MeshOf(dae::Collada& document) { return *document.geometries.geometries[0].mesh; }

TEST(ModelGeometry, TuplesThatDifferInAnyEntryAreDistinctVertices) {
    // Corner 3 repeats corner 0's position with the other normal; corner 4 repeats corner 1 exactly.
    dae::Collada document = OneGroupDocument({0, 0, 1, 0, 2, 0, 0, 1, 1, 0, 2, 1}, 2);
    internal::geometry::LibraryGeometries library;
    ASSERT_EQ(internal::BuildGeometryLibrary(library, document.geometries, nullptr), 0);
    const internal::geometry::Triangles& t = library.meshes[0]->triangles[0];
    EXPECT_EQ(t.indices, (std::vector<uint16_t>{0, 1, 2, 3, 1, 4}));
    EXPECT_EQ(t.positionIndex[3], t.positionIndex[0]);
    EXPECT_EQ(t.positionIndex[4], 2);
    // A vertex is 6 floats here, so vertex 3 starts at 18 and its normal's z is float 23.
    EXPECT_EQ(t.vertexData[3 * 6 + 5], -1.0f);  // vertex 3's normal z
    for (uint16_t index : t.indices) EXPECT_LT(index, t.distinctVertexCount);
}

TEST(ModelGeometry, LayoutOfInputs) {
    dae::Collada document = OneGroupDocument({0, 0, 1, 0, 2, 0}, 1);
    dae::Geometry::Mesh& mesh = MeshOf(document);
    // A second vertices input takes the VERTEX input's offset; an input whose accessor has no params adds an
    // attribute of count 0 and no floats; a texture set becomes the semantic index.
    mesh.vertices[0].inputs.push_back(MakeInput(7, dae::kSemanticColor, "#N"));
    // The colour reads N by position index, which runs up to 2, so N needs a third element beyond
    // its two normals.
    mesh.sources[1].floatArray->values.insert(mesh.sources[1].floatArray->values.end(), {1, 0, 0});
    mesh.sources.push_back(MakeFloatSource("Empty", {}, {}));
    mesh.sources.push_back(MakeFloatSource("UV", {0.5f, 0.25f}, {"S", "T"}));
    mesh.triangles[0].inputs.push_back(MakeInput(0, dae::kSemanticTexBinormal, "#Empty"));
    mesh.triangles[0].inputs.push_back(MakeInput(1, dae::kSemanticUv, "#UV", 3));
    internal::geometry::LibraryGeometries library;
    ASSERT_EQ(internal::BuildGeometryLibrary(library, document.geometries, nullptr), 0);
    const internal::geometry::Triangles& t = library.meshes[0]->triangles[0];
    // The vertices record's inputs come first, in place of the VERTEX input, followed by the
    // group's others in order. BINORMAL has no floats, so TEXCOORD starts at the same byte 36, and
    // 11 floats make the stride 44.
    const std::vector<VertexAttribute> expected = {
        {0, 0, 9, 3, VertexAttributeSemantic::POSITION, 0}, {0, 12, 9, 3, VertexAttributeSemantic::COLOR, 0},
        {0, 24, 9, 3, VertexAttributeSemantic::NORMAL, 0},  {0, 36, 9, 0, VertexAttributeSemantic::BINORMAL, 0},
        {0, 36, 9, 2, VertexAttributeSemantic::TEXCOORD, 3}};
    EXPECT_EQ(t.attributes, expected);
    EXPECT_EQ(t.GetStride(), 44u);
    // Corner 0: color from N element 0 (the VERTEX entry), normal from N element 0, uv element 0.
    EXPECT_EQ(std::vector<float>(t.vertexData.begin(), t.vertexData.begin() + 11),
              (std::vector<float>{0, 0, 0, 0, 0, 1, 0, 0, 1, 0.5f, 0.25f}));
}

TEST(ModelGeometry, SemanticTable) {
    // Several codes share one semantic, such as 17 and 19 for TEXCOORD. Codes without a mapping
    // give NONE, including 22, just past the highest one mapped here.
    const std::pair<uint32_t, VertexAttributeSemantic> table[] = {
        {0, VertexAttributeSemantic::BINORMAL}, {16, VertexAttributeSemantic::BINORMAL},
        {1, VertexAttributeSemantic::COLOR},    {11, VertexAttributeSemantic::NORMAL},
        {14, VertexAttributeSemantic::POSITION}, {20, VertexAttributeSemantic::POSITION},
        {15, VertexAttributeSemantic::TANGENT}, {18, VertexAttributeSemantic::TANGENT},
        {17, VertexAttributeSemantic::TEXCOORD}, {19, VertexAttributeSemantic::TEXCOORD},
        {21, VertexAttributeSemantic::BLENDWEIGHT}, {8, VertexAttributeSemantic::NONE},
        {22, VertexAttributeSemantic::NONE},    {0xFFFFFFFF, VertexAttributeSemantic::NONE}};
    for (const auto& [code, semantic] : table) EXPECT_EQ(internal::ToVertexAttributeSemantic(code), semantic) << code;
}

TEST(ModelGeometry, LargestGroupIsAccepted) {
    // 21845 triangles, every corner the same tuple: 65535 corners and one distinct vertex.
    dae::Collada document = OneGroupDocument(std::vector<uint16_t>(2 * 65535, 0), 21845);
    internal::geometry::LibraryGeometries library;
    ASSERT_EQ(internal::BuildGeometryLibrary(library, document.geometries, nullptr), 0);
    const internal::geometry::Triangles& t = library.meshes[0]->triangles[0];
    EXPECT_EQ(t.GetIndexCount(), 65535);
    EXPECT_EQ(t.distinctVertexCount, 1u);
}

TEST(ModelGeometry, MalformedGroupsFailTheBuild) {
    // Each case spoils one thing in a document that is otherwise valid, so a refusal can be put
    // down to that change.
    struct Case {
        const char* what;
        void (*spoil)(dae::Geometry::Mesh&);
    };
    const Case cases[] = {
        {"21846 triangles", [](dae::Geometry::Mesh& m) {
             m.triangles[0].triangleCount = 21846;
             // The indices grow with the triangle count, so the group is refused for its size and
             // not for running short of indices.
             m.triangles[0].indices.assign(2 * 3 * 21846, 0);
         }},
        {"no VERTEX input", [](dae::Geometry::Mesh& m) { m.triangles[0].inputs.erase(m.triangles[0].inputs.begin()); }},
        {"vertices reference names nothing", [](dae::Geometry::Mesh& m) { m.triangles[0].inputs[0].source = "#W"; }},
        {"empty vertices reference", [](dae::Geometry::Mesh& m) { m.triangles[0].inputs[0].source.clear(); }},
        {"source reference names nothing", [](dae::Geometry::Mesh& m) { m.triangles[0].inputs[1].source = "#X"; }},
        {"position source names nothing", [](dae::Geometry::Mesh& m) { m.vertices[0].inputs[0].source = "#X"; }},
        {"fewer indices than corners need", [](dae::Geometry::Mesh& m) { m.triangles[0].indices.pop_back(); }},
        {"position index past its source", [](dae::Geometry::Mesh& m) { m.triangles[0].indices[4] = 3; }},
        {"normal index past its source", [](dae::Geometry::Mesh& m) { m.triangles[0].indices[1] = 2; }},
        {"index offset beyond the tuple", [](dae::Geometry::Mesh& m) { m.triangles[0].inputs[1].offset = 5; }},
        {"source with params but no floats", [](dae::Geometry::Mesh& m) { m.sources[1].floatArray.reset(); }},
        {"five components", [](dae::Geometry::Mesh& m) {
             m.sources[1].technique->accessor->params.resize(5);
             // Ten floats are two elements of five, enough for normal indices 0 and 1, which
             // leaves the component count as the only fault.
             m.sources[1].floatArray->values.resize(10);
         }},
        {"more than 64 floats a vertex", [](dae::Geometry::Mesh& m) {
             // Twenty colours add 60 floats to the 6 of position and normal, giving 66.
             for (int i = 0; i < 20; ++i) m.triangles[0].inputs.push_back(MakeInput(1, dae::kSemanticColor, "#N"));
         }},
    };
    for (const Case& c : cases) {
        // The highest indices used are position 2 and normal 1, so the cases that write 3 and 2 go
        // exactly one past the end.
        dae::Collada document = OneGroupDocument({0, 0, 1, 0, 2, 1}, 1);
        c.spoil(MeshOf(document));
        internal::geometry::LibraryGeometries library;
        testsupport::CaptureLog();
        EXPECT_EQ(internal::BuildGeometryLibrary(library, document.geometries, nullptr), kStatusRefused) << c.what;
        // The message has to name the geometry, so that a bad asset can be found from the log.
        EXPECT_NE(testsupport::TakeCapturedLog().find("Geometry G"), std::string::npos) << c.what;
        // A refused build must not leave a partly built mesh behind in the library.
        EXPECT_TRUE(library.meshes.empty()) << c.what;
    }
}

}  // namespace
