// Effect instances: programs made for one vertex format, bindings of parameter slots to value blocks, and the
// apply step before a draw.
#include "graphics/shaders/effect.h"
#include "graphics/core/graphics_context.h"
#include "graphics/shaders/program.h"
#include "platform/os/log_sink.h"

#include <cstdio>
#include <cstring>

namespace sce::SampleUtil::Graphics::Effect {

namespace {

constexpr const char* kEffectSourceLocation = "collada\\source\\graphics\\effect";

// Each binding points into the list itself, both at the slot and at its default block, so nothing
// is copied. The list's slots must therefore stay in place for as long as an instance holds these
// bindings. Binding order equals slot order.
void BindDefaults(ParameterList& list, std::vector<ParameterBinding>& bindings) {
    bindings.clear();
    bindings.reserve(list.GetSlotCount());
    for (uint32_t i = 0; i < list.GetSlotCount(); ++i) {
        ParameterSlot* slot = list.GetSlot(i);
        bindings.push_back({slot, &slot->defaultValue});
    }
}

// Only two pairings have an effect: a default-buffer uniform with a values block, and a sampler
// with a texture block. Any other combination, such as a uniform bound to an empty block, is
// skipped without an error, and the draw goes ahead without that value.
void ApplyBinding(GraphicsContext& context, const ParameterBinding& binding, void* mappedBase) {
    Parameter* parameter = binding.slot->parameter;
    const ParameterValueBlock* value = binding.value;
    if (parameter->IsInDefaultUniformBuffer() && value->GetKind() == kParameterValueValues) {
        // A block shorter than the parameter fills the start of it only; the rest keeps what the map gave.
        if (auto* impl = dynamic_cast<Impl::ParameterImpl*>(parameter)) {
            // The block's byte size caps the copy: three floats bound to a four-float uniform
            // write 12 of its 16 bytes. A null mappedBase is rejected inside the call, while the
            // branch below has to test for it here.
            impl->WriteUniformBytes(mappedBase, value->GetData(), value->GetByteSize());
        } else if (mappedBase != nullptr) {
            parameter->WriteToUniformBuffer(mappedBase, value->GetData());
        }
    } else if (parameter->GetKind() == kParameterKindSampler && value->GetKind() == kParameterValueTexture) {
        context.SetTexture(static_cast<int32_t>(binding.slot->stage), value->GetTexture(),
                           static_cast<uint32_t>(parameter->GetLocation()));
    }
}

}  // namespace

EffectInstance::~EffectInstance() { Release(); }

int32_t EffectInstance::Initialize(GraphicsLoader* loader, EffectData* effectData, const VertexAttribute* attributes,
                                   uint32_t attributeCount, const uint32_t* streamWords, uint32_t streamCount) {
    if (loader == nullptr || effectData == nullptr || attributes == nullptr || streamWords == nullptr) return -3;
    // The effect data pointer doubles as the "initialised" mark. It stays set even when a program
    // below could not be made, so another attempt needs Release first.
    if (m_effectData != nullptr) return -2;
    m_loader = loader;
    m_effectData = effectData;
    ParameterList& vertexList = effectData->GetVertexParameters();
    ParameterList& fragmentList = effectData->GetFragmentParameters();
    int32_t result = loader->CreateVertexProgram(&m_vertexProgram, vertexList.GetProgram(), attributes,
                                                 attributeCount, streamWords, streamCount);
    if (result != 0) plat::os::LogOut("%s(%d) Error %#x\n", kEffectSourceLocation, 657, static_cast<uint32_t>(result));
    result = loader->CreateFragmentProgram(&m_fragmentProgram, fragmentList.GetProgram(), vertexList.GetProgram(),
                                           &effectData->GetBlendPreset());
    if (result != 0) plat::os::LogOut("%s(%d) Error %#x\n", kEffectSourceLocation, 671, static_cast<uint32_t>(result));
    BindDefaults(vertexList, m_vertexBindings);
    BindDefaults(fragmentList, m_fragmentBindings);
    return 0;
}

// Only the pointer is swapped here. The block is read at each Apply, so values changed in it later
// reach the next draw without another call.
int32_t EffectInstance::SetParameterValue(int32_t stage, const char* name, ParameterValueBlock* block) {
    if (name == nullptr || block == nullptr) return -3;
    for (ParameterBinding& binding : stage == 0 ? m_vertexBindings : m_fragmentBindings) {
        if (std::strcmp(binding.slot->parameter->GetName(), name) == 0) {
            binding.value = block;
            return 0;
        }
    }
    return -1;
}

int32_t EffectInstance::Apply(GraphicsContext* context, VertexBuffer* const* vertexBuffers, uint32_t count) {
    if (context == nullptr || vertexBuffers == nullptr) return -3;
    for (uint32_t stream = 0; stream < count; ++stream) context->SetVertexBuffer(vertexBuffers[stream], stream);
    context->SetVertexProgram(m_vertexProgram);
    context->SetFragmentProgram(m_fragmentProgram);
    // Index 0 is the vertex stage and 1 the fragment stage, the same numbering as
    // ParameterSlot::stage. Each base is used only with the bindings of its own stage, since
    // locations are offsets within that stage's buffer.
    void* vertexBase = context->MapDefaultUniformBuffer(0);
    void* fragmentBase = context->MapDefaultUniformBuffer(1);
    for (const ParameterBinding& binding : m_vertexBindings) ApplyBinding(*context, binding, vertexBase);
    for (const ParameterBinding& binding : m_fragmentBindings) ApplyBinding(*context, binding, fragmentBase);
    return 0;
}

int32_t EffectInstance::CopyFrom(const EffectInstance* other) {
    if (other == nullptr) return -3;
    // Without this test Release would wipe the very fields that are copied next.
    if (other == this) return 0;
    Release();
    m_loader = other->m_loader;
    if (m_loader != nullptr) {
        if (other->m_vertexProgram != nullptr) m_loader->CloneVertexProgram(&m_vertexProgram, other->m_vertexProgram);
        if (other->m_fragmentProgram != nullptr) {
            m_loader->CloneFragmentProgram(&m_fragmentProgram, other->m_fragmentProgram);
        }
    }
    m_effectData = other->m_effectData;
    // The pointers are copied, not the blocks. Rebinding a slot in one instance leaves the other
    // alone, but writing into a block both use changes both.
    m_vertexBindings = other->m_vertexBindings;
    m_fragmentBindings = other->m_fragmentBindings;
    return 0;
}

// Puts every member back to its initial state, so Initialize accepts the instance again. The value
// blocks are not owned and are left untouched.
void EffectInstance::Release() {
    ReleaseResource(m_fragmentProgram);
    ReleaseResource(m_vertexProgram);
    m_fragmentProgram = nullptr;
    m_vertexProgram = nullptr;
    m_vertexBindings.clear();
    m_fragmentBindings.clear();
    m_effectData = nullptr;
    m_loader = nullptr;
}

}  // namespace sce::SampleUtil::Graphics::Effect
