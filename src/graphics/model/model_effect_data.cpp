/*
 * Copies and empties two-stage effect descriptions; the effect-level methods handle the flag
 * themselves and pass the rest to each stage.
 */
#include "graphics/model/model_effect_data.h"

namespace sce::SampleUtil::Graphics::Collada::Internal {

void EffectDataShaderImpl::CopyFrom(const EffectDataShaderImpl& other) {
    if (&other == this) return;
    path = other.path;
    entry = other.entry;
    // Path and entry are replaced but parameters are appended, so an exact copy needs a target
    // cleared beforehand.
    parameters.insert(parameters.end(), other.parameters.begin(), other.parameters.end());
}

void EffectDataShaderImpl::Clear() {
    path.clear();
    entry.clear();
    parameters.clear();
}

void EffectDataImpl::CopyFrom(const EffectDataImpl& other) {
    if (&other == this) return;
    builtin = other.builtin;
    vertex.CopyFrom(other.vertex);
    fragment.CopyFrom(other.fragment);
}

void EffectDataImpl::Clear() {
    builtin = 0;
    vertex.Clear();
    fragment.Clear();
}

}  // namespace sce::SampleUtil::Graphics::Collada::Internal
