// The graphics loader's program slots: stage programs compiled from GLSL source, vertex programs with their input
// layouts and stream strides, fragment programs with their blend states, copies of both, and empty programs.
#include "graphics/core/graphics_loader.h"
#include "graphics/shaders/program.h"
#include "graphics/shaders/program_reflection.h"
#include "graphics/core/render_state.h"
#include "platform/gpu/device.h"
#include "platform/gpu/shader.h"
#include "platform/os/log_sink.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace sce::SampleUtil::Graphics::Impl {

namespace {

// Equals the length of the m_strides and m_offsets arrays in VertexProgramImpl, so it must not
// grow without them.
constexpr uint32_t kMaxVertexStreams = 32;
// Input elements of a vertex program that fit in 1024 bytes are built on the stack.
constexpr std::size_t kStackInputElements = 1024 / sizeof(plat::gpu::InputElement);

// Compiles the source, arranges its bindings and wraps it in a ProgramImpl. The out pointer is
// written only on success; after a failure the caller's variable keeps its old value.
int32_t CreateStageProgram(GraphicsLoaderImpl& loader, plat::gpu::Stage stage, Program** out, const void* code,
                           uint32_t size) {
    if (out == nullptr) return kStatusNullArgument;
    plat::gpu::Device* device = loader.GetDevice();
    if (device == nullptr || code == nullptr) return kStatusRefused;
    // The size gives the length, so the source needs no terminator. Zero bytes counted at the end
    // are cut off: a size of 101 that includes one terminator leaves 100 characters for the
    // compiler.
    std::string_view source(static_cast<const char*>(code), size);
    while (!source.empty() && source.back() == '\0') source.remove_suffix(1);
    std::shared_ptr<plat::gpu::Shader> shader;
    std::string log;
    const plat::gpu::Status status = device->CreateShader(stage, source, shader, &log);
    if (status != plat::gpu::kOk) {
        plat::os::LogOut("hr = %#x\n%s\n", status, log.c_str());
        return kStatusRefused;
    }
    // Must come before the ProgramImpl is made, because its constructor reads the shader's uniform
    // blocks, uniforms and samplers, and the shader pointer is moved away in that statement.
    ArrangeStageBindings(*shader);
    auto* program = new (std::nothrow) ProgramImpl(&loader, std::move(shader));
    if (program == nullptr) return kStatusNoMemory;
    // The size as passed in, including any zero bytes cut off above. BuildInputLayout prints it
    // when a layout fails.
    program->m_codeSize = size;
    *out = program;
    return 0;
}

// The input layout, or the diagnostic lines and false.
bool BuildInputLayout(GraphicsLoaderImpl& loader, ProgramImpl* program, const VertexAttribute* attributes,
                      uint32_t attributeCount, const uint32_t* streamWords, uint32_t streamCount,
                      std::shared_ptr<plat::gpu::InputLayout>& layout) {
    std::array<plat::gpu::InputElement, kStackInputElements> onStack;
    std::vector<plat::gpu::InputElement> onHeap;
    // Views whichever storage is in use, so the code below need not know which. Both arrays live
    // until the function returns, which covers the failure output too.
    std::span<plat::gpu::InputElement> elements;
    if (attributeCount <= onStack.size()) {
        elements = std::span(onStack).first(attributeCount);
    } else {
        onHeap.resize(attributeCount);
        elements = onHeap;
    }
    // A bad stream count or an undescribed stream only clears this flag. The loop still fills
    // every element, so that the failure output can list all semantic names.
    bool streamsKnown = streamCount <= kMaxVertexStreams;
    for (uint32_t i = 0; i < attributeCount; ++i) {
        const VertexAttribute& attribute = attributes[i];
        plat::gpu::InputElement& element = elements[i];
        element.semanticName = VertexSemanticName(static_cast<uint32_t>(attribute.semantic));
        element.semanticIndex = attribute.semanticIndex;
        element.format = VertexAttributeFormat(attribute.componentType, attribute.componentCount);
        element.inputSlot = attribute.stream;
        element.byteOffset = attribute.offset;
        if (attribute.stream < streamCount) {
            // A stream word holds the step kind in its high 16 bits and the stride in its low 16.
            // 0x00020014 has step kind 2, so the stream advances per instance, with a stride of 20
            // bytes; kinds 0 and 1 advance per vertex.
            const uint32_t stepKind = streamWords[attribute.stream] >> 16;
            element.perInstance = stepKind > 1;
        } else {
            streamsKnown = false;  // no stream word describes this stream
        }
    }
    plat::gpu::Device* device = loader.GetDevice();
    // Starts as a failure, so that when the device call is skipped the function still reports an
    // error and returns false.
    plat::gpu::Status status = plat::gpu::kInvalidArg;
    if (streamsKnown && device != nullptr && program != nullptr && program->m_code) {
        status = device->CreateInputLayout(elements, *program->m_code, layout);
    }
    if (status == plat::gpu::kOk) return true;
    plat::os::LogOut("hr = %#x\n", status);
    plat::os::LogOut("numAttrs=%d, p=%p, size=%#x\n", static_cast<int>(attributeCount),
                     program != nullptr ? static_cast<const void*>(program->m_code.get()) : nullptr,
                     program != nullptr ? program->m_codeSize : 0u);
    for (const plat::gpu::InputElement& element : elements) {
        // Printed by explicit length, so the name does not have to end in a zero byte.
        plat::os::LogOut("%.*s\n", static_cast<int>(element.semanticName.size()), element.semanticName.data());
    }
    return false;
}

}  // namespace

// The flag has no influence here or in the fragment version; the two differ only in the stage they
// compile for.
int32_t GraphicsLoaderImpl::CreateVertexStageProgram(Program** out, const void* code, uint32_t size,
                                                     int32_t /*flag*/) {
    return CreateStageProgram(*this, plat::gpu::Stage::Vertex, out, code, size);
}

int32_t GraphicsLoaderImpl::CreateFragmentStageProgram(Program** out, const void* code, uint32_t size,
                                                       int32_t /*flag*/) {
    return CreateStageProgram(*this, plat::gpu::Stage::Fragment, out, code, size);
}

int32_t GraphicsLoaderImpl::CreateVertexProgram(VertexProgram** out, Program* program,
                                                const VertexAttribute* attributes, uint32_t attributeCount,
                                                const uint32_t* streamWords, uint32_t streamCount) {
    if (out == nullptr || program == nullptr) return kStatusNullArgument;
    // A null list is accepted when its count is 0, which allows a vertex program without inputs or
    // streams.
    if ((attributes == nullptr && attributeCount != 0) || (streamWords == nullptr && streamCount != 0)) {
        return kStatusNullArgument;
    }
    // Gives null for a Program of another class. BuildInputLayout returns false for that and for a
    // program without code, so programImpl can be used freely after it.
    auto* programImpl = dynamic_cast<ProgramImpl*>(program);
    std::shared_ptr<plat::gpu::InputLayout> layout;
    if (!BuildInputLayout(*this, programImpl, attributes, attributeCount, streamWords, streamCount, layout)) {
        return kStatusRefused;
    }
    auto* vertexProgram = new (std::nothrow) VertexProgramImpl();
    if (vertexProgram == nullptr) return kStatusNoMemory;
    // The program is kept as a plain pointer with no reference taken, whereas the shader below is
    // shared and stays alive even if the program is released first.
    vertexProgram->m_program = program;
    vertexProgram->m_inputLayout = std::move(layout);
    vertexProgram->m_vertexShader = programImpl->m_code;
    // Cannot overrun the 32 strides, since BuildInputLayout has already refused a larger
    // streamCount. The mask drops the step kind: 0x00020014 stores 20.
    for (uint32_t stream = 0; stream < streamCount; ++stream) {
        vertexProgram->m_strides[stream] = streamWords[stream] & 0xFFFFu;
    }
    vertexProgram->m_streamCount = streamCount;
    *out = vertexProgram;
    return 0;
}

// The vertex stage is ignored: nothing is matched between the two stages here.
int32_t GraphicsLoaderImpl::CreateFragmentProgram(FragmentProgram** out, Program* program, Program* /*vertexStage*/,
                                                  const BlendPreset* blend) {
    if (out == nullptr || program == nullptr) return kStatusNullArgument;
    auto* programImpl = dynamic_cast<ProgramImpl*>(program);
    // A program that holds no fragment-stage code cannot make a pixel shader ("loading fragment program").
    if (programImpl == nullptr || !programImpl->m_code ||
        programImpl->m_code->GetStage() != plat::gpu::Stage::Fragment) {
        // _Exit ends the process without running destructors or exit handlers and need not flush
        // streams, so buffered output, such as earlier log lines, is written out first.
        std::fflush(nullptr);
        std::_Exit(1);
    }
    auto* fragmentProgram = new (std::nothrow) FragmentProgramImpl();
    if (fragmentProgram == nullptr) return kStatusNoMemory;
    fragmentProgram->m_program = program;
    fragmentProgram->m_pixelShader = programImpl->m_code;
    // Without a preset m_blendState stays null, which marks a fragment program that has no blend
    // state of its own.
    if (blend != nullptr) {
        fragmentProgram->m_blendState = std::make_shared<const plat::gpu::BlendDesc>(MakeBlendDesc(*blend));
    }
    *out = fragmentProgram;
    return 0;
}

int32_t GraphicsLoaderImpl::CloneVertexProgram(VertexProgram** out, VertexProgram* source) {
    // The cast also yields null for a null source, so the one test below covers both a missing
    // source and one of another class.
    auto* from = dynamic_cast<VertexProgramImpl*>(source);
    if (out == nullptr || from == nullptr) return kStatusNullArgument;
    auto* copy = new (std::nothrow) VertexProgramImpl();
    if (copy == nullptr) return kStatusNoMemory;
    // The copy is a separate resource that shares the shader and input layout with its source, so
    // either can be released without affecting the other. Nothing is compiled or validated again.
    copy->m_program = from->m_program;
    copy->m_vertexShader = from->m_vertexShader;
    copy->m_inputLayout = from->m_inputLayout;
    std::copy(std::begin(from->m_strides), std::end(from->m_strides), std::begin(copy->m_strides));
    std::copy(std::begin(from->m_offsets), std::end(from->m_offsets), std::begin(copy->m_offsets));
    copy->m_streamCount = from->m_streamCount;
    *out = copy;
    return 0;
}

int32_t GraphicsLoaderImpl::CloneFragmentProgram(FragmentProgram** out, FragmentProgram* source) {
    auto* from = dynamic_cast<FragmentProgramImpl*>(source);
    if (out == nullptr || from == nullptr) return kStatusNullArgument;
    auto* copy = new (std::nothrow) FragmentProgramImpl();
    if (copy == nullptr) return kStatusNoMemory;
    copy->m_program = from->m_program;
    // The blend description is const, so sharing it is enough: neither program can change it for
    // the other.
    copy->m_blendState = from->m_blendState;
    copy->m_pixelShader = from->m_pixelShader;
    *out = copy;
    return 0;
}

// With null code the constructor returns early, leaving no parameters and no uniform buffer. The
// result is null when memory runs out, and CreateVertexProgram refuses such a program because it
// has no code.
Program* GraphicsLoaderImpl::CreateEmptyProgram() { return new (std::nothrow) ProgramImpl(this, nullptr); }
// This and the next two entry points behave alike, and each call makes a new program.
Program* GraphicsLoaderImpl::CreateEmptyProgram18() { return CreateEmptyProgram(); }
Program* GraphicsLoaderImpl::CreateEmptyProgram19() { return CreateEmptyProgram(); }
Program* GraphicsLoaderImpl::CreateEmptyProgram20() { return CreateEmptyProgram(); }

}  // namespace sce::SampleUtil::Graphics::Impl
