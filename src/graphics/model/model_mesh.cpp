/*
 * Builds the model's meshes from its geometry and skin data and finds them again by id.
 * BuildMeshLibrary decides which meshes exist, BuildMesh fills one from a geometry and an optional
 * skin, and BuildMeshPart turns one triangle group into two buffers and an attribute list. Skin
 * data pairs up by position, part i with group i and row v with vertex v, so the counts are
 * compared before skin data is read. A mismatch travels up as -1 and empties the whole library.
 */
#include "graphics/model/model_mesh.h"

#include <cstring>
#include <span>
#include <vector>

#include "graphics/model/model_gpu_buffers.h"

namespace sce::SampleUtil::Graphics::Collada {

// Gives back the part's own buffer references. This is why parts cannot be copied: a copy would
// release the same references a second time.
MeshPart::~MeshPart() {
    Internal::ReleaseModelBuffer(vertexBuffer);
    Internal::ReleaseModelBuffer(indexBuffer);
}

VertexAttribute MeshPart::FindMeshPartAttribute(VertexAttributeSemantic semantic, uint32_t semanticIndex) const {
    for (const VertexAttribute& attribute : attributes) {
        if (attribute.semantic == semantic && attribute.semanticIndex == semanticIndex) return attribute;
    }
    return {0, 0, kVertexComponentFloat32, 0, VertexAttributeSemantic::NONE, 0};
}

namespace Internal {

// An empty id would match the first unskinned mesh, whose controller id is empty, so callers must
// rule it out first. The library keeps ownership of the result.
Mesh* FindMeshByControllerId(const LibraryMeshes& library, std::string_view id) {
    for (const auto& mesh : library.meshes) {
        if (mesh->controllerId == id) return mesh.get();
    }
    return nullptr;
}

// Skinned meshes carry a geometry id too and come first in the library, so a geometry used by two
// skins gives the first skin's mesh.
Mesh* FindMeshByGeometryId(const LibraryMeshes& library, std::string_view id) {
    for (const auto& mesh : library.meshes) {
        if (mesh->geometryId == id) return mesh.get();
    }
    return nullptr;
}

int32_t BuildMeshPart(MeshPart& part, ColladaLoader* loader, const SkinMeshPart* skinPart,
                      const geometry::Triangles& triangles) {
    part.skinned = skinPart != nullptr;
    part.materialSymbol = triangles.materialSymbol;
    const uint32_t ownStride = triangles.GetStride();
    const uint32_t skinStride = skinPart != nullptr ? skinPart->GetStride() : 0;
    part.stride = ownStride + skinStride;
    part.vertexCount = triangles.cornerCount;
    // The copy loop reads rows[v] for each vertex, so there must be exactly one row per vertex.
    if (skinPart != nullptr && skinPart->rows.size() != part.vertexCount) return -1;

    // Interleave: each slot's floats, then its skin row. The bytes live only until the buffer holds them.
    {
        std::vector<uint8_t> vertexBytes(size_t{part.stride} * part.vertexCount, 0);
        for (uint32_t v = 0; v < part.vertexCount && part.stride != 0; ++v) {
            // With strides of 24 and 20 bytes a vertex takes 44, so vertex 2 starts at byte 88 and
            // its skin row at byte 112.
            uint8_t* vertex = vertexBytes.data() + size_t{v} * part.stride;
            if (ownStride != 0) {
                // vertexData counts in floats, not bytes: a stride of 24 is 6 floats, so vertex 2
                // is read from float 12.
                std::memcpy(vertex, triangles.vertexData.data() + size_t{v} * (ownStride / 4), ownStride);
            }
            if (skinPart != nullptr) std::memcpy(vertex + ownStride, &skinPart->rows[v], skinStride);
        }
        part.vertexBuffer = CreateModelVertexBuffer(loader, vertexBytes);
    }

    part.indexCount = triangles.GetIndexCount();
    part.indexBuffer =
        CreateModelIndexBuffer(loader, std::span<const uint16_t>(triangles.indices.data(), part.indexCount));

    part.attributes = triangles.attributes;
    if (skinPart != nullptr) {
        static constexpr struct {
            VertexAttributeSemantic semantic;
            uint32_t index;
        } kSkinAttributes[] = {{VertexAttributeSemantic::BLENDINDICES, 0},
                               {VertexAttributeSemantic::BLENDINDICES, 1},
                               {VertexAttributeSemantic::BLENDWEIGHT, 0},
                               {VertexAttributeSemantic::BLENDWEIGHT, 1}};
        for (const auto& wanted : kSkinAttributes) {
            VertexAttribute attribute = skinPart->FindAttribute(wanted.semantic, wanted.index);
            // An attribute the skin row lacks is left out, so the list names only data that the
            // vertices hold.
            if (attribute.stream >= kVertexStreamAbsent) continue;
            attribute.stream = 0;
            // Skin offsets count from the start of the skin row, which follows the group's own
            // floats in the same stream: offset 4 becomes 28 after a stride of 24.
            attribute.offset = static_cast<uint16_t>(attribute.offset + ownStride);
            part.attributes.push_back(attribute);
        }
    }
    return 0;
}

int32_t BuildMesh(MeshImpl& mesh, ColladaLoader* loader, const controller::Skin* skin,
                  const geometry::GeomMesh& geomMesh) {
    mesh.geometryId = geomMesh.geometryId;
    mesh.partCount = static_cast<uint32_t>(geomMesh.triangles.size());
    mesh.parts = std::make_unique<MeshPart[]>(mesh.partCount);
    // Must come before the loop, which indexes the skin's parts by the geometry's group number.
    if (skin != nullptr && skin->parts.size() != geomMesh.triangles.size()) return -1;
    for (uint32_t i = 0; i < mesh.partCount; ++i) {
        const SkinMeshPart* skinPart = skin != nullptr ? &skin->parts[i] : nullptr;
        if (BuildMeshPart(mesh.parts[i], loader, skinPart, geomMesh.triangles[i]) != 0) return -1;
    }
    // An unskinned mesh keeps its empty controller id, which is what IsSkinned tests, and its
    // identity bind shape matrix.
    if (skin == nullptr) return 0;
    mesh.controllerId = skin->controllerId;
    mesh.jointNames = skin->jointNames;
    const auto& matrices = skin->inverseBindMatrices;
    const auto jointCount = static_cast<ptrdiff_t>(mesh.jointNames.size());
    // Takes one matrix per joint name and drops extra ones; the skin must hold at least as many
    // matrices as names.
    mesh.inverseBindMatrices.assign(matrices.begin(), matrices.begin() + jointCount);
    mesh.jointReferenceKind = skin->jointReferenceKind ? 1 : 0;
    mesh.bindShapeMatrix = skin->bindShapeMatrix;
    return 0;
}

int32_t BuildMeshLibrary(LibraryMeshes& library, ColladaLoader* loader, const controller::LibraryControllers& skins,
                         const geometry::LibraryGeometries& geometries) {
    library.meshes.clear();
    for (const auto& skin : skins.skins) {
        auto mesh = std::make_unique<MeshImpl>();
        if (BuildMesh(*mesh, loader, skin.get(), *skin->sourceGeometry) != 0) {
            library.meshes.clear();
            return -1;
        }
        library.meshes.push_back(std::move(mesh));
    }
    for (const auto& geomMesh : geometries.meshes) {
        bool usedBySkin = false;
        for (const auto& skin : skins.skins) {
            // Geometries are matched by id, so one that a skin already draws gets no second,
            // unskinned mesh.
            if (skin->sourceGeometry->geometryId == geomMesh->geometryId) usedBySkin = true;
        }
        if (usedBySkin) continue;
        auto mesh = std::make_unique<MeshImpl>();
        // The result needs no test: without a skin neither count check applies, and BuildMesh
        // returns 0.
        BuildMesh(*mesh, loader, nullptr, *geomMesh);
        library.meshes.push_back(std::move(mesh));
    }
    return 0;
}

}  // namespace Internal
}  // namespace sce::SampleUtil::Graphics::Collada
