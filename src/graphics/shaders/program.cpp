/*
 * Turns compiled stage code into a list of parameters that can be looked up, together with the
 * uniform buffer their values go to. The ProgramImpl constructor does this once: it reflects the
 * parameters, looks up the size of the default uniform block and asks the loader for a buffer of
 * that size. Lookups then return pointers into the program's own parameter vector, so they are
 * valid only while the program lives and the vector is unchanged. A parameter stores no value; it
 * copies the caller's bytes to its location within a mapped buffer.
 */
#include "graphics/shaders/program.h"

#include "graphics/core/buffer.h"
#include "graphics/core/graphics_loader.h"
#include "graphics/shaders/program_reflection.h"
#include "platform/gpu/shader.h"
#include "platform/gpu/types.h"
#include "platform/os/log_sink.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace sce::SampleUtil::Graphics {

Parameter::~Parameter() = default;
Program::~Program() = default;
VertexProgram::~VertexProgram() = default;
FragmentProgram::~FragmentProgram() = default;

namespace Dx11 {
ParameterCg::~ParameterCg() = default;
ProgramCg::~ProgramCg() = default;
}  // namespace Dx11

uint32_t GetDataTypeSize(int32_t dataType) {
    switch (dataType) {
    case kParameterDataFloat:
    case kParameterDataUint32:
    case kParameterDataInt32:
        return 4;
    case kParameterDataHalf:
    case kParameterDataInt16:
    case kParameterDataUint16:
        return 2;
    case kParameterDataInt8:
    case kParameterDataUint8:
        return 1;
    // A size of 0 makes a uniform of such a type 0 bytes long, so writing it copies nothing.
    default:
        return 0;
    }
}

namespace Impl {

uint32_t ParameterImpl::GetUniformByteSize() const {
    if (m_kind != kParameterKindUniform) return 0;
    // For example, an array of 4 elements with 3 float components gives 4 x 3 x 4 = 48 bytes, with
    // no padding counted.
    return m_arraySize * m_componentCount * GetDataTypeSize(m_dataType);
}

void ParameterImpl::WriteUniformBytes(void* base, const void* values, uint32_t available) const {
    if (m_kind != kParameterKindUniform || base == nullptr || values == nullptr) return;
    // The smaller size keeps the copy from reading past the values and from running over the
    // uniform that follows.
    const uint32_t bytes = std::min(GetUniformByteSize(), available);
    if (bytes != 0) std::memcpy(static_cast<uint8_t*>(base) + m_location, values, bytes);
}

int32_t ParameterImpl::WriteToUniformBuffer(void* base, const void* values) {
    WriteUniformBytes(base, values, GetUniformByteSize());
    return 0;
}

ProgramImpl::ProgramImpl(GraphicsLoader* loader, std::shared_ptr<plat::gpu::Shader> code)
    : m_loader(loader), m_code(std::move(code)) {
    if (!m_code) return;
    const StageInterface stage{m_code->Attributes(), m_code->UniformBlocks(), m_code->Uniforms(), m_code->Samplers()};
    m_parameters = ReflectStageParameters(stage);
    m_parameterCount = static_cast<uint32_t>(m_parameters.size());

    uint32_t size = 0;
    // Without a default block the program remains usable: its parameters are kept, the buffer
    // stays null and its size 0.
    if (!FindDefaultUniformBlockSize(m_code->UniformBlocks(), size)) {
        plat::os::LogOut("size=%d, hr = %#x\n", 0, plat::gpu::kFail);
        return;
    }
    m_defaultUniformBufferSize = size;
    if (m_loader != nullptr) m_loader->CreateUniformBuffer(&m_defaultUniformBuffer, size);
}

ProgramImpl::~ProgramImpl() { ReleaseResource(m_defaultUniformBuffer); }

bool ProgramImpl::HasCode() { return m_code != nullptr; }

uint32_t ProgramImpl::GetParameterCount() { return m_parameterCount; }

Parameter* ProgramImpl::FindParameter(const char* name) {
    if (name == nullptr) return nullptr;
    for (ParameterImpl& parameter : m_parameters) {
        if (parameter.m_name == name) return &parameter;
    }
    return nullptr;
}

// The kind is not checked. Parameters other than vertex inputs report semantic 0, so a search for
// 0 can return one of them.
Parameter* ProgramImpl::FindParameterBySemantic(int32_t semantic, int32_t semanticIndex) {
    for (ParameterImpl& parameter : m_parameters) {
        if (parameter.GetSemantic() == semantic && parameter.GetSemanticIndex() == semanticIndex) return &parameter;
    }
    return nullptr;
}

Parameter* ProgramImpl::GetParameter(uint32_t index) {
    return index < m_parameterCount ? &m_parameters[index] : nullptr;
}

VertexProgramImpl::VertexProgramImpl() = default;
VertexProgramImpl::~VertexProgramImpl() = default;
FragmentProgramImpl::FragmentProgramImpl() = default;
FragmentProgramImpl::~FragmentProgramImpl() = default;

}  // namespace Impl

}  // namespace sce::SampleUtil::Graphics
