/*
 * Turns the reflection records of a compiled shader stage into a program's flat parameter list,
 * after giving its uniform blocks and samplers binding numbers that depend on their names.
 * ArrangeStageBindings derives those numbers and writes them to the shader; it has to run before
 * ReflectStageParameters reads the records, because that function sorts by slot and unit. The list
 * then gets one ParameterImpl per attribute, block member and sampler. No state is kept between
 * calls.
 */
#include "graphics/shaders/program_reflection.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace sce::SampleUtil::Graphics::Impl {

namespace {

using plat::gpu::Format;

// The position of a name is its semantic code, so the entries must not be reordered: "POSITION" is
// 11 and "TEXCOORD" is 14.
constexpr std::array<const char*, 15> kVertexSemanticNames = {
    "NONE",     "ATTR",     "BCOL",      "BINORMAL", "BLENDINDICES", "BLENDWEIGHT", "COLOR",   "DIFFUSE",
    "FOGCOORD", "NORMAL",   "POINTSIZE", "POSITION", "SPECULAR",     "TANGENT",     "TEXCOORD",
};

// Formats by component type (rows 0-9) for 1, 2 and 4 components.
constexpr std::array<std::array<Format, 3>, 10> kVertexFormats = {{
    {Format::R8_UINT, Format::R8G8_UINT, Format::R8G8B8A8_UINT},
    {Format::R8_SINT, Format::R8G8_SINT, Format::R8G8B8A8_SINT},
    {Format::R16_UINT, Format::R16G16_UINT, Format::R16G16B16A16_UINT},
    {Format::R16_SINT, Format::R16G16_SINT, Format::R16G16B16A16_SINT},
    {Format::R8_UNORM, Format::R8G8_UNORM, Format::R8G8B8A8_UNORM},
    {Format::R8_SNORM, Format::R8G8_SNORM, Format::R8G8B8A8_SNORM},
    {Format::R16_UNORM, Format::R16G16_UNORM, Format::R16G16B16A16_UNORM},
    {Format::R16_SNORM, Format::R16G16_SNORM, Format::R16G16B16A16_SNORM},
    {Format::R16_FLOAT, Format::R16G16_FLOAT, Format::R16G16B16A16_FLOAT},
    {Format::R32_FLOAT, Format::R32G32_FLOAT, Format::R32G32B32A32_FLOAT},
}};

constexpr uint32_t kComponentTypeFloat32 = 9;
constexpr uint32_t kNumberedBlockLimit = 14;  // uniform-buffer slots of a stage

// Indices of `items` in the byte order of their names (stable for equal names).
template <typename Item>
std::vector<std::size_t> IndicesByName(std::span<const Item> items) {
    // Sorting indices instead of the items lets callers write each result back at the item's
    // original position.
    std::vector<std::size_t> order(items.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return items[a].name < items[b].name; });
    return order;
}

int32_t AttributeDataType(plat::gpu::ShaderDataType type) {
    switch (type) {
    case plat::gpu::ShaderDataType::Float:
        return kParameterDataFloat;
    case plat::gpu::ShaderDataType::Int:
        return kParameterDataInt32;
    case plat::gpu::ShaderDataType::Uint:
        return kParameterDataUint32;
    default:
        return kParameterDataUnknown;
    }
}

ParameterImpl MakeAttributeParameter(const plat::gpu::ShaderAttribute& attribute) {
    const plat::gpu::SemanticName split = plat::gpu::SplitSemantic(attribute.name);
    ParameterImpl parameter;
    // The semantic part must match a table name exactly: "TEXCOORD1" gives code 14 with index 1,
    // and an unknown name gives 0.
    parameter.m_semantic = VertexSemanticFromName(split.semantic);
    parameter.m_semanticIndex = split.index;
    parameter.m_location = attribute.location > 0 ? static_cast<uint32_t>(attribute.location) : 0;
    parameter.m_dataType = AttributeDataType(attribute.type);
    parameter.m_componentCount = 4;
    parameter.m_arraySize = 0;
    parameter.m_kind = kParameterKindVertexInput;
    parameter.m_bufferIndex = 0;
    return parameter;
}

ParameterImpl MakeUniformParameter(const plat::gpu::ShaderUniform& uniform, uint32_t bufferIndex) {
    ParameterImpl parameter;
    std::string_view name = uniform.name;
    // Only members of buffer 0 lose one leading underscore: "_tint" is listed as "tint" there but
    // keeps its full name in other buffers.
    if (bufferIndex == 0 && !name.empty() && name.front() == '_') name.remove_prefix(1);
    parameter.m_name.assign(name);
    // The size includes the padding between matrix columns and array elements, so this is the
    // number of floats spanned, not declared. A 3x3 matrix with a stride of 16 spans 2 * 16 + 12 =
    // 44 bytes and gives 11. Arrays are covered by this count too, and m_arraySize stays 1 for
    // them.
    parameter.m_componentCount = UniformVariableSize(uniform) / 4;
    parameter.m_arraySize = 1;
    parameter.m_kind = kParameterKindUniform;
    parameter.m_dataType = kParameterDataFloat;
    parameter.m_bufferIndex = bufferIndex;
    parameter.m_location = uniform.offset;
    return parameter;
}

ParameterImpl MakeSamplerParameter(const plat::gpu::ShaderSampler& sampler) {
    ParameterImpl parameter;
    std::string_view name = sampler.name;
    if (name.starts_with("$_")) name.remove_prefix(2);
    parameter.m_name.assign(name);
    parameter.m_componentCount = 1;
    parameter.m_arraySize = sampler.arraySize;
    parameter.m_kind = kParameterKindSampler;
    parameter.m_dataType = kParameterDataSampler;
    parameter.m_bufferIndex = 0;
    parameter.m_location = sampler.unit;
    return parameter;
}

}  // namespace

const char* VertexSemanticName(uint32_t semantic) {
    return semantic < kVertexSemanticNames.size() ? kVertexSemanticNames[semantic] : kVertexSemanticNames[0];
}

uint32_t VertexSemanticFromName(std::string_view name) {
    for (uint32_t code = 0; code < kVertexSemanticNames.size(); ++code) {
        if (name == kVertexSemanticNames[code]) return code;
    }
    return 0;
}

Format VertexAttributeFormat(uint32_t componentType, uint32_t componentCount) {
    if (componentType >= kVertexFormats.size()) return Format::R32_FLOAT;
    switch (componentCount) {
    case 1:
        return kVertexFormats[componentType][0];
    case 2:
        return kVertexFormats[componentType][1];
    case 3:
        // Only the 32-bit float row has a three-component format. Type 4 with 3 components falls
        // back to R32_FLOAT, while type 4 with 4 components gives R8G8B8A8_UNORM.
        return componentType == kComponentTypeFloat32 ? Format::R32G32B32_FLOAT : Format::R32_FLOAT;
    case 4:
        return kVertexFormats[componentType][2];
    default:
        return Format::R32_FLOAT;
    }
}

// Works in two passes over the name order: the first grants the numbers that names ask for, the
// second fills the gaps, so an unnumbered block cannot take a number a later name needs. With "A",
// "Cb2" and "Light2", the first pass gives 2 to Cb2 and skips Light2, as 2 is taken; the second
// gives 0 to A and 1 to Light2.
std::vector<uint32_t> NumberUniformBlocks(std::span<const plat::gpu::ShaderUniformBlock> blocks) {
    std::vector<uint32_t> numbers(blocks.size(), 0);
    std::vector<bool> numbered(blocks.size(), false);
    std::vector<bool> taken;
    const std::vector<std::size_t> order = IndicesByName(blocks);
    for (std::size_t i : order) {
        const std::string_view name = blocks[i].name;
        const plat::gpu::SemanticName split = plat::gpu::SplitSemantic(name);
        // Whether the name carries a number is read from the length the split removed, not from
        // the index it returned.
        const std::size_t digits = name.size() - split.semantic.size();
        if (digits == 0 || split.index >= kNumberedBlockLimit) continue;
        if (split.index < taken.size() && taken[split.index]) continue;
        if (taken.size() <= split.index) taken.resize(split.index + 1, false);
        taken[split.index] = true;
        numbers[i] = split.index;
        numbered[i] = true;
    }
    uint32_t next = 0;
    for (std::size_t i : order) {
        if (numbered[i]) continue;
        while (next < taken.size() && taken[next]) ++next;
        if (taken.size() <= next) taken.resize(next + 1, false);
        taken[next] = true;
        numbers[i] = next;
    }
    return numbers;
}

std::vector<uint32_t> NumberSamplers(std::span<const plat::gpu::ShaderSampler> samplers) {
    std::vector<uint32_t> units(samplers.size(), 0);
    uint32_t next = 0;
    for (std::size_t i : IndicesByName(samplers)) {
        units[i] = next;
        // Advancing by at least 1 keeps a sampler with array size 0 from sharing its unit with the
        // next one: sizes 3, 0 and 1 in name order get units 0, 3 and 4.
        next += std::max<uint32_t>(samplers[i].arraySize, 1);
    }
    return units;
}

void ArrangeStageBindings(plat::gpu::Shader& shader) {
    // Both numberings are finished before a setter runs and follow the record order, so slots[i]
    // and units[i] belong to the i-th copied name.
    const std::vector<uint32_t> slots = NumberUniformBlocks(shader.UniformBlocks());
    const std::vector<uint32_t> units = NumberSamplers(shader.Samplers());
    // Copies of the names: the setters change the records the spans look at.
    std::vector<std::string> blockNames;
    for (const plat::gpu::ShaderUniformBlock& block : shader.UniformBlocks()) blockNames.push_back(block.name);
    std::vector<std::string> samplerNames;
    for (const plat::gpu::ShaderSampler& sampler : shader.Samplers()) samplerNames.push_back(sampler.name);
    for (std::size_t i = 0; i < blockNames.size(); ++i) shader.SetUniformBlockSlot(blockNames[i], slots[i]);
    for (std::size_t i = 0; i < samplerNames.size(); ++i) shader.SetSamplerUnit(samplerNames[i], units[i]);
}

uint32_t UniformVariableSize(const plat::gpu::ShaderUniform& uniform) {
    // Counts of zero are raised to 1, because the subtractions of 1 below are unsigned and would
    // wrap.
    const uint32_t rows = std::max<uint32_t>(uniform.components, 1);
    const uint32_t columns = std::max<uint32_t>(uniform.columns, 1);
    uint32_t element = 0;
    if (columns == 1) {
        element = rows * 4;
    } else if (uniform.rowMajor) {
        // For a matrix, `components` is the row count. With 3 rows, 4 columns and a stride of 16,
        // row-major takes 2 * 16 + 16 = 48 bytes and column-major 3 * 16 + 12 = 60.
        element = (rows - 1) * uniform.matrixStride + columns * 4;
    } else {
        element = (columns - 1) * uniform.matrixStride + rows * 4;
    }
    const uint32_t count = std::max<uint32_t>(uniform.arraySize, 1);
    return (count - 1) * uniform.arrayStride + element;
}

std::vector<ParameterImpl> ReflectStageParameters(const StageInterface& stage) {
    std::vector<ParameterImpl> parameters;
    for (const plat::gpu::ShaderAttribute& attribute : stage.attributes) {
        parameters.push_back(MakeAttributeParameter(attribute));
    }

    // A uniform refers to its block by index in stage.blocks, not by slot, so the indices are
    // sorted and the records stay where they are.
    std::vector<std::size_t> blockOrder(stage.blocks.size());
    std::iota(blockOrder.begin(), blockOrder.end(), std::size_t{0});
    std::stable_sort(blockOrder.begin(), blockOrder.end(),
                     [&](std::size_t a, std::size_t b) { return stage.blocks[a].slot < stage.blocks[b].slot; });
    std::vector<const plat::gpu::ShaderUniform*> members;
    for (std::size_t block : blockOrder) {
        members.clear();
        for (const plat::gpu::ShaderUniform& uniform : stage.uniforms) {
            // A negative block index matches nothing here, which is how members outside the blocks
            // drop out.
            if (uniform.block == static_cast<int32_t>(block)) members.push_back(&uniform);
        }
        std::stable_sort(members.begin(), members.end(),
                         [](const auto* a, const auto* b) { return a->offset < b->offset; });
        for (const plat::gpu::ShaderUniform* uniform : members) {
            parameters.push_back(MakeUniformParameter(*uniform, stage.blocks[block].slot));
        }
    }

    std::vector<const plat::gpu::ShaderSampler*> samplers;
    for (const plat::gpu::ShaderSampler& sampler : stage.samplers) samplers.push_back(&sampler);
    std::stable_sort(samplers.begin(), samplers.end(), [](const auto* a, const auto* b) { return a->unit < b->unit; });
    for (const plat::gpu::ShaderSampler* sampler : samplers) parameters.push_back(MakeSamplerParameter(*sampler));
    return parameters;
}

bool FindDefaultUniformBlockSize(std::span<const plat::gpu::ShaderUniformBlock> blocks, uint32_t& size) {
    for (const plat::gpu::ShaderUniformBlock& block : blocks) {
        // The first block in slot 0 wins; without one, `size` is left as the caller set it.
        if (block.slot == 0) {
            size = block.size;
            return true;
        }
    }
    return false;
}

}  // namespace sce::SampleUtil::Graphics::Impl
