// How a compiled stage becomes a program's parameter list, and the tables that turn vertex attributes into input
// elements. The functions work on the layer's reflection records, so they can be checked without a GPU.
//
// Numbering (see docs/architecture.md, "Shader programs"): a uniform block is the constant buffer its name's
// trailing decimal number gives (below 14, first come in name order); blocks without a usable number take the
// lowest free numbers in name order. Samplers take texture units in the byte order of their names, an array one
// unit per element.
#pragma once
#include "graphics/shaders/program.h"
#include "platform/gpu/shader.h"
#include "platform/gpu/types.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace sce::SampleUtil::Graphics::Impl {

// The input-layout name of a VertexAttributeSemantic: "NONE" for 0 and for every code above 14.
const char* VertexSemanticName(uint32_t semantic);
// The semantic whose name equals `name` exactly (case-sensitive, whole string); 0 when none does.
uint32_t VertexSemanticFromName(std::string_view name);
// The format of an attribute's component type and count; combinations without a format of their own are R32_FLOAT.
plat::gpu::Format VertexAttributeFormat(uint32_t componentType, uint32_t componentCount);

// What reflection reads of one stage: its vertex inputs (ordered by location), its uniform blocks with their
// constant-buffer numbers in `slot`, its block members and its samplers with their bind points in `unit`.
struct StageInterface {
    std::span<const plat::gpu::ShaderAttribute> attributes;
    std::span<const plat::gpu::ShaderUniformBlock> blocks;
    std::span<const plat::gpu::ShaderUniform> uniforms;
    std::span<const plat::gpu::ShaderSampler> samplers;
};

// The constant-buffer number of each block (entry i for blocks[i]) and the unit of each sampler.
std::vector<uint32_t> NumberUniformBlocks(std::span<const plat::gpu::ShaderUniformBlock> blocks);
std::vector<uint32_t> NumberSamplers(std::span<const plat::gpu::ShaderSampler> samplers);
// Gives the compiled stage those numbers as its uniform-buffer slots and texture units.
void ArrangeStageBindings(plat::gpu::Shader& shader);

// Bytes a block member takes: the array stride for every element but the last, the matrix stride for every column
// (row of a row-major matrix) but the last, and 4 bytes per component of the last.
uint32_t UniformVariableSize(const plat::gpu::ShaderUniform& uniform);

// The parameters in list order: vertex inputs, then the members of each constant buffer in number order (by offset),
// then the samplers by unit. Members outside every block are not parameters.
std::vector<ParameterImpl> ReflectStageParameters(const StageInterface& stage);

// The size of constant buffer 0, or false when the stage has none.
bool FindDefaultUniformBlockSize(std::span<const plat::gpu::ShaderUniformBlock> blocks, uint32_t& size);

}  // namespace sce::SampleUtil::Graphics::Impl
