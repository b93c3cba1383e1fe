// Shared helpers of the model-load tests: a data folder holding the shader pack and a map archive written from
// model documents and their files, a model loader over the test program's graphics context, and models loaded
// through it (released before the loader when the test ends).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "contentkit/archive_writer.h"
#include "contentkit/model_content.h"
#include "contentkit/model_samples.h"
#include "contentkit/model_sections.h"
#include "contentkit/shader_archive.h"
#include "graphics/model/collada_loader.h"
#include "graphics/model/model_data.h"
#include "graphics/model/model_instance_mesh.h"
#include "graphics/model/model_instance_scene.h"
#include "graphics/core/render_state.h"
#include "graphics/shaders/shader_test_support.h"
#include "support/data_folder.h"

namespace modelload {

namespace collada = sce::SampleUtil::Graphics::Collada;
namespace dae = collada::Dae;
namespace internal = collada::Internal;
namespace gfx = sce::SampleUtil::Graphics;
using shadertest::Context;

inline constexpr float kStep = 1.0f / 60.0f;
inline constexpr const char* kStripPath = "MapTop/map001/strip.dae";
inline constexpr const char* kQuadPath = "MapTop/map001/quad.dae";

struct ModelSource {
    dae::Collada document;
    std::vector<contentkit::ModelFile> files;
};

inline ModelSource StripSource() {
    return {contentkit::MakeSkinnedStripModel(kStripPath), contentkit::SkinnedStripFiles(kStripPath)};
}
inline ModelSource QuadSource() {
    return {contentkit::MakeStaticQuadModel(kQuadPath), contentkit::StaticQuadFiles(kQuadPath)};
}

// An instanced scene released at the end of its scope.
struct ScopedInstance {
    collada::InstanceVisualScene* scene = nullptr;
    ScopedInstance() = default;
    ScopedInstance(const ScopedInstance&) = delete;
    ScopedInstance& operator=(const ScopedInstance&) = delete;
    ~ScopedInstance() { sce::SampleUtil::ReleaseResource(scene); }
    collada::InstanceVisualScene* operator->() const { return scene; }
};

// The scale s and the translation (x, y, z): a model matrix.
inline gfx::Matrix4 Placement(float s, float x, float y, float z) {
    return {s, 0, 0, 0, 0, s, 0, 0, 0, 0, s, 0, x, y, z, 1};
}

// The pixel (column, row) of a 64 x 64 target that clip-space (x, y) falls in (row 0 is y = +1).
inline std::array<uint32_t, 2> ClipToPixel(float x, float y) {
    return {static_cast<uint32_t>((x + 1.0f) * 32.0f), static_cast<uint32_t>((1.0f - y) * 32.0f)};
}

inline const std::vector<uint8_t> kRed = {255, 0, 0, 255};
inline const std::vector<uint8_t> kBackground = {0x10, 0x20, 0x30, 0xFF};
inline constexpr uint32_t kBackgroundRgba = 0x102030FFu;

class ModelLoadTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(Context(), nullptr);
        gfx::SetMeshPrimitiveType(2);  // triangle lists, as the map view draws models
    }
    void TearDown() override {
        for (collada::ColladaData* model : models_) sce::SampleUtil::ReleaseResource(model);
        models_.clear();
        sce::SampleUtil::ReleaseResource(static_cast<collada::ColladaLoader*>(loader_));
        loader_ = nullptr;
        internal::ResetBuiltinShaders();
        gfx::ResetRenderGlobals();
    }

    // The shader pack and a map archive holding the models with their files.
    template <typename... Models>
    void WriteArchives(const Models&... models) {
        contentkit::ArchiveWriter pack;
        contentkit::AddBuiltinShaders(pack);
        std::string error;
        ASSERT_TRUE(pack.WriteFile(data_.Dir() / "data/shaders/shaders.cpk", error)) << error;
        WriteMapArchive({&models...});
    }
    // The map archive alone, read anew from the next load on.
    void WriteMapArchive(const std::vector<const ModelSource*>& models) {
        std::string error;
        contentkit::ArchiveWriter map;
        std::vector<std::string> written;
        for (const ModelSource* model : models) {
            // Models may share files (the skinning shader); each is stored once.
            std::vector<contentkit::ModelFile> files;
            for (const contentkit::ModelFile& file : model->files) {
                if (std::find(written.begin(), written.end(), file.name) != written.end()) continue;
                written.push_back(file.name);
                files.push_back(file);
            }
            ASSERT_TRUE(contentkit::AddModelToArchive(map, model->document, files, error)) << error;
        }
        ASSERT_TRUE(map.WriteFile(data_.Dir() / "data/mapetc/MapDataNox001Win.cpk", error)) << error;
        testsupport::DataFolder::RestartFileLayer();
    }

    internal::ColladaLoaderImpl* MakeLoader(collada::MatrixChangeListener* listener = nullptr) {
        collada::ColladaLoader* out = nullptr;
        EXPECT_EQ(collada::CreateColladaLoader(&out, shadertest::Loader(), nullptr, listener), 0);
        loader_ = dynamic_cast<internal::ColladaLoaderImpl*>(out);
        return loader_;
    }
    internal::ResourceManager& Resources() { return *loader_->GetResourceManager(); }

    // Loads a model through the loader (made on first use); it is released when the test ends.
    int32_t Load(const std::string& path, internal::ColladaDataImpl*& out) {
        if (loader_ == nullptr) MakeLoader();
        collada::ColladaData* model = nullptr;
        const int32_t result = loader_->Load(&model, path.c_str(), kStep);
        if (model != nullptr) models_.push_back(model);
        out = dynamic_cast<internal::ColladaDataImpl*>(model);
        return result;
    }
    // Releases a model before the test ends.
    void Unload(internal::ColladaDataImpl* model) {
        std::erase(models_, static_cast<collada::ColladaData*>(model));
        sce::SampleUtil::ReleaseResource(static_cast<collada::ColladaData*>(model));
    }

    testsupport::DataFolder data_;
    internal::ColladaLoaderImpl* loader_ = nullptr;
    std::vector<collada::ColladaData*> models_;
};

}  // namespace modelload
