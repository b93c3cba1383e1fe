// Effects: a vertex-stage and a fragment-stage Program with the values their parameters receive.
//
// EffectData is what all uses of an effect share: per stage a ParameterList with one slot (and a default value
// block) for every uniform of the default uniform buffer and every sampler, the blend preset, and the vertex inputs
// of the vertex program. An EffectInstance is one drawable use: the VertexProgram made for one vertex format, the
// FragmentProgram with its blend state, and per slot a binding to the value block in use, which starts at the
// slot's default and can point at any other block (a material's, the shader-parameter manager's). Apply writes the
// bound values into both stages' default uniform buffers and binds the textures, for the draw that follows.
//
// Results: 0 success, -3 a null argument, -2 already set, -1 not found or a block of the wrong kind.
#pragma once
#include "graphics/core/render_state.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace sce::SampleUtil::Graphics {

class FragmentProgram;
class GraphicsContext;
class GraphicsLoader;
class Parameter;
class Program;
class Texture;
class VertexBuffer;
class VertexProgram;
struct VertexAttribute;

namespace Effect {

enum ParameterValueKind : uint32_t {
    kParameterValueValues = 1,
    kParameterValueTexture = 2,
    kParameterValueEmpty = 3,
};

// The blend preset of an effect made without one: all colour channels written, no blending.
inline constexpr BlendPreset kDefaultBlendPreset = {0x0F, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00};

// A typed array of values, or a texture reference (not owned). Values are converted to the data type once, when
// they are set.
class ParameterValueBlock {
public:
    ParameterValueBlock() = default;
    ~ParameterValueBlock() = default;
    ParameterValueBlock(const ParameterValueBlock&) = delete;
    ParameterValueBlock& operator=(const ParameterValueBlock&) = delete;
    ParameterValueBlock(ParameterValueBlock&& other) noexcept;
    ParameterValueBlock& operator=(ParameterValueBlock&& other) noexcept;

    // An empty block only (else -2): count elements of the data type, copied from source or zero-filled.
    int32_t InitValues(int32_t dataType, uint32_t count, const void* source);
    // An empty block only (else -2): a texture reference (data type 9, count 0).
    int32_t InitTexture(Texture* texture);
    // Converts the first n floats (n = count, or the block's count when count is 0) to the data type, truncating
    // towards zero: 0 copies; 3 keeps the low 32 bits of the 64-bit integer; 4 stores signed 32-bit integers;
    // 5 and 6 keep the low 16 bits, 7 and 8 the low 8 bits of the 32-bit integer; other types write nothing.
    // A float outside an integer's range (or NaN) becomes that integer's smallest value, as the processor's
    // truncating conversion gives. -3 for null values, -1 unless the block holds values or when n exceeds its count.
    int32_t SetFloats(const float* values, uint32_t count);
    // -1 unless the block is a texture reference.
    int32_t SetTexture(Texture* texture);
    // Frees the values; the block is empty again.
    void Clear();
    // Makes this block a copy of `other` (its values copied, a texture reference shared).
    void CopyFrom(const ParameterValueBlock& other);

    uint32_t GetKind() const { return m_kind; }
    int32_t GetDataType() const { return m_dataType; }
    uint32_t GetCount() const { return m_count; }
    // Count x element size; 0 for a texture reference or an empty block.
    uint32_t GetByteSize() const;
    const void* GetData() const { return m_values.get(); }
    Texture* GetTexture() const { return m_texture; }

private:
    uint32_t m_kind = kParameterValueEmpty;
    int32_t m_dataType = 0;
    std::unique_ptr<uint8_t[]> m_values;
    Texture* m_texture = nullptr;
    uint32_t m_count = 0;
};

struct ParameterSlot {
    Parameter* parameter = nullptr;  // owned by its Program
    ParameterValueBlock defaultValue;
    uint32_t stage = 0;  // 0 vertex, 1 fragment
};

// The parameters of one stage's program that take values: uniforms of the default uniform buffer and samplers.
class ParameterList {
public:
    // -3 for a null program, -2 when the list has one already.
    int32_t Initialize(Program* program, uint32_t stage);
    // A deep copy (values copied, texture references shared); -3 for null.
    int32_t CopyFrom(const ParameterList* other);
    void Clear();

    Program* GetProgram() const { return m_program; }
    uint32_t GetStage() const { return m_stage; }
    uint32_t GetSlotCount() const { return static_cast<uint32_t>(m_slots.size()); }
    ParameterSlot* GetSlot(uint32_t index);  // null when index >= count
    // The first slot whose parameter's name equals `name` exactly; null (index -1) when none does.
    ParameterSlot* FindSlot(const char* name);
    int32_t FindSlotIndex(const char* name) const;

private:
    Program* m_program = nullptr;
    std::vector<ParameterSlot> m_slots;
    uint32_t m_stage = 0;
};

class EffectData {
public:
    // -3 when a program is null; -2 when the data is filled already. A null preset takes kDefaultBlendPreset.
    int32_t Initialize(Program* vertexProgram, Program* fragmentProgram, const BlendPreset* preset);
    int32_t CopyFrom(const EffectData* other);
    void Clear();

    ParameterList& GetVertexParameters() { return m_vertexParameters; }
    ParameterList& GetFragmentParameters() { return m_fragmentParameters; }
    const BlendPreset& GetBlendPreset() const { return m_blendPreset; }
    // The vertex inputs of the vertex program, in list order.
    uint32_t GetAttributeCount() const { return static_cast<uint32_t>(m_attributes.size()); }
    Parameter* GetAttribute(uint32_t index) const;

private:
    ParameterList m_vertexParameters;
    ParameterList m_fragmentParameters;
    BlendPreset m_blendPreset = kDefaultBlendPreset;
    std::vector<Parameter*> m_attributes;
};

struct ParameterBinding {
    ParameterSlot* slot = nullptr;
    ParameterValueBlock* value = nullptr;  // not owned; must outlive the binding
};

class EffectInstance {
public:
    EffectInstance() = default;
    virtual ~EffectInstance();
    EffectInstance(const EffectInstance&) = delete;
    EffectInstance& operator=(const EffectInstance&) = delete;

    // Makes the two programs through the loader (a failure is printed and leaves that program null; the result is
    // still 0) and binds every slot to its default value. -3 for a null loader, effect data, attribute list or
    // stream-word list; -2 when already initialised.
    int32_t Initialize(GraphicsLoader* loader, EffectData* effectData, const VertexAttribute* attributes,
                       uint32_t attributeCount, const uint32_t* streamWords, uint32_t streamCount);
    // Binds `block` to the first slot of the stage (0 vertex, any other fragment) with that parameter name.
    // -3 for a null name or block, -1 when no slot has the name.
    int32_t SetParameterValue(int32_t stage, const char* name, ParameterValueBlock* block);
    // Vertex buffers into streams 0..count-1, both programs, both default uniform buffers mapped and every binding
    // written (vertex stage first), textures set at their samplers' locations. -3 for a null context or buffer list.
    int32_t Apply(GraphicsContext* context, VertexBuffer* const* vertexBuffers, uint32_t count);
    // Copies of the other's programs (sharing their GPU objects), its effect data and its bindings unchanged.
    int32_t CopyFrom(const EffectInstance* other);
    // Releases both programs and forgets the bindings, the effect data and the loader.
    void Release();

    GraphicsLoader* GetLoader() const { return m_loader; }
    VertexProgram* GetVertexProgram() const { return m_vertexProgram; }
    FragmentProgram* GetFragmentProgram() const { return m_fragmentProgram; }
    EffectData* GetEffectData() const { return m_effectData; }
    const std::vector<ParameterBinding>& GetBindings(int32_t stage) const {
        return stage == 0 ? m_vertexBindings : m_fragmentBindings;
    }

private:
    GraphicsLoader* m_loader = nullptr;
    VertexProgram* m_vertexProgram = nullptr;
    FragmentProgram* m_fragmentProgram = nullptr;
    EffectData* m_effectData = nullptr;
    std::vector<ParameterBinding> m_vertexBindings;
    std::vector<ParameterBinding> m_fragmentBindings;
};

}  // namespace Effect

}  // namespace sce::SampleUtil::Graphics
