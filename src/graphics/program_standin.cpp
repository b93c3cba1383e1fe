// Stand-in for the shader programs: programs hold code but no reflected parameters and no default uniform
// buffer, and the loader slots that build programs refuse. Replaced by the shader programs.
#include "graphics/graphics_loader.h"
#include "graphics/program.h"

#include "graphics/buffer.h"

#include <new>

namespace sce::SampleUtil::Graphics {

Program::~Program() = default;
VertexProgram::~VertexProgram() = default;
FragmentProgram::~FragmentProgram() = default;

namespace Dx11 {
ProgramCg::~ProgramCg() = default;
}

namespace Impl {

// The shader is shared and may be null, which is how CreateEmptyProgram makes a program without
// code. The loader is kept as a plain pointer.
ProgramImpl::ProgramImpl(GraphicsLoader* loader, std::shared_ptr<plat::gpu::Shader> code)
    : m_loader(loader), m_code(std::move(code)) {}

// Gives back the one reference held on the default uniform buffer. The shader reference in m_code
// drops by itself after this body.
ProgramImpl::~ProgramImpl() { ReleaseResource(m_defaultUniformBuffer); }

bool ProgramImpl::HasCode() { return m_code != nullptr; }
// A zero count agrees with the null lookups below: a loop bounded by it, such as the one in
// ParameterList::Initialize, never reaches a null parameter.
uint32_t ProgramImpl::GetParameterCount() { return 0; }
Parameter* ProgramImpl::FindParameter(const char*) { return nullptr; }
Parameter* ProgramImpl::FindParameterBySemantic(int32_t, int32_t) { return nullptr; }
Parameter* ProgramImpl::GetParameter(uint32_t) { return nullptr; }

VertexProgramImpl::VertexProgramImpl() = default;
// The shared shader and input layout are let go here, but m_program is left alone because this
// object does not own it.
VertexProgramImpl::~VertexProgramImpl() = default;
FragmentProgramImpl::FragmentProgramImpl() = default;
FragmentProgramImpl::~FragmentProgramImpl() = default;

int32_t GraphicsLoaderImpl::CreateVertexStageProgram(Program**, const void*, uint32_t, int32_t) { return -1; }
int32_t GraphicsLoaderImpl::CreateFragmentStageProgram(Program**, const void*, uint32_t, int32_t) { return -1; }
int32_t GraphicsLoaderImpl::CreateVertexProgram(VertexProgram**, Program*, const VertexAttribute*, uint32_t,
                                                const uint32_t*, uint32_t) {
    return -1;
}
int32_t GraphicsLoaderImpl::CreateFragmentProgram(FragmentProgram**, Program*, Program*, const BlendPreset*) {
    return -1;
}
int32_t GraphicsLoaderImpl::CloneVertexProgram(VertexProgram**, VertexProgram*) { return -1; }
int32_t GraphicsLoaderImpl::CloneFragmentProgram(FragmentProgram**, FragmentProgram*) { return -1; }

// Allocation failure gives null instead of an exception, so callers must check the result. A
// successful program answers false from HasCode.
Program* GraphicsLoaderImpl::CreateEmptyProgram() { return new (std::nothrow) ProgramImpl(this, nullptr); }
// This and the next two slots forward to the same function, so a change there reaches all four.
Program* GraphicsLoaderImpl::CreateEmptyProgram18() { return CreateEmptyProgram(); }
Program* GraphicsLoaderImpl::CreateEmptyProgram19() { return CreateEmptyProgram(); }
Program* GraphicsLoaderImpl::CreateEmptyProgram20() { return CreateEmptyProgram(); }

}  // namespace Impl

}  // namespace sce::SampleUtil::Graphics
