// The geometry library: document triangle groups de-indexed into one interleaved vertex stream each.
//
// A document corner carries one index per input; the GPU wants a single index per corner. Each triangle group is
// laid out from its inputs (the vertices record's inputs, then the group's own), corners with the same index tuple
// are merged into one vertex numbered in order of first appearance, and each distinct vertex's floats are written
// once. The library lives only while a model is built: the skins read it, then the mesh library copies it out.
//
// Indices are 16-bit throughout, so a triangle group holds at most kMaxTrianglesPerGroup triangles. Everything the
// tuples point at is checked: a group over that size, without a VERTEX input, naming a source or vertices record
// that does not exist, with too few indices, or with an index past its source's data fails the build.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/model/model_document.h"
#include "graphics/core/vertex_attribute.h"

namespace sce::SampleUtil::Graphics::Collada {
class ColladaLoader;
}

namespace sce::SampleUtil::Graphics::Collada::Internal {

// 3 x 21845 corners is the most that 16-bit indices count.
inline constexpr uint32_t kMaxTrianglesPerGroup = 21845;
// The widest vertex a triangle group may lay out (in floats); it bounds the memory a small file can ask for.
inline constexpr uint32_t kMaxFloatsPerVertex = 64;

// One vertex input of a triangle group while it is being de-indexed.
struct TriangleInput {
    uint32_t semantic = 0;        // document input semantic
    uint32_t componentCount = 0;  // params of the source's accessor
    uint32_t indexOffset = 0;     // entry of a corner's index tuple that selects this input's element
    uint32_t floatOffset = 0;     // where the input's floats start within the vertex
    uint32_t set = 0;
    std::string sourceId;
    const std::vector<float>* sourceData = nullptr;  // the source's float array; null when it has none
};

struct CollectedTriangleInputs {
    std::vector<TriangleInput> inputs;
    uint64_t tupleLength = 0;  // indices per corner: the largest index offset + 1
    uint32_t floatsPerVertex = 0;
    uint32_t vertexOffset = 0;  // index offset of the group's VERTEX input
};

// The vertex-attribute semantic of a document input semantic.
VertexAttributeSemantic ToVertexAttributeSemantic(uint32_t documentSemantic);

namespace geometry {

// One converted triangle group.
class Triangles {
public:
    uint16_t GetIndexCount() const { return static_cast<uint16_t>(3 * triangleCount); }
    uint32_t GetAttributeCount() const { return static_cast<uint32_t>(attributes.size()); }
    // The first attribute with both equal, else {stream 2, offset 0, type float, 1 component, the asked pair}.
    VertexAttribute FindAttribute(VertexAttributeSemantic semantic, uint32_t semanticIndex) const;
    VertexAttribute GetAttribute(uint32_t i) const { return attributes[i]; }
    uint32_t GetStride() const { return stride; }

    uint32_t cornerCount = 0;  // 3 x triangle count; also the number of vertex slots
    uint32_t triangleCount = 0;
    uint32_t distinctVertexCount = 0;  // slots from this one on are never indexed and hold zeros
    std::vector<float> vertexData;     // cornerCount x floats per vertex
    std::vector<uint16_t> indices;     // one per corner
    std::vector<VertexAttribute> attributes;
    uint32_t stride = 0;                 // bytes per vertex
    std::vector<int32_t> positionIndex;  // per vertex slot: the corner's VERTEX entry, -1 for unused slots
    std::string materialSymbol;
};

struct GeomMesh {
    ColladaLoader* loader = nullptr;
    std::vector<Triangles> triangles;  // one per document triangle group, in order
    std::string geometryId;

    int32_t GetTriangleGroupCount() const { return static_cast<int32_t>(triangles.size()); }
};

struct LibraryGeometries {
    ColladaLoader* loader = nullptr;
    std::vector<std::unique_ptr<GeomMesh>> meshes;  // one per document geometry, in order

    // The first mesh whose geometry id equals `id`, or null.
    const GeomMesh* Find(std::string_view id) const;
};

}  // namespace geometry

// The layout of a triangle group's vertex; 0, or -1 when the group names something that does not exist, has no
// VERTEX input, or lays out an attribute of more than 4 or a vertex of more than kMaxFloatsPerVertex floats.
int32_t CollectTriangleInputs(const Dae::Geometry::Triangles& group, const Dae::Geometry::Mesh& mesh,
                              CollectedTriangleInputs& out);
// De-indexes one triangle group; 0 or -1 (see above).
int32_t BuildTriangles(geometry::Triangles& triangles, const Dae::Geometry::Triangles& group,
                       const Dae::Geometry::Mesh& mesh);
// One Triangles per triangle group of the document mesh (none without a mesh); 0 or -1.
int32_t BuildGeomMesh(geometry::GeomMesh& geomMesh, const std::string& geometryId, const Dae::Geometry::Mesh* mesh,
                      ColladaLoader* loader);
// One GeomMesh per document geometry, in document order; 0, or -1 when any of them fails.
int32_t BuildGeometryLibrary(geometry::LibraryGeometries& library, const Dae::Geometry::LibraryGeometries& document,
                             ColladaLoader* loader);

}  // namespace sce::SampleUtil::Graphics::Collada::Internal
