/*
 * Turns one document effect into a live parameter block plus a plain description of the same
 * values. BuildEffect picks a profile; the profile builder obtains two programs, initializes the
 * block over them, and only then looks up slots by name and fills them. Texture values are reached
 * by following sids through the profile's new-parameters to an image in the model's library. A
 * refused status travels straight up and can leave the effect partly filled, so the builders store
 * what has to be given back as soon as they have it, and the destructor returns it.
 */
#include "graphics/model/model_effect.h"
#include "graphics/core/graphics_loader.h"

#include <array>

#include "graphics/model/model_loader_access.h"
#include "graphics/model/model_material_codes.h"
#include "graphics/shaders/program.h"
#include "graphics/core/texture.h"

namespace sce::SampleUtil::Graphics::Collada::Internal {

namespace {

using Graphics::Effect::ParameterList;
using Graphics::Effect::ParameterSlot;
using Graphics::Effect::ParameterValueBlock;

// The image at the end of a sampler's chain: sampler -> surface new-parameter -> its init-from image.
ModelImage* SamplerImage(const Dae::effect::NewParam& sampler, const std::vector<Dae::effect::NewParam>& params,
                         const LibraryImages& images) {
    // The type code and the pointer are both tested, so a non-null result guarantees that
    // sampler.sampler exists; ApplySamplerWrapModes relies on this when it reads the wrap texts.
    // The links are bare sids and ids, compared without stripping a '#'. For example, a sampler
    // with source "surf" leads to the new-parameter "surf", whose initFrom "wood" is looked up as
    // an image id.
    if (sampler.valueType != Dae::effect::kParamSampler2D || !sampler.sampler) return nullptr;
    const Dae::effect::NewParam* surface = FindNewParam(params, sampler.sampler->source);
    if (surface == nullptr || !surface->surface) return nullptr;
    return images.Find(surface->surface->initFrom);
}

// Binds every slot of one stage that the pass's shader binds; false for a bind that names nothing.
bool BindStageParameters(ParameterList& list, const Dae::effect::Shader& shader,
                         const Dae::effect::ProfileShader& profile, const LibraryImages& images,
                         EffectDataShaderImpl& stage) {
    // The program's slots drive the search, not the document's binds. A bind whose symbol matches
    // no slot is therefore never examined and cannot fail the build, and a slot without a bind
    // keeps the value it had.
    for (uint32_t i = 0; i < list.GetSlotCount(); ++i) {
        ParameterSlot* slot = list.GetSlot(i);
        const char* name = slot->parameter->GetName();
        for (const Dae::effect::ShaderBind& bind : shader.binds) {
            if (bind.symbol != name) continue;
            if (!bind.param) return false;
            const Dae::effect::NewParam* param = FindNewParam(profile.newParams, bind.param->ref);
            if (param == nullptr) return false;
            if (BindShaderParameterValue(slot->defaultValue, *param, profile.newParams, images, name, stage) != 0) {
                return false;
            }
            // The first bind with the slot's name wins; later duplicates are not looked at.
            break;
        }
    }
    return true;
}

// A name the program does not have is skipped silently, so callers can offer the full fixed set of
// values to whatever slots exist.
void SetSlotFloats(ParameterList& list, const char* name, const float* values, uint32_t count) {
    if (ParameterSlot* slot = list.FindSlot(name)) slot->defaultValue.SetFloats(values, count);
}

}  // namespace

ModelEffect::~ModelEffect() { ReleaseEffectPrograms(*this); }

// The effect stays owned by the library; the pointer is good only while its entry remains in the
// list.
ModelEffect* LibraryEffects::FindEffect(std::string_view id) const {
    for (const auto& effect : effects) {
        if (effect->id == id) return effect.get();
    }
    return nullptr;
}

const Dae::effect::Shader* FindPassShader(const Dae::effect::Pass& pass, std::string_view stage) {
    for (const Dae::effect::Shader& shader : pass.shaders) {
        if (shader.stage == stage) return &shader;
    }
    return nullptr;
}

// The empty result is not an error for the caller: it goes on through ShaderFileReference like any
// other url.
std::string FindIncludeUrl(const Dae::effect::ProfileShader& profile, std::string_view sid) {
    for (const Dae::effect::Include& include : profile.includes) {
        if (include.sid == sid) return include.url;
    }
    return {};
}

const Dae::effect::NewParam* FindNewParam(const std::vector<Dae::effect::NewParam>& params, std::string_view sid) {
    for (const Dae::effect::NewParam& param : params) {
        if (param.sid == sid) return &param;
    }
    return nullptr;
}

// The wrap modes are stored on the image's texture, not in the slot. When two samplers reach the
// same image, the modes applied last hold for both.
ModelImage* ApplySamplerWrapModes(const Dae::effect::NewParam& sampler,
                                  const std::vector<Dae::effect::NewParam>& profileParams,
                                  const LibraryImages& images) {
    ModelImage* image = SamplerImage(sampler, profileParams, images);
    // An image without a texture is still returned, so the chain counts as resolved and callers
    // pass on a null texture instead of failing.
    if (image != nullptr && image->GetTexture() != nullptr) {
        // The third mode repeats the first; textures take u and v.
        image->GetTexture()->SetAddressMode(WrapModeFromText(sampler.sampler->wrapS),
                                            WrapModeFromText(sampler.sampler->wrapT));
    }
    return image;
}

int32_t BindShaderParameterValue(ParameterValueBlock& block, const Dae::effect::NewParam& param,
                                 const std::vector<Dae::effect::NewParam>& profileParams, const LibraryImages& images,
                                 const char* name, EffectDataShaderImpl& stage) {
    if (param.valueType == Dae::effect::kParamSampler2D) {
        ModelImage* image = ApplySamplerWrapModes(param, profileParams, images);
        // Refusing here comes before the block or the stage description is touched.
        if (image == nullptr) return kStatusRefused;
        block.SetTexture(image->GetTexture());
        EffectDataParameter record;
        record.name = name;
        record.kind = EffectDataParameter::kTexture;
        record.imageId = image->GetId();
        stage.AddParameter(record);
        return 0;
    }
    // A count of 0 would make the block read its own count of values from an empty list.
    if (!param.floats.empty()) block.SetFloats(param.floats.data(), static_cast<uint32_t>(param.floats.size()));
    // The record is added even when there are no floats. A new-parameter holding {1, 0.5, 0} sets
    // three floats and records the same three; an empty one leaves the block alone and records an
    // empty list.
    EffectDataParameter record;
    record.name = name;
    record.kind = EffectDataParameter::kFloat;
    record.values = param.floats;
    stage.AddParameter(record);
    return 0;
}

// A null block means the program has no such slot. The chain is followed all the same, so a broken
// reference still fails the build and the image id still reaches the description.
int32_t BindCommonTextureParameter(ParameterValueBlock* block, const Dae::effect::ProfileCommon& profile,
                                   const Dae::effect::ColorOrTexture& entry, const LibraryImages& images,
                                   const BuiltinResource* builtins, std::string& imageId) {
    imageId.clear();
    // Stands for colour entries only; a textured entry replaces it below or is refused. Without
    // built-ins it is null.
    Texture* texture = builtins != nullptr ? builtins->blankTexture : nullptr;
    if (entry.isColor == 0) {
        const Dae::effect::NewParam* sampler = FindNewParam(profile.newParams, entry.texture);
        ModelImage* image = sampler != nullptr ? ApplySamplerWrapModes(*sampler, profile.newParams, images) : nullptr;
        if (image == nullptr) return kStatusRefused;
        texture = image->GetTexture();
        imageId = image->GetId();
    }
    if (block != nullptr) block->SetTexture(texture);
    return 0;
}

int32_t BuildShaderProfileEffect(ModelEffect& effect, ColladaLoader* loader, const Dae::effect::ProfileShader& profile,
                                 const LibraryImages& images) {
    // Only the first pass is used; further passes are ignored.
    if (!profile.technique || profile.technique->passes.empty()) return kStatusRefused;
    const Dae::effect::Pass& pass = profile.technique->passes[0];
    const Dae::effect::Shader* vertexShader = FindPassShader(pass, "VERTEX");
    const Dae::effect::Shader* fragmentShader = FindPassShader(pass, "FRAGMENT");
    if (vertexShader == nullptr || fragmentShader == nullptr || !vertexShader->name || !fragmentShader->name) {
        return kStatusRefused;
    }
    ResourceManager* resources = ModelResourceManager(loader);
    // The path and entry are written to the description before the resource manager is checked, so
    // they are there even when no program can be fetched. The prefix is added for the lookup alone
    // and does not appear in the description. The cast keeps the lambda's deduced return type a
    // Program pointer, which a bare nullptr would not.
    const auto stageProgram = [&](const Dae::effect::Shader& shader, EffectDataShaderImpl& stage, bool vertex) {
        stage.path = ShaderFileReference(FindIncludeUrl(profile, shader.name->source));
        stage.entry = shader.name->entry;
        if (resources == nullptr) return static_cast<Program*>(nullptr);
        const std::string path = std::string(kModelShaderPathPrefix) + stage.path;
        return vertex ? resources->GetVertexProgram(path, stage.entry)
                      : resources->GetFragmentProgram(path, stage.entry);
    };
    // The programs and the loader are stored before anything below can return, so
    // ReleaseEffectPrograms finds them whichever way the build ends.
    effect.vertexProgram = stageProgram(*vertexShader, effect.description.vertex, true);
    effect.fragmentProgram = stageProgram(*fragmentShader, effect.description.fragment, false);
    effect.loader = loader;
    effect.description.builtin = 0;

    BlendPreset preset{};
    // A blend function that yields no preset is not a failure: Initialize then gets null in place
    // of the preset.
    const bool blended = BlendPresetFromBlendFunc(&preset, pass.blend.get()) == 0;
    if (effect.Initialize(effect.vertexProgram, effect.fragmentProgram, blended ? &preset : nullptr) != 0) {
        return 0;  // no programs: the block stays empty and the model goes on without this effect's values
    }
    if (!BindStageParameters(effect.GetVertexParameters(), *vertexShader, profile, images, effect.description.vertex) ||
        !BindStageParameters(effect.GetFragmentParameters(), *fragmentShader, profile, images,
                             effect.description.fragment)) {
        return kStatusRefused;
    }
    return 0;
}

int32_t BuildCommonProfileEffect(ModelEffect& effect, ColladaLoader* loader, const Dae::effect::ProfileCommon& profile,
                                 const LibraryImages& images) {
    const BuiltinResource* builtins = ModelBuiltins(loader);
    // The built-in programs stay in locals. Storing them in the effect would make
    // ReleaseEffectPrograms hand them back as if they had been fetched for it.
    Program* vertex = builtins != nullptr ? builtins->phongVertexProgram : nullptr;
    Program* fragment = builtins != nullptr ? builtins->phongFragmentProgram : nullptr;
    effect.loader = loader;
    if (effect.Initialize(vertex, fragment, nullptr) != 0) return 0;

    const Dae::effect::ShadingBlock* block = nullptr;
    float shininess = 0.0f;
    if (const Dae::effect::CommonTechnique* technique = profile.technique.get()) {
        // Phong, else Blinn, else Lambert (which has no shininess).
        if (technique->phong) {
            block = technique->phong.get();
            shininess = block->shininess;
        } else if (technique->blinn) {
            block = technique->blinn.get();
            shininess = block->shininess;
        } else if (technique->lambert) {
            block = technique->lambert.get();
        }
    }
    // Its default isColor of 1 sends a missing block down the colour path, with the blank texture.
    // The entries array points at it, so it has to live as long as that array.
    const Dae::effect::ColorOrTexture none{};  // the colour (0, 0, 0, 0)
    const std::array<const Dae::effect::ColorOrTexture*, 4> entries = {
        block ? &block->emission : &none, block ? &block->ambient : &none, block ? &block->diffuse : &none,
        block ? &block->specular : &none};
    static constexpr std::array<const char*, 4> kTerms = {"emission", "ambient", "diffuse", "specular"};

    ParameterList& list = effect.GetFragmentParameters();
    const float black[3] = {0.0f, 0.0f, 0.0f};
    SetSlotFloats(list, "light0Color", black, 3);
    std::array<std::string, 4> imageIds;
    // All four textures are resolved before any colour or description record is written, so a
    // broken chain leaves the description without records. The slot name is the term plus a
    // suffix, such as "diffuseTexture".
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string name = std::string(kTerms[i]) + "Texture";
        ParameterSlot* slot = list.FindSlot(name.c_str());
        if (BindCommonTextureParameter(slot != nullptr ? &slot->defaultValue : nullptr, profile, *entries[i], images,
                                       builtins, imageIds[i]) != 0) {
            return kStatusRefused;
        }
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::array<float, 4> zero{};
        // A textured entry gets (0, 0, 0, 0) whatever colour it carries. So a diffuse colour of
        // (0.8, 0.2, 0.2, 1) reaches "diffuseColor" only when isColor is set, and "diffuseTexture"
        // then holds the blank texture.
        const std::array<float, 4>& color = entries[i]->isColor != 0 ? entries[i]->color : zero;
        SetSlotFloats(list, (std::string(kTerms[i]) + "Color").c_str(), color.data(), 4);
    }
    SetSlotFloats(list, "shininess", &shininess, 1);

    effect.description.builtin = 1;
    // Records use the bare term, "diffuse", not a slot name, and are added whether or not the
    // program has the slots. Each holds either the colour or the image id found above under the
    // same index.
    for (size_t i = 0; i < entries.size(); ++i) {
        EffectDataParameter record;
        record.name = kTerms[i];
        if (entries[i]->isColor != 0) {
            record.kind = EffectDataParameter::kFloat;
            record.values.assign(entries[i]->color.begin(), entries[i]->color.end());
        } else {
            record.kind = EffectDataParameter::kTexture;
            record.imageId = imageIds[i];
        }
        effect.description.fragment.AddParameter(record);
    }
    EffectDataParameter record;
    record.name = "shininess";
    record.values = {shininess};
    effect.description.fragment.AddParameter(record);
    return 0;
}

// A shader profile takes precedence, and if it is refused there is no fallback to a common
// profile. The id is set first, before either builder runs.
int32_t BuildEffect(ModelEffect& effect, ColladaLoader* loader, const Dae::effect::Effect& document,
                    const LibraryImages& images) {
    effect.id = document.id;
    if (!document.shaderProfiles.empty()) {
        return BuildShaderProfileEffect(effect, loader, document.shaderProfiles[0], images);
    }
    if (!document.commonProfiles.empty()) {
        return BuildCommonProfileEffect(effect, loader, document.commonProfiles[0], images);
    }
    return kStatusRefused;  // nothing to shade with
}

// The order matters: the block is laid over the two programs, so it is emptied before they are
// given back, and the loader is forgotten last because the release call needs it.
void ReleaseEffectPrograms(ModelEffect& effect) {
    effect.Clear();
    ReleaseModelPrograms(effect.loader, effect.vertexProgram, effect.fragmentProgram);
    effect.loader = nullptr;
}

}  // namespace sce::SampleUtil::Graphics::Collada::Internal
