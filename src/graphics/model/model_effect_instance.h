// Model effect instances: one material's programs made for one mesh part's vertex format, drawing in one pass.
//
// The vertex inputs the program declares are fed from the mesh part's attributes; the skinning inputs TEXCOORD4 to
// TEXCOORD7 read the part's joint indices and weights. An input the part lacks reads the model loader's stand-by
// stream (stream 1, stride 0: every vertex reads the same bytes), in which a missing first weight set is
// (1, 0, 0, 0) and everything else zero, so skinning programs also draw unskinned meshes (with the stand-by
// constant buffer, whose first matrix is the identity, as their palette). The standard scene values (matrices,
// light, shadow) are bound by name from the loader's shader-parameter manager.
#pragma once

#include <cstdint>

#include "graphics/shaders/effect.h"
#include "graphics/core/vertex_attribute.h"

namespace sce::SampleUtil::Graphics {
class GraphicsContext;
class IndexBuffer;
class UniformBuffer;
class VertexBuffer;
}  // namespace sce::SampleUtil::Graphics

namespace sce::SampleUtil::Graphics::Collada {

class ColladaLoader;
class MeshPart;
class ShaderParameterReference;

namespace Internal {

// Where the stand-by stream holds what a missing input reads.
inline constexpr uint16_t kStandbyIndexOffset = 0;
inline constexpr uint16_t kStandbyFirstWeightOffset = 32;
inline constexpr uint16_t kStandbyZeroOffset = 96;

class EffectInstance : public Graphics::Effect::EffectInstance {
public:
    EffectInstance() = default;
    ~EffectInstance() override = default;

    ColladaLoader* loader = nullptr;                  // not owned
    VertexBuffer* standbyVertexBuffer = nullptr;      // the loader's, not owned
    UniformBuffer* standbyConstantBuffer = nullptr;   // the loader's, not owned
    int32_t pass = 0;                                 // the instance draws only when asked for this pass
};

// The vertex element a program input (semantic, index) reads from the mesh part: its own attribute, or the
// stand-by stream with the input's component count (1 to 4).
VertexAttribute MapInstanceVertexInput(const MeshPart& part, VertexAttributeSemantic semantic,
                                       uint32_t semanticIndex, uint32_t inputComponents);

// Binds the mesh part's vertex inputs with the manager in use as the one parameter reference, then keeps the pass
// and the loader. 0.
int32_t InitModelEffectInstance(EffectInstance& instance, ColladaLoader* loader, const MeshPart* part,
                                Graphics::Effect::EffectData* block, int32_t pass);
// Makes the programs for the part's vertex format (streams: 0 the part's, 1 the stand-by), binds each parameter to
// the first block a reference gives for it, and keeps the stand-by buffers. 0, or -3 when the loader, the block or
// the part is null (nothing changed).
int32_t BindInstanceVertexInputs(EffectInstance& instance, ColladaLoader* loader,
                                 Graphics::Effect::EffectData* block, const MeshPart* part,
                                 ShaderParameterReference* const* references, uint32_t referenceCount);
// Binds every parameter for which `reference` gives a value block; nothing for null.
void BindParameterReference(EffectInstance& instance, ShaderParameterReference* reference);
// In the instance's pass only: applies the programs and values with the part's vertex buffer as stream 0 and the
// stand-by one as stream 1, binds `constantBuffer` (or the stand-by one) as the vertex stage's constant buffer 1
// and draws the indices with the process-wide mesh primitive type. Any other pass changes nothing.
void DrawModelEffectInstance(EffectInstance& instance, GraphicsContext* context, VertexBuffer* vertexBuffer,
                             UniformBuffer* constantBuffer, IndexBuffer* indexBuffer, uint16_t indexCount,
                             int32_t pass);
void CopyModelEffectInstance(EffectInstance& to, const EffectInstance& from);
void ResetModelEffectInstance(EffectInstance& instance);

}  // namespace Internal
}  // namespace sce::SampleUtil::Graphics::Collada
