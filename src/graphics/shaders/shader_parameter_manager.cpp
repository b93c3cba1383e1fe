/*
 * Holds the scene-wide shader inputs as members and publishes them through value blocks that
 * effects look up by parameter name. The constructor sets up each block with a kind, a size and
 * its starting value, and FindParameterValue hands the blocks out. Setters store their input first
 * and then refresh the blocks. A new world, view, projection or shadow matrix goes through
 * UpdateMatrices, since the products combine several of them; the light, the general vectors and
 * the shadow texture go straight to their own blocks.
 */
#include "graphics/shaders/shader_parameter_manager.h"

#include "graphics/core/matrix.h"
#include "graphics/shaders/program.h"

#include <cstring>

namespace sce::SampleUtil::Graphics::Collada {

ShaderParameterReference::~ShaderParameterReference() = default;
MatrixChangeListener::~MatrixChangeListener() = default;
DefaultShaderParameterManager::~DefaultShaderParameterManager() = default;

namespace Internal {

namespace {

// Names that share a block share one value. "WorldXf" selects the combined W * V * P block; the
// plain world matrix is found only under "World".
struct ShaderValueName {
    const char* name;
    ShaderValueBlock block;
};

// Tried in this order; the first exact (case-sensitive) match selects the block.
constexpr ShaderValueName kShaderValueNames[] = {
    {"ViewXf", kBlockView},
    {"View", kBlockView},
    {"mvpMatrix", kBlockWorldViewProjection},
    {"WorldXf", kBlockWorldViewProjection},
    {"WorldInverseTranspose", kBlockWorldInverse},
    {"WorldViewProjection", kBlockWorldViewProjection},
    {"World", kBlockWorld},
    {"ViewInverse", kBlockViewInverse},
    {"bindShapeMatrix", kBlockBindShape},
    {"BindShapeMatrix", kBlockBindShape},
    {"light0Position", kBlockLight0Position},
    {"Light0Position", kBlockLight0Position},
    {"light0Color", kBlockLight0Color},
    {"Light0Color", kBlockLight0Color},
    {"shadowViewProjMatrix", kBlockShadowMatrix},
    {"shadowTex", kBlockShadowTexture},
    {"General_data", kBlockGeneralData},
    {"General_data2", kBlockGeneralData2},
};

// In the row-vector layout a translation sits in elements 12, 13 and 14; the result has it in 3, 7
// and 11.
Matrix4 Transposed(const Matrix4& m) {
    Matrix4 out{};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) out[column * 4 + row] = m[row * 4 + column];
    }
    return out;
}

// a * b in the row-vector order (a applies first).
Matrix4 Product(const Matrix4& a, const Matrix4& b) {
    Matrix4 out{};
    // The output is the middle argument and b comes before a; swapping the inputs would reverse
    // the order in which the two transforms apply.
    MultiplyMatrix4(b.data(), out.data(), a.data());
    return out;
}

}  // namespace

DefaultShaderParameterManagerImpl::DefaultShaderParameterManagerImpl(Texture* defaultShadowTexture) {
    // With W, V, P and S the identity, every derived matrix starts as the identity.
    m_viewSource = kIdentityMatrix4;
    m_viewInverseSource = kIdentityMatrix4;
    m_worldInverseSource = kIdentityMatrix4;
    m_worldViewProjectionSource = kIdentityMatrix4;
    m_worldSource = kIdentityMatrix4;
    GetValueBlock(kBlockView).InitValues(kParameterDataFloat, 16, m_viewSource.data());
    GetValueBlock(kBlockViewInverse).InitValues(kParameterDataFloat, 16, m_viewInverseSource.data());
    GetValueBlock(kBlockWorldViewProjection).InitValues(kParameterDataFloat, 16, m_worldViewProjectionSource.data());
    GetValueBlock(kBlockWorld).InitValues(kParameterDataFloat, 16, m_worldSource.data());
    GetValueBlock(kBlockWorldInverse).InitValues(kParameterDataFloat, 16, m_worldInverseSource.data());
    // No method here writes m_bindShapeSource, so this block keeps the identity from the member's
    // initialiser.
    GetValueBlock(kBlockBindShape).InitValues(kParameterDataFloat, 16, m_bindShapeSource.data());
    // The member has four floats but the block takes three: the fourth stays in the manager and
    // can be read through GetLight0Position.
    GetValueBlock(kBlockLight0Position).InitValues(kParameterDataFloat, 3, m_light0Position.data());
    GetValueBlock(kBlockLight0Color).InitValues(kParameterDataFloat, 3, m_light0Color.data());
    GetValueBlock(kBlockShadowMatrix).InitValues(kParameterDataFloat, 16, m_shadowSource.data());
    GetValueBlock(kBlockShadowTexture).InitTexture(defaultShadowTexture);
    GetValueBlock(kBlockGeneralData).InitValues(kParameterDataFloat, 4, m_generalData.data());
    GetValueBlock(kBlockGeneralData2).InitValues(kParameterDataFloat, 4, m_generalData2.data());
}

DefaultShaderParameterManagerImpl::~DefaultShaderParameterManagerImpl() {
    for (Effect::ParameterValueBlock& block : m_blocks) block.Clear();  // the shadow texture is the loader's
}

Effect::ParameterValueBlock* DefaultShaderParameterManagerImpl::FindParameterValue(uint32_t stage,
                                                                                   Parameter* parameter) {
    if (parameter == nullptr || stage > 1) return nullptr;
    const char* name = parameter->GetName();
    if (name == nullptr) return nullptr;
    for (const ShaderValueName& entry : kShaderValueNames) {
        // The stage plays no part in the match, so a vertex and a fragment parameter of the same
        // name get the same block. The pointer leads into this object and must not be used after
        // the manager is destroyed.
        if (std::strcmp(entry.name, name) == 0) return &GetValueBlock(entry.block);
    }
    return nullptr;
}

int32_t DefaultShaderParameterManagerImpl::UpdateMatrices() {
    m_viewSource = Transposed(m_view);
    Matrix4 viewInverse{};
    InvertMatrix4(viewInverse.data(), m_view.data());
    m_viewInverseSource = Transposed(viewInverse);
    // W stands in front of V * P, so a vertex passes through world, view and projection in that
    // order.
    m_worldViewProjectionSource = Transposed(Product(m_world, Product(m_view, m_projection)));
    m_worldSource = Transposed(m_world);
    // Stored without the transpose the other matrices get, so a shader that reads them all the
    // same way sees the inverse transpose of W. Transposing here would turn it into the plain
    // inverse.
    InvertMatrix4(m_worldInverseSource.data(), m_world.data());
    // The product contains W, so the shadow matrix has to be rebuilt for a new world matrix too,
    // not just for a new shadow matrix.
    m_shadowSource = Transposed(Product(m_world, m_shadowViewProjection));
    GetValueBlock(kBlockView).SetFloats(m_viewSource.data(), 16);
    GetValueBlock(kBlockViewInverse).SetFloats(m_viewInverseSource.data(), 16);
    GetValueBlock(kBlockWorldViewProjection).SetFloats(m_worldViewProjectionSource.data(), 16);
    GetValueBlock(kBlockWorld).SetFloats(m_worldSource.data(), 16);
    GetValueBlock(kBlockWorldInverse).SetFloats(m_worldInverseSource.data(), 16);
    return GetValueBlock(kBlockShadowMatrix).SetFloats(m_shadowSource.data(), 16);
}

int32_t DefaultShaderParameterManagerImpl::OnWorldMatrixChanged(const Matrix4& world, GraphicsContext* /*context*/,
                                                                int32_t /*passId*/) {
    // W stays stored until the next report, so a later view or projection change is combined with
    // the last world matrix received.
    m_world = world;
    return UpdateMatrices();
}

int32_t DefaultShaderParameterManagerImpl::SetLight0(const Vector4& position, const Vector4& color) {
    m_light0Position = position;
    m_light0Color = color;
    GetValueBlock(kBlockLight0Position).SetFloats(m_light0Position.data(), 0);
    return GetValueBlock(kBlockLight0Color).SetFloats(m_light0Color.data(), 0);
}

int32_t DefaultShaderParameterManagerImpl::SetViewMatrix(const Matrix4& matrix) {
    m_view = matrix;
    return UpdateMatrices();
}

int32_t DefaultShaderParameterManagerImpl::SetProjectionMatrix(const Matrix4& matrix) {
    m_projection = matrix;
    return UpdateMatrices();
}

int32_t DefaultShaderParameterManagerImpl::SetShadowTexture(Texture* texture) {
    return GetValueBlock(kBlockShadowTexture).SetTexture(texture);
}

int32_t DefaultShaderParameterManagerImpl::SetShadowViewProjectionMatrix(const Matrix4& matrix) {
    m_shadowViewProjection = matrix;
    return UpdateMatrices();
}

int32_t DefaultShaderParameterManagerImpl::SetGeneralData(const Vector4& vector) {
    // Stored first, because the block is refreshed from the member and not from the argument.
    m_generalData = vector;
    return GetValueBlock(kBlockGeneralData).SetFloats(m_generalData.data(), 0);
}

int32_t DefaultShaderParameterManagerImpl::SetGeneralData2(const Vector4& vector) {
    m_generalData2 = vector;
    return GetValueBlock(kBlockGeneralData2).SetFloats(m_generalData2.data(), 0);
}

}  // namespace Internal

}  // namespace sce::SampleUtil::Graphics::Collada
