// Loading a model from the map archive into runtime model data, and what a load refuses.
#include "graphics/core/graphics_loader.h"

#include <gtest/gtest.h>

#include "graphics/model/model_animation_player.h"
#include "graphics/model/model_material.h"
#include "graphics/model/model_section_reader.h"
#include "graphics/core/texture.h"
#include "graphics/model/model_load_support.h"
#include "graphics/model/model_test_support.h"
#include "platform/gpu/sampler.h"
#include "support/image_files.h"
#include "support/log_capture.h"

using sce::SampleUtil::Graphics::kStatusNoModelFile;
using sce::SampleUtil::Graphics::kStatusRefused;

namespace {

using namespace modelload;

// The floats of a slot's value block.
std::vector<float> SlotValueFloats(gfx::Effect::ParameterList& list, const char* name) {
    // A missing slot or one of another kind gives an empty vector, so the caller's comparison
    // fails with a message and nothing is read through a wrong pointer.
    gfx::Effect::ParameterSlot* slot = list.FindSlot(name);
    if (slot == nullptr || slot->defaultValue.GetKind() != gfx::Effect::kParameterValueValues) return {};
    const auto* values = static_cast<const float*>(slot->defaultValue.GetData());
    return std::vector<float>(values, values + slot->defaultValue.GetCount());
}

// v x S for the skinning matrix S stored transposed at joint j of a palette.
std::array<float, 2> Skinned(std::span<const float> palette, int j, float x, float y) {
    // Each joint takes 16 floats. The bind z is 0 and w is 1, so the third column drops out and
    // the translation, stored at 3 and 7 after the transpose, is added whole. With a translation
    // of (5, 6), the point (1, 2) becomes (6, 8).
    const float* t = palette.data() + 16 * j;
    return {x * t[0] + y * t[1] + t[3], x * t[4] + y * t[5] + t[7]};
}

// The skinned strip of the map archive, loaded.
class SkinnedStripTest : public ModelLoadTest {
protected:
    void SetUp() override {
        // A fatal assertion only leaves the function it stands in. The wrapper makes this SetUp
        // stop as well, so nothing is loaded without a graphics context or archives.
        ASSERT_NO_FATAL_FAILURE(ModelLoadTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(WriteArchives(StripSource()));
        ASSERT_EQ(Load(kStripPath, model_), 0);
        ASSERT_NE(model_, nullptr);
    }

    // Not owned: Load has also put the model in the fixture's list, and TearDown releases it from
    // there.
    internal::ColladaDataImpl* model_ = nullptr;
};

TEST_F(SkinnedStripTest, TheModelKnowsItsLoaderAndPath) {
    EXPECT_STREQ(model_->GetTypeName(), "Graphics::Collada::ColladaData");
    // The model keeps a pointer to its loader, which is why the fixture releases the models before
    // the loader.
    EXPECT_EQ(model_->GetLoader(), loader_);
    EXPECT_EQ(model_->GetModelPath(), kStripPath);
}

TEST_F(SkinnedStripTest, TheImageResolvesAgainstTheModelsFolderWithTheSamplersWrapModes) {
    ASSERT_EQ(model_->GetImageCount(), 1u);
    collada::ModelImage* image = model_->FindImage("StripImage");
    ASSERT_EQ(image, model_->GetImage(0));
    // The leading "./" is dropped and the rest is appended to the folder of
    // MapTop/map001/strip.dae, while GetFile keeps the text as the document wrote it.
    EXPECT_EQ(image->GetPath(), "MapTop/map001/tex/strip.tga");
    EXPECT_EQ(image->GetFile(), "./tex/strip.tga");
    ASSERT_NE(image->GetTexture(), nullptr);
    // The wrap modes are not on the interface used here, so the test goes through the
    // implementation class. U and V differ in the sample, which would expose swapped axes.
    const auto& sampler = dynamic_cast<gfx::Impl::TextureImpl*>(image->GetTexture())->m_samplerDesc;
    EXPECT_EQ(sampler.addressU, plat::gpu::AddressMode::Wrap);
    EXPECT_EQ(sampler.addressV, plat::gpu::AddressMode::Mirror);
    // The cache counts uses under the resolved path, not under the text in the document.
    EXPECT_EQ(Resources().GetTextureUseCount(image->GetPath()), 1);
}

TEST_F(SkinnedStripTest, TheMaterialHoldsTheProfilesProgramsValuesAndDescription) {
    ASSERT_EQ(model_->GetMaterialCount(), 1u);
    collada::Material* material = model_->FindMaterial("StripMat");
    ASSERT_EQ(material, model_->GetMaterial(0));
    gfx::Effect::EffectData* block = material->GetParameterBlock();
    ASSERT_NE(block->GetVertexParameters().GetProgram(), nullptr);
    // The vertex and fragment programs are separate cache entries, each with this material as its
    // one user.
    EXPECT_EQ(Resources().GetProgramUseCount(block->GetVertexParameters().GetProgram()), 1);
    EXPECT_EQ(Resources().GetProgramUseCount(block->GetFragmentParameters().GetProgram()), 1);
    EXPECT_EQ(SlotValueFloats(block->GetFragmentParameters(), "tint"), (std::vector<float>{1, 0, 1, 1}));
    // The slot must hold the very texture the image holds, not one loaded a second time.
    EXPECT_EQ(block->GetFragmentParameters().FindSlot("diffuseTexture")->defaultValue.GetTexture(),
              model_->FindImage("StripImage")->GetTexture());
    const gfx::BlendPreset& blend = block->GetBlendPreset();
    // The fields are gathered into one array so that a single comparison covers them all and a
    // failure prints them together.
    EXPECT_EQ((std::array<uint8_t, 7>{blend.writeMask, blend.colorOp, blend.alphaOp, blend.colorSrc, blend.colorDst,
                                      blend.alphaSrc, blend.alphaDst}),
              (std::array<uint8_t, 7>{0x0F, 1, 1, 4, 5, 4, 5}));

    // The description stays; the effect it came from is gone.
    const collada::EffectData* description = material->GetEffectData();
    EXPECT_EQ(description->GetVertexShader().GetPath(), "skin.fx");
    EXPECT_EQ(description->GetVertexShader().GetEntry(), "SkinVertex");
    EXPECT_EQ(description->GetVertexShader().GetParameterCount(), 0u);
    EXPECT_EQ(description->GetFragmentShader().GetEntry(), "SkinFragment");
    ASSERT_EQ(description->GetFragmentShader().GetParameterCount(), 2u);
    const collada::EffectDataParameter* texture = description->GetFragmentShader().GetParameter(0);
    const collada::EffectDataParameter* tint = description->GetFragmentShader().GetParameter(1);
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(tint, nullptr);
    // Swaps the two local pointers only. The checks below then hold whichever slot order the
    // program has.
    if (texture->name != "diffuseTexture") std::swap(texture, tint);  // in the program's slot order
    EXPECT_EQ(texture->kind, collada::EffectDataParameter::kTexture);
    EXPECT_EQ(texture->imageId, "StripImage");
    EXPECT_EQ(tint->name, "tint");
    EXPECT_EQ(tint->values, (std::vector<float>{1, 0, 1, 1}));
}

TEST_F(SkinnedStripTest, MeshSceneAnimationAndSkeletonAreKept) {
    ASSERT_EQ(model_->GetMeshCount(), 1u);
    EXPECT_EQ(model_->FindMeshByControllerId("StripSkin"), model_->GetMesh(0));
    // An index past the end gives null, so callers can probe without asking for the count first.
    EXPECT_EQ(model_->GetMesh(1), nullptr);
    ASSERT_NE(model_->GetVisualScene(), nullptr);
    EXPECT_EQ(model_->GetVisualScene()->GetId(), "StripScene");
    // 60 frames of kStep (1/60 s) make one second of animation.
    EXPECT_EQ(model_->GetAnimationSet()->frameCount, 60u);
    EXPECT_EQ(model_->GetSkeletonLists().size(), 1u);
}

TEST_F(SkinnedStripTest, TwoInstancesPoseApartAndDrawEachWithItsOwnPalette) {
    // One animated to 0.5 s (frame 29), one at rest.
    ScopedInstance animated;
    ScopedInstance resting;
    ASSERT_EQ(collada::CreateInstanceVisualScene(&animated.scene, model_->GetVisualScene()), 0);
    ASSERT_EQ(collada::CreateInstanceVisualScene(&resting.scene, model_->GetVisualScene()), 0);
    modeltest::Held<collada::AnimationPlayer> playerA;
    modeltest::Held<collada::AnimationPlayer> playerB;
    // Both players share one animation set and differ only in the scene they drive and the time
    // they are set to.
    ASSERT_EQ(collada::CreateAnimationPlayer(playerA.Out(), animated.scene, model_->GetAnimationSet()), 0);
    ASSERT_EQ(collada::CreateAnimationPlayer(playerB.Out(), resting.scene, model_->GetAnimationSet()), 0);
    playerA->SetTime(0.5f);
    // The resting instance needs its SetTime too: this is what poses it at the first frame and
    // brings its palette up to date before the draw.
    playerB->SetTime(0.0f);
    const auto& marker = *std::find_if(model_->GetAnimationSet()->tracks.begin(),
                                       model_->GetAnimationSet()->tracks.end(),
                                       [](const auto& track) { return track.nodeId == "Marker"; });
    EXPECT_EQ(static_cast<internal::NodeInternal*>(animated->FindNodeById("Marker"))->GetLocalMatrix(),
              internal::ComposeMatrix(marker.frames[29]));

    // At a scale of 0.25 the 1 x 2 strip takes 0.25 x 0.5 in clip space. The two are placed one
    // unit apart in x, so each one's pixels can be checked without the other covering them.
    const gfx::Matrix4 placeA = Placement(0.25f, -0.75f, -0.5f, 0.5f);
    const gfx::Matrix4 placeB = Placement(0.25f, 0.25f, -0.5f, 0.5f);
    shadertest::DrawTarget target(64, 64);
    target.Begin(kBackgroundRgba);
    // Both draws go into one target before anything is read, so a second draw that used or
    // overwrote the first one's palette would show in the picture.
    animated->Draw(Context(), placeA, 0);
    resting->Draw(Context(), placeB, 0);
    // The target is unbound before its pixels are read back.
    Context()->ResetRenderTarget();
    const std::vector<uint8_t> pixels = target.Pixels();

    // The resting strip covers [0, 1] x [0, 2]: scaled and placed, clip x 0.25..0.5, y -0.5..0.
    for (const auto& [x, y] : {std::pair{0.375f, -0.25f}, {0.3f, -0.45f}, {0.45f, -0.05f}}) {
        // For example (0.375, -0.25) gives column 1.375 * 32 = 44 and row 1.25 * 32 = 40.
        const auto p = ClipToPixel(x, y);
        EXPECT_EQ(target.Pixel(pixels, p[0], p[1]), kRed) << x << ", " << y;
    }
    // Just above the resting strip, to its right, in the gap to its left and just below it.
    // Together with the red points this pins down its place and size.
    for (const auto& [x, y] : {std::pair{0.375f, 0.1f}, {0.6f, -0.25f}, {0.0f, 0.0f}, {0.375f, -0.6f}}) {
        const auto p = ClipToPixel(x, y);
        EXPECT_EQ(target.Pixel(pixels, p[0], p[1]), kBackground) << x << ", " << y;
    }

    // The animated strip follows its own palette: each triangle's centre, skinned as the shader skins it, is red;
    // its top rises above the resting strip's top (bind y 2).
    auto* skin = static_cast<internal::InstanceMeshImpl*>(animated->FindNodeById("Strip")->GetInstanceMesh(0))
                     ->skin.get();
    ASSERT_NE(skin, nullptr);
    // Nothing has updated the skin since the draw, so these are the values the animated strip was
    // drawn with.
    const std::span<const float> palette = skin->GetPaletteValues();
    // Bind positions and their joints: rows 0 (joint 0), 1 (both halves), 2 (joint 1).
    const auto vertex = [&](int i) {
        // Two vertices to a row, from the bottom up: vertex 3 is (1, 1) and vertex 5 is (1, 2).
        const float x = static_cast<float>(i % 2);
        const float y = static_cast<float>(i / 2);
        // The exact comparison with floats holds because y comes from a small integer.
        if (y == 0.0f) return Skinned(palette, 0, x, y);
        if (y == 2.0f) return Skinned(palette, 1, x, y);
        const auto a = Skinned(palette, 0, x, y);
        const auto b = Skinned(palette, 1, x, y);
        // The middle row is weighted half and half, so its position is the mean of what the two
        // joints give.
        return std::array<float, 2>{(a[0] + b[0]) / 2, (a[1] + b[1]) / 2};
    };
    float highest = 0.0f;
    // Two triangles for the lower square and two for the upper one, as indices into the six
    // vertices.
    for (const auto& corners : {std::array{0, 1, 3}, {0, 3, 2}, {2, 3, 5}, {2, 5, 4}}) {
        float cx = 0.0f;
        float cy = 0.0f;
        for (int i : corners) {
            // Centres are sampled because a point well inside a triangle does not depend on how
            // its edges are rasterised.
            cx += vertex(i)[0] / 3;
            cy += vertex(i)[1] / 3;
        }
        highest = std::max(highest, cy);
        // The effect of placeA worked out by hand: scale by 0.25, then move by (-0.75, -0.5).
        const auto p = ClipToPixel(cx * 0.25f - 0.75f, cy * 0.25f - 0.5f);
        EXPECT_EQ(target.Pixel(pixels, p[0], p[1]), kRed) << "triangle centre " << cx << ", " << cy;
    }
    // At rest the highest centre is that of triangle 2, 5, 4, at y = (1 + 2 + 2) / 3 = 1.67. A
    // value above 2 therefore proves that the palette really moved the strip.
    EXPECT_GT(highest, 2.0f);
}

TEST_F(ModelLoadTest, DocumentWithOnlyAVisualSceneLoadsEmpty) {
    dae::Collada document;
    // The same path is used for the load below.
    document.modelPath = kQuadPath;
    dae::Scene::VisualScene& scene = document.visualScenes.visualScenes.emplace_back();
    scene.id = "Only";
    scene.root.id = "Root";
    ModelSource source{std::move(document), {}};
    ASSERT_NO_FATAL_FAILURE(WriteArchives(source));
    internal::ColladaDataImpl* model = nullptr;
    ASSERT_EQ(Load(kQuadPath, model), 0);
    EXPECT_EQ(model->GetImageCount(), 0u);
    EXPECT_EQ(model->GetMaterialCount(), 0u);
    EXPECT_EQ(model->GetMeshCount(), 0u);
    // With an empty library even index 0 is past the end and gives null.
    EXPECT_EQ(model->GetImage(0), nullptr);
    EXPECT_EQ(model->GetMaterial(0), nullptr);
    EXPECT_EQ(model->GetMesh(0), nullptr);
    ASSERT_NE(model->GetVisualScene(), nullptr);
    EXPECT_EQ(model->GetVisualScene()->GetRootNode()->GetId(), "Root");
    // A document without animations still has an animation set, only with no tracks in it, so a
    // caller need not test the pointer.
    EXPECT_TRUE(model->GetAnimationSet()->tracks.empty());
}

TEST_F(ModelLoadTest, LookupsCompareWholeIdsAndTakeTheFirst) {
    ModelSource source = QuadSource();
    // Two more materials: one with the first's id (never found), one whose id extends another's.
    source.document.materials.push_back({"QuadMat", "second", "#QuadEffect"});
    source.document.materials.push_back({"QuadMatLong", "", "#QuadEffect"});
    // Only the first visual scene counts, whatever the scene section names.
    dae::Scene::VisualScene& other = source.document.visualScenes.visualScenes.emplace_back();
    // Placed after QuadScene in the list, so picking it would take following the scene section's
    // reference.
    other.id = "Other";
    source.document.scene.instance->url = "#Other";
    ASSERT_NO_FATAL_FAILURE(WriteArchives(source));
    internal::ColladaDataImpl* model = nullptr;
    ASSERT_EQ(Load(kQuadPath, model), 0);
    // The duplicate is kept and counted and can be reached by index; only the lookup by id passes
    // it over.
    ASSERT_EQ(model->GetMaterialCount(), 3u);
    EXPECT_EQ(model->FindMaterial("QuadMat"), model->GetMaterial(0));
    EXPECT_EQ(model->FindMaterial("QuadMatLong"), model->GetMaterial(2));
    // Neither a prefix of an id nor an id with a trailing space matches.
    EXPECT_EQ(model->FindMaterial("Quad"), nullptr);
    EXPECT_EQ(model->FindMaterial("QuadMat "), nullptr);
    EXPECT_EQ(model->GetMaterial(3), nullptr);
    EXPECT_EQ(model->FindImage("Quad"), nullptr);
    EXPECT_EQ(model->FindMeshByGeometryId("QuadGeometry"), model->GetMesh(0));
    // The quad's mesh comes straight from a geometry, so the controller lookup has to miss it even
    // when given its geometry id.
    EXPECT_EQ(model->FindMeshByControllerId("QuadGeometry"), nullptr);
    EXPECT_EQ(model->GetVisualScene()->GetId(), "QuadScene");
}

TEST_F(ModelLoadTest, FirstMissingImageFailsTheLoadAndGivesTheOthersBack) {
    ModelSource source = QuadSource();
    // Both go after the sample's own image, so one texture is already loaded when the first
    // missing file is met. That is the one the failed load has to give back.
    source.document.images.images.push_back({"Missing", "", "missing.tga"});
    source.document.images.images.push_back({"AlsoMissing", "", "also.tga"});
    ASSERT_NO_FATAL_FAILURE(WriteArchives(source));
    internal::ColladaDataImpl* model = nullptr;
    EXPECT_EQ(Load(kQuadPath, model), kStatusNoModelFile);
    EXPECT_EQ(model, nullptr);
    EXPECT_EQ(Resources().GetTextureUseCount("MapTop/map001/quad.tga"), 0);
    EXPECT_EQ(Resources().GetTextureUseCount("MapTop/map001/missing.tga"), 0);
    EXPECT_EQ(Resources().GetTextureUseCount("MapTop/map001/also.tga"), 0);
}

TEST_F(ModelLoadTest, AnImageThatMakesNoTextureFailsTheLoadAndIsNamed) {
    // A block-compressed DDS under the image's name: the texture loader cannot copy its pixels.
    ModelSource source = QuadSource();
    // An 8 x 8 DXT1 picture has four 4 x 4 blocks of 8 bytes, hence the 32 bytes of pixel data.
    const std::string dds = testsupport::MakeDds({8, 8, 1, 0, "DXT1", 0}, std::string(32, '\x55'));
    // Only the bytes change. The file keeps its name, so the lookup in the archive succeeds and
    // the failure comes when the texture is made.
    source.files[0].bytes.assign(dds.begin(), dds.end());
    ASSERT_NO_FATAL_FAILURE(WriteArchives(source));
    testsupport::CaptureLog();
    internal::ColladaDataImpl* model = nullptr;
    EXPECT_EQ(Load(kQuadPath, model), kStatusNoModelFile);
    const std::string errors = testsupport::TakeCapturedErrorLog();
    EXPECT_EQ(model, nullptr);
    // The message names the archive and then the file inside it, so that a bad picture can be
    // found among many. The status alone is the same as for a missing file.
    EXPECT_NE(errors.find("MapDataNox001Win.cpk: MapTop/map001/quad.tga: "), std::string::npos) << errors;
    EXPECT_EQ(Resources().GetTextureUseCount("MapTop/map001/quad.tga"), 0);
}

// Data the model cannot be built from fails the load; nothing it took stays in the loader's caches.
TEST_F(ModelLoadTest, DocumentsTheModelCannotBeBuiltFrom) {
    using Edit = void (*)(dae::Collada&);
    // Plain function pointers are enough here, since none of these edits captures anything.
    const struct {
        const char* what;
        Edit edit;
        int32_t result;
    } cases[] = {
        {"no visual scene", [](dae::Collada& d) { d.visualScenes.visualScenes.clear(); }, -1},
        {"material naming no effect", [](dae::Collada& d) { d.materials[0].effect = "#NoEffect"; }, -1},
        {"material without an effect reference", [](dae::Collada& d) { d.materials[0].effect.clear(); }, -1},
        {"binding naming no material",
         [](dae::Collada& d) {
             auto& node = d.visualScenes.visualScenes[0].root.children[1];
             node.instanceControllers[0].bindMaterial->technique->instanceMaterials[0].target = "#Nothing";
         },
         -1},
        {"effect without a profile",
         [](dae::Collada& d) {
             // Both kinds of profile are cleared, so that neither is left for the material to be
             // built from.
             d.effects[0].shaderProfiles.clear();
             d.effects[0].commonProfiles.clear();
         },
         -1},
        {"technique without passes",
         [](dae::Collada& d) { d.effects[0].shaderProfiles[0].technique->passes.clear(); }, -1},
        {"pass without a fragment shader",
         [](dae::Collada& d) { d.effects[0].shaderProfiles[0].technique->passes[0].shaders.pop_back(); }, -1},
        {"bind naming no new-parameter",
         [](dae::Collada& d) {
             d.effects[0].shaderProfiles[0].technique->passes[0].shaders[1].binds[1].param->ref = "nothing";
         },
         -1},
        {"sampler naming no surface",
         [](dae::Collada& d) { d.effects[0].shaderProfiles[0].newParams[1].sampler->source = "nothing"; }, -1},
        {"surface naming no image",
         [](dae::Collada& d) { d.effects[0].shaderProfiles[0].newParams[0].surface->initFrom = "nothing"; }, -1},
        {"skin naming no geometry", [](dae::Collada& d) { d.controllers.controllers[0].skin->source = "#None"; },
         -1},
        {"animation without its sampler",
         [](dae::Collada& d) { d.animations.animations[0].channels[0].source = "#None"; }, -1},
        // Defined failures do not fail the load.
        {"no material binding for a part",
         [](dae::Collada& d) {
             // The part's symbol finds no binding. The model still loads, unlike in the case above
             // where the binding exists but its target does not.
             auto& node = d.visualScenes.visualScenes[0].root.children[1];
             node.instanceControllers[0].bindMaterial->technique->instanceMaterials[0].symbol = "Other";
         },
         0},
        {"unknown wrap and blend texts",
         [](dae::Collada& d) {
             d.effects[0].shaderProfiles[0].newParams[1].sampler->wrapS = "BORDER";
             d.effects[0].shaderProfiles[0].technique->passes[0].blend->src = "ZERO";
         },
         0},
    };
    // Called without models, this writes the shader pack and an empty map archive. The loop then
    // replaces only the map archive.
    ASSERT_NO_FATAL_FAILURE(WriteArchives());
    // One loader serves all the cases, so a texture or program that a failed load left behind
    // would still be counted in its caches.
    MakeLoader();
    for (const auto& c : cases) {
        ModelSource source = StripSource();
        c.edit(source.document);
        // Writes the edited document and restarts the file layer; without the restart a case could
        // be read from the archive of the one before.
        ASSERT_NO_FATAL_FAILURE(WriteMapArchive({&source}));
        internal::ColladaDataImpl* model = nullptr;
        testsupport::CaptureLog();
        const int32_t result = Load(kStripPath, model);
        testsupport::TakeCapturedLog();
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(model != nullptr, c.result == 0) << c.what;
        // Models that did load are released here, so the counts below must be zero for good and
        // bad cases alike.
        if (model != nullptr) Unload(model);
        EXPECT_EQ(Resources().GetTextureUseCount("MapTop/map001/tex/strip.tga"), 0) << c.what;
        EXPECT_EQ(Resources().GetCachedProgramCount(), 0u) << c.what;
    }
}

TEST_F(ModelLoadTest, MalformedSectionFailsTheLoad) {
    ModelSource source = QuadSource();
    ASSERT_NO_FATAL_FAILURE(WriteArchives(source));
    // Rewrite the map archive with a truncated visual-scene section.
    contentkit::ArchiveWriter map;
    std::vector<contentkit::ModelSectionEntry> entries;
    std::string error;
    ASSERT_TRUE(contentkit::WriteModelSections(source.document, entries, error)) << error;
    for (auto& entry : entries) {
        // Half of the section is cut off and the other entries go in whole, so the failure can
        // only come from reading this one.
        if (entry.name.ends_with(".visual_scenes")) entry.bytes.resize(entry.bytes.size() / 2);
        map.Add(entry.name, std::move(entry.bytes));
    }
    for (const auto& file : source.files) map.Add(file.name, file.bytes);
    ASSERT_TRUE(map.WriteFile(data_.Dir() / "data/mapetc/MapDataNox001Win.cpk", error)) << error;
    // WriteMapArchive does this restart itself, but this archive was written by hand over the good
    // one.
    testsupport::DataFolder::RestartFileLayer();
    internal::ColladaDataImpl* model = nullptr;
    // The refusal comes from reading the section and has its own status, unlike the -1 of a
    // document that reads well but cannot be built.
    EXPECT_EQ(Load(kQuadPath, model), kStatusRefused);
    EXPECT_EQ(model, nullptr);
}

TEST_F(ModelLoadTest, ReleasingTheModelGivesEverythingBack) {
    ASSERT_NO_FATAL_FAILURE(WriteArchives(StripSource(), QuadSource()));
    internal::ColladaDataImpl* strip = nullptr;
    internal::ColladaDataImpl* quad = nullptr;
    ASSERT_EQ(Load(kStripPath, strip), 0);
    ASSERT_EQ(Load(kQuadPath, quad), 0);
    // Hold one more reference on what the strip owns, to see each let go.
    auto* part = strip->GetMesh(0)->GetMeshPart(0);
    auto* vertices = dynamic_cast<gfx::Impl::VertexBufferImpl*>(part->GetVertexBuffer());
    ASSERT_NE(vertices, nullptr);
    // Without this reference the buffer could be gone after the unload, and its count could no
    // longer be read.
    vertices->AddReference();
    auto* texture = dynamic_cast<gfx::Impl::TextureImpl*>(strip->GetImage(0)->GetTexture());
    texture->AddReference();
    // No reference is taken on the program. After the unload the pointer serves only as the value
    // to ask the cache about.
    gfx::Program* program = strip->GetMaterial(0)->GetParameterBlock()->GetVertexParameters().GetProgram();
    // Counted while both models are loaded, so the drop checked later is the strip's share alone.
    const size_t cachedPrograms = Resources().GetCachedProgramCount();
    {
        ScopedInstance instance;  // instanced scenes go before their model
        ASSERT_EQ(collada::CreateInstanceVisualScene(&instance.scene, strip->GetVisualScene()), 0);
        auto* skin =
            static_cast<internal::InstanceMeshImpl*>(instance->FindNodeById("Strip")->GetInstanceMesh(0))->skin.get();
        EXPECT_NE(skin->GetCurrentPalette(), nullptr);
    }
    // Emptied in place first: every library goes, and a second release finds nothing to do.
    EXPECT_EQ(strip->ReleaseContents(), 0);
    EXPECT_EQ(strip->GetVisualScene(), nullptr);
    EXPECT_EQ(strip->GetMeshCount(), 0u);
    EXPECT_EQ(strip->GetMaterialCount(), 0u);
    EXPECT_EQ(strip->GetImageCount(), 0u);
    EXPECT_TRUE(strip->GetAnimationSet()->tracks.empty());
    EXPECT_TRUE(strip->GetSkeletonLists().empty());
    EXPECT_EQ(strip->ReleaseContents(), 0);
    // Also takes the model off the fixture's list, so TearDown does not release it a second time.
    Unload(strip);
    // Down to the test's own reference: the model has let go of exactly what it held.
    EXPECT_EQ(vertices->GetReferenceCount(), 1u);
    EXPECT_EQ(texture->GetReferenceCount(), 1u);
    EXPECT_EQ(Resources().GetProgramUseCount(program), 0);
    // The strip's vertex and fragment programs leave the cache; those of the quad stay, as it is
    // still loaded.
    EXPECT_EQ(Resources().GetCachedProgramCount(), cachedPrograms - 2);
    EXPECT_EQ(Resources().GetTextureUseCount("MapTop/map001/tex/strip.tga"), 0);
    // Gives back the two extra references taken above, now the last ones.
    sce::SampleUtil::ReleaseResource(static_cast<gfx::VertexBuffer*>(vertices));
    sce::SampleUtil::ReleaseResource(static_cast<gfx::Texture*>(texture));
    // The other model keeps its own.
    EXPECT_EQ(Resources().GetTextureUseCount("MapTop/map001/quad.tga"), 1);
    EXPECT_NE(quad->GetMaterial(0)->GetParameterBlock()->GetVertexParameters().GetProgram(), nullptr);
}

}  // namespace
