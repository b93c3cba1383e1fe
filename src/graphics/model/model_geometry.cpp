/*
 * Converts document geometry into indexed, interleaved vertex data. The library builder walks the
 * geometries, each geometry builds its triangle groups, and each group first collects its input
 * layout and then merges equal index tuples into shared vertices. The collected layout points into
 * the document's float arrays, so the document must stay alive and unchanged during a build.
 * Failure travels upwards as -1: one bad group fails its mesh, and that empties the whole library.
 */
#include "graphics/model/model_geometry.h"

#include "platform/os/log_sink.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <unordered_map>

namespace sce::SampleUtil::Graphics::Collada::Internal {

namespace {

// The document input semantics by code, and the vertex-attribute semantic each becomes.
constexpr VertexAttributeSemantic kAttributeSemanticByInput[22] = {
    VertexAttributeSemantic::BINORMAL,  // 0 BINORMAL
    VertexAttributeSemantic::COLOR,     // 1 COLOR
    VertexAttributeSemantic::NONE,      // 2 CONTINUITY
    VertexAttributeSemantic::NONE,      // 3 IMAGE
    VertexAttributeSemantic::NONE,      // 4 INPUT
    VertexAttributeSemantic::NONE,      // 5 IN_TANGENT
    VertexAttributeSemantic::NONE,      // 6 INTERPOLATION
    VertexAttributeSemantic::NONE,      // 7 INV_BIND_MATRIX
    VertexAttributeSemantic::NONE,      // 8 JOINT
    VertexAttributeSemantic::NONE,      // 9 MORPH_TARGET
    VertexAttributeSemantic::NONE,      // 10 MORPH_WEIGHT
    VertexAttributeSemantic::NORMAL,    // 11 NORMAL
    VertexAttributeSemantic::NONE,      // 12 OUTPUT
    VertexAttributeSemantic::NONE,      // 13 OUT_TANGENT
    VertexAttributeSemantic::POSITION,  // 14 POSITION
    VertexAttributeSemantic::TANGENT,   // 15 TANGENT
    VertexAttributeSemantic::BINORMAL,  // 16 TEXBINORMAL
    VertexAttributeSemantic::TEXCOORD,  // 17 TEXCOORD
    VertexAttributeSemantic::TANGENT,   // 18 TEXTANGENT
    VertexAttributeSemantic::TEXCOORD,  // 19 UV
    VertexAttributeSemantic::POSITION,  // 20 VERTEX
    VertexAttributeSemantic::BLENDWEIGHT,  // 21 WEIGHT
};

// Index tuples are keyed by the position of their first entry in the document's index list.
struct IndexTupleHash {
    // Borrowed from the document's index list, which has to outlive the map that uses this hash.
    const uint16_t* indices;
    size_t length;
    size_t operator()(uint32_t start) const {
        uint64_t h = 0;
        // The tuple (2, 5, 1) hashes to (2 * 3 + 5) * 3 + 1 = 34. Different tuples can collide, as
        // (0, 3) and (1, 0) both give 3; the equality test below tells them apart.
        for (size_t i = 0; i < length; ++i) h = h * 3 + indices[start + i];
        return static_cast<size_t>(h);
    }
};

struct IndexTupleEqual {
    const uint16_t* indices;
    size_t length;
    // Compares the entries behind the two start positions, not the positions themselves, so
    // corners far apart in the list count as one vertex when their whole tuples match.
    bool operator()(uint32_t a, uint32_t b) const {
        for (size_t i = 0; i < length; ++i) {
            if (indices[a + i] != indices[b + i]) return false;
        }
        return true;
    }
};

// Resolves one input to its source and appends it to the layout. On false the layout may already
// contain the rejected input, so the caller has to give up the whole group.
bool AddTriangleInput(const Dae::Common::Input& input, uint32_t semantic, uint32_t indexOffset,
                      const Dae::Geometry::Mesh& mesh, CollectedTriangleInputs& out) {
    std::string_view sourceId;
    if (!Dae::ReferenceId(input.source, sourceId)) return false;
    const Dae::DataFlow::Source* source = Dae::DataFlow::FindSource(mesh.sources, sourceId);
    if (source == nullptr) return false;
    const size_t params = source->ParamCount();
    if (params > 4) return false;  // a vertex attribute has at most 4 components
    TriangleInput& added = out.inputs.emplace_back();
    added.semantic = semantic;
    added.componentCount = static_cast<uint32_t>(params);
    added.indexOffset = indexOffset;
    // Inputs are packed in the order they are added: sizes 3, 3 and 2 start at floats 0, 3 and 6
    // and make a vertex of 8 floats, or 32 bytes.
    added.floatOffset = out.floatsPerVertex;
    added.set = input.set;
    added.sourceId = std::string(sourceId);
    added.sourceData = source->floatArray ? &source->floatArray->values : nullptr;
    // A source without params takes up no floats and may lack an array; the copy loop skips such
    // inputs before it touches the pointer.
    if (added.componentCount > 0 && added.sourceData == nullptr) return false;
    out.floatsPerVertex += added.componentCount;
    return out.floatsPerVertex <= kMaxFloatsPerVertex;
}

}  // namespace

VertexAttributeSemantic ToVertexAttributeSemantic(uint32_t documentSemantic) {
    return documentSemantic < std::size(kAttributeSemanticByInput) ? kAttributeSemanticByInput[documentSemantic]
                                                                   : VertexAttributeSemantic::NONE;
}

namespace geometry {

VertexAttribute Triangles::FindAttribute(VertexAttributeSemantic semantic, uint32_t semanticIndex) const {
    for (const VertexAttribute& attribute : attributes) {
        if (attribute.semantic == semantic && attribute.semanticIndex == semanticIndex) return attribute;
    }
    // A missing attribute is told by its stream number, since the component count is 1 here.
    return {kVertexStreamAbsent, 0, kVertexComponentFloat32, 1, semantic, semanticIndex};
}

// The mesh stays owned by the library, so the pointer ends with the next rebuild or with the
// library itself.
const GeomMesh* LibraryGeometries::Find(std::string_view id) const {
    for (const auto& mesh : meshes) {
        if (mesh->geometryId == id) return mesh.get();
    }
    return nullptr;
}

}  // namespace geometry

int32_t CollectTriangleInputs(const Dae::Geometry::Triangles& group, const Dae::Geometry::Mesh& mesh,
                              CollectedTriangleInputs& out) {
    out = {};
    // The VERTEX input names a vertices record rather than float data. That record's inputs are
    // expanded into the layout in its place.
    const Dae::Common::Input* vertexInput = Dae::Common::FindInput(group.inputs, Dae::kSemanticVertex);
    std::string_view verticesId;
    if (vertexInput == nullptr || !Dae::ReferenceId(vertexInput->source, verticesId)) return -1;
    const Dae::Geometry::Vertices* vertices = nullptr;
    for (const Dae::Geometry::Vertices& candidate : mesh.vertices) {
        if (candidate.id == verticesId) {
            vertices = &candidate;
            break;
        }
    }
    if (vertices == nullptr) return -1;

    out.vertexOffset = vertexInput->offset;
    out.inputs.reserve(vertices->inputs.size() + group.inputs.size());
    for (const Dae::Common::Input& input : vertices->inputs) {
        // Every input of the vertices record gets the VERTEX input's offset, because one index
        // selects the element in all of their sources.
        if (!AddTriangleInput(input, input.semanticCode, vertexInput->offset, mesh, out)) return -1;
    }
    for (const Dae::Common::Input& input : group.inputs) {
        if (input.semanticCode == Dae::kSemanticVertex) continue;
        if (!AddTriangleInput(input, input.semanticCode, input.offset, mesh, out)) return -1;
    }
    // Offsets may repeat or leave gaps, so the length follows the largest one: offsets 0, 1 and 3
    // give 4 entries per corner. Entry 2 is read by no input but still takes part in the tuple
    // comparison. The sum is 64-bit, so the largest offset cannot wrap to a length of 0.
    uint32_t largestOffset = vertexInput->offset;
    for (const TriangleInput& input : out.inputs) largestOffset = std::max(largestOffset, input.indexOffset);
    out.tupleLength = uint64_t{largestOffset} + 1;
    return 0;
}

int32_t BuildTriangles(geometry::Triangles& triangles, const Dae::Geometry::Triangles& group,
                       const Dae::Geometry::Mesh& mesh) {
    triangles = {};
    // Tested before the multiplication by 3. At the limit there are 65535 corners, numbered 0 to
    // 65534 even if none merge, so vertex numbers and the index count fit 16 bits.
    if (group.triangleCount > kMaxTrianglesPerGroup) return -1;
    CollectedTriangleInputs collected;
    if (CollectTriangleInputs(group, mesh, collected) != 0) return -1;

    triangles.materialSymbol = group.material;
    triangles.triangleCount = group.triangleCount;
    triangles.cornerCount = 3 * group.triangleCount;
    const uint32_t corners = triangles.cornerCount;
    const uint64_t tupleLength = collected.tupleLength;
    // Proves that a full tuple exists for each corner, which is why hashing, comparing and copying
    // read the index list without bounds checks of their own. The product is 64-bit and cannot
    // overflow.
    if (uint64_t{corners} * tupleLength > group.indices.size()) return -1;
    const uint32_t floatsPerVertex = collected.floatsPerVertex;

    triangles.indices.assign(corners, 0);
    // Sized as if no corners merged, because the number of distinct tuples is known only after the
    // loop.
    triangles.vertexData.assign(size_t{corners} * floatsPerVertex, 0.0f);
    triangles.positionIndex.assign(corners, -1);

    const uint16_t* documentIndices = group.indices.data();
    std::unordered_map<uint32_t, uint16_t, IndexTupleHash, IndexTupleEqual> numbers(
        8, IndexTupleHash{documentIndices, static_cast<size_t>(tupleLength)},
        IndexTupleEqual{documentIndices, static_cast<size_t>(tupleLength)});
    for (uint32_t corner = 0; corner < corners; ++corner) {
        const uint32_t start = static_cast<uint32_t>(corner * tupleLength);
        // The candidate number is the map size before insertion, so new tuples are numbered 0, 1,
        // 2 and so on; for a known tuple it is ignored. Corners with tuples A, B, A, C get the
        // indices 0, 1, 0, 2.
        const auto [found, inserted] = numbers.try_emplace(start, static_cast<uint16_t>(numbers.size()));
        const uint16_t number = found->second;
        triangles.indices[corner] = number;
        if (!inserted) continue;  // a known tuple: its vertex is written already
        const uint16_t* tuple = documentIndices + start;
        float* vertex = triangles.vertexData.data() + size_t{number} * floatsPerVertex;
        for (const TriangleInput& input : collected.inputs) {
            const uint32_t n = input.componentCount;
            if (n == 0) continue;
            const size_t element = tuple[input.indexOffset];
            // Tests the end of the element, not its start: element 4 with 3 components needs (4 +
            // 1) * 3 = 15 floats in the source.
            if ((element + 1) * n > input.sourceData->size()) return -1;
            for (uint32_t k = 0; k < n; ++k) vertex[input.floatOffset + k] = (*input.sourceData)[element * n + k];
        }
        // Merging renumbers the vertices; this keeps the way back from a vertex slot to the
        // document's own VERTEX index.
        triangles.positionIndex[number] = tuple[collected.vertexOffset];
    }
    triangles.distinctVertexCount = static_cast<uint32_t>(numbers.size());

    triangles.attributes.reserve(collected.inputs.size());
    for (const TriangleInput& input : collected.inputs) {
        // Offsets turn from floats into bytes, so float 6 becomes byte 24; the cap on floats per
        // vertex keeps this within 16 bits. Inputs without components are listed too, with a count
        // of 0.
        triangles.attributes.push_back({0, static_cast<uint16_t>(4 * input.floatOffset), kVertexComponentFloat32,
                                        static_cast<uint8_t>(input.componentCount),
                                        ToVertexAttributeSemantic(input.semantic), input.set});
    }
    triangles.stride = 4 * floatsPerVertex;
    return 0;
}

int32_t BuildGeomMesh(geometry::GeomMesh& geomMesh, const std::string& geometryId, const Dae::Geometry::Mesh* mesh,
                      ColladaLoader* loader) {
    geomMesh.loader = loader;
    geomMesh.geometryId = geometryId;
    geomMesh.triangles.clear();
    // A geometry without a mesh is a success with no groups, so it still gets its entry and can be
    // found by id.
    if (mesh == nullptr) return 0;
    geomMesh.triangles.resize(mesh->triangles.size());
    for (size_t i = 0; i < mesh->triangles.size(); ++i) {
        if (BuildTriangles(geomMesh.triangles[i], mesh->triangles[i], *mesh) != 0) {
            plat::os::LogOut("Geometry %s: triangle group %zu cannot be built\n", geometryId.c_str(), i);
            return -1;
        }
    }
    return 0;
}

int32_t BuildGeometryLibrary(geometry::LibraryGeometries& library, const Dae::Geometry::LibraryGeometries& document,
                             ColladaLoader* loader) {
    library.loader = loader;
    library.meshes.clear();
    for (const Dae::Geometry::Geometry& geometry : document.geometries) {
        auto geomMesh = std::make_unique<geometry::GeomMesh>();
        if (BuildGeomMesh(*geomMesh, geometry.id, geometry.mesh.get(), loader) != 0) {
            // The library is all or nothing: meshes already built are dropped too, so a failed
            // build leaves no partial list.
            library.meshes.clear();
            return -1;
        }
        library.meshes.push_back(std::move(geomMesh));
    }
    return 0;
}

}  // namespace sce::SampleUtil::Graphics::Collada::Internal
