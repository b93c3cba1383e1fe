// Drawing instanced scenes: the vertex inputs of model effect instances (with the stand-by stream), passes, and
// what the matrix-change listener hears.
#include <gtest/gtest.h>

#include "graphics/model/model_effect_instance.h"
#include "graphics/model/model_instance_mesh.h"
#include "graphics/model/model_material.h"
#include "graphics/shaders/shader_parameter_manager.h"
#include "graphics/model/model_load_support.h"
#include "support/log_capture.h"

namespace {

using namespace modelload;
using gfx::VertexAttributeSemantic;

// The quad drawn with the strip's skinning shader: an unskinned mesh under a program with skinning inputs.
ModelSource SkinShadedQuad() {
    // Starts from the quad's own source and moves in the strip's image and effect. Geometry and
    // nodes stay the quad's, so the mesh brings no joint data for the program's skinning inputs.
    ModelSource source = QuadSource();
    dae::Collada strip = contentkit::MakeSkinnedStripModel(kStripPath);
    source.document.images.images.push_back(std::move(strip.images.images[0]));
    source.document.effects.push_back(std::move(strip.effects[0]));
    // Only the material's effect reference changes. Node bindings name the material, so they keep
    // working as they are.
    source.document.materials[0].effect = "#StripEffect";
    // The strip's files are made for the quad's path, because the quad is the model that will be
    // loaded.
    for (auto& file : contentkit::SkinnedStripFiles(kQuadPath)) source.files.push_back(std::move(file));
    return source;
}

TEST(ModelEffectInstanceInputs, SkinningInputsAndTheStandbyStream) {
    // A skinned part: its own floats (12 bytes a vertex) followed by the 48-byte joint row.
    sce::SampleUtil::Graphics::Collada::MeshPart skinned;
    // The joint row is two sets of four 16-bit indices, 8 bytes each, and two sets of four float
    // weights, 16 bytes each: 48 bytes, which with the 12 of the position make 60. The offsets 12,
    // 20, 28 and 44 follow from these sizes.
    skinned.stride = 60;
    skinned.attributes = {{0, 0, gfx::kVertexComponentFloat32, 3, VertexAttributeSemantic::POSITION, 0},
                          {0, 12, gfx::kVertexComponentUint16, 4, VertexAttributeSemantic::BLENDINDICES, 0},
                          {0, 20, gfx::kVertexComponentUint16, 4, VertexAttributeSemantic::BLENDINDICES, 1},
                          {0, 28, gfx::kVertexComponentFloat32, 4, VertexAttributeSemantic::BLENDWEIGHT, 0},
                          {0, 44, gfx::kVertexComponentFloat32, 4, VertexAttributeSemantic::BLENDWEIGHT, 1}};
    sce::SampleUtil::Graphics::Collada::MeshPart plain;
    plain.stride = 12;
    // Only the position is left, so every other input asked of this part must come from the
    // stand-by stream.
    plain.attributes = {skinned.attributes[0]};

    // The first number of an expected attribute is the stream: 0 for the part's own vertices, 1
    // for the stand-by buffer. TEXCOORD 4 and 5 stand for the two index sets and 6 and 7 for the
    // two weight sets. The result takes offset and format from the part's joint data, but keeps
    // the semantic and index that the program asked for.
    const struct {
        const sce::SampleUtil::Graphics::Collada::MeshPart* part;
        VertexAttributeSemantic semantic;
        uint32_t index;
        // The count the program declares. It sets the width of an input read from the stand-by
        // stream, up to 4.
        uint32_t components;
        gfx::VertexAttribute expected;
    } cases[] = {
        {&skinned, VertexAttributeSemantic::POSITION, 0, 3,
         {0, 0, gfx::kVertexComponentFloat32, 3, VertexAttributeSemantic::POSITION, 0}},
        {&skinned, VertexAttributeSemantic::TEXCOORD, 4, 4,
         {0, 12, gfx::kVertexComponentUint16, 4, VertexAttributeSemantic::TEXCOORD, 4}},
        {&skinned, VertexAttributeSemantic::TEXCOORD, 5, 4,
         {0, 20, gfx::kVertexComponentUint16, 4, VertexAttributeSemantic::TEXCOORD, 5}},
        {&skinned, VertexAttributeSemantic::TEXCOORD, 6, 4,
         {0, 28, gfx::kVertexComponentFloat32, 4, VertexAttributeSemantic::TEXCOORD, 6}},
        {&skinned, VertexAttributeSemantic::TEXCOORD, 7, 4,
         {0, 44, gfx::kVertexComponentFloat32, 4, VertexAttributeSemantic::TEXCOORD, 7}},
        // Without joint data: indices read offset 0, the first weights 32 (1, 0, 0, 0), the rest 96 (zeros).
        {&plain, VertexAttributeSemantic::TEXCOORD, 4, 4,
         {1, 0, gfx::kVertexComponentFloat32, 4, VertexAttributeSemantic::TEXCOORD, 4}},
        {&plain, VertexAttributeSemantic::TEXCOORD, 5, 4,
         {1, 0, gfx::kVertexComponentFloat32, 4, VertexAttributeSemantic::TEXCOORD, 5}},
        {&plain, VertexAttributeSemantic::TEXCOORD, 6, 4,
         {1, 32, gfx::kVertexComponentFloat32, 4, VertexAttributeSemantic::TEXCOORD, 6}},
        {&plain, VertexAttributeSemantic::TEXCOORD, 7, 4,
         {1, 96, gfx::kVertexComponentFloat32, 4, VertexAttributeSemantic::TEXCOORD, 7}},
        // Any other missing input reads zeros with the count the program declares.
        {&plain, VertexAttributeSemantic::NORMAL, 0, 3,
         {1, 96, gfx::kVertexComponentFloat32, 3, VertexAttributeSemantic::NORMAL, 0}},
        {&plain, VertexAttributeSemantic::TEXCOORD, 0, 2,
         {1, 96, gfx::kVertexComponentFloat32, 2, VertexAttributeSemantic::TEXCOORD, 0}},
        {&plain, VertexAttributeSemantic::BLENDWEIGHT, 0, 4,
         {1, 32, gfx::kVertexComponentFloat32, 4, VertexAttributeSemantic::BLENDWEIGHT, 0}},
        {&plain, VertexAttributeSemantic::COLOR, 0, 16,  // a count past 4 is cut to 4
         {1, 96, gfx::kVertexComponentFloat32, 4, VertexAttributeSemantic::COLOR, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(internal::MapInstanceVertexInput(*c.part, c.semantic, c.index, c.components), c.expected)
            << static_cast<int>(c.semantic) << " " << c.index << (c.part == &plain ? " plain" : " skinned");
    }
}

TEST_F(ModelLoadTest, SkinningProgramDrawsAnUnskinnedMeshFromTheStandbyStream) {
    ASSERT_NO_FATAL_FAILURE(WriteArchives(SkinShadedQuad()));
    internal::ColladaDataImpl* model = nullptr;
    ASSERT_EQ(Load(kQuadPath, model), 0);
    auto* quadMesh = static_cast<internal::InstanceMeshImpl*>(
        model->GetVisualScene()->FindNodeById("Quad")->GetInstanceMesh(0));
    // Without a skin there is no palette of its own, so drawing has to fall back on the stand-by
    // constant buffer checked below.
    ASSERT_EQ(quadMesh->skin, nullptr);
    ASSERT_EQ(quadMesh->parts[0].effects.size(), 1u);
    const internal::EffectInstance& effect = *quadMesh->parts[0].effects[0];
    const internal::BuiltinResource& builtins = Resources().GetBuiltinResource();
    // The effect instance points at the loader's shared built-in buffers; it does not get buffers
    // of its own.
    EXPECT_EQ(effect.standbyVertexBuffer, builtins.standbyVertexBuffer);
    EXPECT_EQ(effect.standbyConstantBuffer, builtins.spareUniformBuffer);
    EXPECT_EQ(effect.loader, loader_);
    EXPECT_NE(effect.GetVertexProgram(), nullptr);

    ScopedInstance instance;
    ASSERT_EQ(collada::CreateInstanceVisualScene(&instance.scene, model->GetVisualScene()), 0);
    // The quad node puts [0, 1] x [0, 1]; placed at half size around the target's centre.
    shadertest::DrawTarget target(64, 64);
    target.Begin(kBackgroundRgba);
    // The quad covers -0.25 to 0.25 in clip space on both axes. On 64 pixels that is (0.75 * 32)
    // to (1.25 * 32), so pixels 24 to 40.
    instance->Draw(Context(), Placement(0.5f, -0.25f, -0.25f, 0.5f), 0);
    Context()->ResetRenderTarget();
    const std::vector<uint8_t> pixels = target.Pixels();
    // Weight (1, 0, 0, 0) on joint 0 of the identity palette: the quad stands where it is.
    EXPECT_EQ(target.Pixel(pixels, 32, 32), kRed);
    // (25, 38) lies just inside the 24 to 40 square near a corner, while x = 20 and y = 44 below
    // lie just outside it. A quad that was shifted or scaled by wrong joint data would miss one of
    // these points.
    EXPECT_EQ(target.Pixel(pixels, 25, 38), kRed);
    EXPECT_EQ(target.Pixel(pixels, 20, 32), kBackground);
    EXPECT_EQ(target.Pixel(pixels, 32, 44), kBackground);
}

TEST_F(ModelLoadTest, PassesDrawOnlyTheirOwnEffects) {
    ASSERT_NO_FATAL_FAILURE(WriteArchives(SkinShadedQuad()));
    internal::ColladaDataImpl* model = nullptr;
    ASSERT_EQ(Load(kQuadPath, model), 0);
    // Pass 1: the material's programs with a cyan tint (the yellow texture then gives green).
    gfx::Effect::EffectData cyan;
    // The tint is changed on a copy, so the material's own parameters, which pass 0 uses, keep
    // their value. The copy is declared before the instance and so outlives it, which matters
    // because bindings can point at default values inside the effect data.
    ASSERT_EQ(cyan.CopyFrom(model->GetMaterial(0)->GetParameterBlock()), 0);
    const float tint[4] = {0.0f, 1.0f, 1.0f, 1.0f};
    // Texture times tint, per channel: yellow (1, 1, 0) by cyan (0, 1, 1) gives (0, 1, 0).
    ASSERT_EQ(cyan.GetFragmentParameters().FindSlot("tint")->defaultValue.SetFloats(tint, 4), 0);
    ScopedInstance instance;
    ASSERT_EQ(collada::CreateInstanceVisualScene(&instance.scene, model->GetVisualScene()), 0);
    // Adds a second effect instance, tagged with pass 1, next to the one the part already has for
    // pass 0.
    ASSERT_EQ(instance->AddEffect(&cyan, 1), 0);
    auto* mesh = static_cast<internal::InstanceMeshImpl*>(instance->FindNodeById("Quad")->GetInstanceMesh(0));
    ASSERT_EQ(mesh->parts[0].effects.size(), 2u);
    EXPECT_EQ(mesh->parts[0].effects[1]->pass, 1);
    // The template keeps its single effect.
    auto* templateMesh = static_cast<internal::InstanceMeshImpl*>(
        model->GetVisualScene()->FindNodeById("Quad")->GetInstanceMesh(0));
    // The scene instance has part lists of its own, so adding an effect to it must not show up in
    // the model it was created from.
    EXPECT_EQ(templateMesh->parts[0].effects.size(), 1u);

    // Each call clears a new target, so the centre pixel shows what this pass alone has drawn.
    const auto drawPass = [&](int32_t pass) {
        shadertest::DrawTarget target(64, 64);
        target.Begin(kBackgroundRgba);
        instance->Draw(Context(), Placement(0.5f, -0.25f, -0.25f, 0.5f), pass);
        Context()->ResetRenderTarget();
        return target.Pixel(target.Pixels(), 32, 32);
    };
    EXPECT_EQ(drawPass(1), (std::vector<uint8_t>{0, 255, 0, 255}));
    EXPECT_EQ(drawPass(0), kRed);
    // No effect was added for pass 2, so the draw leaves the cleared colour untouched.
    EXPECT_EQ(drawPass(2), kBackground);
}

// A parameter reference that supplies one fragment value by name.
class OneValueReference : public collada::ShaderParameterReference {
public:
    // The name is copied into a string, so the caller's text need not outlive the object.
    OneValueReference(const char* name, const std::array<float, 4>& value) : name_(name) {
        block_.InitValues(gfx::kParameterDataFloat, 4, value.data());
    }
    // Answers for stage 1, the fragment stage, and only for the matching name. Any other parameter
    // gets null, meaning that this reference has no value for it. The returned address points into
    // this object, so the object has to live as long as anything bound to it.
    gfx::Effect::ParameterValueBlock* FindParameterValue(uint32_t stage, gfx::Parameter* parameter) override {
        return stage == 1 && parameter != nullptr && name_ == parameter->GetName() ? &block_ : nullptr;
    }
    gfx::Effect::ParameterValueBlock block_;

private:
    std::string name_;
};

TEST_F(ModelLoadTest, BindParametersReachesEveryEffectOfTheInstanceOnly) {
    ASSERT_NO_FATAL_FAILURE(WriteArchives(SkinShadedQuad()));
    internal::ColladaDataImpl* model = nullptr;
    ASSERT_EQ(Load(kQuadPath, model), 0);
    // Declared before the instance, so that it is destroyed after the instance whose bindings may
    // point at its block.
    OneValueReference green("tint", {0.0f, 1.0f, 0.0f, 1.0f});
    ScopedInstance instance;
    ASSERT_EQ(collada::CreateInstanceVisualScene(&instance.scene, model->GetVisualScene()), 0);
    instance->BindParameters(&green);
    // The draw below must still show the green tint, so a null reference must not undo an earlier
    // binding either.
    instance->BindParameters(nullptr);  // binds nothing

    shadertest::DrawTarget target(64, 64);
    target.Begin(kBackgroundRgba);
    instance->Draw(Context(), Placement(0.5f, -0.25f, -0.25f, 0.5f), 0);
    Context()->ResetRenderTarget();
    // The yellow texture times the green tint (0, 1, 0) is green; with the material's own tint the
    // quad would be red.
    EXPECT_EQ(target.Pixel(target.Pixels(), 32, 32), (std::vector<uint8_t>{0, 255, 0, 255}));

    // The template's effect instance still reads the material's tint.
    auto* templateMesh = static_cast<internal::InstanceMeshImpl*>(
        model->GetVisualScene()->FindNodeById("Quad")->GetInstanceMesh(0));
    gfx::Effect::ParameterList& list = model->GetMaterial(0)->GetParameterBlock()->GetFragmentParameters();
    for (const gfx::Effect::ParameterBinding& binding : templateMesh->parts[0].effects[0]->GetBindings(1)) {
        if (std::string(binding.slot->parameter->GetName()) == "tint") {
            // Compares addresses, not values: the template's binding must still point at the
            // default value inside the material's own parameter list.
            EXPECT_EQ(binding.value, &list.FindSlot("tint")->defaultValue);
        }
    }
}

// A listener that keeps what it hears.
class RecordingListener : public collada::MatrixChangeListener {
public:
    // Stores the matrix by value, since the reference need only be valid during the call.
    int32_t OnWorldMatrixChanged(const gfx::Matrix4& world, gfx::GraphicsContext* /*context*/, int32_t pass) override {
        heard.push_back({world, pass});
        return 0;
    }
    // Entries stay in the order of the calls, which is also how the test learns the order in which
    // nodes are drawn.
    std::vector<std::pair<gfx::Matrix4, int32_t>> heard;
};

TEST_F(ModelLoadTest, ListenerHearsEachMeshInstanceWorldTimesTheModelMatrix) {
    // "Quad" (translated by (1, 0, 0)) holds two quad instances and a child "Inner" translated by (0, 0, 2) with
    // one more; "Empty" holds a geometry without triangle groups.
    ModelSource source = QuadSource();
    dae::Scene::Node& quad = source.document.visualScenes.visualScenes[0].root.children[0];
    // Removes the node's existing transforms, so that the translation added next is the only one.
    quad.elements.clear();
    auto translate = std::make_unique<internal::Translate>();
    translate->vector = {1, 0, 0, 0};
    quad.elements.push_back(std::move(translate));
    dae::Geometry::InstanceGeometry second;
    second.url = "#QuadGeometry";
    second.bindMaterial = std::make_unique<dae::Common::BindMaterial>();
    second.bindMaterial->technique = std::make_unique<dae::Common::TechniqueCommon>();
    // The first name is the symbol the geometry's triangles use, the second the material bound to
    // it. Each geometry instance carries its own binding, so this is repeated for the second
    // instance and for "Inner".
    second.bindMaterial->technique->instanceMaterials.push_back({"QuadMaterial", "#QuadMat", {}, {}});
    quad.instanceGeometries.push_back(std::move(second));
    dae::Scene::Node& inner = quad.children.emplace_back();
    inner.id = "Inner";
    auto lift = std::make_unique<internal::Translate>();
    lift->vector = {0, 0, 2, 0};
    inner.elements.push_back(std::move(lift));
    inner.instanceGeometries.emplace_back().url = "#QuadGeometry";
    inner.instanceGeometries.back().bindMaterial = std::make_unique<dae::Common::BindMaterial>();
    inner.instanceGeometries.back().bindMaterial->technique = std::make_unique<dae::Common::TechniqueCommon>();
    inner.instanceGeometries.back().bindMaterial->technique->instanceMaterials.push_back(
        {"QuadMaterial", "#QuadMat", {}, {}});
    contentkit::AddGeometry(source.document, "EmptyGeometry", "");
    dae::Scene::Node& empty = source.document.visualScenes.visualScenes[0].root.children.emplace_back();
    empty.id = "Empty";
    empty.instanceGeometries.emplace_back().url = "#EmptyGeometry";
    ASSERT_NO_FATAL_FAILURE(WriteArchives(source));

    RecordingListener listener;
    // The listener is handed to the loader, so this loader has to be made before the model is
    // loaded through it.
    MakeLoader(&listener);
    internal::ColladaDataImpl* model = nullptr;
    ASSERT_EQ(Load(kQuadPath, model), 0);
    ScopedInstance instance;
    ASSERT_EQ(collada::CreateInstanceVisualScene(&instance.scene, model->GetVisualScene()), 0);
    // An instance without parts is still created; it has nothing to draw and stays silent below.
    ASSERT_EQ(instance->FindNodeById("Empty")->GetInstanceMesh(0)->GetPartCount(), 0u);

    shadertest::RecordingContext context;
    // Nothing reaches the screen here: the recording context only notes calls. Pass 3 is used
    // because no effect belongs to it.
    instance->Draw(&context, Placement(1.0f, 0.0f, 5.0f, 0.0f), 3);
    ASSERT_EQ(listener.heard.size(), 3u);  // two in "Quad", then "Inner"; nothing for "Empty"
    // The placement's (0, 5, 0) and the node's (1, 0, 0) add up to (1, 5, 0). Both instances in
    // the node share it, so the listener hears the same matrix twice.
    EXPECT_EQ(listener.heard[0].first, Placement(1.0f, 1.0f, 5.0f, 0.0f));
    EXPECT_EQ(listener.heard[1].first, Placement(1.0f, 1.0f, 5.0f, 0.0f));
    // "Inner" inherits its parent's translation: (0, 5, 0) + (1, 0, 0) + (0, 0, 2) = (1, 5, 2).
    EXPECT_EQ(listener.heard[2].first, Placement(1.0f, 1.0f, 5.0f, 2.0f));
    // The pass number reaches the listener unchanged, even though no effect is drawn in that pass.
    for (const auto& [world, pass] : listener.heard) EXPECT_EQ(pass, 3);
    // Pass 3 has no effect instances: nothing was applied or drawn.
    EXPECT_TRUE(context.calls.empty());
}

// A recording context that also notes draws and constant-buffer bindings.
class DrawRecordingContext : public shadertest::RecordingContext {
public:
    // Writes the primitive type and index count into the text, and adds " null" when the index
    // buffer is missing, so that an exact comparison also proves a buffer was given.
    int32_t Draw(int32_t primitive, gfx::IndexBuffer* indices, uint32_t count) override {
        calls.push_back("Draw " + std::to_string(primitive) + " " + std::to_string(count) +
                        (indices != nullptr ? "" : " null"));
        return 0;
    }
    // Notes the stage and slot as text and keeps the pointer separately, because the tests compare
    // which buffer was bound.
    void* SetUniformBuffer(int32_t stage, gfx::UniformBuffer* buffer, uint32_t slot) override {
        calls.push_back("SetUniformBuffer " + std::to_string(stage) + " " + std::to_string(slot));
        buffers.push_back(buffer);
        return nullptr;
    }
    // In binding order, so back() is the buffer bound last.
    std::vector<gfx::UniformBuffer*> buffers;
};

TEST_F(ModelLoadTest, EffectInstanceDrawsInItsPassWithThePaletteOrTheStandbyBuffer) {
    ASSERT_NO_FATAL_FAILURE(WriteArchives(StripSource()));
    internal::ColladaDataImpl* model = nullptr;
    ASSERT_EQ(Load(kStripPath, model), 0);
    auto* strip = static_cast<internal::InstanceMeshImpl*>(
        model->GetVisualScene()->FindNodeById("Strip")->GetInstanceMesh(0));
    internal::EffectInstance& effect = *strip->parts[0].effects[0];
    const collada::MeshPart* part = strip->parts[0].meshPart;
    // Sets the primitive type that the "Draw 4 12" text below expects.
    gfx::SetMeshPrimitiveType(4);

    DrawRecordingContext context;
    // The effect belongs to pass 0 and is asked to draw in pass 1. It must return before it
    // touches the context at all.
    internal::DrawModelEffectInstance(effect, &context, part->GetVertexBuffer(), nullptr, part->GetIndexBuffer(), 12,
                                      1);
    EXPECT_TRUE(context.calls.empty());  // another pass changes nothing

    // The null argument is the palette, which makes the effect fall back on the stand-by constant
    // buffer.
    internal::DrawModelEffectInstance(effect, &context, part->GetVertexBuffer(), nullptr, part->GetIndexBuffer(), 12,
                                      0);
    // The checks below read the first two and the last two entries, and size() - 2 would wrap
    // around on a shorter list.
    ASSERT_GE(context.calls.size(), 4u);
    // Stream 0 is the part's vertices and stream 1 the stand-by buffer, the same numbering the
    // mapped vertex inputs use. What comes between these calls and the last two is left open, so
    // setting more parameters does not break the test.
    EXPECT_EQ(context.calls[0], "SetVertexBuffer 0");
    EXPECT_EQ(context.calls[1], "SetVertexBuffer 1");
    // The palette goes to stage 0, slot 1, directly before the draw.
    EXPECT_EQ(context.calls[context.calls.size() - 2], "SetUniformBuffer 0 1");
    EXPECT_EQ(context.calls.back(), "Draw 4 12");
    EXPECT_EQ(context.buffers.back(), Resources().GetBuiltinResource().spareUniformBuffer);

    // Drawn through its mesh instance, a skinned part binds the skin's current palette.
    context.calls.clear();
    // Only the call texts were cleared; the buffer list keeps growing, and back() still finds the
    // newest binding.
    strip->Draw(gfx::kIdentityMatrix4, &context, 0);
    EXPECT_EQ(context.buffers.back(), strip->skin->GetCurrentPalette());
    // Without this, two null pointers would satisfy the comparison above.
    EXPECT_NE(strip->skin->GetCurrentPalette(), nullptr);
}

TEST_F(ModelLoadTest, PartWithoutAMaterialBindingDrawsNothing) {
    // A second triangle group with a material symbol that nothing binds.
    ModelSource source = QuadSource();
    dae::Geometry::Mesh& mesh = *source.document.geometries.geometries[0].mesh;
    dae::Geometry::Triangles unbound;
    unbound.material = "Unbound";
    unbound.triangleCount = 1;
    // One triangle with three indices per vertex, one for each input offset: (0, 0, 0), (1, 0, 1)
    // and (2, 0, 2).
    unbound.indices = {0, 0, 0, 1, 0, 1, 2, 0, 2};
    // The inputs are copied from the first group, so the new triangle reads the same vertex
    // sources and differs only in its material.
    for (const auto& input : mesh.triangles[0].inputs) unbound.inputs.push_back(input);
    mesh.triangles.push_back(std::move(unbound));
    ASSERT_NO_FATAL_FAILURE(WriteArchives(source));
    internal::ColladaDataImpl* model = nullptr;
    testsupport::CaptureLog();
    // An unbound material is logged but does not fail the load.
    ASSERT_EQ(Load(kQuadPath, model), 0);
    EXPECT_NE(testsupport::TakeCapturedLog().find("materialId Unbound was not found\n"), std::string::npos);

    ScopedInstance instance;
    ASSERT_EQ(collada::CreateInstanceVisualScene(&instance.scene, model->GetVisualScene()), 0);
    auto* quad = static_cast<internal::InstanceMeshImpl*>(instance->FindNodeById("Quad")->GetInstanceMesh(0));
    // The unbound group keeps its place as an empty part, so the part count still matches the
    // mesh's two triangle groups.
    ASSERT_EQ(quad->GetPartCount(), 2u);
    EXPECT_EQ(quad->parts[0].effects.size(), 1u);
    // The mesh part pointer is null here, so code that walks the parts has to check it before use.
    EXPECT_EQ(quad->parts[1].meshPart, nullptr);
    EXPECT_TRUE(quad->parts[1].effects.empty());
    // Effects added for another pass skip it too, and drawing passes over it.
    ASSERT_EQ(instance->AddEffect(model->GetMaterial(0)->GetParameterBlock(), 1), 0);
    EXPECT_EQ(quad->parts[0].effects.size(), 2u);
    EXPECT_TRUE(quad->parts[1].effects.empty());
    DrawRecordingContext context;
    instance->Draw(&context, gfx::kIdentityMatrix4, 1);
    // The prefix "Draw " picks out draw calls from the buffer and parameter calls. One is
    // expected, from the bound part in pass 1.
    EXPECT_EQ(std::count_if(context.calls.begin(), context.calls.end(),
                            [](const std::string& call) { return call.starts_with("Draw "); }),
              1);
}

}  // namespace
