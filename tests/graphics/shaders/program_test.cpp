// Shader programs: reflection of inputs, constant buffers and samplers; vertex and fragment programs.
#include "graphics/core/buffer.h"
#include "graphics/core/graphics_loader.h"
#include "graphics/shaders/program.h"
#include "graphics/shaders/program_reflection.h"
#include "graphics/core/render_state.h"
#include "graphics/core/render_target.h"
#include "platform/gpu/shader.h"
#include "platform/gpu/texture.h"
#include "graphics/shaders/shader_test_support.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

using sce::SampleUtil::Graphics::kStatusNullArgument;
using sce::SampleUtil::Graphics::kStatusRefused;

namespace {

using namespace shadertest;
using gfx::Impl::ParameterImpl;
using plat::gpu::Format;

// ---- tables and numbering (no GPU) --------------------------------------------------------------------------------

TEST(ProgramTablesTest, VertexFormatsBySemanticTypeAndCount) {
    // One attribute description, as type number and component count, with the format expected for
    // it.
    struct Case {
        uint32_t type;
        uint32_t count;
        Format format;
    };
    // A pair without a format of its own gives R32_FLOAT and no error: three components of type 2
    // or 8, counts of 0 and 5, and type 10.
    const Case cases[] = {
        {0, 1, Format::R8_UINT},          {1, 2, Format::R8G8_SINT},         {2, 4, Format::R16G16B16A16_UINT},
        {4, 4, Format::R8G8B8A8_UNORM},   {7, 4, Format::R16G16B16A16_SNORM}, {8, 2, Format::R16G16_FLOAT},
        {9, 1, Format::R32_FLOAT},        {9, 3, Format::R32G32B32_FLOAT},   {9, 4, Format::R32G32B32A32_FLOAT},
        {2, 3, Format::R32_FLOAT},        {8, 3, Format::R32_FLOAT},         {9, 0, Format::R32_FLOAT},
        {9, 5, Format::R32_FLOAT},        {10, 4, Format::R32_FLOAT},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gfx::Impl::VertexAttributeFormat(c.type, c.count), c.format) << c.type << " x " << c.count;
    }
    EXPECT_STREQ(gfx::Impl::VertexSemanticName(11), "POSITION");
    EXPECT_STREQ(gfx::Impl::VertexSemanticName(14), "TEXCOORD");
    EXPECT_STREQ(gfx::Impl::VertexSemanticName(15), "NONE");
    // Names must match in full and in upper case; anything else gives 0, the value for no known
    // semantic.
    EXPECT_EQ(gfx::Impl::VertexSemanticFromName("BLENDWEIGHT"), 5u);
    EXPECT_EQ(gfx::Impl::VertexSemanticFromName("position"), 0u);
    EXPECT_EQ(gfx::Impl::VertexSemanticFromName("POSITIONS"), 0u);
}

TEST(ProgramTablesTest, BlocksAreNumberedByTheirTrailingNumberElseInNameOrder) {
    using Block = plat::gpu::ShaderUniformBlock;
    // Returns one number per block in the order the names were passed, not in the order of the
    // numbers.
    auto numbers = [](std::vector<std::string> names) {
        std::vector<Block> blocks;
        for (auto& name : names) blocks.push_back({name, 16, 0});
        return gfx::Impl::NumberUniformBlocks(blocks);
    };
    // Listed first, Palette1 still gets 1: the number in the name decides and the position in the
    // list does not.
    EXPECT_EQ(numbers({"Palette1", "Scene0"}), (std::vector<uint32_t>{1, 0}));
    // Globals has no number and takes the lowest one left free, 0.
    EXPECT_EQ(numbers({"Palette1", "Globals"}), (std::vector<uint32_t>{1, 0}));
    // Mid2 keeps 2; the other two fill 0 and 1 in name order, Alpha before Zeta.
    EXPECT_EQ(numbers({"Zeta", "Alpha", "Mid2"}), (std::vector<uint32_t>{1, 0, 2}));
    // Two blocks claiming 0: the first in name order keeps it.
    EXPECT_EQ(numbers({"B0", "A0"}), (std::vector<uint32_t>{1, 0}));
    // 14 and above is no slot of a stage: such a name counts as unnumbered.
    EXPECT_EQ(numbers({"Big20", "Small3"}), (std::vector<uint32_t>{0, 3}));

    using Sampler = plat::gpu::ShaderSampler;
    // Samplers are numbered in name order, and an array takes one number per element: albedo gets
    // 0, layers 1 and 2, shadowTex 3. The result follows the input order, hence 3, 1, 0.
    const std::vector<Sampler> samplers = {{"shadowTex", 1, 0, false}, {"layers", 2, 0, false}, {"albedo", 1, 0, false}};
    EXPECT_EQ(gfx::Impl::NumberSamplers(samplers), (std::vector<uint32_t>{3, 1, 0}));
}

// Feeds hand-made stage descriptions to the reflection, so its ordering and naming can be checked
// without compiling a shader. Parameters come out as inputs, then uniforms by constant buffer and
// offset, then samplers by location.
TEST(ProgramTablesTest, ReflectionOrderAndNameRules) {
    using plat::gpu::ShaderDataType;
    const std::vector<plat::gpu::ShaderAttribute> attributes = {
        {"POSITION", 0, ShaderDataType::Float, 4, 1, 1},
        {"TEXCOORD1", 1, ShaderDataType::Int, 2, 1, 1},
        {"normal", 2, ShaderDataType::Uint, 3, 1, 1},
        {"COLOR", 3, ShaderDataType::Bool, 1, 1, 1},
    };
    // Block 0 of the list is constant buffer 1, block 1 constant buffer 0.
    const std::vector<plat::gpu::ShaderUniformBlock> blocks = {{"Material1", 16, 1}, {"Scene0", 80, 0}};
    // The second value is an index into the block list above, not a constant buffer number: index
    // 1 means Scene0, which is constant buffer 0. An index of -1 marks a uniform outside any
    // block.
    std::vector<plat::gpu::ShaderUniform> uniforms(4);
    uniforms[0] = {"_ViewXf", 0, 0, ShaderDataType::Float, 4, 1, 1, 0, 0, false};
    uniforms[1] = {"_ViewXf", 1, 0, ShaderDataType::Float, 4, 4, 1, 0, 16, false};
    uniforms[2] = {"__twice", 1, 64, ShaderDataType::Float, 3, 1, 1, 0, 0, false};
    uniforms[3] = {"loose", -1, 0, ShaderDataType::Float, 1, 1, 1, 0, 0, false};
    const std::vector<plat::gpu::ShaderSampler> samplers = {
        {"$_diffuse", 1, 2, false}, {"$shadow", 2, 0, false}, {"x$_y", 1, 3, false}};
    const gfx::Impl::StageInterface stage{attributes, blocks, uniforms, samplers};
    std::vector<ParameterImpl> p = gfx::Impl::ReflectStageParameters(stage);
    // Four inputs, three uniforms and three samplers; "loose" lies in no block and yields no
    // parameter.
    ASSERT_EQ(p.size(), 4u + 3u + 3u);

    struct Expected {
        // The kind is 0 for a vertex input, 1 for a uniform and 2 for a sampler.
        const char* name;
        int32_t kind, semantic, semanticIndex, location, componentCount, arraySize, bufferIndex, dataType;
    };
    // Inputs lose their names and report four components whatever the shader declares. TEXCOORD1
    // splits into semantic 14 and index 1, while the lower-case "normal" matches no semantic and
    // gets 0. The matrix has 4 x 4 = 16 components.
    const Expected expected[] = {
        {"", 0, 11, 0, 0, 4, 0, 0, 0},
        {"", 0, 14, 1, 1, 4, 0, 0, 4},
        {"", 0, 0, 0, 2, 4, 0, 0, 3},
        {"", 0, 6, 0, 3, 4, 0, 0, 10},
        {"ViewXf", 1, 0, 0, 0, 16, 1, 0, 0},   // constant buffer 0 drops one '_'
        {"_twice", 1, 0, 0, 64, 3, 1, 0, 0},  // ...only one
        {"_ViewXf", 1, 0, 0, 0, 4, 1, 1, 0},  // constant buffer 1 keeps it
        {"$shadow", 2, 0, 0, 0, 1, 2, 0, 9},  // '$' without '_' after it is kept
        {"diffuse", 2, 0, 0, 2, 1, 1, 0, 9},  // a leading "$_" is dropped
        {"x$_y", 2, 0, 0, 3, 1, 1, 0, 9},
    };
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Expected& e = expected[i];
        // Adds the row number to any failure message, as the rows share the same checks.
        SCOPED_TRACE(i);
        EXPECT_STREQ(p[i].GetName(), e.name);
        EXPECT_EQ(p[i].GetKind(), e.kind);
        EXPECT_EQ(p[i].GetSemantic(), e.semantic);
        EXPECT_EQ(p[i].GetSemanticIndex(), e.semanticIndex);
        EXPECT_EQ(p[i].GetLocation(), e.location);
        EXPECT_EQ(p[i].GetComponentCount(), e.componentCount);
        EXPECT_EQ(p[i].GetArraySize(), e.arraySize);
        EXPECT_EQ(p[i].GetBufferIndex(), e.bufferIndex);
        EXPECT_EQ(p[i].GetDataType(), e.dataType);
        EXPECT_EQ(p[i].IsInDefaultUniformBuffer(), e.kind == 1 && e.bufferIndex == 0);
        EXPECT_TRUE(p[i].IsValid());
    }
    // A default-made parameter is invalid, but its name is an empty string and not null, so it can
    // be printed or compared.
    EXPECT_FALSE(ParameterImpl().IsValid());
    EXPECT_STREQ(ParameterImpl().GetName(), "");
}

TEST(ProgramTablesTest, UniformSizesFollowTheLayout) {
    // One description is changed step by step below. A size runs from the start of the first
    // column or element to the end of the last, without the padding behind it.
    plat::gpu::ShaderUniform u;
    u.components = 3;  // vec3
    EXPECT_EQ(gfx::Impl::UniformVariableSize(u), 12u);
    u.components = 4;
    u.columns = 4;
    u.matrixStride = 16;  // mat4
    // Three strides of 16 and a last column of 16 bytes: 48 + 16 = 64.
    EXPECT_EQ(gfx::Impl::UniformVariableSize(u), 64u);
    u.components = 3;
    u.columns = 3;  // mat3: three 16-byte columns, the last one 12 bytes
    // 2 x 16 + 12 = 44, not 48.
    EXPECT_EQ(gfx::Impl::UniformVariableSize(u), 44u);
    u.components = 1;
    u.columns = 1;
    u.arraySize = 3;
    u.arrayStride = 16;  // float[3] in std140
    // 2 x 16 + 4 = 36. The matrix stride of 16 is still set from before and adds nothing with a
    // single column.
    EXPECT_EQ(gfx::Impl::UniformVariableSize(u), 36u);
}

// ---- programs compiled on the GPU ----------------------------------------------------------------------------------

constexpr const char* kReflectedVertex = R"(#version 330
layout(location = 0) in vec4 POSITION;
layout(location = 1) in vec2 TEXCOORD1;
layout(location = 2) in ivec4 BLENDINDICES;
layout(location = 3) in vec4 position3;
layout(std140) uniform Zed0 { mat4 _ViewXf; vec3 lightDir; float fog[3]; };
layout(std140) uniform Alpha1 { vec4 _tint; };
out vec4 vColor;
void main() {
    gl_Position = POSITION * _ViewXf + position3;
    vColor = vec4(TEXCOORD1, lightDir.x + fog[2], float(BLENDINDICES.x)) + _tint;
}
)";

// shadowTex is declared first but sorts after albedo, so the two elements of albedo take locations
// 0 and 1 and shadowTex takes 2.
constexpr const char* kSamplerOnlyFragment = R"(#version 330
uniform sampler2D shadowTex;
uniform sampler2D albedo[2];
in vec2 uv;
layout(location = 0) out vec4 color;
void main() { color = texture(shadowTex, uv) + texture(albedo[0], uv) + texture(albedo[1], uv); }
)";

// Compiles a real vertex stage and checks that its inputs, both constant buffers and the default
// buffer come out with the names, offsets and sizes that the std140 layout gives, then writes one
// value through a parameter.
TEST(ProgramTest, ReflectsInputsConstantBuffersAndTheDefaultBuffer) {
    Held<gfx::Program> program(CompileStage(true, kReflectedVertex));
    ASSERT_NE(program.get(), nullptr);
    EXPECT_TRUE(program->HasCode());
    // Four inputs, three uniforms in Zed0 and one in Alpha1.
    ASSERT_EQ(program->GetParameterCount(), 8u);

    gfx::Parameter* position = program->GetParameter(0);
    EXPECT_EQ(position->GetSemantic(), 11);
    // A search for the empty name therefore stops at the first input; the others are found by
    // semantic or by index.
    EXPECT_EQ(program->FindParameter(""), position);  // vertex inputs have empty names
    gfx::Parameter* texcoord = program->FindParameterBySemantic(14, 1);
    ASSERT_NE(texcoord, nullptr);
    EXPECT_EQ(texcoord->GetLocation(), 1);
    EXPECT_EQ(program->GetParameter(2)->GetDataType(), gfx::kParameterDataInt32);
    EXPECT_EQ(program->GetParameter(3)->GetSemantic(), 0);  // lower-case name
    // The trailing number of position3 is split off even though the rest of the name is no known
    // semantic.
    EXPECT_EQ(program->GetParameter(3)->GetSemanticIndex(), 3);

    // The first uniform follows the four inputs. Zed0 comes before Alpha1 because of the numbers
    // in their names, against alphabetical order.
    gfx::Parameter* view = program->GetParameter(4);
    EXPECT_STREQ(view->GetName(), "ViewXf");
    EXPECT_EQ(view->GetLocation(), 0);
    EXPECT_EQ(view->GetComponentCount(), 16);
    gfx::Parameter* light = program->FindParameter("lightDir");
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->GetLocation(), 64);
    EXPECT_EQ(light->GetComponentCount(), 3);
    EXPECT_EQ(light->GetArraySize(), 1);
    gfx::Parameter* fog = program->FindParameter("fog");
    ASSERT_NE(fog, nullptr);
    // lightDir ends at 64 + 12 = 76, and a std140 array starts on a multiple of 16, so fog begins
    // at 80.
    EXPECT_EQ(fog->GetLocation(), 80);
    EXPECT_EQ(fog->GetComponentCount(), 9);  // 2 x 16 + 4 bytes
    gfx::Parameter* tint = program->GetParameter(7);
    // The leading underscore is dropped in constant buffer 0 only; here it stays, and a search
    // without it finds nothing.
    EXPECT_STREQ(tint->GetName(), "_tint");
    EXPECT_EQ(tint->GetBufferIndex(), 1);
    EXPECT_FALSE(tint->IsInDefaultUniformBuffer());
    EXPECT_EQ(program->FindParameter("tint"), nullptr);
    EXPECT_EQ(program->GetParameter(8), nullptr);

    gfx::Impl::ProgramImpl* impl = Impl(program.get());
    // fog starts at 80 and has three elements of 16 bytes each: 80 + 48 = 128.
    EXPECT_EQ(impl->m_defaultUniformBufferSize, 128u);
    ASSERT_NE(impl->m_defaultUniformBuffer, nullptr);
    // The buffer may be larger than the uniforms need, but not smaller.
    EXPECT_GE(impl->m_defaultUniformBuffer->GetBuffer()->GetSize(), 128u);

    // A float3 copies 12 bytes to its location and nothing beyond.
    std::array<uint8_t, 128> buffer;
    buffer.fill(0xEE);
    // Holds one float more than lightDir takes, so copying a full vec4 would show up at byte 76.
    const float values[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    EXPECT_EQ(light->WriteToUniformBuffer(buffer.data(), values), 0);
    EXPECT_EQ(std::memcmp(buffer.data() + 64, values, 12), 0);
    // Bytes 63 and 76 are the direct neighbours of the 12 bytes written at 64.
    EXPECT_EQ(buffer[63], 0xEE);
    EXPECT_EQ(buffer[76], 0xEE);
    buffer.fill(0xEE);
    // The call succeeds without writing, so code that goes through all parameters of a program
    // need not sort out the inputs first.
    EXPECT_EQ(position->WriteToUniformBuffer(buffer.data(), values), 0);  // not a uniform: nothing written
    EXPECT_EQ(buffer[0], 0xEE);
}

TEST(ProgramTest, StageWithoutConstantBuffersHasSamplersAndNoDefaultBuffer) {
    testsupport::CaptureLog();
    Held<gfx::Program> program(CompileStage(false, kSamplerOnlyFragment));
    std::fflush(stdout);
    // The message for the missing default buffer is the entire output, and the program is still
    // made.
    EXPECT_EQ(testsupport::TakeCapturedLog(), "size=0, hr = 0x80004005\n");
    ASSERT_NE(program.get(), nullptr);
    ASSERT_EQ(program->GetParameterCount(), 2u);
    gfx::Parameter* albedo = program->GetParameter(0);
    EXPECT_STREQ(albedo->GetName(), "albedo");
    EXPECT_EQ(albedo->GetKind(), gfx::kParameterKindSampler);
    EXPECT_EQ(albedo->GetDataType(), gfx::kParameterDataSampler);
    EXPECT_EQ(albedo->GetArraySize(), 2);
    EXPECT_EQ(albedo->GetLocation(), 0);
    // albedo is an array of two and takes up locations 0 and 1.
    EXPECT_EQ(program->FindParameter("shadowTex")->GetLocation(), 2);
    EXPECT_EQ(Impl(program.get())->m_defaultUniformBuffer, nullptr);
    EXPECT_EQ(Impl(program.get())->m_defaultUniformBufferSize, 0u);
}

TEST(ProgramTest, SourceThatDoesNotCompileMakesNoProgram) {
    // A marker that is never dereferenced: a failed call has to leave the caller's pointer as it
    // was, not set it to null.
    gfx::Program* program = reinterpret_cast<gfx::Program*>(uintptr_t{0x1});
    const std::string source = "#version 330\nvoid main() { this is not glsl }\n";
    testsupport::CaptureLog();
    EXPECT_EQ(Context()->CreateVertexStageProgram(&program, source.data(), static_cast<uint32_t>(source.size()), 0),
              -1);
    std::fflush(stdout);
    // The compile failure is printed with its result code, while the caller just gets -1.
    EXPECT_NE(testsupport::TakeCapturedLog().find("hr = 0x80070057"), std::string::npos);
    EXPECT_EQ(program, reinterpret_cast<gfx::Program*>(uintptr_t{0x1}));

    // Each creating or cloning call refuses a null output pointer with a status of its own,
    // different from the -1 of a failed compile.
    EXPECT_EQ(Context()->CreateVertexStageProgram(nullptr, source.data(), 1, 0), kStatusNullArgument);
    EXPECT_EQ(Context()->CreateFragmentStageProgram(nullptr, source.data(), 1, 0), kStatusNullArgument);
    EXPECT_EQ(Context()->CreateVertexProgram(nullptr, nullptr, nullptr, 0, nullptr, 0), kStatusNullArgument);
    EXPECT_EQ(Context()->CreateFragmentProgram(nullptr, nullptr, nullptr, nullptr), kStatusNullArgument);
    EXPECT_EQ(Context()->CloneVertexProgram(nullptr, nullptr), kStatusNullArgument);
    EXPECT_EQ(Context()->CloneFragmentProgram(nullptr, nullptr), kStatusNullArgument);

    // An empty program is a valid object without code, parameters or a default buffer, so callers
    // have to ask HasCode before relying on it.
    Held<gfx::Program> empty(Context()->CreateEmptyProgram19());
    ASSERT_NE(empty.get(), nullptr);
    EXPECT_FALSE(empty->HasCode());
    EXPECT_EQ(empty->GetParameterCount(), 0u);
    EXPECT_EQ(Impl(empty.get())->m_defaultUniformBuffer, nullptr);
}

// Reads a position and a color, so tests can put the two in separate streams or leave one out of
// the description. Its length also appears in the printed message checked below.
constexpr const char* kTwoStreamVertex = R"(#version 330
layout(location = 0) in vec3 POSITION;
layout(location = 1) in vec4 COLOR;
layout(std140) uniform Offset0 { vec4 shift; };
out vec4 vColor;
void main() { gl_Position = vec4(POSITION, 1.0) + shift; vColor = COLOR; }
)";

// Has no uniforms and no samplers, which suits tests that only need a fragment stage to pair with
// or to copy.
constexpr const char* kColorFragment = R"(#version 330
in vec4 vColor;
layout(location = 0) out vec4 color;
void main() { color = vColor; }
)";

// A stream word packs two things: the stride in bytes in the lower 16 bits and the step kind above
// them. The test follows both into the program's stride table and the elements of its input
// layout.
TEST(VertexProgramTest, StreamWordsGiveStridesAndStepKinds) {
    Held<gfx::Program> program(CompileStage(true, kTwoStreamVertex));
    ASSERT_NE(program.get(), nullptr);
    gfx::VertexAttribute attributes[2];
    attributes[0] = {0, 0, 9, 3, gfx::VertexAttributeSemantic::POSITION, 0};
    // COLOR comes from stream 1 at byte offset 12; both numbers return below as the element's
    // inputSlot and byteOffset.
    attributes[1] = {1, 12, 4, 4, gfx::VertexAttributeSemantic::COLOR, 0};
    // Both strides are 28. Step kind 1 advances once per vertex and 2 once per instance, as the
    // perInstance checks below confirm.
    const uint32_t streams[2] = {(1u << 16) | 28u, (2u << 16) | 28u};
    gfx::VertexProgram* out = nullptr;
    ASSERT_EQ(Context()->CreateVertexProgram(&out, program.get(), attributes, 2, streams, 2), 0);
    Held<gfx::VertexProgram> vertexProgram(out);
    auto* impl = dynamic_cast<gfx::Impl::VertexProgramImpl*>(out);
    EXPECT_EQ(impl->m_program, program.get());
    EXPECT_EQ(impl->m_streamCount, 2u);
    EXPECT_EQ(impl->m_strides[0], 28u);
    EXPECT_EQ(impl->m_strides[1], 28u);
    // Entries beyond the described streams stay 0.
    EXPECT_EQ(impl->m_strides[2], 0u);
    EXPECT_EQ(impl->m_offsets[1], 0u);
    const auto& elements = impl->m_inputLayout->Elements();
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[0].format, Format::R32G32B32_FLOAT);
    EXPECT_FALSE(elements[0].perInstance);
    EXPECT_EQ(elements[1].semantic, "COLOR");
    EXPECT_EQ(elements[1].format, Format::R8G8B8A8_UNORM);
    EXPECT_EQ(elements[1].inputSlot, 1u);
    EXPECT_EQ(elements[1].byteOffset, 12u);
    EXPECT_TRUE(elements[1].perInstance);

    // A copy shares the program, the shader and the layout.
    gfx::VertexProgram* copied = nullptr;
    ASSERT_EQ(Context()->CloneVertexProgram(&copied, out), 0);
    Held<gfx::VertexProgram> copy(copied);
    auto* copyImpl = dynamic_cast<gfx::Impl::VertexProgramImpl*>(copied);
    EXPECT_NE(copied, out);
    // The copy is counted by itself, so releasing it does not use up a reference of the original.
    EXPECT_EQ(copyImpl->GetReferenceCount(), 1u);
    EXPECT_EQ(copyImpl->m_inputLayout, impl->m_inputLayout);
    EXPECT_EQ(copyImpl->m_vertexShader, impl->m_vertexShader);
    EXPECT_EQ(copyImpl->m_program, program.get());
    EXPECT_EQ(copyImpl->m_strides[0], 28u);
    EXPECT_EQ(copyImpl->m_streamCount, 2u);
}

// Goes through the ways a layout can fail: an input that is not described, a stream without a
// word, too many streams and a stage of the wrong kind. Each is refused and leaves the output
// pointer null.
TEST(VertexProgramTest, LayoutFailuresPrintTheElementsAndMakeNothing) {
    Held<gfx::Program> program(CompileStage(true, kTwoStreamVertex));
    ASSERT_NE(program.get(), nullptr);
    const uint32_t stream = 28;
    gfx::VertexProgram* out = nullptr;

    // COLOR is read by the program but not described.
    gfx::VertexAttribute position = {0, 0, 9, 3, gfx::VertexAttributeSemantic::POSITION, 0};
    testsupport::CaptureLog();
    EXPECT_EQ(Context()->CreateVertexProgram(&out, program.get(), &position, 1, &stream, 1), kStatusRefused);
    std::fflush(stdout);
    const std::string printed = testsupport::TakeCapturedLog();
    // The pointer after "p=" differs from run to run, so only the text before and after it is
    // compared.
    EXPECT_TRUE(printed.starts_with("hr = 0x80070057\nnumAttrs=1, p=")) << printed;
    // The size is the length of the shader source in hexadecimal with a 0x prefix. The names of
    // the described attributes follow, one per line, so COLOR is not listed.
    EXPECT_TRUE(printed.ends_with(", size=" + [&] {
                    char hex[16];
                    std::snprintf(hex, sizeof hex, "%#x", static_cast<unsigned>(std::strlen(kTwoStreamVertex)));
                    return std::string(hex);
                }() + "\nPOSITION\n"))
        << printed;
    EXPECT_EQ(out, nullptr);

    // An attribute in a stream that no stream word describes.
    gfx::VertexAttribute both[2] = {position, {3, 0, 4, 4, gfx::VertexAttributeSemantic::COLOR, 0}};
    testsupport::CaptureLog();
    // The attribute asks for stream 3 while one word describes stream 0 only.
    EXPECT_EQ(Context()->CreateVertexProgram(&out, program.get(), both, 2, &stream, 1), kStatusRefused);
    EXPECT_EQ(Context()->CreateVertexProgram(&out, program.get(), both, 2, nullptr, 0), kStatusRefused);
    // More streams than a vertex program can describe.
    const std::vector<uint32_t> many(33, 28u);
    // Moves COLOR to a stream that does have a word, so that the count of 33 is the one thing left
    // to refuse.
    both[1].stream = 1;
    EXPECT_EQ(Context()->CreateVertexProgram(&out, program.get(), both, 2, many.data(), 33), kStatusRefused);
    // A fragment-stage program has no inputs to lay out.
    Held<gfx::Program> fragment(CompileStage(false, kColorFragment));
    // Uses just two of the words, which describe both streams correctly; the refusal is due to the
    // stage alone.
    EXPECT_EQ(Context()->CreateVertexProgram(&out, fragment.get(), both, 2, many.data(), 2), kStatusRefused);
    // Ends the capture begun above; the text of these later failures is not checked.
    testsupport::TakeCapturedLog();
    EXPECT_EQ(out, nullptr);
}

// A fragment program made with a preset has a blend state; one made without has none, and copying
// keeps it that way. Both take the shader from the stage program they were built from.
TEST(FragmentProgramTest, BlendPresetAndCopies) {
    Held<gfx::Program> program(CompileStage(false, kColorFragment));
    ASSERT_NE(program.get(), nullptr);
    const gfx::BlendPreset preset = {0x0F, 1, 1, 4, 5, 4, 5};
    gfx::FragmentProgram* blended = nullptr;
    ASSERT_EQ(Context()->CreateFragmentProgram(&blended, program.get(), nullptr, &preset), 0);
    Held<gfx::FragmentProgram> blendedHeld(blended);
    auto* impl = dynamic_cast<gfx::Impl::FragmentProgramImpl*>(blended);
    ASSERT_TRUE(impl->m_blendState);
    // The expected state comes from the same conversion function, so this checks that the preset
    // arrives and not what its numbers mean.
    const plat::gpu::BlendDesc expected = gfx::MakeBlendDesc(preset);
    EXPECT_EQ(std::memcmp(&impl->m_blendState->renderTarget[0], &expected.renderTarget[0],
                          sizeof expected.renderTarget[0]),
              0);
    EXPECT_EQ(impl->m_pixelShader, Impl(program.get())->m_code);

    // Without a preset no blend state is created at all, which is different from one with default
    // values.
    gfx::FragmentProgram* plain = nullptr;
    ASSERT_EQ(Context()->CreateFragmentProgram(&plain, program.get(), nullptr, nullptr), 0);
    Held<gfx::FragmentProgram> plainHeld(plain);
    gfx::FragmentProgram* copied = nullptr;
    ASSERT_EQ(Context()->CloneFragmentProgram(&copied, plain), 0);
    Held<gfx::FragmentProgram> copy(copied);
    auto* copyImpl = dynamic_cast<gfx::Impl::FragmentProgramImpl*>(copied);
    EXPECT_FALSE(copyImpl->m_blendState);
    // The copy was made from the plain program, but both fragment programs use the same stage, so
    // the shader object is the same too.
    EXPECT_EQ(copyImpl->m_pixelShader, impl->m_pixelShader);
    EXPECT_EQ(copyImpl->m_program, program.get());
}

TEST(FragmentProgramDeathTest, VertexStageCodeEndsTheProcess) {
    // The statement runs in a child process, so the exit with code 1 ends that child and not the
    // test run. The stage is compiled inside it for the same reason.
    EXPECT_EXIT(
        {
            gfx::Program* vertex = CompileStage(true, kTwoStreamVertex);
            gfx::FragmentProgram* out = nullptr;
            Context()->CreateFragmentProgram(&out, vertex, nullptr, nullptr);
        },
        testing::ExitedWithCode(1), "");
}

// Two constant buffers in one stage: the default one at slot 0 and a caller's buffer bound at slot 1. (The driver
// lists these two blocks the other way round, so only the numbering by name puts them in their slots.)
constexpr const char* kTwoBlockVertex = R"(#version 330
layout(location = 0) in vec2 POSITION;
layout(std140) uniform Where0 { vec4 offset; };
layout(std140) uniform Tint1 { vec4 tint; };
out vec4 vColor;
void main() { gl_Position = vec4(POSITION + offset.xy, 0.0, 1.0); vColor = tint; }
)";

// Draws with one uniform in the program's default buffer and one in a buffer of the caller's, and
// reads the result from the pixels. If the two blocks changed places, the offset would be (0, 1)
// and the tint red, so neither pixel check could pass by chance on the right half.
TEST(ProgramDrawTest, ConstantBuffersReachTheirSlots) {
    gfx::Impl::GraphicsContextImpl* context = Context();
    ASSERT_NE(context, nullptr);
    Held<gfx::Program> vertexStage(CompileStage(true, kTwoBlockVertex));
    Held<gfx::Program> fragmentStage(CompileStage(false, kColorFragment));
    ASSERT_NE(vertexStage.get(), nullptr);
    EXPECT_TRUE(vertexStage->FindParameter("offset")->IsInDefaultUniformBuffer());
    EXPECT_EQ(vertexStage->FindParameter("tint")->GetBufferIndex(), 1);

    const gfx::VertexAttribute position = {0, 0, 9, 2, gfx::VertexAttributeSemantic::POSITION, 0};
    const uint32_t stream = 8;
    gfx::VertexProgram* vp = nullptr;
    gfx::FragmentProgram* fp = nullptr;
    ASSERT_EQ(context->CreateVertexProgram(&vp, vertexStage.get(), &position, 1, &stream, 1), 0);
    ASSERT_EQ(context->CreateFragmentProgram(&fp, fragmentStage.get(), vertexStage.get(), nullptr), 0);
    Held<gfx::VertexProgram> vpHeld(vp);
    Held<gfx::FragmentProgram> fpHeld(fp);

    // Two triangles over the left half of the target, moved onto the right half by the default buffer's offset.
    gfx::VertexBuffer* vb = nullptr;
    ASSERT_EQ(context->CreateVertexBuffer(&vb, sizeof(float) * 12), 0);
    Held<gfx::VertexBuffer> vbHeld(vb);
    // Six two-float corners of 8 bytes each, matching the stride above; x runs from -1 to 0, the
    // left half of the target.
    const float corners[12] = {-1.0f, -1.0f, 0.0f, -1.0f, 0.0f, 1.0f, -1.0f, -1.0f, 0.0f, 1.0f, -1.0f, 1.0f};
    std::memcpy(vb->Map(), corners, sizeof corners);
    vb->Unmap();
    gfx::UniformBuffer* tintBuffer = nullptr;
    ASSERT_EQ(context->CreateUniformBuffer(&tintBuffer, 16), 0);
    Held<gfx::UniformBuffer> tintHeld(tintBuffer);
    const float tint[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    std::memcpy(tintBuffer->Map(), tint, sizeof tint);
    tintBuffer->Unmap();

    DrawTarget target(16, 16);
    target.Begin(0x000000FFu);
    context->SetVertexProgram(vp);
    context->SetFragmentProgram(fp);
    context->SetVertexBuffer(vb, 0);
    // The call names only a stage, so the vertex program has to be set before it: the default
    // buffer belongs to the stage program in use.
    auto* base = static_cast<uint8_t*>(context->MapDefaultUniformBuffer(0));
    ASSERT_NE(base, nullptr);
    const float offset[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    // Moving x by 1 shifts the range -1 to 0 onto 0 to 1. The parameter adds its own location, so
    // the start of the mapping is passed.
    vertexStage->FindParameter("offset")->WriteToUniformBuffer(base, offset);
    // Stage 0, slot 1: the number at the end of Tint1 selects the slot.
    context->SetUniformBuffer(0, tintBuffer, 1);
    context->Draw(2, nullptr, 6);
    // The target is released from drawing before its pixels are read back.
    context->ResetRenderTarget();

    const std::vector<uint8_t> pixels = target.Pixels();
    // The target is 16 pixels wide, so column 12 lies in the right half and column 3 in the left.
    EXPECT_EQ(target.Pixel(pixels, 12, 8), (std::vector<uint8_t>{0, 255, 0, 255}));  // right half: moved and tinted
    EXPECT_EQ(target.Pixel(pixels, 3, 8), (std::vector<uint8_t>{0, 0, 0, 255}));     // left half: cleared only
}

}  // namespace
