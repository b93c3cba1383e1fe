// Meshes: the drawable geometry of a loaded model.
//
// One Mesh per skin controller (skinned, first, in skin order) and one per geometry that no skin uses (in
// geometry order). Each mesh part is one triangle group: an interleaved vertex stream (the group's floats, then,
// when skinned, the skin row of each vertex slot), 16-bit indices, the attribute list and the material symbol.
// The part builds this data once into its vertex and index buffers (model_gpu_buffers.h) and keeps only them: a
// model's geometry lives on the GPU alone.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/model/model_geometry.h"
#include "graphics/model/model_skin.h"
#include "graphics/core/vertex_attribute.h"

namespace sce::SampleUtil::Graphics {
class VertexBuffer;
class IndexBuffer;
}  // namespace sce::SampleUtil::Graphics

namespace sce::SampleUtil::Graphics::Collada {

class ColladaLoader;

class MeshPart {
public:
    MeshPart() = default;
    ~MeshPart();
    MeshPart(const MeshPart&) = delete;
    MeshPart& operator=(const MeshPart&) = delete;

    const std::string& GetMaterialSymbol() const { return materialSymbol; }
    VertexBuffer* GetVertexBuffer() const { return vertexBuffer; }
    IndexBuffer* GetIndexBuffer() const { return indexBuffer; }
    uint32_t GetIndexCount() const { return indexCount; }
    uint32_t GetStride() const { return stride; }
    // The first attribute with both equal, else a record of count 0 (absent).
    VertexAttribute FindMeshPartAttribute(VertexAttributeSemantic semantic, uint32_t semanticIndex) const;

    std::string materialSymbol;
    VertexBuffer* vertexBuffer = nullptr;  // one reference owned
    uint32_t vertexCount = 0;              // the group's corner count
    IndexBuffer* indexBuffer = nullptr;    // one reference owned
    uint32_t indexCount = 0;
    std::vector<VertexAttribute> attributes;
    uint32_t stride = 0;  // bytes per vertex
    bool skinned = false;
};

class Mesh {
public:
    virtual ~Mesh() = default;
    virtual bool IsSkinned() const = 0;
    virtual MeshPart* GetMeshPart(uint32_t i) const = 0;  // null when i >= the part count
    virtual uint32_t GetMeshPartCount() const = 0;
    virtual std::string GetControllerId() const = 0;
    virtual std::string GetGeometryId() const = 0;
    virtual uint32_t GetJointReferenceKind() const = 0;  // 1: joint names are node sids; otherwise node ids
    virtual uint32_t GetJointCount() const = 0;
    virtual std::string GetJointName(uint32_t i) const = 0;       // empty when out of range
    virtual const Matrix4* GetInverseBindMatrices() const = 0;  // one per joint; null when unskinned
    virtual Matrix4 GetBindShapeMatrix() const = 0;
};

namespace Internal {

class MeshImpl final : public Mesh {
public:
    bool IsSkinned() const override { return !controllerId.empty(); }
    MeshPart* GetMeshPart(uint32_t i) const override { return i < partCount ? &parts[i] : nullptr; }
    uint32_t GetMeshPartCount() const override { return partCount; }
    std::string GetControllerId() const override { return controllerId; }
    std::string GetGeometryId() const override { return geometryId; }
    uint32_t GetJointReferenceKind() const override { return jointReferenceKind; }
    uint32_t GetJointCount() const override { return static_cast<uint32_t>(jointNames.size()); }
    std::string GetJointName(uint32_t i) const override { return i < jointNames.size() ? jointNames[i] : ""; }
    const Matrix4* GetInverseBindMatrices() const override {
        return inverseBindMatrices.empty() ? nullptr : inverseBindMatrices.data();
    }
    Matrix4 GetBindShapeMatrix() const override { return bindShapeMatrix; }

    std::string controllerId;  // empty for an unskinned mesh
    std::string geometryId;
    std::unique_ptr<MeshPart[]> parts;
    uint32_t partCount = 0;
    uint32_t jointReferenceKind = 0;
    std::vector<std::string> jointNames;
    std::vector<Matrix4> inverseBindMatrices;
    Matrix4 bindShapeMatrix = kIdentityMatrix4;
};

struct LibraryMeshes {
    std::vector<std::unique_ptr<MeshImpl>> meshes;
};

// The first mesh in library order whose controller (geometry) id equals `id`, or null.
Mesh* FindMeshByControllerId(const LibraryMeshes& library, std::string_view id);
Mesh* FindMeshByGeometryId(const LibraryMeshes& library, std::string_view id);

// Skinned meshes first, one per skin in order; then one unskinned mesh per geometry that no skin uses. 0.
int32_t BuildMeshLibrary(LibraryMeshes& library, ColladaLoader* loader, const controller::LibraryControllers& skins,
                         const geometry::LibraryGeometries& geometries);
// One part per triangle group of `geomMesh`, with skin part i for part i when a skin is given. 0, or -1 when the
// skin's parts do not match the geometry's triangle groups.
int32_t BuildMesh(MeshImpl& mesh, ColladaLoader* loader, const controller::Skin* skin,
                  const geometry::GeomMesh& geomMesh);
int32_t BuildMeshPart(MeshPart& part, ColladaLoader* loader, const SkinMeshPart* skinPart,
                      const geometry::Triangles& triangles);

}  // namespace Internal
}  // namespace sce::SampleUtil::Graphics::Collada
