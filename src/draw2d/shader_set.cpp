/*
 * Builds the numbered table of 2D shader objects and keeps their constants in memory.
 * CreateShaderSet walks the two entry tables: for each index it makes an object of the class that
 * index needs, builds its program through the draw2d context, sets its starting constants and
 * appends it to a list. Callers then reach the object by the same index through Item, GetCurrent
 * or ApplyConstants. The SetConstants overrides write currentConstants at most and leave the
 * context and buffer arguments alone. The draw2d context must exist before CreateShaderSet runs,
 * because LoadBlob builds nothing without one and is not retried here.
 */
#include "draw2d/shader_set.h"

#include "base/memory.h"
#include "base/design_screen.h"
#include "app/files/data_file_notice.h"
#include "draw2d/context2d.h"
#include "graphics/core/graphics_context.h"
#include "graphics/core/vertex_attribute.h"
#include "graphics/model/collada_loader.h"
#include "graphics/shaders/program.h"

#include <algorithm>

namespace gfx = sce::SampleUtil::Graphics;

// The position is the program number, so a change of order must be followed in MakeVertexShader
// and kShaderPresets. Entries 3, 5 and 6 name the same pack entry but become separate objects,
// each with its own constants.
const std::array<const char*, kVertexShaderCount> kVertexShaderEntries = {
    "kzt/KZT_v_Shader_00.vsb",  "kzt/KZT_v_Shader_01.vsb",       "kzt/KZT_v_Shader_01uv.vsb",
    "kzt/KZT_v_Shader_dim.vsb", "kzt/KZT_v_Shader_dimLarge.vsb", "kzt/KZT_v_Shader_dim.vsb",
    "kzt/KZT_v_Shader_dim.vsb", "kzt/KZT_v_Shader_DN.vsb",
};

// IsFloat4Fragment, the case for 15 in CreateShaderSet and kShaderPresets all hold positions in
// this table. Preset 2, for example, is {10, 0}: the HighLight entry here with vertex entry 0.
const std::array<const char*, kFragmentShaderCount> kFragmentShaderEntries = {
    "kzt/KZT_f_Shader_00.fsb",        "kzt/KZT_f_Shader_01.fsb",         "kzt/KZT_f_Shader_02.fsb",
    "kzt/KZT_f_Shader_AlphaFull.fsb", "kzt/KZT_f_Shader_00.fsb",         "kzt/KZT_f_Shader_00.fsb",
    "kzt/movie_shader_p.fsb",         "kzt/movie_shader_alpha_p.fsb",    "kzt/movie_shader_yuv420p2_p.fsb",
    "kzt/KZT_f_Shader_02d.fsb",       "kzt/KZT_f_Shader_HighLight.fsb",  "kzt/KZT_f_Shader_dim.fsb",
    "kzt/KZT_f_Shader_dimLarge.fsb",  "kzt/KZT_f_Shader_GrayScale.fsb",  "kzt/KZT_f_Shader_Binary.fsb",
    "kzt/KZT_f_Shader_DrawEdge.fsb",  "kzt/KZT_f_Shader_BCS.fsb",        "kzt/KZT_f_Shader_AlphaOnly.fsb",
    "kzt/KZT_f_Shader_BCS.fsb",
};

namespace {

// Each Vertex2D attribute has its own stream of stride 28: position at 28 x start, colour at + 16, texture
// coordinates at + 20 (the vertex writer sets the offsets before every draw).
constexpr uint32_t kVertexStride = 28;
// Element n is the stride of stream n, so there must be one for each number StreamOf can return.
// All three step by a whole vertex because the attributes are interleaved.
constexpr std::array<uint32_t, 3> kStreamWords = {kVertexStride, kVertexStride, kVertexStride};

// The stream of an input by its semantic: 0 position, 1 colour, 2 texture coordinates (and anything else).
uint16_t StreamOf(gfx::VertexAttributeSemantic semantic) {
    switch (semantic) {
    case gfx::VertexAttributeSemantic::POSITION: return 0;
    case gfx::VertexAttributeSemantic::COLOR:
    case gfx::VertexAttributeSemantic::DIFFUSE: return 1;
    default: return 2;
    }
}

// The pack entry in a 16-byte aligned buffer, or false.
struct PackBlob {
    void* data = nullptr;
    uint32_t size = 0;
    PackBlob() = default;
    // The destructor frees data, so a copy would free the same buffer twice.
    PackBlob(const PackBlob&) = delete;
    PackBlob& operator=(const PackBlob&) = delete;
    ~PackBlob() { AlignedFree(data); }
    bool Load(const char* entry) { return gfx::Collada::LoadShaderFromPack(entry, &data, &size); }
};

// Takes the pointer by reference so that the owner's member is null afterwards instead of
// dangling.
void Release(gfx::Program*& program) {
    sce::SampleUtil::ReleaseResource(program);
    program = nullptr;
}

}  // namespace

// ---- constants --------------------------------------------------------------------------------------------------

KZT_ShaderBase::~KZT_ShaderBase() = default;
int32_t KZT_ShaderBase::Attach(void*) { return 0; }
int32_t KZT_ShaderBase::SetConstants(gfx::GraphicsContext*, void*, const float*) { return -1; }

// The values must hold at least constantCount floats, or 64 if the count is larger. Slots past the
// count keep their content; a null pointer or a count of 0 changes nothing and still returns 0.
int32_t KZT_ShaderBase::CopyConstants(const float* values) {
    if (values != nullptr && constantCount > 0) {
        std::copy_n(values, std::min(constantCount, kShaderConstantCapacity), currentConstants.begin());
    }
    return 0;
}

// A plain vertex program has no constants, so the values are ignored, but the call succeeds where
// the base class would answer -1.
int32_t KZT_VertexShader::SetConstants(gfx::GraphicsContext*, void*, const float*) { return 0; }
int32_t KZT_VShader_UseMatrix::SetConstants(gfx::GraphicsContext*, void*, const float* values) {
    return CopyConstants(values);
}
int32_t KZT_VShader_UseMatrixUV::SetConstants(gfx::GraphicsContext*, void*, const float* values) {
    return CopyConstants(values);
}
int32_t KZT_VShader_DIM::SetConstants(gfx::GraphicsContext*, void*, const float* values) {
    return CopyConstants(values);
}
int32_t KZT_VShader_DN::SetConstants(gfx::GraphicsContext*, void*, const float* values) {
    return CopyConstants(values);
}
int32_t KZT_FragmentShader::SetConstants(gfx::GraphicsContext*, void*, const float*) { return 0; }
int32_t KZT_FShader_Float4Param::SetConstants(gfx::GraphicsContext*, void*, const float* values) {
    return CopyConstants(values);
}

// ---- programs ---------------------------------------------------------------------------------------------------

KZT_VertexShader::~KZT_VertexShader() {
    draw2d::ForgetGivenState();
    // The linked program was created from compiled, so it is released first.
    sce::SampleUtil::ReleaseResource(program);
    Release(compiled);
}

void KZT_VertexShader::LoadBlob(const char* entry) {
    gfx::GraphicsContext* context = draw2d::Context();
    PackBlob blob;
    // From here on the blob's destructor frees the pack data on each way out, early returns
    // included.
    if (context == nullptr || !blob.Load(entry)) return;
    if (context->CreateVertexStageProgram(&compiled, blob.data, blob.size, 0) != 0 || compiled == nullptr) {
        NoteUnusableDataFile(gfx::Collada::kShaderPackPath, "a shader in it does not compile");
        return;
    }
    // One element for every input that is not a system value, its format from its component type; the colour is
    // four normalised bytes.
    std::array<gfx::VertexAttribute, 8> attributes{};
    uint32_t count = 0;
    // The count test keeps the index below inside the eight places. Skipped parameters take no
    // place, so the filled elements stay contiguous, as the count passed to CreateVertexProgram
    // requires.
    for (uint32_t i = 0; i < compiled->GetParameterCount() && count < attributes.size(); ++i) {
        gfx::Parameter* input = compiled->GetParameter(i);
        if (input == nullptr || input->GetKind() != gfx::kParameterKindVertexInput || input->GetSemantic() == 0) {
            continue;
        }
        const auto semantic = static_cast<gfx::VertexAttributeSemantic>(input->GetSemantic());
        gfx::VertexAttribute& attribute = attributes[count++];
        attribute.stream = StreamOf(semantic);
        // The offset is 0 for each element because the stream's own offset already points at the
        // attribute: colour is found 16 bytes into the vertex through stream 1, not through this
        // field.
        attribute.offset = 0;
        attribute.semantic = semantic;
        attribute.semanticIndex = static_cast<uint32_t>(input->GetSemanticIndex());
        if (attribute.stream == 1) {
            attribute.componentType = 4;  // unsigned normalised bytes
            attribute.componentCount = 4;
        } else {
            attribute.componentType = gfx::kVertexComponentFloat32;
            // The width comes from the shader's own declaration, held to 1 to 4: a two-component
            // input reads two floats.
            attribute.componentCount = static_cast<uint8_t>(std::clamp(input->GetComponentCount(), 1, 4));
        }
    }
    // On failure program stays null while compiled is kept until the destructor releases it.
    if (context->CreateVertexProgram(&program, compiled, attributes.data(), count, kStreamWords.data(),
                                     static_cast<uint32_t>(kStreamWords.size())) != 0) {
        program = nullptr;
    }
}

KZT_FragmentShader::~KZT_FragmentShader() {
    draw2d::ForgetGivenState();
    sce::SampleUtil::ReleaseResource(program);
    Release(compiled);
}

// Same steps as for a vertex program, but without an input layout, since vertex attributes are
// described on the vertex side.
void KZT_FragmentShader::LoadBlob(const char* entry) {
    gfx::GraphicsContext* context = draw2d::Context();
    PackBlob blob;
    if (context == nullptr || !blob.Load(entry)) return;
    if (context->CreateFragmentStageProgram(&compiled, blob.data, blob.size, 0) != 0 || compiled == nullptr) {
        NoteUnusableDataFile(gfx::Collada::kShaderPackPath, "a shader in it does not compile");
        return;
    }
    if (context->CreateFragmentProgram(&program, compiled, nullptr, nullptr) != 0) program = nullptr;
}

// ---- the set ----------------------------------------------------------------------------------------------------

KZT_NodeListMng::~KZT_NodeListMng() {
    // Items still listed are destroyed; their nodes belong to a pool that is reset with the list's owner.
    for (ListNode* node = list.First(); node != nullptr && node != &list.tail; node = node->next) {
        // Deleting through KZT_Object reaches the right class by its virtual destructor. The node
        // itself is not freed, so reading its next pointer afterwards still works.
        if ((flags & 1u) == 0) delete static_cast<KZT_Object*>(node->payload);
        node->payload = nullptr;
    }
    list.Reset();
}

bool KZT_NodeListMng::Append(KZT_ResourceMng& pool, KZT_Object* object) {
    ListNode* node = pool.AcquireInto(list);
    if (node == nullptr) return false;
    node->payload = object;
    return true;
}

void KZT_NodeListMng::Clear(KZT_ResourceMng& pool) {
    // Takes the first node again on each round, so the loop depends on Release unlinking the node
    // from the list.
    while (ListNode* node = list.First()) {
        if ((flags & 1u) == 0) delete static_cast<KZT_Object*>(node->payload);
        node->payload = nullptr;
        pool.Release(node);
    }
}

ShaderSet::ShaderSet() {
    // The pool hands out the 27 nodes held in this object, exactly enough for 8 vertex and 19
    // fragment programs. A program added to either table needs one more node.
    nodePool.Init(nodes.data(), nullptr, 0, static_cast<int32_t>(nodes.size()), nullptr);
}

ShaderSet::~ShaderSet() {
    // The lists are declared before the nodes and the pool, so they are destroyed after them.
    // Emptying them here means their own destructors find no node to visit.
    vertexList.Clear(nodePool);
    fragmentList.Clear(nodePool);
}

// Any list number other than kShaderListVertex selects the fragment list. The cast holds because
// CreateShaderSet appends nothing but shader objects.
KZT_ShaderBase* ShaderSet::Item(int list, int n) const {
    if (list == kShaderListVertex) {
        return n >= 0 && n < vertexCount ? static_cast<KZT_ShaderBase*>(vertexList.Get(n)) : nullptr;
    }
    return n >= 0 && n < fragmentCount ? static_cast<KZT_ShaderBase*>(fragmentList.Get(n)) : nullptr;
}

KZT_ShaderBase* ShaderSet::GetCurrent(int list) const {
    // Both current indices start at -1, so the result is null until one is set.
    return Item(list, list == kShaderListVertex ? currentVertex : currentFragment);
}

void ShaderSet::ApplyConstants(int list, int n, const float* values) {
    if (KZT_ShaderBase* program = Item(list, n)) {
        // The comparison gives 0 for the vertex list and 1 for any other, the same split as in
        // Item.
        program->SetConstants(context, constantBuffers[static_cast<std::size_t>(list != kShaderListVertex)], values);
    }
}

namespace {

std::unique_ptr<KZT_VertexShader> MakeVertexShader(int n) {
    switch (n) {
    case 1: {
        auto shader = std::make_unique<KZT_VShader_UseMatrix>();
        shader->constantCount = 16;
        // Steps of five walk the diagonal of the 4 x 4 matrix: 0, 5, 10 and 15.
        for (int i = 0; i < 4; ++i) shader->defaultConstants[static_cast<std::size_t>(i * 5)] = 1.0f;
        return shader;
    }
    case 2: {
        auto shader = std::make_unique<KZT_VShader_UseMatrixUV>();
        shader->constantCount = 18;
        for (int i = 0; i < 4; ++i) shader->defaultConstants[static_cast<std::size_t>(i * 5)] = 1.0f;
        // The texture size after the matrix starts as 1 x 1, so it is never 0 by default.
        shader->defaultConstants[16] = 1.0f;
        shader->defaultConstants[17] = 1.0f;
        return shader;
    }
    case 3:
    case 4:
    case 5:
    case 6: {
        auto shader = std::make_unique<KZT_VShader_DIM>();
        // Slots 2 and 3 stay 0; the class constructor has already set the count to 4.
        shader->defaultConstants[0] = 1.0f / kDesignHalfWidth;
        shader->defaultConstants[1] = 1.0f / kDesignHalfHeight;
        return shader;
    }
    case 7: {
        auto shader = std::make_unique<KZT_VShader_DN>();
        // The texture size in slots 2 and 3 stays 0 until SetConstants supplies it.
        shader->defaultConstants[0] = kDesignWidth;
        shader->defaultConstants[1] = kDesignHeight;
        return shader;
    }
    default: return std::make_unique<KZT_VertexShader>();
    }
}

// True for fragment programs 10, 13, 14, 15, 16 and 18. Program 17 lies between them but takes no
// constants.
bool IsFloat4Fragment(int n) { return n == 10 || (n >= 13 && n <= 16) || n == 18; }

}  // namespace

void CreateShaderSet(ShaderSet& set) {
    for (int n = 0; n < kVertexShaderCount; ++n) {
        std::unique_ptr<KZT_VertexShader> shader = MakeVertexShader(n);
        shader->LoadBlob(kVertexShaderEntries[static_cast<std::size_t>(n)]);
        // Until SetConstants is given values, the object keeps these defaults.
        shader->currentConstants = shader->defaultConstants;
        shader->Attach(set.owner);
        // On success the list owns the shader and the unique_ptr must let go; on failure the
        // unique_ptr destroys it. A shader whose program did not build is appended all the same,
        // so later programs keep their numbers.
        if (set.vertexList.Append(set.nodePool, shader.get())) {
            shader.release();
            ++set.vertexCount;
        }
    }
    for (int n = 0; n < kFragmentShaderCount; ++n) {
        std::unique_ptr<KZT_FragmentShader> shader =
            IsFloat4Fragment(n) ? std::make_unique<KZT_FShader_Float4Param>() : std::make_unique<KZT_FragmentShader>();
        // Has to precede the copy into currentConstants below, or program 15 would start with
        // zeros.
        if (n == 15) shader->defaultConstants = {0.5f, 1.0f, 1.0f, 1.0f};
        shader->LoadBlob(kFragmentShaderEntries[static_cast<std::size_t>(n)]);
        shader->currentConstants = shader->defaultConstants;
        shader->Attach(set.owner);
        if (set.fragmentList.Append(set.nodePool, shader.get())) {
            shader.release();
            ++set.fragmentCount;
        }
    }
    set.defaultVertex = 0;
    set.defaultFragment = 0;
}
