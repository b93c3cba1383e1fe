// Values that model shaders read by agreed uniform names: matrices, the light, the shadow data and two general
// vectors.
//
// The default manager owns one value block per agreed value and hands the block itself to an effect that asks for
// a parameter of that name, so one update reaches every effect instance at its next apply. Every matrix change
// (view, projection, shadow, and the world matrix the scene graph reports through the MatrixChangeListener side just
// before a mesh is drawn) recomputes all derived matrices. Matrices go to the blocks transposed, so a shader reading
// a column-major mat4 sees the matrix as the row-vector maths wrote it (v * M).
//
// Single-threaded: the thread that draws.
#pragma once
#include "graphics/shaders/effect.h"
#include "graphics/model/model_transform.h"

#include <array>
#include <cstdint>

namespace sce::SampleUtil::Graphics {
class GraphicsContext;
class Parameter;
class Texture;
}  // namespace sce::SampleUtil::Graphics

namespace sce::SampleUtil::Graphics::Collada {

using Vector4 = std::array<float, 4>;

class ShaderParameterReference {
public:
    virtual ~ShaderParameterReference();
    // The value block for a parameter of the stage (0 vertex, 1 fragment), or null.
    virtual Effect::ParameterValueBlock* FindParameterValue(uint32_t stage, Parameter* parameter) = 0;
};

class MatrixChangeListener {
public:
    virtual int32_t OnWorldMatrixChanged(const Matrix4& world, GraphicsContext* context, int32_t passId) = 0;
    virtual ~MatrixChangeListener();
};

class DefaultShaderParameterManager : public ShaderParameterReference, public MatrixChangeListener {
public:
    ~DefaultShaderParameterManager() override;
    virtual int32_t SetLight0(const Vector4& position, const Vector4& color) = 0;
    virtual int32_t SetViewMatrix(const Matrix4& matrix) = 0;
    virtual int32_t SetProjectionMatrix(const Matrix4& matrix) = 0;
    virtual int32_t SetShadowTexture(Texture* texture) = 0;
    virtual int32_t SetShadowViewProjectionMatrix(const Matrix4& matrix) = 0;
    virtual int32_t SetGeneralData(const Vector4& vector) = 0;
    virtual int32_t SetGeneralData2(const Vector4& vector) = 0;
};

namespace Internal {

// The twelve value blocks, numbered as the names select them.
enum ShaderValueBlock : int32_t {
    kBlockView = 1,               // "ViewXf", "View": transpose(V)
    kBlockViewInverse = 2,        // "ViewInverse": transpose(inverse(V))
    kBlockWorldViewProjection = 3,  // "mvpMatrix", "WorldXf", "WorldViewProjection": transpose(W * V * P)
    kBlockWorld = 4,              // "World": transpose(W)
    kBlockWorldInverse = 5,       // "WorldInverseTranspose": inverse(W), not transposed
    kBlockBindShape = 6,          // "bindShapeMatrix", "BindShapeMatrix": the identity
    kBlockLight0Position = 7,     // "light0Position", "Light0Position": 3 floats
    kBlockLight0Color = 8,        // "light0Color", "Light0Color": 3 floats
    kBlockShadowMatrix = 9,       // "shadowViewProjMatrix": transpose(W * S)
    kBlockShadowTexture = 10,     // "shadowTex": a texture reference
    kBlockGeneralData = 11,       // "General_data": 4 floats
    kBlockGeneralData2 = 12,      // "General_data2": 4 floats
};

class DefaultShaderParameterManagerImpl final : public DefaultShaderParameterManager {
public:
    // W, V, P and S start as the identity; the light at (0, 100, 0, 0) with colour (1, 1, 1, 1); both general
    // vectors 0. The shadow-texture block starts with `defaultShadowTexture` (the model loader's blank texture).
    explicit DefaultShaderParameterManagerImpl(Texture* defaultShadowTexture);
    ~DefaultShaderParameterManagerImpl() override;

    // Null for a null parameter, a stage above 1 or a name outside the table.
    Effect::ParameterValueBlock* FindParameterValue(uint32_t stage, Parameter* parameter) override;
    int32_t OnWorldMatrixChanged(const Matrix4& world, GraphicsContext* context, int32_t passId) override;
    int32_t SetLight0(const Vector4& position, const Vector4& color) override;
    int32_t SetViewMatrix(const Matrix4& matrix) override;
    int32_t SetProjectionMatrix(const Matrix4& matrix) override;
    int32_t SetShadowTexture(Texture* texture) override;
    int32_t SetShadowViewProjectionMatrix(const Matrix4& matrix) override;
    int32_t SetGeneralData(const Vector4& vector) override;
    int32_t SetGeneralData2(const Vector4& vector) override;

    // Recomputes the derived matrices from W, V, P and S and sets blocks 1, 2, 3, 4, 5 and 9 from them; the
    // result of the last.
    int32_t UpdateMatrices();
    // Block 1 to 12.
    Effect::ParameterValueBlock& GetValueBlock(ShaderValueBlock block) { return m_blocks[block - 1]; }
    const Vector4& GetLight0Position() const { return m_light0Position; }

private:
    alignas(16) Matrix4 m_viewSource{};
    alignas(16) Matrix4 m_viewInverseSource{};
    alignas(16) Matrix4 m_worldInverseSource{};
    alignas(16) Matrix4 m_worldViewProjectionSource{};
    alignas(16) Matrix4 m_worldSource{};
    alignas(16) Matrix4 m_shadowSource = kIdentityMatrix4;
    alignas(16) Matrix4 m_world = kIdentityMatrix4;
    alignas(16) Matrix4 m_view = kIdentityMatrix4;
    alignas(16) Matrix4 m_projection = kIdentityMatrix4;
    alignas(16) Matrix4 m_bindShapeSource = kIdentityMatrix4;
    alignas(16) Vector4 m_light0Position = {0.0f, 100.0f, 0.0f, 0.0f};
    alignas(16) Vector4 m_light0Color = {1.0f, 1.0f, 1.0f, 1.0f};
    alignas(16) Matrix4 m_shadowViewProjection = kIdentityMatrix4;
    alignas(16) Vector4 m_generalData{};
    alignas(16) Vector4 m_generalData2{};
    std::array<Effect::ParameterValueBlock, 12> m_blocks;
};

}  // namespace Internal

}  // namespace sce::SampleUtil::Graphics::Collada
