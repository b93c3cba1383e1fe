// Model effects and materials: common-profile values on the built-in programs, shader-profile effects without
// programs, and materials that keep copies of their effect.
#include <gtest/gtest.h>

#include "graphics/model/model_effect.h"
#include "graphics/model/model_material.h"
#include "graphics/core/texture.h"
#include "graphics/model/model_load_support.h"
#include "platform/gpu/sampler.h"
#include "support/log_capture.h"

namespace {

using namespace modelload;

// Copies the floats out, so the result stays valid after the block changes or goes. A block that
// holds no values, such as one with a texture, gives an empty vector instead of having its data
// read as floats.
std::vector<float> Floats(const gfx::Effect::ParameterValueBlock& block) {
    if (block.GetKind() != gfx::Effect::kParameterValueValues) return {};
    const auto* values = static_cast<const float*>(block.GetData());
    return std::vector<float>(values, values + block.GetCount());
}

// A missing slot and a slot without values both come back empty, so a test that expects real
// numbers fails cleanly on either instead of dereferencing null.
std::vector<float> SlotFloats(gfx::Effect::ParameterList& list, const char* name) {
    gfx::Effect::ParameterSlot* slot = list.FindSlot(name);
    return slot != nullptr ? Floats(slot->defaultValue) : std::vector<float>{};
}

// Null stands for a missing slot, so comparing the result with a texture known to be non-null also
// proves that the slot exists.
gfx::Texture* SlotTexture(gfx::Effect::ParameterList& list, const char* name) {
    gfx::Effect::ParameterSlot* slot = list.FindSlot(name);
    return slot != nullptr ? slot->defaultValue.GetTexture() : nullptr;
}

// Fixture for calling BuildEffect directly. SetUpImages is a separate step that each test runs
// first, since BuildEffect resolves image references through images_.
class ModelEffectTest : public ModelLoadTest {
protected:
    // The quad's images, resolved through a loader over an archive that holds them.
    void SetUpImages() {
        // The archives have to exist before the loader is made over them. The macro is needed
        // because a fatal assertion inside a helper returns only from that helper, and the set-up
        // would otherwise carry on.
        ASSERT_NO_FATAL_FAILURE(WriteArchives(QuadSource()));
        MakeLoader();
        // The document is made in memory, so tests can hand its effects straight to BuildEffect
        // without loading a model.
        document_ = contentkit::MakeStaticQuadModel(kQuadPath);
        ASSERT_EQ(internal::BuildImageLibrary(images_, loader_, kQuadPath, document_.images), 0);
    }
    void TearDown() override {
        // The images are released before the base class tears down, while what it set up is still
        // there.
        images_.Release();
        ModelLoadTest::TearDown();
    }

    dae::Collada document_;
    internal::LibraryImages images_;
};

TEST_F(ModelEffectTest, CommonProfileOnTheBuiltinPrograms) {
    ASSERT_NO_FATAL_FAILURE(SetUpImages());
    gfx::Texture* image = images_.Find("QuadImage")->GetTexture();
    gfx::Texture* blank = Resources().GetBuiltinResource().blankTexture;
    ASSERT_NE(image, nullptr);

    // The quad's Phong block: a textured diffuse entry, colours elsewhere.
    internal::ModelEffect effect;
    ASSERT_EQ(internal::BuildEffect(effect, loader_, document_.effects[0], images_), 0);
    EXPECT_EQ(effect.id, "QuadEffect");
    EXPECT_EQ(effect.vertexProgram, nullptr);  // built-ins are not the effect's own
    // The parameter list still points at the built-in Phong program although the effect's own
    // program pointer is null, so the effect has values to set but no program use to give back.
    EXPECT_EQ(effect.GetVertexParameters().GetProgram(), Resources().GetBuiltinResource().phongVertexProgram);
    gfx::Effect::ParameterList& fragment = effect.GetFragmentParameters();
    // The light colour is not among the five entries of the shading block, and its slot holds
    // zeros.
    EXPECT_EQ(SlotFloats(fragment, "light0Color"), (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(SlotTexture(fragment, "diffuseTexture"), image);
    // Each entry fills a texture and colour pair. The textured diffuse gives its image and colour
    // (0, 0, 0, 0); the untextured emission gives the blank texture and its own colour.
    EXPECT_EQ(SlotFloats(fragment, "diffuseColor"), (std::vector<float>{0, 0, 0, 0}));
    EXPECT_EQ(SlotTexture(fragment, "emissionTexture"), blank);
    EXPECT_EQ(SlotFloats(fragment, "emissionColor"), (std::vector<float>{0, 0, 0, 1}));
    EXPECT_EQ(SlotFloats(fragment, "ambientColor"), (std::vector<float>{0.2f, 0.2f, 0.2f, 1}));
    EXPECT_EQ(SlotFloats(fragment, "shininess"), (std::vector<float>{16}));
    // The sampler's wrap modes reach the image's texture: WRAP along s, CLAMP along t.
    const auto& sampler = dynamic_cast<gfx::Impl::TextureImpl*>(image)->m_samplerDesc;
    EXPECT_EQ(sampler.addressU, plat::gpu::AddressMode::Wrap);
    EXPECT_EQ(sampler.addressV, plat::gpu::AddressMode::Clamp);

    const collada::EffectDataShader& stage = effect.description.GetFragmentShader();
    // The description records the same profile apart from the parameter lists: the vertex stage
    // stays empty and the five entries sit in the fragment stage.
    EXPECT_EQ(effect.description.builtin, 1);
    EXPECT_EQ(effect.description.GetVertexShader().GetParameterCount(), 0u);
    EXPECT_EQ(effect.description.GetVertexShader().GetPath(), "");
    ASSERT_EQ(stage.GetParameterCount(), 5u);
    // The order is fixed, and the checks below rely on it: index 1 is ambient, 2 is diffuse and 4
    // is shininess.
    const char* names[] = {"emission", "ambient", "diffuse", "specular", "shininess"};
    for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(stage.GetParameter(i)->name, names[i]);
    EXPECT_EQ(stage.GetParameter(2)->kind, collada::EffectDataParameter::kTexture);
    EXPECT_EQ(stage.GetParameter(2)->imageId, "QuadImage");
    EXPECT_EQ(stage.GetParameter(1)->kind, collada::EffectDataParameter::kFloat);
    EXPECT_EQ(stage.GetParameter(1)->values, (std::vector<float>{0.2f, 0.2f, 0.2f, 1}));
    EXPECT_EQ(stage.GetParameter(4)->values, (std::vector<float>{16}));
    // One past the last parameter gives null, so an index out of range can be tested for.
    EXPECT_EQ(stage.GetParameter(5), nullptr);
}

TEST_F(ModelEffectTest, ShadingBlockChoiceAndShininess) {
    ASSERT_NO_FATAL_FAILURE(SetUpImages());
    using Technique = dae::effect::CommonTechnique;
    // Makes a block whose shininess and red differ from case to case, so the values in the built
    // effect show which block was read.
    const auto block = [](float shininess, float red) {
        auto b = std::make_unique<dae::effect::ShadingBlock>();
        b->shininess = shininess;
        b->diffuse.color = {red, 0, 0, 1};
        return b;
    };
    const struct {
        const char* what;
        // A plain function pointer is enough because the case lambdas capture nothing; the block
        // maker is passed in as an argument instead.
        void (*make)(Technique&, decltype(block)&);
        float shininess;
        float red;
    } cases[] = {
        {"Phong and Blinn take Phong",
         [](Technique& t, decltype(block)& b) {
             t.blinn.reset(static_cast<dae::effect::Blinn*>(b(3, 0.5f).release()));
             t.phong.reset(static_cast<dae::effect::Phong*>(b(7, 0.25f).release()));
         },
         7, 0.25f},
        {"Blinn alone",
         [](Technique& t, decltype(block)& b) { t.blinn.reset(static_cast<dae::effect::Blinn*>(b(3, 0.5f).release())); },
         3, 0.5f},
        {"Lambert has no shininess",
         [](Technique& t, decltype(block)& b) {
             t.lambert.reset(static_cast<dae::effect::Lambert*>(b(9, 0.75f).release()));
         },
         0, 0.75f},
        {"no shading block: colour 0", [](Technique&, decltype(block)&) {}, 0, 0.0f},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh document with one common profile, so no shading block
        // carries over from the case before.
        dae::effect::Effect document;
        document.id = "E";
        dae::effect::ProfileCommon& profile = document.commonProfiles.emplace_back();
        profile.technique = std::make_unique<Technique>();
        c.make(*profile.technique, block);
        internal::ModelEffect effect;
        ASSERT_EQ(internal::BuildEffect(effect, loader_, document, images_), 0) << c.what;
        gfx::Effect::ParameterList& fragment = effect.GetFragmentParameters();
        // Lambert's block is given shininess 9 but the slot must read 0, so the value is dropped
        // by the kind of block and not because it was unset.
        EXPECT_EQ(SlotFloats(fragment, "shininess"), (std::vector<float>{c.shininess})) << c.what;
        // Every block sets alpha 1, while a technique without a block gives (0, 0, 0, 0). Red is 0
        // only in that last case, so it tells the two apart.
        const float alpha = c.red != 0.0f ? 1.0f : 0.0f;
        EXPECT_EQ(SlotFloats(fragment, "diffuseColor"), (std::vector<float>{c.red, 0, 0, alpha})) << c.what;
        EXPECT_EQ(SlotTexture(fragment, "diffuseTexture"), Resources().GetBuiltinResource().blankTexture) << c.what;
    }
}

TEST_F(ModelLoadTest, MaterialsKeepTheirOwnCopies) {
    // Two materials of the strip's shader-profile effect.
    ModelSource source = StripSource();
    // The reference carries a leading '#', which is gone from the effectId checked below.
    source.document.materials.push_back({"StripMat2", "", "#StripEffect"});
    ASSERT_NO_FATAL_FAILURE(WriteArchives(source));
    internal::ColladaDataImpl* model = nullptr;
    ASSERT_EQ(Load(kStripPath, model), 0);
    auto* first = static_cast<internal::MaterialImpl*>(model->GetMaterial(0));
    auto* second = static_cast<internal::MaterialImpl*>(model->GetMaterial(1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->effectId, "StripEffect");

    // Each holds a use of the programs; the effect's uses went with the effects library.
    ASSERT_NE(first->vertexProgram, nullptr);
    EXPECT_EQ(first->vertexProgram, second->vertexProgram);
    EXPECT_EQ(first->parameterBlock.GetVertexParameters().GetProgram(), first->vertexProgram);
    // One use for each material makes 2; a use still held by the effect itself would make it 3.
    EXPECT_EQ(Resources().GetProgramUseCount(first->vertexProgram), 2);
    EXPECT_EQ(Resources().GetProgramUseCount(first->fragmentProgram), 2);

    // Values are copied, textures shared.
    gfx::Effect::ParameterList& a = first->parameterBlock.GetFragmentParameters();
    gfx::Effect::ParameterList& b = second->parameterBlock.GetFragmentParameters();
    EXPECT_NE(a.FindSlot("tint"), b.FindSlot("tint"));
    const float green[4] = {0, 1, 0, 1};
    // Writes green into the first material only. The second must still read (1, 0, 1, 1), which a
    // shared value block would not.
    ASSERT_EQ(a.FindSlot("tint")->defaultValue.SetFloats(green, 4), 0);
    EXPECT_EQ(SlotFloats(b, "tint"), (std::vector<float>{1, 0, 1, 1}));
    EXPECT_EQ(SlotTexture(a, "diffuseTexture"), SlotTexture(b, "diffuseTexture"));
    EXPECT_EQ(SlotTexture(a, "diffuseTexture"), model->GetImage(0)->GetTexture());
    EXPECT_EQ(first->GetEffectData()->GetFragmentShader().GetParameterCount(),
              second->GetEffectData()->GetFragmentShader().GetParameterCount());
    // The descriptions agree in content but are separate objects, so neither material depends on
    // the other's lifetime for its description.
    EXPECT_NE(first->GetEffectData(), second->GetEffectData());

    // Releasing one material's programs leaves the other's.
    gfx::Program* vertex = first->vertexProgram;
    internal::ReleaseMaterialPrograms(*first);
    EXPECT_EQ(first->GetId(), "");
    EXPECT_EQ(first->parameterBlock.GetVertexParameters().GetProgram(), nullptr);
    EXPECT_EQ(Resources().GetProgramUseCount(vertex), 1);
}

TEST_F(ModelLoadTest, ShaderProfileWithoutItsProgramsKeepsAnEmptyBlock) {
    ModelSource source = StripSource();
    // Changed before the archives are written, so the stored document itself names an effect file
    // that they do not hold.
    source.document.effects[0].shaderProfiles[0].includes[0].url = "./absent.fx";
    ASSERT_NO_FATAL_FAILURE(WriteArchives(source));
    internal::ColladaDataImpl* model = nullptr;
    // The log is captured around the load and then discarded; the test asks only that the load
    // still returns 0.
    testsupport::CaptureLog();
    ASSERT_EQ(Load(kStripPath, model), 0);
    testsupport::TakeCapturedLog();
    auto* material = static_cast<internal::MaterialImpl*>(model->GetMaterial(0));
    EXPECT_EQ(material->vertexProgram, nullptr);
    EXPECT_EQ(material->parameterBlock.GetVertexParameters().GetProgram(), nullptr);
    // Without a program there are no slots, so FindSlot has nothing to return for this material.
    EXPECT_EQ(material->parameterBlock.GetFragmentParameters().GetSlotCount(), 0u);
    // The description keeps the path even though the programs are absent, with the leading "./"
    // removed.
    EXPECT_EQ(material->GetEffectData()->GetVertexShader().GetPath(), "absent.fx");
    EXPECT_EQ(material->GetEffectData()->GetFragmentShader().GetParameterCount(), 0u);

    // Its mesh draws nothing.
    ScopedInstance instance;
    ASSERT_EQ(collada::CreateInstanceVisualScene(&instance.scene, model->GetVisualScene()), 0);
    instance->GetRootNode()->UpdateSkins();
    shadertest::DrawTarget target(64, 64);
    target.Begin(kBackgroundRgba);
    instance->Draw(Context(), Placement(0.25f, 0, 0, 0.5f), 0);
    // The target is unbound before its pixels are read back.
    Context()->ResetRenderTarget();
    const std::vector<uint8_t> pixels = target.Pixels();
    EXPECT_EQ(target.Pixel(pixels, 36, 28), kBackground);
}

}  // namespace
