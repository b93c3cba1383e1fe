// Parameter value blocks, parameter lists and effect data.
#include "graphics/shaders/effect.h"

#include "graphics/core/graphics_loader.h"
#include "graphics/shaders/program.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

namespace sce::SampleUtil::Graphics::Effect {

namespace {

// The truncating float-to-integer conversions of the processor: a value outside the range, or NaN, gives the
// smallest integer.
int32_t TruncateToInt32(float value) {
    // The test is written as a negated range so that NaN, which fails both comparisons, takes the
    // same path as a value out of range. The upper bound is excluded because 2147483648 does not
    // fit in int32_t.
    if (!(value >= -2147483648.0f && value < 2147483648.0f)) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

int64_t TruncateToInt64(float value) {
    if (!(value >= -9223372036854775808.0f && value < 9223372036854775808.0f)) {
        return std::numeric_limits<int64_t>::min();
    }
    return static_cast<int64_t>(value);
}

// The type of `value` sets both the stride and the width written, so callers cast to the exact
// element type first. Copying bytes avoids any alignment or aliasing demand on the storage.
template <typename T>
void StoreElement(uint8_t* data, uint32_t index, T value) {
    std::memcpy(data + static_cast<std::size_t>(index) * sizeof(T), &value, sizeof(T));
}

}  // namespace

// ---- ParameterValueBlock ----------------------------------------------------------------------------------------

ParameterValueBlock::ParameterValueBlock(ParameterValueBlock&& other) noexcept { *this = std::move(other); }

// The source is left empty and can be initialized again. The texture pointer just changes hands;
// no reference is taken or released.
ParameterValueBlock& ParameterValueBlock::operator=(ParameterValueBlock&& other) noexcept {
    if (this == &other) return *this;
    m_kind = std::exchange(other.m_kind, kParameterValueEmpty);
    m_dataType = std::exchange(other.m_dataType, 0);
    m_values = std::move(other.m_values);
    m_texture = std::exchange(other.m_texture, nullptr);
    m_count = std::exchange(other.m_count, 0);
    return *this;
}

int32_t ParameterValueBlock::InitValues(int32_t dataType, uint32_t count, const void* source) {
    if (m_kind != kParameterValueEmpty) return kStatusAlreadySet;
    const std::size_t bytes = static_cast<std::size_t>(count) * GetDataTypeSize(dataType);
    // The trailing parentheses zero the memory, which is what a block without a source starts
    // with. One byte is allocated for an empty block so that the pointer is still valid.
    std::unique_ptr<uint8_t[]> values(new (std::nothrow) uint8_t[bytes == 0 ? 1 : bytes]());
    if (!values) return kStatusNoMemory;
    if (source != nullptr && bytes != 0) std::memcpy(values.get(), source, bytes);
    // Members change only once the allocation has succeeded, so a failed call leaves the block
    // empty and open to another try.
    m_kind = kParameterValueValues;
    m_dataType = dataType;
    m_values = std::move(values);
    m_count = count;
    return 0;
}

// A null texture is accepted: the block then has the texture kind, so SetTexture can fill it in
// later.
int32_t ParameterValueBlock::InitTexture(Texture* texture) {
    if (m_kind != kParameterValueEmpty) return kStatusAlreadySet;
    m_kind = kParameterValueTexture;
    m_dataType = kParameterDataSampler;
    m_texture = texture;
    m_count = 0;
    return 0;
}

int32_t ParameterValueBlock::SetFloats(const float* values, uint32_t count) {
    if (values == nullptr) return kStatusNullArgument;
    if (m_kind != kParameterValueValues) return kStatusRefused;
    // A count of 0 means the whole block. For a block of 4, count 0 reads 4 floats, count 2
    // changes only the first two, and count 5 is refused before anything is written.
    const uint32_t n = count != 0 ? count : m_count;
    if (n > m_count) return kStatusRefused;
    uint8_t* data = m_values.get();
    for (uint32_t i = 0; i < n; ++i) {
        const float value = values[i];
        switch (m_dataType) {
        case kParameterDataFloat:
            StoreElement(data, i, value);
            break;
        case kParameterDataUint32:
            // Going through 64 bits keeps values above the int32_t range, such as 3000000000, and
            // wraps negative ones: -1 becomes 4294967295.
            StoreElement(data, i, static_cast<uint32_t>(static_cast<uint64_t>(TruncateToInt64(value))));
            break;
        case kParameterDataInt32:
            StoreElement(data, i, TruncateToInt32(value));
            break;
        case kParameterDataInt16:
        case kParameterDataUint16:
            // Only the low 16 bits are kept, without clamping: 70000 is stored as 4464. Signed and
            // unsigned share the case because the bits are the same.
            StoreElement(data, i, static_cast<uint16_t>(static_cast<uint32_t>(TruncateToInt32(value))));
            break;
        case kParameterDataInt8:
        case kParameterDataUint8:
            // Wraps in the same way to 8 bits: 300.7 truncates to 300 and is stored as 44, and -1
            // as 255.
            StoreElement(data, i, static_cast<uint8_t>(static_cast<uint32_t>(TruncateToInt32(value))));
            break;
        default:
            return 0;  // types without a conversion keep their contents
        }
    }
    return 0;
}

int32_t ParameterValueBlock::SetTexture(Texture* texture) {
    if (m_kind != kParameterValueTexture) return kStatusRefused;
    m_texture = texture;
    return 0;
}

void ParameterValueBlock::Clear() {
    m_kind = kParameterValueEmpty;
    m_dataType = 0;
    m_values.reset();
    m_texture = nullptr;
    m_count = 0;
}

void ParameterValueBlock::CopyFrom(const ParameterValueBlock& other) {
    if (this == &other) return;
    // Clearing first is required, since the Init functions refuse a block that already holds
    // something. Values are duplicated, while a texture is shared by pointer.
    Clear();
    if (other.m_kind == kParameterValueValues) {
        InitValues(other.m_dataType, other.m_count, other.m_values.get());
    } else if (other.m_kind == kParameterValueTexture) {
        InitTexture(other.m_texture);
    }
}

uint32_t ParameterValueBlock::GetByteSize() const {
    return m_kind == kParameterValueValues ? m_count * GetDataTypeSize(m_dataType) : 0;
}

// ---- ParameterList ----------------------------------------------------------------------------------------------

int32_t ParameterList::Initialize(Program* program, uint32_t stage) {
    if (program == nullptr) return kStatusNullArgument;
    if (m_program != nullptr) return kStatusAlreadySet;
    uint32_t count = 0;
    // This pass only counts, so that the slots can be reserved in one step. Its condition must
    // match the two branches of the second loop.
    for (uint32_t i = 0; i < program->GetParameterCount(); ++i) {
        Parameter* parameter = program->GetParameter(i);
        if (parameter->IsInDefaultUniformBuffer() || parameter->GetKind() == kParameterKindSampler) ++count;
    }
    m_slots.clear();
    m_slots.reserve(count);
    for (uint32_t i = 0; i < program->GetParameterCount(); ++i) {
        Parameter* parameter = program->GetParameter(i);
        // Membership of the default uniform buffer is tested first, so such a parameter gets a
        // value block whatever its kind.
        if (parameter->IsInDefaultUniformBuffer()) {
            ParameterSlot& slot = m_slots.emplace_back();
            slot.parameter = parameter;
            slot.stage = stage;
            const uint32_t elements =
                static_cast<uint32_t>(parameter->GetArraySize()) * static_cast<uint32_t>(parameter->GetComponentCount());
            // Array size times component count gives the number of scalars: 4 elements of 3
            // components make 12, all starting at zero.
            slot.defaultValue.InitValues(parameter->GetDataType(), elements, nullptr);
        } else if (parameter->GetKind() == kParameterKindSampler) {
            ParameterSlot& slot = m_slots.emplace_back();
            slot.parameter = parameter;
            slot.stage = stage;
            slot.defaultValue.InitTexture(nullptr);
        }
    }
    // A non-null program marks the list as initialized, even with no slots. The slots point at
    // parameters obtained from this program, so it has to stay alive while they are used.
    m_program = program;
    m_stage = stage;
    return 0;
}

int32_t ParameterList::CopyFrom(const ParameterList* other) {
    if (other == nullptr) return kStatusNullArgument;
    if (other == this) return 0;
    // Unlike Initialize, copying replaces whatever the list held, and slot pointers handed out
    // earlier become invalid.
    Clear();
    m_program = other->m_program;
    m_stage = other->m_stage;
    m_slots.reserve(other->m_slots.size());
    for (const ParameterSlot& from : other->m_slots) {
        ParameterSlot& slot = m_slots.emplace_back();
        slot.parameter = from.parameter;
        slot.stage = from.stage;
        slot.defaultValue.CopyFrom(from.defaultValue);
    }
    return 0;
}

void ParameterList::Clear() {
    m_program = nullptr;
    m_slots.clear();
    m_stage = 0;
}

// The pointer refers to vector storage, so it must not be kept across Clear, CopyFrom or a new
// Initialize.
ParameterSlot* ParameterList::GetSlot(uint32_t index) { return index < m_slots.size() ? &m_slots[index] : nullptr; }

// A linear, case-sensitive search in slot order; the first of two equal names is returned, and -1
// covers both a null name and no match.
int32_t ParameterList::FindSlotIndex(const char* name) const {
    if (name == nullptr) return -1;
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        if (std::strcmp(m_slots[i].parameter->GetName(), name) == 0) return static_cast<int32_t>(i);
    }
    return -1;
}

ParameterSlot* ParameterList::FindSlot(const char* name) {
    const int32_t index = FindSlotIndex(name);
    return index >= 0 ? &m_slots[static_cast<std::size_t>(index)] : nullptr;
}

// ---- EffectData -------------------------------------------------------------------------------------------------

int32_t EffectData::Initialize(Program* vertexProgram, Program* fragmentProgram, const BlendPreset* preset) {
    if (vertexProgram == nullptr || fragmentProgram == nullptr) return kStatusNullArgument;
    // Either list being set is enough to refuse, so Clear must come before the effect is given
    // other programs.
    if (m_vertexParameters.GetProgram() != nullptr || m_fragmentParameters.GetProgram() != nullptr) {
        return kStatusAlreadySet;
    }
    // Slots are tagged with stage 0 for vertex and 1 for fragment parameters.
    m_vertexParameters.Initialize(vertexProgram, 0);
    m_fragmentParameters.Initialize(fragmentProgram, 1);
    m_blendPreset = preset != nullptr ? *preset : kDefaultBlendPreset;
    m_attributes.clear();
    // Vertex inputs are gathered separately, in program order, and that position is the index
    // GetAttribute takes.
    for (uint32_t i = 0; i < vertexProgram->GetParameterCount(); ++i) {
        Parameter* parameter = vertexProgram->GetParameter(i);
        if (parameter->GetKind() == kParameterKindVertexInput) m_attributes.push_back(parameter);
    }
    return 0;
}

int32_t EffectData::CopyFrom(const EffectData* other) {
    if (other == nullptr) return kStatusNullArgument;
    if (other == this) return 0;
    m_vertexParameters.CopyFrom(&other->m_vertexParameters);
    m_fragmentParameters.CopyFrom(&other->m_fragmentParameters);
    m_blendPreset = other->m_blendPreset;
    // Only the pointers are copied, so both effects refer to the same Parameter objects of the
    // vertex program.
    m_attributes = other->m_attributes;
    return 0;
}

// Resets both programs to null, which is what allows Initialize to succeed again.
void EffectData::Clear() {
    m_vertexParameters.Clear();
    m_fragmentParameters.Clear();
    m_blendPreset = kDefaultBlendPreset;
    m_attributes.clear();
}

Parameter* EffectData::GetAttribute(uint32_t index) const {
    return index < m_attributes.size() ? m_attributes[index] : nullptr;
}

}  // namespace sce::SampleUtil::Graphics::Effect
