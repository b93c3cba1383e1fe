// Shader programs as the graphics context binds them: a Program is the code of one stage with its reflected
// parameters and its default uniform buffer, a VertexProgram the vertex stage with the input layout of a vertex
// format and the stride of every stream, a FragmentProgram the fragment stage with an optional blend state.
//
// Code is GLSL 330 source of one stage, compiled by the loader slots that make programs (program_loader.cpp). How
// the source names its inputs, uniform blocks and samplers so that reflection finds semantics, constant buffers and
// bind points is written down in docs/architecture.md ("Shader programs").
//
// The context reads the implementation objects' fields when it draws.
#pragma once
#include "graphics/core/resource.h"
#include "graphics/core/vertex_attribute.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat::gpu {
class InputLayout;
class Shader;
struct BlendDesc;
}  // namespace plat::gpu

namespace sce::SampleUtil::Graphics {

class GraphicsLoader;
class UniformBuffer;

// What a parameter is.
enum ParameterKind : int32_t {
    kParameterKindVertexInput = 0,
    kParameterKindUniform = 1,
    kParameterKindSampler = 2,
    kParameterKindNone = 3,
};

// The type of a parameter's elements. Reflection gives 0, 3, 4 (uniforms and vertex inputs), 9 (samplers) and 10;
// the others exist for value blocks (the two types of each 16-bit and 8-bit pair are handled alike).
enum ParameterDataType : int32_t {
    kParameterDataFloat = 0,
    kParameterDataHalf = 1,
    kParameterDataZeroSize = 2,
    kParameterDataUint32 = 3,
    kParameterDataInt32 = 4,
    kParameterDataInt16 = 5,
    kParameterDataUint16 = 6,
    kParameterDataInt8 = 7,
    kParameterDataUint8 = 8,
    kParameterDataSampler = 9,
    kParameterDataUnknown = 10,
};

// Bytes of one element of a data type: 4 for 0, 3, 4; 2 for 1, 5, 6; 1 for 7, 8; 0 for every other code.
uint32_t GetDataTypeSize(int32_t dataType);

// One parameter of a program: a vertex input, a uniform of a constant buffer or a sampler. It lives inside its
// Program and is not reference-counted.
class Parameter {
public:
    virtual ~Parameter();
    virtual int32_t GetSemantic() = 0;  // the VertexAttributeSemantic of a vertex input, else 0
    virtual int32_t GetComponentCount() = 0;
    virtual int32_t GetArraySize() = 0;
    virtual bool IsInDefaultUniformBuffer() = 0;  // a uniform of constant buffer 0
    virtual int32_t GetLocation() = 0;
    virtual int32_t GetBufferIndex() = 0;
    virtual int32_t GetSemanticIndex() = 0;
    // A uniform copies array size x component count x element size bytes from values to base + location; other
    // kinds write nothing. Always 0.
    virtual int32_t WriteToUniformBuffer(void* base, const void* values) = 0;
    virtual const char* GetName() = 0;
    virtual int32_t GetKind() = 0;
    virtual bool IsValid() = 0;  // kind is not "none"
    virtual int32_t GetDataType() = 0;
};

class Program : public Resource {
public:
    ~Program() override;
    virtual bool HasCode() = 0;
    virtual uint32_t GetParameterCount() = 0;
    // The first parameter whose name equals `name` byte for byte; null when none does.
    virtual Parameter* FindParameter(const char* name) = 0;
    virtual Parameter* FindParameterBySemantic(int32_t semantic, int32_t semanticIndex) = 0;
    virtual Parameter* GetParameter(uint32_t index) = 0;  // null when index >= count
};

class VertexProgram : public Resource {
public:
    ~VertexProgram() override;
};

class FragmentProgram : public Resource {
public:
    ~FragmentProgram() override;
};

namespace Dx11 {

class ParameterCg : public Parameter {
public:
    ~ParameterCg() override;
};

class ProgramCg : public Program {
public:
    ~ProgramCg() override;
};

}  // namespace Dx11

namespace Impl {

class ParameterImpl final : public Dx11::ParameterCg {
public:
    int32_t GetSemantic() override { return static_cast<int32_t>(m_semantic); }
    int32_t GetComponentCount() override { return static_cast<int32_t>(m_componentCount); }
    int32_t GetArraySize() override { return static_cast<int32_t>(m_arraySize); }
    bool IsInDefaultUniformBuffer() override { return m_kind == kParameterKindUniform && m_bufferIndex == 0; }
    int32_t GetLocation() override { return static_cast<int32_t>(m_location); }
    int32_t GetBufferIndex() override { return static_cast<int32_t>(m_bufferIndex); }
    int32_t GetSemanticIndex() override { return static_cast<int32_t>(m_semanticIndex); }
    int32_t WriteToUniformBuffer(void* base, const void* values) override;
    const char* GetName() override { return m_name.c_str(); }
    int32_t GetKind() override { return m_kind; }
    bool IsValid() override { return m_kind != kParameterKindNone; }
    int32_t GetDataType() override { return m_dataType; }

    // Bytes a uniform takes in its buffer (array size x component count x element size); 0 for other kinds.
    uint32_t GetUniformByteSize() const;
    // WriteToUniformBuffer reading at most `available` bytes from values (a shorter value fills the start only).
    void WriteUniformBytes(void* base, const void* values, uint32_t available) const;

    std::string m_name;
    uint32_t m_semantic = 0;
    uint32_t m_semanticIndex = 0;
    uint32_t m_componentCount = 0;
    uint32_t m_arraySize = 0;
    int32_t m_kind = kParameterKindNone;
    int32_t m_dataType = 0;
    uint32_t m_bufferIndex = 0;
    uint32_t m_location = 0;
};

class ProgramImpl : public Dx11::ProgramCg, public ResourceImpl {
public:
    // Reflects the code's parameters and creates the default uniform buffer through the loader. Null code makes
    // an empty program: no parameters, no buffer.
    ProgramImpl(GraphicsLoader* loader, std::shared_ptr<plat::gpu::Shader> code);
    ~ProgramImpl() override;
    const char* GetTypeName() const override { return "Graphics::Program"; }

    bool HasCode() override;
    uint32_t GetParameterCount() override;
    Parameter* FindParameter(const char* name) override;
    Parameter* FindParameterBySemantic(int32_t semantic, int32_t semanticIndex) override;
    Parameter* GetParameter(uint32_t index) override;

    GraphicsLoader* m_loader = nullptr;
    uint32_t m_parameterCount = 0;
    std::vector<ParameterImpl> m_parameters;
    UniformBuffer* m_defaultUniformBuffer = nullptr;  // one reference owned
    uint32_t m_defaultUniformBufferSize = 0;
    std::shared_ptr<plat::gpu::Shader> m_code;
    uint32_t m_codeSize = 0;  // bytes of the source it was compiled from (diagnostics)
};

class VertexProgramImpl : public VertexProgram, public ResourceImpl {
public:
    VertexProgramImpl();
    ~VertexProgramImpl() override;
    const char* GetTypeName() const override { return "Graphics::VertexProgram"; }

    Program* m_program = nullptr;  // not owned
    std::shared_ptr<plat::gpu::Shader> m_vertexShader;
    std::shared_ptr<plat::gpu::InputLayout> m_inputLayout;
    uint32_t m_strides[32] = {};
    uint32_t m_offsets[32] = {};
    uint32_t m_streamCount = 0;
};

class FragmentProgramImpl : public FragmentProgram, public ResourceImpl {
public:
    FragmentProgramImpl();
    ~FragmentProgramImpl() override;
    const char* GetTypeName() const override { return "Graphics::FragmentProgram"; }

    Program* m_program = nullptr;  // not owned
    std::shared_ptr<const plat::gpu::BlendDesc> m_blendState;
    std::shared_ptr<plat::gpu::Shader> m_pixelShader;
};

}  // namespace Impl

}  // namespace sce::SampleUtil::Graphics
