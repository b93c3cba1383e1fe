// One attribute of an interleaved vertex: how model meshes describe their vertex formats and vertex programs
// their inputs.
#pragma once

#include <cstdint>

namespace sce::SampleUtil::Graphics {

// Input-layout semantics; the names are the ones the vertex programs' inputs carry.
enum class VertexAttributeSemantic : uint32_t {
    NONE = 0,
    ATTR = 1,
    BCOL = 2,
    BINORMAL = 3,
    BLENDINDICES = 4,
    BLENDWEIGHT = 5,
    COLOR = 6,
    DIFFUSE = 7,
    FOGCOORD = 8,
    NORMAL = 9,
    POINTSIZE = 10,
    POSITION = 11,
    SPECULAR = 12,
    TANGENT = 13,
    TEXCOORD = 14,
};

// Component types the model meshes use (of the full list of vertex component types).
inline constexpr uint32_t kVertexComponentUint16 = 2;
inline constexpr uint32_t kVertexComponentFloat32 = 9;

// Streams: 0 a mesh part's own vertex buffer, 1 a skin part's block (and the stand-by stream), 2 an absent
// attribute (a query that found nothing).
inline constexpr uint16_t kVertexStreamAbsent = 2;

struct VertexAttribute {
    uint16_t stream = 0;
    uint16_t offset = 0;  // bytes from the start of the vertex within its stream
    uint32_t componentType = kVertexComponentFloat32;
    uint8_t componentCount = 0;  // 1 to 4
    VertexAttributeSemantic semantic = VertexAttributeSemantic::NONE;
    uint32_t semanticIndex = 0;

    bool operator==(const VertexAttribute&) const = default;
};

}  // namespace sce::SampleUtil::Graphics
