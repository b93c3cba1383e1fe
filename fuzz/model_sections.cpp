// Fuzz target for the model section reader: the first byte picks one of the nine sections, the rest is its entry.
// Geometry, animation and visual-scene sections that read are also built, so the de-indexing, the animation
// channels and the node build see the same input.
#include <cstddef>
#include <cstdint>
#include <span>

#include "graphics/model/model_animation.h"
#include "graphics/model/model_geometry.h"
#include "graphics/model/model_mesh.h"
#include "graphics/model/model_node.h"
#include "graphics/model/model_section_reader.h"
#include "graphics/model/model_section_stream.h"
#include "support/fuzz_support.h"

namespace collada = sce::SampleUtil::Graphics::Collada;
namespace internal = collada::Internal;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::SilenceDiagnostics();
    if (size == 0) return 0;
    const auto section = static_cast<collada::ModelSection>(data[0] % collada::kModelSectionCount);
    collada::Dae::Collada document;
    internal::SectionStream stream(std::span<const uint8_t>(data + 1, size - 1));
    if (internal::ReadModelSection(document, section, stream) != 0) return 0;

    if (section == collada::ModelSection::kGeometries) {
        internal::geometry::LibraryGeometries geometries;
        if (internal::BuildGeometryLibrary(geometries, document.geometries, nullptr) == 0) {
            internal::controller::LibraryControllers skins;
            internal::LibraryMeshes meshes;
            internal::BuildMeshLibrary(meshes, nullptr, skins, geometries);
        }
    } else if (section == collada::ModelSection::kAnimations) {
        internal::LibraryTransformAnimations animations;
        internal::BuildLibraryTransformAnimations(animations, document.animations);
    } else if (section == collada::ModelSection::kVisualScenes && !document.visualScenes.visualScenes.empty()) {
        internal::LibraryMeshes meshes;
        internal::SkeletonListRegister skeletons;
        internal::VisualSceneImpl scene;
        internal::BuildVisualScene(scene, nullptr, document.visualScenes.visualScenes[0], meshes, skeletons);
        scene.GetRootNode()->UpdateWorldMatrix();
    }
    return 0;
}
