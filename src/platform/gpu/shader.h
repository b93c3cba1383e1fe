// Shader stages compiled from GLSL 330 source, with what GL introspection finds in them, and the input layouts that
// feed a vertex stage.
//
// A stage is compiled alone and linked alone once to be reflected. The context links a vertex and a fragment stage
// into one GL program the first time they are drawn together, binding each stage's uniform blocks and samplers to
// that stage's own slots and units (the two stages' bindings are separate, as the graphics library expects), so the
// two stages must not declare a uniform block or sampler of the same name.
//
// Vertex inputs are matched by name: an input called "TEXCOORD1" is semantic "TEXCOORD" with index 1, one called
// "POSITION" is semantic "POSITION" with index 0 (see SplitSemantic). Names starting with "gl_" are built-ins.
#pragma once
#include "platform/gpu/types.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plat::gpu {

enum class ShaderDataType : uint8_t { Float, Int, Uint, Bool, Sampler, Other };

struct ShaderAttribute {
    std::string name;
    int32_t location = -1;
    ShaderDataType type = ShaderDataType::Float;
    uint32_t components = 1;  // per column; a mat4 input has 4 components and 4 columns
    uint32_t columns = 1;
    uint32_t arraySize = 1;
};

struct ShaderUniformBlock {
    std::string name;
    uint32_t size = 0;  // bytes, as the std140 layout gives it
    uint32_t slot = 0;  // the stage's uniform-buffer slot it reads
};

struct ShaderUniform {
    std::string name;      // without a trailing "[0]"; members of instanced blocks keep their "Block." prefix
    int32_t block = -1;    // index into UniformBlocks(); -1 for a uniform outside every block
    uint32_t offset = 0;   // bytes from the start of its block
    ShaderDataType type = ShaderDataType::Float;
    uint32_t components = 1;  // rows of a matrix, size of a vector, 1 for a scalar
    uint32_t columns = 1;
    uint32_t arraySize = 1;
    uint32_t arrayStride = 0;
    uint32_t matrixStride = 0;
    bool rowMajor = false;
};

struct ShaderSampler {
    std::string name;  // without a trailing "[0]"
    uint32_t arraySize = 1;
    uint32_t unit = 0;  // the stage's texture unit of element 0; elements take the units after it
    bool multisampled = false;
};

class Shader {
public:
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    Stage GetStage() const { return stage_; }
    uint32_t Name() const { return name_; }  // the GL shader object
    uint64_t Serial() const { return serial_; }

    const std::vector<ShaderAttribute>& Attributes() const { return attributes_; }  // vertex stage; by location
    const std::vector<ShaderUniformBlock>& UniformBlocks() const { return blocks_; }
    const std::vector<ShaderUniform>& Uniforms() const { return uniforms_; }
    const std::vector<ShaderSampler>& Samplers() const { return samplers_; }

    // Slots and units start in reflection order (blocks 0, 1, ...; samplers one unit per element). These change
    // them; false when no block or sampler has the name. Programs already linked pick the change up at their next
    // draw.
    bool SetUniformBlockSlot(std::string_view name, uint32_t slot);
    bool SetSamplerUnit(std::string_view name, uint32_t unit);
    uint32_t BindingVersion() const { return bindingVersion_; }

private:
    friend class Device;
    Shader(Stage stage, uint32_t name, uint64_t serial) : stage_(stage), name_(name), serial_(serial) {}

    Stage stage_;
    uint32_t name_ = 0;
    uint64_t serial_ = 0;
    uint32_t bindingVersion_ = 0;
    std::vector<ShaderAttribute> attributes_;
    std::vector<ShaderUniformBlock> blocks_;
    std::vector<ShaderUniform> uniforms_;
    std::vector<ShaderSampler> samplers_;
};

// Splits an input name into its semantic and index: trailing decimal digits are the index (0 when there are none).
struct SemanticName {
    std::string_view semantic;
    uint32_t index = 0;
};
SemanticName SplitSemantic(std::string_view name);

// One element of a vertex format: which input it feeds (semantic and index, compared without regard to letter
// case), its format, the stream (input slot) it is read from, its byte offset in a vertex of that stream, and
// whether the stream advances per instance instead of per vertex.
struct InputElement {
    std::string_view semanticName;
    uint32_t semanticIndex = 0;
    Format format = Format::Unknown;
    uint32_t inputSlot = 0;
    uint32_t byteOffset = 0;
    bool perInstance = false;
};

class InputLayout {
public:
    ~InputLayout();
    InputLayout(const InputLayout&) = delete;
    InputLayout& operator=(const InputLayout&) = delete;

    struct Element {
        std::string semantic;  // upper case
        uint32_t semanticIndex = 0;
        Format format = Format::Unknown;
        uint32_t inputSlot = 0;
        uint32_t byteOffset = 0;
        bool perInstance = false;
    };
    const std::vector<Element>& Elements() const { return elements_; }
    // The element feeding a vertex input of this name (see SplitSemantic), or null.
    const Element* Find(std::string_view inputName) const;

private:
    friend class Device;
    InputLayout() = default;
    std::vector<Element> elements_;
};

}  // namespace plat::gpu
