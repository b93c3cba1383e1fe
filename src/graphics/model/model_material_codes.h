// The texts of a model's effects and images turned into what the graphics library takes: texture wrap modes, blend
// presets, and the archive paths of image files and shader files.
//
// Unknown texts are not errors: a wrap text gives CLAMP, a blend factor text the usual alpha-blend factor.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "graphics/model/model_document.h"
#include "graphics/core/render_state.h"

namespace sce::SampleUtil::Graphics::Collada {

// Wrap-mode codes of a texture's SetAddressMode.
enum ModelWrapMode : int32_t {
    kWrapModeWrap = 0,
    kWrapModeMirror = 1,
    kWrapModeClamp = 2,
    kWrapModeBorder = 3,  // no text selects it
    kWrapModeMirrorOnce = 4,
};

// Blend factor codes used by model effects (of the BlendPreset factors).
inline constexpr uint8_t kModelBlendOne = 1;
inline constexpr uint8_t kModelBlendSrcAlpha = 4;
inline constexpr uint8_t kModelBlendInvSrcAlpha = 5;

// Where the compiled code of the shaders that model effects name lives in the map archive.
inline constexpr const char* kModelShaderPathPrefix = "MapTop/shaders/";

namespace Internal {

// "WRAP" 0, "MIRROR" 1, "CLAMP" 2, "MIRROR_ONCE" 4, by exact text; anything else 2.
int32_t WrapModeFromText(std::string_view text);

// Write mask 0x0F, add for colour and alpha, the source factor ("SRC_ALPHA" 4, "ONE_MINUS_SRC_ALPHA" 5, "ONE" 1,
// else 4) and the destination factor (the same texts, else 5) used for colour and alpha alike. 0, or -1 (preset
// untouched) without a blend function.
int32_t BlendPresetFromBlendFunc(BlendPreset* preset, const Dae::effect::BlendFunc* blend);

// The path up to and including its last '/', '\' or ':'; empty when it has none.
std::string ModelPathDirectory(std::string_view path);

// The archive path of an image file reference: an absolute reference (holding ':' anywhere, or starting with '/'
// or '\') unchanged; otherwise the model's folder followed by the reference less a leading "./".
std::string ResolveModelImagePath(std::string_view modelPath, std::string_view reference);

// A shader file reference less a leading "./" (the text the effect description keeps).
std::string ShaderFileReference(std::string_view url);

}  // namespace Internal
}  // namespace sce::SampleUtil::Graphics::Collada
