// Shared helpers of the model tests: writing a document to section bytes and reading it back, and building a
// document's runtime data in the order the model load uses (geometry, skins, meshes, the first visual scene).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "contentkit/model_samples.h"
#include "contentkit/model_sections.h"
#include "graphics/core/matrix.h"
#include "graphics/core/resource.h"
#include "graphics/held_resource.h"
#include "graphics/model/model_geometry.h"
#include "graphics/model/model_mesh.h"
#include "graphics/model/model_node.h"
#include "graphics/model/model_section_reader.h"
#include "graphics/model/model_section_stream.h"
#include "graphics/model/model_skin.h"

namespace modeltest {

using graphicstest::Held;

namespace dae = sce::SampleUtil::Graphics::Collada::Dae;
namespace internal = sce::SampleUtil::Graphics::Collada::Internal;
using sce::SampleUtil::Graphics::Collada::ModelSection;

inline std::vector<uint8_t> SectionBytes(const dae::Collada& document, ModelSection section) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(contentkit::WriteModelSection(document, section, bytes, error)) << error;
    return bytes;
}

// Reads one section's bytes into `document`; the result of the reader.
inline int32_t ReadSection(dae::Collada& document, ModelSection section, const std::vector<uint8_t>& bytes) {
    internal::SectionStream stream(bytes);
    return internal::ReadModelSection(document, section, stream);
}

// Writes every section of `document` and reads them all into a fresh document.
inline dae::Collada WriteAndReadBack(const dae::Collada& document) {
    dae::Collada read;
    read.modelPath = document.modelPath;
    for (int i = 0; i < sce::SampleUtil::Graphics::Collada::kModelSectionCount; ++i) {
        const auto section = static_cast<ModelSection>(i);
        EXPECT_EQ(ReadSection(read, section, SectionBytes(document, section)), 0) << "section " << i;
    }
    return read;
}

// A one-geometry document: geometry "G" with positions "P" (three), normals "N" (two) and vertices "V" (POSITION
// from "P"), and one triangle group "M" with VERTEX at offset 0 and NORMAL at offset 1.
inline dae::Collada OneGroupDocument(std::vector<uint16_t> indices, uint32_t triangles) {
    dae::Collada document;
    dae::Geometry::Mesh& mesh = contentkit::AddGeometry(document, "G", "");
    mesh.sources.push_back(contentkit::MakeFloatSource("P", {0, 0, 0, 1, 0, 0, 0, 1, 0}, {"X", "Y", "Z"}));
    mesh.sources.push_back(contentkit::MakeFloatSource("N", {0, 0, 1, 0, 0, -1}, {"X", "Y", "Z"}));
    dae::Geometry::Vertices& vertices = mesh.vertices.emplace_back();
    vertices.id = "V";
    vertices.inputs.push_back(contentkit::MakeInput(0, dae::kSemanticPosition, "#P"));
    dae::Geometry::Triangles& group = mesh.triangles.emplace_back();
    group.material = "M";
    group.triangleCount = triangles;
    group.indices = std::move(indices);
    group.inputs.push_back(contentkit::MakeInput(0, dae::kSemanticVertex, "#V"));
    group.inputs.push_back(contentkit::MakeInput(1, dae::kSemanticNormal, "#N"));
    return document;
}

// The point (x, y, z, 1) transformed by m (as a row vector).
inline std::array<float, 3> Apply(const sce::SampleUtil::Graphics::Matrix4& m, float x, float y, float z) {
    return {x * m[0] + y * m[4] + z * m[8] + m[12], x * m[1] + y * m[5] + z * m[9] + m[13],
            x * m[2] + y * m[6] + z * m[10] + m[14]};
}

// The translation by (x, y, z).
inline sce::SampleUtil::Graphics::Matrix4 Translation(float x, float y, float z) {
    sce::SampleUtil::Graphics::Matrix4 m = sce::SampleUtil::Graphics::kIdentityMatrix4;
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

// a x b (a applies first).
inline sce::SampleUtil::Graphics::Matrix4 Times(const sce::SampleUtil::Graphics::Matrix4& a,
                                                const sce::SampleUtil::Graphics::Matrix4& b) {
    sce::SampleUtil::Graphics::Matrix4 out{};
    sce::SampleUtil::Graphics::MultiplyMatrix4(b.data(), out.data(), a.data());
    return out;
}

// The runtime data of one document, built as the model load builds it (without a GPU unless `loader` is set, whose
// graphics loader then makes the meshes' buffers).
struct BuiltModel {
    sce::SampleUtil::Graphics::Collada::ColladaLoader* loader = nullptr;
    internal::geometry::LibraryGeometries geometries;
    internal::controller::LibraryControllers skins;
    internal::LibraryMeshes meshes;
    internal::SkeletonListRegister skeletons;
    internal::VisualSceneImpl scene;

    // 0, or the first negative result of the geometry, skin or mesh build.
    int32_t Build(const dae::Collada& document) {
        int32_t result = internal::BuildGeometryLibrary(geometries, document.geometries, nullptr);
        if (result == 0) result = internal::BuildSkinLibrary(skins, nullptr, document.controllers, geometries);
        if (result == 0) result = internal::BuildMeshLibrary(meshes, loader, skins, geometries);
        if (result == 0 && !document.visualScenes.visualScenes.empty()) {
            result = internal::BuildVisualScene(scene, nullptr, document.visualScenes.visualScenes[0], meshes,
                                                skeletons);
        }
        return result;
    }
};

}  // namespace modeltest
