// Skinning: skin controllers with their per-vertex joint rows, and the joint palettes of skinned mesh instances.
//
// At model build each document skin becomes a controller::Skin: its joint names, inverse bind matrices, bind shape
// matrix and, per triangle group of the skinned geometry, a SkinMeshPart with one 48-byte row per vertex slot
// (eight 16-bit joint indices, eight float weights). The mesh build appends the rows to the vertices. When a mesh
// instance of a skinned mesh is made, BindSkin finds each joint's node and makes an InstanceSkin, which writes
// one matrix per joint (inverse bind x joint world, transposed) into a palette every time the tree is posed.
//
// Everything a skin reads from the file is checked while it is built: the geometry it names, its joint and weight
// sources, every joint index (below the joint count) and weight index (inside the weight array), the pair values
// the influence counts call for, and the document vertex each vertex slot refers to. A failure fails the build.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "graphics/model/model_document.h"
#include "graphics/model/model_geometry.h"
#include "graphics/core/vertex_attribute.h"

namespace sce::SampleUtil::Graphics {
class UniformBuffer;
}

namespace sce::SampleUtil::Graphics::Collada {
class ColladaLoader;
class Mesh;
class Node;
}  // namespace sce::SampleUtil::Graphics::Collada

namespace sce::SampleUtil::Graphics::Collada::Internal {

inline constexpr int kMaxSkinInfluences = 8;

// The joint data of one vertex slot.
struct SkinRow {
    uint16_t indices[kMaxSkinInfluences];
    float weights[kMaxSkinInfluences];
};
static_assert(sizeof(SkinRow) == 48);

class SkinMeshPart {
public:
    static constexpr uint32_t kStride = 48;
    static constexpr uint32_t kIndexOffset = 0;
    static constexpr uint32_t kWeightOffset = 16;

    // BLENDINDICES a: stream 1, offset 8a, 4 unsigned 16-bit; BLENDWEIGHT a: stream 1, offset 16 + 16a, 4 floats;
    // anything else is absent (stream 2).
    VertexAttribute FindAttribute(VertexAttributeSemantic semantic, uint32_t semanticIndex) const;
    uint32_t GetStride() const { return kStride; }

    uint32_t rowCount = 0;       // one per vertex slot of the triangle group
    std::vector<SkinRow> rows;  // rows of slots that hold no vertex stay zero
};

// The influences of every document vertex: vertex v's are entries first[v] to first[v + 1] - 1 of `list`.
struct VertexInfluences {
    struct Influence {
        uint16_t joint;
        float weight;
    };
    std::vector<uint32_t> first;
    std::vector<Influence> list;
};

namespace controller {

struct Skin {
    ColladaLoader* loader = nullptr;
    std::string controllerId;
    const geometry::GeomMesh* sourceGeometry = nullptr;  // not owned
    bool jointReferenceKind = false;                     // true: joint names are node sids
    std::vector<std::string> jointNames;
    std::vector<Matrix4> inverseBindMatrices;  // at least one per joint name, row-vector convention
    std::vector<SkinMeshPart> parts;          // one per triangle group of the source geometry
    Matrix4 bindShapeMatrix = kIdentityMatrix4;
};

struct LibraryControllers {
    ColladaLoader* loader = nullptr;
    std::vector<std::unique_ptr<Skin>> skins;  // one per document controller that has a skin, in order
};

}  // namespace controller

// One skin per document controller with a skin record, in order; 0, or -1 when a skin cannot be built.
int32_t BuildSkinLibrary(controller::LibraryControllers& library, ColladaLoader* loader,
                         const Dae::Controller::LibraryControllers& document,
                         const geometry::LibraryGeometries& geometries);
int32_t BuildSkin(controller::Skin& skin, const std::string& controllerId, ColladaLoader* loader,
                  const Dae::Controller::Skin& document, const geometry::LibraryGeometries& geometries);
// The inverse bind matrices of the joints record, transposed into the row-vector convention; 0 or -1.
int32_t ReadInverseBindMatrices(const Dae::Controller::Skin& document, std::vector<Matrix4>& out);
// The rows of one triangle group from the document vertices' influences; 0, or -1 when a vertex slot refers to a
// document vertex that has no influences record.
int32_t BuildSkinMeshPart(SkinMeshPart& part, ColladaLoader* loader, const Dae::Controller::Skin& document,
                          const geometry::Triangles& triangles, const VertexInfluences& influences);
void ReleaseSkinLibrary(controller::LibraryControllers& library);

// The palettes of one skinned mesh instance: three uniform buffers written in turn, one matrix per joint.
class InstanceSkin {
public:
    // `inverseBindMatrices` (one per joint, owned by the mesh) and the joints' world matrices must outlive it.
    InstanceSkin(ColladaLoader* loader, const Matrix4* inverseBindMatrices, std::vector<const float*> jointMatrices);
    ~InstanceSkin();
    InstanceSkin(const InstanceSkin&) = delete;
    InstanceSkin& operator=(const InstanceSkin&) = delete;

    // Moves to the next palette and writes, for each joint j, the transpose of inverse bind j x world j.
    void UpdatePalette();

    uint32_t GetJointCount() const { return static_cast<uint32_t>(jointMatrices_.size()); }
    uint32_t GetCurrentPaletteIndex() const { return current_; }
    UniformBuffer* GetCurrentPalette() const { return palettes_[current_]; }
    // The values the last update wrote (16 floats per joint); zeros before the first update.
    std::span<const float> GetPaletteValues() const { return values_; }

private:
    uint32_t current_ = 0;
    UniformBuffer* palettes_[3] = {};
    const Matrix4* inverseBindMatrices_;
    std::vector<const float*> jointMatrices_;
    std::vector<float> values_;
};

using SkeletonList = std::vector<std::string>;

// Binds the skinned mesh's joints to nodes under `searchRoot`: the skeleton references name the roots searched in
// turn (the search root itself when there are none), by sid or by id as the mesh's joint reference kind says.
// Null, after the diagnostic lines, when a joint is found under no root.
std::unique_ptr<InstanceSkin> BindSkin(const SkeletonList& skeletons, const Mesh& mesh, ColladaLoader* loader,
                                       Node& searchRoot);

}  // namespace sce::SampleUtil::Graphics::Collada::Internal
