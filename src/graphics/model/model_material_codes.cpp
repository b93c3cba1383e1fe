/*
 * Translates effect and image texts by exact, case-sensitive comparison and plain string cutting,
 * keeping no state between calls. A relative image reference loses its "./" and goes behind the
 * folder cut from the model's path, while a shader reference only loses its "./".
 */
#include "graphics/model/model_material_codes.h"
#include "graphics/core/graphics_loader.h"

namespace sce::SampleUtil::Graphics::Collada::Internal {

namespace {

// Removes one leading "./" only: "././a" becomes "./a". The result views the caller's characters.
std::string_view WithoutDotSlash(std::string_view text) {
    return text.starts_with("./") ? text.substr(2) : text;
}

// `otherwise` lets one table serve both sides: "ZERO" gives 4 as source but 5 as destination.
uint8_t BlendFactorFromText(std::string_view text, uint8_t otherwise) {
    if (text == "SRC_ALPHA") return kModelBlendSrcAlpha;
    if (text == "ONE_MINUS_SRC_ALPHA") return kModelBlendInvSrcAlpha;
    if (text == "ONE") return kModelBlendOne;
    return otherwise;
}

}  // namespace

int32_t WrapModeFromText(std::string_view text) {
    if (text == "WRAP") return kWrapModeWrap;
    if (text == "MIRROR") return kWrapModeMirror;
    if (text == "CLAMP") return kWrapModeClamp;
    if (text == "MIRROR_ONCE") return kWrapModeMirrorOnce;
    return kWrapModeClamp;
}

int32_t BlendPresetFromBlendFunc(BlendPreset* preset, const Dae::effect::BlendFunc* blend) {
    if (preset == nullptr || blend == nullptr) return kStatusRefused;
    // "ONE" with "ONE" gives {0x0F, 1, 1, 1, 1, 1, 1}.
    const uint8_t source = BlendFactorFromText(blend->src, kModelBlendSrcAlpha);
    const uint8_t destination = BlendFactorFromText(blend->dest, kModelBlendInvSrcAlpha);
    *preset = {0x0F, 1, 1, source, destination, source, destination};
    return 0;
}

std::string ModelPathDirectory(std::string_view path) {
    const size_t last = path.find_last_of("/\\:");
    return last == std::string_view::npos ? std::string() : std::string(path.substr(0, last + 1));
}

std::string ResolveModelImagePath(std::string_view modelPath, std::string_view reference) {
    const bool absolute = reference.find(':') != std::string_view::npos || reference.starts_with('/') ||
                          reference.starts_with('\\');
    if (absolute) return std::string(reference);
    // "maps/a.dae" with "./t.dds" gives "maps/t.dds"; a "../" is kept as written.
    return ModelPathDirectory(modelPath) + std::string(WithoutDotSlash(reference));
}

std::string ShaderFileReference(std::string_view url) { return std::string(WithoutDotSlash(url)); }

}  // namespace sce::SampleUtil::Graphics::Collada::Internal
