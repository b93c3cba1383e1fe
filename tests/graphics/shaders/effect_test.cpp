// Effect data, value blocks and effect instances.
#include "graphics/shaders/effect.h"
#include "graphics/core/graphics_loader.h"
#include "graphics/core/texture.h"
#include "graphics/shaders/shader_test_support.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using sce::SampleUtil::Graphics::kStatusAlreadySet;
using sce::SampleUtil::Graphics::kStatusNullArgument;
using sce::SampleUtil::Graphics::kStatusRefused;

namespace {

using namespace shadertest;
using gfx::Effect::EffectData;
using gfx::Effect::EffectInstance;
using gfx::Effect::ParameterValueBlock;

// T must be as wide as the block's own elements: the copy length is the block's count times
// sizeof(T), so a wider type would read past the block's data. An empty block yields an empty
// vector without touching its data pointer.
template <typename T>
std::vector<T> Elements(const ParameterValueBlock& block) {
    std::vector<T> out(block.GetCount());
    if (!out.empty()) std::memcpy(out.data(), block.GetData(), out.size() * sizeof(T));
    return out;
}

// ---- value blocks -------------------------------------------------------------------------------------------------

TEST(ParameterValueBlockTest, SetFloatsConvertsOnceByDataType) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    {
        ParameterValueBlock block;
        ASSERT_EQ(block.InitValues(gfx::kParameterDataInt32, 5, nullptr), 0);
        // Fractions are cut toward zero, so -1.9 becomes -1. 3.0e9 exceeds the largest int32
        // (2147483647) and NaN has no integer value; both must give INT32_MIN, a result a plain
        // C++ cast does not promise.
        const float values[5] = {1.9f, -1.9f, 2.0f, 3.0e9f, nan};
        EXPECT_EQ(block.SetFloats(values, 5), 0);
        EXPECT_EQ(Elements<int32_t>(block), (std::vector<int32_t>{1, -1, 2, INT32_MIN, INT32_MIN}));
    }
    {
        ParameterValueBlock block;
        block.InitValues(gfx::kParameterDataUint32, 4, nullptr);
        // Through a 64-bit integer: negative values and values above 32 bits wrap.
        const float values[4] = {-1.0f, 4294967296.0f, 6442450944.0f, 7.5f};
        // The low 32 bits remain: -1 gives 0xFFFFFFFF, 2^32 gives 0, and 6442450944 = 2^32 + 2^31
        // gives 0x80000000.
        EXPECT_EQ(block.SetFloats(values, 4), 0);
        EXPECT_EQ(Elements<uint32_t>(block), (std::vector<uint32_t>{0xFFFFFFFFu, 0u, 0x80000000u, 7u}));
    }
    // Signed and unsigned give the same bits, so both are read back as uint16: 65537 = 65536 + 1
    // leaves 1, and -2.7 is cut to -2, which is 0xFFFE.
    for (int32_t type : {gfx::kParameterDataInt16, gfx::kParameterDataUint16}) {
        ParameterValueBlock block;
        block.InitValues(type, 3, nullptr);
        const float values[3] = {65537.0f, -1.0f, -2.7f};
        EXPECT_EQ(block.SetFloats(values, 3), 0);
        EXPECT_EQ(Elements<uint16_t>(block), (std::vector<uint16_t>{1, 0xFFFF, 0xFFFE})) << type;
    }
    // The same rule with 8 bits: 257 leaves 1, -2.5 becomes -2 or 0xFE, and 200.9 becomes 200,
    // also for the signed type, where those bits mean a negative number.
    for (int32_t type : {gfx::kParameterDataInt8, gfx::kParameterDataUint8}) {
        ParameterValueBlock block;
        block.InitValues(type, 3, nullptr);
        const float values[3] = {257.0f, -2.5f, 200.9f};
        EXPECT_EQ(block.SetFloats(values, 3), 0);
        EXPECT_EQ(Elements<uint8_t>(block), (std::vector<uint8_t>{1, 0xFE, 200})) << type;
    }
    {
        // A 2-byte type without a conversion accepts the call and keeps its contents.
        ParameterValueBlock block;
        const uint16_t initial[2] = {0x1234, 0x5678};
        block.InitValues(gfx::kParameterDataHalf, 2, initial);
        const float values[2] = {1.0f, 2.0f};
        // The status is 0 although nothing was converted, so a caller cannot tell from the result
        // that the values were ignored.
        EXPECT_EQ(block.SetFloats(values, 2), 0);
        EXPECT_EQ(Elements<uint16_t>(block), (std::vector<uint16_t>{0x1234, 0x5678}));
    }
}

// Follows one block through its life: empty, holding floats, cleared, then holding a texture. The
// steps build on each other, since a block accepts one Init call until Clear empties it.
TEST(ParameterValueBlockTest, CountsKindsAndRefusals) {
    ParameterValueBlock block;
    EXPECT_EQ(block.GetKind(), gfx::Effect::kParameterValueEmpty);
    const float none[1] = {0.0f};
    EXPECT_EQ(block.SetFloats(none, 1), kStatusRefused);  // empty
    // A null initial pointer means zeros: 16 floats, 64 bytes, all 0.
    ASSERT_EQ(block.InitValues(gfx::kParameterDataFloat, 16, nullptr), 0);
    EXPECT_EQ(block.GetByteSize(), 64u);
    EXPECT_EQ(Elements<float>(block), std::vector<float>(16, 0.0f));
    // Neither kind of Init may replace the contents of a filled block, whether the new kind is the
    // same or not.
    EXPECT_EQ(block.InitValues(gfx::kParameterDataFloat, 4, nullptr), kStatusAlreadySet);
    EXPECT_EQ(block.InitTexture(nullptr), kStatusAlreadySet);
    // This block holds numbers, so a texture is refused; the matching refusal for SetFloats on a
    // texture block comes after Clear.
    EXPECT_EQ(block.SetTexture(nullptr), kStatusRefused);
    EXPECT_EQ(block.SetFloats(nullptr, 1), kStatusNullArgument);

    // The values are 1 to 17, one more than the block holds, so each element shows which input it
    // came from.
    std::vector<float> values(17);
    for (int i = 0; i < 17; ++i) values[i] = static_cast<float>(i + 1);
    EXPECT_EQ(block.SetFloats(values.data(), 17), kStatusRefused);  // more than it holds: nothing changes
    EXPECT_EQ(Elements<float>(block), std::vector<float>(16, 0.0f));
    // A count of 0 reads as many floats as the block holds, here 16, so the source must be at
    // least that long; the 17th value is not used.
    EXPECT_EQ(block.SetFloats(values.data(), 0), 0);  // 0: all of them
    EXPECT_EQ(Elements<float>(block), std::vector<float>(values.begin(), values.begin() + 16));
    EXPECT_EQ(block.SetFloats(none, 1), 0);  // a shorter set leaves the rest
    EXPECT_EQ(Elements<float>(block)[0], 0.0f);
    // Element 1 still has the 2 from the full set before.
    EXPECT_EQ(Elements<float>(block)[1], 2.0f);

    ParameterValueBlock copy;
    copy.CopyFrom(block);
    EXPECT_EQ(Elements<float>(copy), Elements<float>(block));
    // The copy has storage of its own, so later changes to one block do not reach the other.
    EXPECT_NE(copy.GetData(), block.GetData());

    // Clear is what makes the InitTexture below succeed, after the same call was refused above.
    block.Clear();
    EXPECT_EQ(block.GetKind(), gfx::Effect::kParameterValueEmpty);
    EXPECT_EQ(block.GetCount(), 0u);
    auto* texture = reinterpret_cast<gfx::Texture*>(uintptr_t{0x40});  // never dereferenced
    ASSERT_EQ(block.InitTexture(nullptr), 0);
    EXPECT_EQ(block.GetDataType(), gfx::kParameterDataSampler);
    EXPECT_EQ(block.SetFloats(none, 1), kStatusRefused);
    EXPECT_EQ(block.SetTexture(texture), 0);
    EXPECT_EQ(block.GetTexture(), texture);
}

// ---- parameter lists and effect data ------------------------------------------------------------------------------

constexpr const char* kEffectVertex = R"(#version 330
layout(location = 0) in vec3 POSITION;
layout(location = 1) in vec2 TEXCOORD0;
layout(std140) uniform EffectVertex0 { mat4 WorldViewProjection; vec4 scale; };
layout(std140) uniform Extra1 { vec4 unslotted; };
uniform sampler2D heightMap;
out vec2 vTexCoord;
void main() {
    gl_Position = vec4(POSITION * scale.xyz, 1.0) * WorldViewProjection + unslotted
                  + textureLod(heightMap, TEXCOORD0, 0.0);
    vTexCoord = TEXCOORD0;
}
)";

// In std140 the float fits in the four bytes behind the vec3, which puts strength at offset 12 and
// tint at 16, 32 bytes in all. The offsets checked in the Apply test come from this layout, so a
// change to the block must be carried over there.
constexpr const char* kEffectFragment = R"(#version 330
layout(std140) uniform EffectFragment0 { vec3 light0Color; float strength; vec4 tint; };
uniform sampler2D diffuseTexture;
in vec2 vTexCoord;
layout(location = 0) out vec4 color;
void main() { color = texture(diffuseTexture, vTexCoord) * tint * strength + vec4(light0Color, 0.0); }
)";

// A fragment stage whose only uniform lives in constant buffer 1.
constexpr const char* kOtherBufferFragment = R"(#version 330
layout(std140) uniform Material1 { vec4 tint; };
uniform sampler2D diffuseTexture;
in vec2 vTexCoord;
layout(location = 0) out vec4 color;
void main() { color = texture(diffuseTexture, vTexCoord) * tint; }
)";

// Compiles both stages anew for each test, so a test may change the defaults of its effect data
// without affecting the next. A fatal failure in SetUp keeps the test body from running with null
// programs.
class EffectTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(Context(), nullptr);
        vertex_.reset(CompileStage(true, kEffectVertex));
        fragment_.reset(CompileStage(false, kEffectFragment));
        ASSERT_NE(vertex_.get(), nullptr);
        ASSERT_NE(fragment_.get(), nullptr);
    }

    // POSITION and TEXCOORD0 of one 20-byte vertex in stream 0.
    static constexpr gfx::VertexAttribute kAttributes[2] = {
        {0, 0, 9, 3, gfx::VertexAttributeSemantic::POSITION, 0},
        {0, 12, 9, 2, gfx::VertexAttributeSemantic::TEXCOORD, 0},
    };
    // A stride of 20 bytes: three floats of position and two of texture coordinates.
    static constexpr uint32_t kStream = 20;

    Held<gfx::Program> vertex_;
    Held<gfx::Program> fragment_;
};

// A stage's slots are the uniforms of constant buffer 0 followed by its samplers, each with a
// default value block that matches its type. A uniform in another constant buffer gets no slot and
// cannot be found by name.
TEST_F(EffectTest, ListsSlotTheDefaultBufferAndSamplers) {
    EffectData data;
    ASSERT_EQ(data.Initialize(vertex_.get(), fragment_.get(), nullptr), 0);
    const gfx::BlendPreset& preset = data.GetBlendPreset();
    // Passing no preset selects a default one. It contains zero bytes, so it is compared by length
    // and not as a string.
    EXPECT_EQ(std::memcmp(&preset, "\x0F\x00\x00\x01\x00\x01\x00", 7), 0);
    EXPECT_EQ(data.Initialize(vertex_.get(), fragment_.get(), nullptr), kStatusAlreadySet);

    gfx::Effect::ParameterList& vertexList = data.GetVertexParameters();
    ASSERT_EQ(vertexList.GetSlotCount(), 3u);  // "unslotted" lives in constant buffer 1
    EXPECT_STREQ(vertexList.GetSlot(0)->parameter->GetName(), "WorldViewProjection");
    // A mat4 is held as 16 floats and the vec4 after it as 4.
    EXPECT_EQ(vertexList.GetSlot(0)->defaultValue.GetCount(), 16u);
    EXPECT_EQ(vertexList.GetSlot(1)->defaultValue.GetCount(), 4u);
    // A sampler's default is a block of the texture kind that holds no texture yet.
    EXPECT_EQ(vertexList.GetSlot(2)->defaultValue.GetKind(), gfx::Effect::kParameterValueTexture);
    EXPECT_EQ(vertexList.GetSlot(2)->defaultValue.GetTexture(), nullptr);
    // An index equal to the slot count gives null, as does the name of an unslotted uniform below.
    EXPECT_EQ(vertexList.GetSlot(3), nullptr);
    EXPECT_EQ(vertexList.FindSlotIndex("heightMap"), 2);
    EXPECT_EQ(vertexList.FindSlot("unslotted"), nullptr);
    EXPECT_EQ(vertexList.FindSlot("scale"), vertexList.GetSlot(1));
    EXPECT_EQ(data.GetFragmentParameters().GetSlot(0)->stage, 1u);
    ASSERT_EQ(data.GetAttributeCount(), 2u);
    // 14 is the number that stands for TEXCOORD in the vertex semantics.
    EXPECT_EQ(data.GetAttribute(1)->GetSemantic(), 14);

    Held<gfx::Program> other(CompileStage(false, kOtherBufferFragment));
    gfx::Effect::ParameterList list;
    ASSERT_EQ(list.Initialize(other.get(), 1), 0);
    // The only uniform, tint, is in constant buffer 1, which leaves just the sampler.
    ASSERT_EQ(list.GetSlotCount(), 1u);
    EXPECT_STREQ(list.GetSlot(0)->parameter->GetName(), "diffuseTexture");
    EXPECT_EQ(list.Initialize(other.get(), 1), kStatusAlreadySet);
    // The list is already filled at this point, yet the null program is what gets reported, so
    // that argument is checked first.
    EXPECT_EQ(list.Initialize(nullptr, 1), kStatusNullArgument);

    // Copies own their values; texture references are shared.
    const float scale[4] = {2.0f, 3.0f, 4.0f, 1.0f};
    // Changed before the copy is made, so the copy has to take over the current default and not
    // the zeros it began with.
    vertexList.FindSlot("scale")->defaultValue.SetFloats(scale, 4);
    EffectData copy;
    ASSERT_EQ(copy.CopyFrom(&data), 0);
    EXPECT_EQ(Elements<float>(copy.GetVertexParameters().FindSlot("scale")->defaultValue),
              (std::vector<float>{2.0f, 3.0f, 4.0f, 1.0f}));
    EXPECT_NE(copy.GetVertexParameters().GetSlot(1), vertexList.GetSlot(1));
    EXPECT_EQ(copy.GetAttributeCount(), 2u);
    EXPECT_EQ(copy.CopyFrom(nullptr), kStatusNullArgument);

    EffectData refused;
    EXPECT_EQ(refused.Initialize(vertex_.get(), nullptr, nullptr), kStatusNullArgument);
    EXPECT_EQ(refused.Initialize(nullptr, fragment_.get(), nullptr), kStatusNullArgument);
}

// Runs one Apply against a context that records its calls, then checks the order of the calls and
// the bytes written to both mapped buffers. Parameters get their values in two ways here: through
// the defaults of the effect data and through blocks bound to the instance.
TEST_F(EffectTest, ApplyBindsStreamsProgramsThenWritesVertexBeforeFragment) {
    const gfx::BlendPreset additive = {0x0F, 1, 1, 1, 1, 1, 1};
    EffectData data;
    ASSERT_EQ(data.Initialize(vertex_.get(), fragment_.get(), &additive), 0);
    EffectInstance instance;
    ASSERT_EQ(instance.Initialize(Loader(), &data, kAttributes, 2, &kStream, 1), 0);
    ASSERT_NE(instance.GetVertexProgram(), nullptr);
    ASSERT_NE(instance.GetFragmentProgram(), nullptr);
    EXPECT_EQ(instance.Initialize(Loader(), &data, kAttributes, 2, &kStream, 1), kStatusAlreadySet);

    // Defaults set on the effect data, one binding pointed at an outside block.
    gfx::Effect::ParameterList& fragmentList = data.GetFragmentParameters();
    // Set after the instance was initialized and still picked up by Apply, because an unchanged
    // binding points at the default block in the effect data.
    const float tint[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    fragmentList.FindSlot("tint")->defaultValue.SetFloats(tint, 4);
    // The instance is given the address of this block, as with the blocks below, so they have to
    // stay alive until the last Apply.
    ParameterValueBlock strength;
    const float two = 2.0f;
    strength.InitValues(gfx::kParameterDataFloat, 1, &two);
    EXPECT_EQ(instance.SetParameterValue(5, "strength", &strength), 0);  // any stage but 0 is the fragment stage
    // A name is looked up in the chosen stage only; strength belongs to the fragment stage, so
    // stage 0 refuses it.
    EXPECT_EQ(instance.SetParameterValue(0, "strength", &strength), kStatusRefused);
    EXPECT_EQ(instance.SetParameterValue(1, "missing", &strength), kStatusRefused);
    EXPECT_EQ(instance.SetParameterValue(1, nullptr, &strength), kStatusNullArgument);
    EXPECT_EQ(instance.SetParameterValue(1, "strength", nullptr), kStatusNullArgument);
    // A 3-float block on a 3-float uniform, and a texture for the fragment sampler.
    ParameterValueBlock light;
    const float rgb[3] = {0.1f, 0.2f, 0.3f};
    light.InitValues(gfx::kParameterDataFloat, 3, rgb);
    instance.SetParameterValue(1, "light0Color", &light);
    ParameterValueBlock texture;
    auto* fakeTexture = reinterpret_cast<gfx::Texture*>(uintptr_t{0x80});  // only passed on
    texture.InitTexture(fakeTexture);
    instance.SetParameterValue(1, "diffuseTexture", &texture);

    RecordingContext context;
    gfx::VertexBuffer* buffers[2] = {nullptr, nullptr};
    ASSERT_EQ(instance.Apply(&context, buffers, 2), 0);
    // Both stages' buffers are mapped before the textures are set. The vertex sampler has no
    // texture and still gets its call, with null, so a texture set earlier by other drawing does
    // not stay bound there.
    const std::vector<std::string> expected = {
        "SetVertexBuffer 0",         "SetVertexBuffer 1",         "SetVertexProgram", "SetFragmentProgram",
        "MapDefaultUniformBuffer 0", "MapDefaultUniformBuffer 1", "SetTexture 0 0 null",
        "SetTexture 1 0",
    };
    EXPECT_EQ(context.calls, expected);
    EXPECT_EQ(context.textures.back(), fakeTexture);

    // Fragment buffer: light0Color at 0 (12 bytes), strength at 12, tint at 16.
    const uint8_t* fragmentBytes = context.mapped[1].data();
    EXPECT_EQ(std::memcmp(fragmentBytes, rgb, 12), 0);
    EXPECT_EQ(std::memcmp(fragmentBytes + 12, &two, 4), 0);
    EXPECT_EQ(std::memcmp(fragmentBytes + 16, tint, 16), 0);
    // 0xEE is what the recorded memory holds where Apply wrote nothing, so an untouched byte can
    // be told from a written zero.
    EXPECT_EQ(fragmentBytes[32], 0xEE);  // nothing past the buffer's values
    // Vertex buffer: the zero defaults of both uniforms.
    EXPECT_EQ(std::vector<uint8_t>(context.mapped[0].begin(), context.mapped[0].begin() + 80),
              std::vector<uint8_t>(80, 0));
    EXPECT_EQ(context.mapped[0][80], 0xEE);

    // A shorter block fills the start of its uniform only; without mapped buffers nothing is written.
    ParameterValueBlock shortTint;
    // One float for a vec4: bytes 16 to 19 are written and the other twelve left alone.
    const float half = 0.5f;
    shortTint.InitValues(gfx::kParameterDataFloat, 1, &half);
    instance.SetParameterValue(1, "tint", &shortTint);
    instance.Apply(&context, buffers, 0);
    EXPECT_EQ(std::memcmp(context.mapped[1].data() + 16, &half, 4), 0);
    // The first Apply wrote the full tint here, so finding the filler again also shows that each
    // mapping starts out afresh.
    EXPECT_EQ(context.mapped[1][20], 0xEE);
    // When mapping yields no memory, Apply skips the writes and still reports success.
    context.mapsReturnNull = true;
    EXPECT_EQ(instance.Apply(&context, buffers, 0), 0);
    EXPECT_EQ(instance.Apply(nullptr, buffers, 0), kStatusNullArgument);
    // The buffer list may not be null even when the count is 0.
    EXPECT_EQ(instance.Apply(&context, nullptr, 0), kStatusNullArgument);
}

// A copied instance has programs of its own but shares the input layout, the effect data and the
// value blocks the bindings point to. The data and the blocks belong to the caller; here they are
// locals declared ahead of the copy and so outlive it.
TEST_F(EffectTest, CopiesShareBindingsAndDefaults) {
    EffectData data;
    ASSERT_EQ(data.Initialize(vertex_.get(), fragment_.get(), nullptr), 0);
    EffectInstance instance;
    ASSERT_EQ(instance.Initialize(Loader(), &data, kAttributes, 2, &kStream, 1), 0);
    ParameterValueBlock strength;
    strength.InitValues(gfx::kParameterDataFloat, 1, nullptr);
    instance.SetParameterValue(1, "strength", &strength);

    EffectInstance copy;
    ASSERT_EQ(copy.CopyFrom(&instance), 0);
    EXPECT_EQ(copy.GetEffectData(), &data);
    EXPECT_NE(copy.GetVertexProgram(), instance.GetVertexProgram());
    // The input layout is a member of the implementation class, so the interface pointers are cast
    // down to reach it.
    auto* vp = dynamic_cast<gfx::Impl::VertexProgramImpl*>(copy.GetVertexProgram());
    auto* original = dynamic_cast<gfx::Impl::VertexProgramImpl*>(instance.GetVertexProgram());
    EXPECT_EQ(vp->m_inputLayout, original->m_inputLayout);
    // The sizes have to agree before the loop indexes both lists.
    ASSERT_EQ(copy.GetBindings(1).size(), instance.GetBindings(1).size());
    for (std::size_t i = 0; i < copy.GetBindings(1).size(); ++i) {
        // Equal addresses, not just equal contents: the outside block bound to strength is carried
        // over as well.
        EXPECT_EQ(copy.GetBindings(1)[i].value, instance.GetBindings(1)[i].value);
    }
    // Changing a default of the effect data reaches both through the shared block.
    EXPECT_EQ(copy.GetBindings(0)[1].value, &data.GetVertexParameters().GetSlot(1)->defaultValue);

    copy.Release();
    // Release drops the programs, the effect data and the bindings together, leaving nothing that
    // points at the caller's blocks.
    EXPECT_EQ(copy.GetVertexProgram(), nullptr);
    EXPECT_EQ(copy.GetEffectData(), nullptr);
    EXPECT_TRUE(copy.GetBindings(0).empty());
    EXPECT_EQ(copy.CopyFrom(nullptr), kStatusNullArgument);
}

TEST_F(EffectTest, ProgramFailuresArePrintedAndLeaveTheInstanceWithoutThem) {
    EffectData data;
    ASSERT_EQ(data.Initialize(vertex_.get(), fragment_.get(), nullptr), 0);
    EffectInstance instance;
    // TEXCOORD0 is missing from the vertex format: no input layout.
    testsupport::CaptureLog();
    // Initialize returns 0 although the vertex program could not be made. A caller has to ask for
    // the program itself to notice.
    EXPECT_EQ(instance.Initialize(Loader(), &data, kAttributes, 1, &kStream, 1), 0);
    // Pushes buffered output through before the captured text is taken; otherwise the message
    // could be missing from it.
    std::fflush(stdout);
    const std::string printed = testsupport::TakeCapturedLog();
    EXPECT_NE(printed.find("collada\\source\\graphics\\effect(657) Error 0xffffffff\n"), std::string::npos) << printed;
    // The second message must be absent, in line with the fragment program that does exist.
    EXPECT_EQ(printed.find("(671)"), std::string::npos);
    EXPECT_EQ(instance.GetVertexProgram(), nullptr);
    EXPECT_NE(instance.GetFragmentProgram(), nullptr);
    // The bindings are built regardless: three uniforms and one sampler.
    EXPECT_EQ(instance.GetBindings(1).size(), 4u);

    EffectInstance refused;
    EXPECT_EQ(refused.Initialize(nullptr, &data, kAttributes, 2, &kStream, 1), kStatusNullArgument);
    EXPECT_EQ(refused.Initialize(Loader(), nullptr, kAttributes, 2, &kStream, 1), kStatusNullArgument);
    EXPECT_EQ(refused.Initialize(Loader(), &data, nullptr, 2, &kStream, 1), kStatusNullArgument);
    EXPECT_EQ(refused.Initialize(Loader(), &data, kAttributes, 2, nullptr, 1), kStatusNullArgument);
}

}  // namespace
