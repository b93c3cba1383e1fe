/*
 * Compiles one GLSL stage, links it alone in a short-lived program and reads back its inputs,
 * uniform blocks, uniforms and samplers through GL queries. CreateShader drives this: the Reflect
 * functions fill the new Shader's lists while that program exists, and it is deleted once they are
 * done. Later slot and unit changes touch only those lists and raise a version counter.
 * CreateInputLayout needs a finished vertex Shader, because it looks up an element for each
 * reflected attribute.
 */
#include "platform/gpu/shader.h"

#include "platform/gpu/context.h"
#include "platform/gpu/device.h"
#include "platform/gpu/internal.h"
#include "platform/gpu/tables.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace plat::gpu {

namespace {

// Matrices are described by column, so components is the row count. GLSL names them columns first:
// GL_FLOAT_MAT2x3 has 2 columns of 3 rows and is stored as components 3, columns 2.
struct GlTypeShape {
    GLenum type;
    ShaderDataType dataType;
    uint8_t components;
    uint8_t columns;
};

// Shapes of the GLSL types a stage can expose; samplers are recognised separately.
constexpr GlTypeShape kGlTypeShapes[] = {
    {GL_FLOAT, ShaderDataType::Float, 1, 1},
    {GL_FLOAT_VEC2, ShaderDataType::Float, 2, 1},
    {GL_FLOAT_VEC3, ShaderDataType::Float, 3, 1},
    {GL_FLOAT_VEC4, ShaderDataType::Float, 4, 1},
    {GL_INT, ShaderDataType::Int, 1, 1},
    {GL_INT_VEC2, ShaderDataType::Int, 2, 1},
    {GL_INT_VEC3, ShaderDataType::Int, 3, 1},
    {GL_INT_VEC4, ShaderDataType::Int, 4, 1},
    {GL_UNSIGNED_INT, ShaderDataType::Uint, 1, 1},
    {GL_UNSIGNED_INT_VEC2, ShaderDataType::Uint, 2, 1},
    {GL_UNSIGNED_INT_VEC3, ShaderDataType::Uint, 3, 1},
    {GL_UNSIGNED_INT_VEC4, ShaderDataType::Uint, 4, 1},
    {GL_BOOL, ShaderDataType::Bool, 1, 1},
    {GL_BOOL_VEC2, ShaderDataType::Bool, 2, 1},
    {GL_BOOL_VEC3, ShaderDataType::Bool, 3, 1},
    {GL_BOOL_VEC4, ShaderDataType::Bool, 4, 1},
    {GL_FLOAT_MAT2, ShaderDataType::Float, 2, 2},
    {GL_FLOAT_MAT3, ShaderDataType::Float, 3, 3},
    {GL_FLOAT_MAT4, ShaderDataType::Float, 4, 4},
    {GL_FLOAT_MAT2x3, ShaderDataType::Float, 3, 2},
    {GL_FLOAT_MAT2x4, ShaderDataType::Float, 4, 2},
    {GL_FLOAT_MAT3x2, ShaderDataType::Float, 2, 3},
    {GL_FLOAT_MAT3x4, ShaderDataType::Float, 4, 3},
    {GL_FLOAT_MAT4x2, ShaderDataType::Float, 2, 4},
    {GL_FLOAT_MAT4x3, ShaderDataType::Float, 3, 4},
};

// The multisampled flag is written only when the result is true, so the caller must initialise it.
bool IsSamplerType(GLenum type, bool& multisampled) {
    switch (type) {
    case GL_SAMPLER_2D_MULTISAMPLE:
    case GL_INT_SAMPLER_2D_MULTISAMPLE:
    case GL_UNSIGNED_INT_SAMPLER_2D_MULTISAMPLE:
        multisampled = true;
        return true;
    case GL_SAMPLER_1D:
    case GL_SAMPLER_2D:
    case GL_SAMPLER_3D:
    case GL_SAMPLER_CUBE:
    case GL_SAMPLER_2D_SHADOW:
    case GL_SAMPLER_2D_ARRAY:
    case GL_SAMPLER_2D_RECT:
    case GL_INT_SAMPLER_2D:
    case GL_UNSIGNED_INT_SAMPLER_2D:
        multisampled = false;
        return true;
    default:
        return false;
    }
}

GlTypeShape ShapeOf(GLenum type) {
    for (const GlTypeShape& shape : kGlTypeShapes) {
        if (shape.type == type) return shape;
    }
    // An unlisted type becomes a single Other component, so reflection carries on instead of
    // failing the whole shader.
    return {type, ShaderDataType::Other, 1, 1};
}

// GL reports an array under the name of its first element: "weights[0]" becomes "weights". Only a
// suffix at the very end is cut, so "lights[0].color" stays whole. The size test comes first
// because the subtraction would wrap on a shorter name.
std::string TrimArraySuffix(std::string name) {
    if (name.size() > 3 && name.compare(name.size() - 3, 3, "[0]") == 0) name.resize(name.size() - 3);
    return name;
}

// GL's length counts the terminating null and is 0 when there is no log. Raising it to 1 keeps the
// buffer non-empty; the final resize then cuts at the first null, which gives an empty string in
// that case.
std::string ShaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    log.resize(std::strlen(log.c_str()));
    return log;
}

// Works as ShaderLog does, but on the link messages, so it must run before the program is deleted.
std::string ProgramLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetProgramInfoLog(program, length, nullptr, log.data());
    log.resize(std::strlen(log.c_str()));
    return log;
}

// The queried maximum includes the terminating null while the returned length does not: if "color"
// is the longest name, the buffer holds 6 characters and the result is resized to 5.
std::string ActiveUniformName(GLuint program, GLuint index) {
    GLint maxLength = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &maxLength);
    std::string name(static_cast<std::size_t>(std::max(maxLength, 1)), '\0');
    GLsizei length = 0;
    glGetActiveUniformName(program, index, maxLength, &length, name.data());
    name.resize(static_cast<std::size_t>(length));
    return name;
}

void ReflectAttributes(GLuint program, std::vector<ShaderAttribute>& out) {
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_ATTRIBUTES, &count);
    GLint maxLength = 0;
    glGetProgramiv(program, GL_ACTIVE_ATTRIBUTE_MAX_LENGTH, &maxLength);
    for (GLint i = 0; i < count; ++i) {
        GLint size = 0;
        GLenum type = 0;
        GLsizei length = 0;
        std::string name(static_cast<std::size_t>(std::max(maxLength, 1)), '\0');
        glGetActiveAttrib(program, static_cast<GLuint>(i), maxLength, &length, &size, &type, name.data());
        name.resize(static_cast<std::size_t>(length));
        name = TrimArraySuffix(std::move(name));
        // Built-ins such as gl_VertexID can be listed as active, but they have no attribute
        // location and no vertex stream feeds them. Skipping them also keeps CreateInputLayout
        // from demanding an element for them.
        if (name.rfind("gl_", 0) == 0) continue;
        const GlTypeShape shape = ShapeOf(type);
        ShaderAttribute attribute;
        attribute.location = glGetAttribLocation(program, name.c_str());
        attribute.name = std::move(name);
        attribute.type = shape.dataType;
        attribute.components = shape.components;
        attribute.columns = shape.columns;
        attribute.arraySize = static_cast<uint32_t>(std::max(size, 1));
        out.push_back(std::move(attribute));
    }
    // GL lists attributes in an order of its own, so the sort is what makes the list run by
    // location.
    std::sort(out.begin(), out.end(),
              [](const ShaderAttribute& a, const ShaderAttribute& b) { return a.location < b.location; });
}

// Entry i describes GL's block i. ShaderUniform::block indexes this list with GL's block index, so
// the entries must stay unsorted and none may be skipped. The starting slot is the same index.
void ReflectBlocks(GLuint program, std::vector<ShaderUniformBlock>& out) {
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORM_BLOCKS, &count);
    GLint maxLength = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORM_BLOCK_MAX_NAME_LENGTH, &maxLength);
    for (GLint i = 0; i < count; ++i) {
        std::string name(static_cast<std::size_t>(std::max(maxLength, 1)), '\0');
        GLsizei length = 0;
        glGetActiveUniformBlockName(program, static_cast<GLuint>(i), maxLength, &length, name.data());
        name.resize(static_cast<std::size_t>(length));
        GLint size = 0;
        glGetActiveUniformBlockiv(program, static_cast<GLuint>(i), GL_UNIFORM_BLOCK_DATA_SIZE, &size);
        out.push_back({std::move(name), static_cast<uint32_t>(size), static_cast<uint32_t>(i)});
    }
}

// Splits the active uniforms in two: samplers get texture units, everything else gets a place in a
// block. Each property is queried for one uniform at a time, so every call writes a single
// integer.
void ReflectUniforms(GLuint program, std::vector<ShaderUniform>& uniforms, std::vector<ShaderSampler>& samplers) {
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    uint32_t nextUnit = 0;
    for (GLint i = 0; i < count; ++i) {
        const GLuint index = static_cast<GLuint>(i);
        GLint type = 0, size = 0, block = 0, offset = 0, arrayStride = 0, matrixStride = 0, rowMajor = 0;
        glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_TYPE, &type);
        glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_SIZE, &size);
        glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_BLOCK_INDEX, &block);
        glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_OFFSET, &offset);
        glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_ARRAY_STRIDE, &arrayStride);
        glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_MATRIX_STRIDE, &matrixStride);
        glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_IS_ROW_MAJOR, &rowMajor);
        std::string name = TrimArraySuffix(ActiveUniformName(program, index));
        bool multisampled = false;
        if (IsSamplerType(static_cast<GLenum>(type), multisampled)) {
            ShaderSampler sampler;
            sampler.name = std::move(name);
            sampler.arraySize = static_cast<uint32_t>(std::max(size, 1));
            sampler.unit = nextUnit;
            sampler.multisampled = multisampled;
            // An array takes one unit per element: if a sampler array of 4 comes first, it holds
            // units 0 to 3 and the next sampler starts at 4.
            nextUnit += sampler.arraySize;
            samplers.push_back(std::move(sampler));
            continue;
        }
        const GlTypeShape shape = ShapeOf(static_cast<GLenum>(type));
        ShaderUniform uniform;
        uniform.name = std::move(name);
        uniform.block = block;
        // GL answers -1 for the offset and strides of a uniform outside every block, which would
        // turn into a huge unsigned number; such values become 0. The block index keeps its -1 as
        // the mark of such a uniform.
        uniform.offset = offset > 0 ? static_cast<uint32_t>(offset) : 0;
        uniform.type = shape.dataType;
        uniform.components = shape.components;
        uniform.columns = shape.columns;
        uniform.arraySize = static_cast<uint32_t>(std::max(size, 1));
        uniform.arrayStride = arrayStride > 0 ? static_cast<uint32_t>(arrayStride) : 0;
        uniform.matrixStride = matrixStride > 0 ? static_cast<uint32_t>(matrixStride) : 0;
        uniform.rowMajor = rowMajor != 0;
        uniforms.push_back(std::move(uniform));
    }
    // Uniforms outside every block come first, since their block is -1, then each block's members
    // by offset. The loose ones all have offset 0, so only a stable sort keeps them in GL's order.
    std::stable_sort(uniforms.begin(), uniforms.end(), [](const ShaderUniform& a, const ShaderUniform& b) {
        return a.block != b.block ? a.block < b.block : a.offset < b.offset;
    });
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // toupper is undefined for negative values other than EOF, and a plain char may be
        // negative, hence the casts.
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

// The context is told before the GL object goes, because GL may give a deleted name to a later
// shader.
Shader::~Shader() {
    if (Context* context = Context::Current()) context->Forget(this);
    if (name_ != 0) glDeleteShader(name_);
}

// The version goes up on every match, even when the slot is unchanged. An unknown name leaves
// everything as it was.
bool Shader::SetUniformBlockSlot(std::string_view name, uint32_t slot) {
    for (ShaderUniformBlock& block : blocks_) {
        if (block.name == name) {
            block.slot = slot;
            ++bindingVersion_;
            return true;
        }
    }
    return false;
}

// Sets the unit of element 0 and moves no other sampler. Moving an array of 4 to unit 2 makes it
// cover units 2 to 5, so the caller has to keep the ranges of different samplers apart.
bool Shader::SetSamplerUnit(std::string_view name, uint32_t unit) {
    for (ShaderSampler& sampler : samplers_) {
        if (sampler.name == name) {
            sampler.unit = unit;
            ++bindingVersion_;
            return true;
        }
    }
    return false;
}

// A layout owns no GL object, so telling the current context is all there is to do.
InputLayout::~InputLayout() {
    if (Context* context = Context::Current()) context->Forget(this);
}

// The first matching element wins if two share a semantic and index. The pointer refers into
// elements_ and lives no longer than the layout.
const InputLayout::Element* InputLayout::Find(std::string_view inputName) const {
    const SemanticName wanted = SplitSemantic(inputName);
    for (const Element& element : elements_) {
        if (element.semanticIndex == wanted.index && EqualsIgnoringCase(element.semantic, wanted.semantic)) {
            return &element;
        }
    }
    return nullptr;
}

// "TEXCOORD12" gives "TEXCOORD" and 12; "COLOR" gives "COLOR" and 0; a name made only of digits
// gives an empty semantic. The semantic is a view into the argument, so the caller's string must
// outlive the result.
SemanticName SplitSemantic(std::string_view name) {
    std::size_t end = name.size();
    while (end > 0 && std::isdigit(static_cast<unsigned char>(name[end - 1])) != 0) --end;
    SemanticName result;
    result.semantic = name.substr(0, end);
    const std::string_view digits = name.substr(end);
    uint64_t index = 0;
    // Only the first nine digits count. Their largest value, 999999999, fits in 32 bits, so a long
    // run of digits cannot overflow the index.
    for (char c : digits.substr(0, 9)) index = index * 10 + static_cast<uint32_t>(c - '0');
    result.index = static_cast<uint32_t>(index);
    return result;
}

// Both a compile and a link failure return kInvalidArg with GL's messages in log, if one was
// passed. The out pointer is assigned only on success, so a caller's earlier shader survives a
// failure.
Status Device::CreateShader(Stage stage, std::string_view source, std::shared_ptr<Shader>& out, std::string* log) {
    // Drops errors left by earlier calls, so that the check at the end sees only those raised
    // here.
    internal::TakeGlErrors();
    const GLuint shader = glCreateShader(stage == Stage::Vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
    if (shader == 0) return kOutOfMemory;
    // A string_view need not end in a null, so the length is passed along with the pointer.
    const GLchar* text = source.data();
    const GLint length = static_cast<GLint>(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == 0) {
        if (log != nullptr) *log = ShaderLog(shader);
        glDeleteShader(shader);
        return kInvalidArg;
    }
    // From here on the Shader owns the GL object, and the later failure returns leave its deletion
    // to the destructor. Before this point, and when the allocation fails, it must be deleted by
    // hand.
    std::shared_ptr<Shader> result(new (std::nothrow) Shader(stage, shader, nextShaderSerial_++));
    if (!result) {
        glDeleteShader(shader);
        return kOutOfMemory;
    }
    // The stage linked alone shows what it declares. Linked as a separable program its outputs count as read, so
    // inputs that only feed outputs stay visible (drivers without separable programs drop them).
    const GLuint program = glCreateProgram();
    if (epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_separate_shader_objects")) {
        glProgramParameteri(program, GL_PROGRAM_SEPARABLE, GL_TRUE);
    }
    glAttachShader(program, shader);
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == 0) {
        if (log != nullptr) *log = ProgramLog(program);
        glDeleteProgram(program);
        return kInvalidArg;
    }
    // A fragment stage's inputs come from the vertex stage rather than from vertex streams, so
    // they are not recorded as attributes.
    if (stage == Stage::Vertex) ReflectAttributes(program, result->attributes_);
    ReflectBlocks(program, result->blocks_);
    ReflectUniforms(program, result->uniforms_, result->samplers_);
    glDeleteProgram(program);
    // The queries return no status of their own; a failed one shows only here, and the
    // half-reflected shader is then dropped.
    if (internal::TakeGlErrors()) return kFail;
    if (log != nullptr) log->clear();
    out = std::move(result);
    return kOk;
}

Status Device::CreateInputLayout(std::span<const InputElement> elements, const Shader& vertexShader,
                                 std::shared_ptr<InputLayout>& out) {
    if (vertexShader.GetStage() != Stage::Vertex) return kInvalidArg;
    std::shared_ptr<InputLayout> layout(new (std::nothrow) InputLayout());
    if (!layout) return kOutOfMemory;
    for (const InputElement& element : elements) {
        const gl::FormatInfo* info = gl::FindFormat(element.format);
        // Vertex data can only use formats of the Color kind; depth formats, unlisted formats and
        // streams beyond the limit reject the whole layout.
        if (info == nullptr || info->kind != gl::FormatKind::Color || element.inputSlot >= kVertexStreams) {
            return kInvalidArg;
        }
        InputLayout::Element stored;
        // The name is stored without splitting off digits, whereas Find splits the input's name.
        // An element for "TEXCOORD1" must therefore be given as "TEXCOORD" with index 1.
        stored.semantic.assign(element.semanticName);
        for (char& c : stored.semantic) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        stored.semanticIndex = element.semanticIndex;
        stored.format = element.format;
        stored.inputSlot = element.inputSlot;
        stored.byteOffset = element.byteOffset;
        stored.perInstance = element.perInstance;
        layout->elements_.push_back(std::move(stored));
    }
    // Every input the shader reads needs an element, but elements that no input reads are
    // accepted.
    for (const ShaderAttribute& attribute : vertexShader.Attributes()) {
        if (layout->Find(attribute.name) == nullptr) return kInvalidArg;
    }
    out = std::move(layout);
    return kOk;
}

}  // namespace plat::gpu
