// Shader programs as the graphics context binds them: a Program is the code of one stage, a VertexProgram the
// vertex stage with the input layout of a vertex format and the stride of every stream, a FragmentProgram the
// fragment stage with an optional blend state.
//
// The context reads the implementation objects' fields when it draws. Reflection of parameters and the loader
// slots that build programs from code come with the shader programs; until then program_standin.cpp keeps the
// slots answering "not available".
#pragma once
#include "graphics/resource.h"
#include "graphics/vertex_attribute.h"

#include <cstdint>
#include <memory>

namespace plat::gpu {
class InputLayout;
class Shader;
struct BlendDesc;
}  // namespace plat::gpu

namespace sce::SampleUtil::Graphics {

class GraphicsLoader;
class Parameter;
class UniformBuffer;

class Program : public Resource {
public:
    ~Program() override;
    virtual bool HasCode() = 0;
    virtual uint32_t GetParameterCount() = 0;
    virtual Parameter* FindParameter(const char* name) = 0;
    virtual Parameter* FindParameterBySemantic(int32_t semantic, int32_t semanticIndex) = 0;
    virtual Parameter* GetParameter(uint32_t index) = 0;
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

class ProgramCg : public Program {
public:
    ~ProgramCg() override;
};

}  // namespace Dx11

namespace Impl {

class ParameterImpl;

class ProgramImpl : public Dx11::ProgramCg, public ResourceImpl {
public:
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
    ParameterImpl* m_parameters = nullptr;
    UniformBuffer* m_defaultUniformBuffer = nullptr;  // one reference owned
    uint32_t m_defaultUniformBufferSize = 0;
    std::shared_ptr<plat::gpu::Shader> m_code;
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
