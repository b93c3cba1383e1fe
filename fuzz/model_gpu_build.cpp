// The model GPU build: mesh parts and their vertex and index buffers made on a real GL context. The first byte
// picks what the rest is: a geometry section (its meshes are built), or a controllers section over the skinned
// sample strip's geometry (its skins and skinned meshes are built).
#include "contentkit/model_samples.h"
#include "contentkit/model_sections.h"
#include "graphics/core/buffer.h"
#include "graphics/model/collada_loader.h"
#include "graphics/model/model_geometry.h"
#include "graphics/model/model_mesh.h"
#include "graphics/model/model_section_reader.h"
#include "graphics/model/model_section_stream.h"
#include "graphics/model/model_skin.h"
#include "support/fuzz_graphics.h"
#include "support/fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

namespace collada = sce::SampleUtil::Graphics::Collada;
namespace internal = collada::Internal;

// A model loader that only hands out the fuzz context's graphics loader: all that mesh buffers need.
class BufferOnlyLoader final : public collada::ColladaLoader {
public:
    int32_t Load(collada::ColladaData**, const char*, float) override { return -1; }
    collada::DefaultShaderParameterManager* GetDefaultShaderParameterManager() override {
        return nullptr;
    }
    sce::SampleUtil::Graphics::GraphicsLoader* GetGraphicsLoader() override {
        return fuzzsupport::FuzzGraphicsLoader();
    }
    collada::MatrixChangeListener* GetMatrixChangeListener() override { return nullptr; }
};

// The strip's geometry section.
const std::vector<uint8_t>& StripGeometrySection() {
    static const std::vector<uint8_t> bytes = [] {
        std::vector<uint8_t> out;
        std::string error;
        contentkit::WriteModelSection(contentkit::MakeSkinnedStripModel("strip.dae"),
                                      collada::ModelSection::kGeometries, out, error);
        return out;
    }();
    return bytes;
}

// Every part whose buffers were made holds its whole vertex and index data.
void CheckBuffers(const internal::LibraryMeshes& meshes) {
    for (const auto& mesh : meshes.meshes) {
        for (uint32_t i = 0; i < mesh->GetMeshPartCount(); ++i) {
            const collada::MeshPart& part = *mesh->GetMeshPart(i);
            if (auto* vertices = part.GetVertexBuffer();
                vertices != nullptr && vertices->GetBuffer()->GetSize() < uint64_t{part.vertexCount} * part.stride) {
                __builtin_trap();
            }
            if (auto* indices = part.GetIndexBuffer();
                indices != nullptr && indices->GetBuffer()->GetSize() < uint64_t{part.indexCount} * 2) {
                __builtin_trap();
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::SilenceDiagnostics();
    if (size == 0 || fuzzsupport::FuzzGraphicsLoader() == nullptr) return 0;
    static BufferOnlyLoader loader;
    const bool skins = (data[0] & 1) != 0;
    const collada::ModelSection section = skins ? collada::ModelSection::kControllers : collada::ModelSection::kGeometries;
    collada::Dae::Collada document;
    if (skins) {
        internal::SectionStream geometry(StripGeometrySection());
        if (internal::ReadModelSection(document, collada::ModelSection::kGeometries, geometry) != 0) return 0;
    }
    internal::SectionStream stream(std::span<const uint8_t>(data + 1, size - 1));
    if (internal::ReadModelSection(document, section, stream) != 0) return 0;

    internal::geometry::LibraryGeometries geometries;
    if (internal::BuildGeometryLibrary(geometries, document.geometries, &loader) != 0) return 0;
    internal::controller::LibraryControllers controllers;
    if (internal::BuildSkinLibrary(controllers, &loader, document.controllers, geometries) != 0) return 0;
    internal::LibraryMeshes meshes;
    if (internal::BuildMeshLibrary(meshes, &loader, controllers, geometries) == 0) CheckBuffers(meshes);
    return 0;
}
