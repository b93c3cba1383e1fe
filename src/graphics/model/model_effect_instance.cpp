/*
 * Matches a program's declared vertex inputs to one mesh part, initialises the instance with the
 * resulting elements, and then attaches parameter values. Binding has to come before drawing,
 * because it stores the stand-by buffers that the draw falls back on. More references can be bound
 * later through the effect block the instance keeps. Copy and reset treat the base instance first
 * and then the fields added by the model layer.
 */
#include "graphics/model/model_effect_instance.h"
#include "graphics/core/graphics_loader.h"

#include <algorithm>
#include <array>
#include <vector>

#include "graphics/core/graphics_context.h"
#include "graphics/model/model_loader_access.h"
#include "graphics/model/model_mesh.h"
#include "graphics/shaders/program.h"
#include "graphics/core/render_state.h"

namespace sce::SampleUtil::Graphics::Collada::Internal {

namespace {

// Stream words: the stride in the low 16 bits, the step kind above (0 the part's stream, 1 the stand-by stream;
// both step per vertex).
constexpr uint32_t StreamWord(uint32_t stride, uint32_t stepKind) { return (stride & 0xFFFFu) | (stepKind << 16); }

// The mesh attribute a program input reads: the skinning inputs TEXCOORD4 to TEXCOORD7 take the joint indices and
// weights, every other input its own semantic.
void MeshInputFor(VertexAttributeSemantic semantic, uint32_t index, VertexAttributeSemantic& meshSemantic,
                  uint32_t& meshIndex) {
    meshSemantic = semantic;
    meshIndex = index;
    if (semantic != VertexAttributeSemantic::TEXCOORD || index < 4 || index > 7) return;
    // Inputs 4 and 5 become BLENDINDICES 0 and 1, inputs 6 and 7 BLENDWEIGHT 0 and 1. Index 7, for
    // example, is not below 6, so it picks the weights, and 7 % 2 selects set 1.
    meshSemantic = index < 6 ? VertexAttributeSemantic::BLENDINDICES : VertexAttributeSemantic::BLENDWEIGHT;
    meshIndex = index % 2;
}

// Goes through the parameter slots of the vertex stage (0) and then the fragment stage (1). For
// each slot the references are tried in array order and the first value block found wins, so
// earlier references take precedence. Null entries are skipped, and a parameter that no reference
// knows is not touched.
void BindFromReferences(EffectInstance& instance, Graphics::Effect::EffectData& block,
                        ShaderParameterReference* const* references, uint32_t referenceCount) {
    for (uint32_t stage : {0u, 1u}) {
        Graphics::Effect::ParameterList& list =
            stage == 0 ? block.GetVertexParameters() : block.GetFragmentParameters();
        for (uint32_t i = 0; i < list.GetSlotCount(); ++i) {
            Parameter* parameter = list.GetSlot(i)->parameter;
            for (uint32_t r = 0; r < referenceCount; ++r) {
                if (references[r] == nullptr) continue;
                if (Graphics::Effect::ParameterValueBlock* value = references[r]->FindParameterValue(stage, parameter)) {
                    instance.SetParameterValue(static_cast<int32_t>(stage), parameter->GetName(), value);
                    break;
                }
            }
        }
    }
}

}  // namespace

VertexAttribute MapInstanceVertexInput(const MeshPart& part, VertexAttributeSemantic semantic,
                                       uint32_t semanticIndex, uint32_t inputComponents) {
    VertexAttributeSemantic meshSemantic;
    uint32_t meshIndex;
    MeshInputFor(semantic, semanticIndex, meshSemantic, meshIndex);
    VertexAttribute element = part.FindMeshPartAttribute(meshSemantic, meshIndex);
    // A component count of 0 means the part lacks the attribute. The element is then pointed at
    // the stand-by stream, while its component type stays as the lookup returned it.
    if (element.componentCount == 0) {
        element.stream = 1;
        // A vertex element holds 1 to 4 components, so a 16-component input is cut to 4 and a
        // count of 0 is raised to 1.
        element.componentCount = static_cast<uint8_t>(std::clamp<uint32_t>(inputComponents, 1, 4));
        if (meshSemantic == VertexAttributeSemantic::BLENDINDICES) {
            element.offset = kStandbyIndexOffset;
        } else if (meshSemantic == VertexAttributeSemantic::BLENDWEIGHT && meshIndex == 0) {
            // Only weight set 0 reads the (1, 0, 0, 0) bytes. Set 1 falls through to the zeros, so
            // the weights of a vertex still add up to 1.
            element.offset = kStandbyFirstWeightOffset;
        } else {
            element.offset = kStandbyZeroOffset;
        }
    }
    // The lookup may have used BLENDINDICES or BLENDWEIGHT, so the program's own pair is put back:
    // an input declared as TEXCOORD4 must be described as TEXCOORD4.
    element.semantic = semantic;
    element.semanticIndex = semanticIndex;
    return element;
}

int32_t BindInstanceVertexInputs(EffectInstance& instance, ColladaLoader* loader,
                                 Graphics::Effect::EffectData* block, const MeshPart* part,
                                 ShaderParameterReference* const* references, uint32_t referenceCount) {
    if (loader == nullptr || block == nullptr || part == nullptr) return kStatusNullArgument;
    std::vector<VertexAttribute> elements;
    elements.reserve(block->GetAttributeCount() + 1);
    for (uint32_t i = 0; i < block->GetAttributeCount(); ++i) {
        Parameter* input = block->GetAttribute(i);
        // Negative counts become 0 and an array size below 1 counts as 1, so the casts cannot
        // wrap. Component count 2 with array size 0 gives 2 * 1 = 2.
        const auto components = static_cast<uint32_t>(std::max(input->GetComponentCount(), 0)) *
                                static_cast<uint32_t>(std::max(input->GetArraySize(), 1));
        elements.push_back(MapInstanceVertexInput(*part, static_cast<VertexAttributeSemantic>(input->GetSemantic()),
                                                  static_cast<uint32_t>(input->GetSemanticIndex()), components));
    }
    // A part stride of 32 gives the word 0x20; the stand-by stream, with stride 0 and kind 1,
    // gives 0x10000.
    const std::array<uint32_t, 2> streamWords = {StreamWord(part->GetStride(), 0), StreamWord(0, 1)};
    // An empty vector may return a null data pointer, so a program without vertex inputs passes
    // this element with a count of 0.
    static const VertexAttribute kNoElement{};
    instance.Initialize(loader->GetGraphicsLoader(), block, elements.empty() ? &kNoElement : elements.data(),
                        static_cast<uint32_t>(elements.size()), streamWords.data(),
                        static_cast<uint32_t>(streamWords.size()));
    BindFromReferences(instance, *block, references, referenceCount);
    if (const BuiltinResource* builtins = ModelBuiltins(loader)) {
        instance.standbyVertexBuffer = builtins->standbyVertexBuffer;
        instance.standbyConstantBuffer = builtins->spareUniformBuffer;
    }
    return 0;
}

int32_t InitModelEffectInstance(EffectInstance& instance, ColladaLoader* loader, const MeshPart* part,
                                Graphics::Effect::EffectData* block, int32_t pass) {
    ColladaLoaderImpl* impl = ModelLoaderImpl(loader);
    ShaderParameterReference* manager = impl != nullptr ? impl->GetShaderParameterReference() : nullptr;
    BindInstanceVertexInputs(instance, loader, block, part, &manager, 1);
    instance.pass = pass;
    instance.loader = loader;
    return 0;
}

// Has an effect only once the instance has its effect block, so it belongs after initialisation.
// Parameters the reference has no value for keep what an earlier bind gave them.
void BindParameterReference(EffectInstance& instance, ShaderParameterReference* reference) {
    if (reference == nullptr || instance.GetEffectData() == nullptr) return;
    BindFromReferences(instance, *instance.GetEffectData(), &reference, 1);
}

void DrawModelEffectInstance(EffectInstance& instance, GraphicsContext* context, VertexBuffer* vertexBuffer,
                             UniformBuffer* constantBuffer, IndexBuffer* indexBuffer, uint16_t indexCount,
                             int32_t pass) {
    if (pass != instance.pass || context == nullptr) return;
    // The array position is the stream number written into the vertex elements, so the part's
    // buffer must stay first and the stand-by one second.
    VertexBuffer* const streams[2] = {vertexBuffer, instance.standbyVertexBuffer};
    instance.Apply(context, streams, 2);
    context->SetUniformBuffer(0, constantBuffer != nullptr ? constantBuffer : instance.standbyConstantBuffer, 1);
    context->Draw(GetMeshPrimitiveType(), indexBuffer, indexCount);
}

void CopyModelEffectInstance(EffectInstance& to, const EffectInstance& from) {
    to.CopyFrom(&from);
    // Only the pointers are copied: both instances then refer to the same loader-owned buffers.
    to.loader = from.loader;
    to.standbyVertexBuffer = from.standbyVertexBuffer;
    to.standbyConstantBuffer = from.standbyConstantBuffer;
    to.pass = from.pass;
}

void ResetModelEffectInstance(EffectInstance& instance) {
    instance.Release();
    // The loader owns these buffers, so the pointers are dropped without releasing anything.
    instance.loader = nullptr;
    instance.standbyVertexBuffer = nullptr;
    instance.standbyConstantBuffer = nullptr;
    instance.pass = 0;
}

}  // namespace sce::SampleUtil::Graphics::Collada::Internal
