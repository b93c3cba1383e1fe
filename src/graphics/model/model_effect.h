// Model effects: how a model's surfaces are shaded, built from the document's effects while the model is loaded.
//
// A ModelEffect is a shader-parameter block (effect.h) over a vertex and a fragment program with its values filled in,
// plus a plain description (model_effect_data.h). An effect whose document names its own shaders (a shader profile)
// takes its programs from "MapTop/shaders/" through the loader's resource manager and binds the values the
// profile's new-parameters hold; any other effect (a common profile: Phong, Blinn or Lambert) runs on the loader's
// built-in programs with a fixed set of parameter names. The effects live only while the materials are built:
// every material copies what it needs.
//
// References inside an effect are checked as they are followed: a technique without passes, a pass without the
// stage's shader or its name, a bind without a parameter or naming no new-parameter, and a sampler, surface or
// image chain that names nothing fail the build, and with it the model load (-1). Texts that are merely unknown
// (wrap modes, blend factors, an include sid that names no include) are not errors.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/shaders/effect.h"
#include "graphics/model/model_document.h"
#include "graphics/model/model_effect_data.h"
#include "graphics/model/model_image.h"

namespace sce::SampleUtil::Graphics {
class Program;
}

namespace sce::SampleUtil::Graphics::Collada::Internal {

class BuiltinResource;

class ModelEffect : public Graphics::Effect::EffectData {
public:
    ModelEffect() = default;
    virtual ~ModelEffect();
    ModelEffect(const ModelEffect&) = delete;
    ModelEffect& operator=(const ModelEffect&) = delete;

    ColladaLoader* loader = nullptr;  // not owned; null once the programs are released
    std::string id;
    EffectDataImpl description;
    Program* vertexProgram = nullptr;  // a use of the resource manager's cache entry (shader profiles only)
    Program* fragmentProgram = nullptr;
};

// The effects of a model while it is converted.
class LibraryEffects {
public:
    virtual ~LibraryEffects() = default;
    // The first effect whose id equals `id`, or null.
    ModelEffect* FindEffect(std::string_view id) const;

    std::vector<std::unique_ptr<ModelEffect>> effects;
};

// Builds from the first shader profile when there is one, else from the first common profile. 0, or -1 when the
// effect has neither or names what does not exist (see the top of this file).
int32_t BuildEffect(ModelEffect& effect, ColladaLoader* loader, const Dae::effect::Effect& document,
                    const LibraryImages& images);
int32_t BuildShaderProfileEffect(ModelEffect& effect, ColladaLoader* loader, const Dae::effect::ProfileShader& profile,
                                 const LibraryImages& images);
int32_t BuildCommonProfileEffect(ModelEffect& effect, ColladaLoader* loader, const Dae::effect::ProfileCommon& profile,
                                 const LibraryImages& images);

// Gives a shader-profile new-parameter's value to a slot's block: a 2D sampler's texture (with the sampler's wrap
// modes) and a texture record of the image id in the stage description; any other value type its floats and a
// float record. A new-parameter without floats leaves the block as it was. 0, or -1 for a sampler chain that
// names nothing.
int32_t BindShaderParameterValue(Graphics::Effect::ParameterValueBlock& block, const Dae::effect::NewParam& param,
                                 const std::vector<Dae::effect::NewParam>& profileParams, const LibraryImages& images,
                                 const char* name, EffectDataShaderImpl& stage);
// The texture of a common-profile entry: the image its sampler chain names (wrap modes set), or the built-in
// blank texture for a colour entry. 0, or -1 for a chain that names nothing; `imageId` gets the image's id.
int32_t BindCommonTextureParameter(Graphics::Effect::ParameterValueBlock* block,
                                   const Dae::effect::ProfileCommon& profile,
                                   const Dae::effect::ColorOrTexture& entry, const LibraryImages& images,
                                   const BuiltinResource* builtins, std::string& imageId);
// The image a 2D-sampler new-parameter reads through its surface, with the texture's wrap modes set to (wrap_s,
// wrap_t); null when the sampler, its surface or the image does not exist.
ModelImage* ApplySamplerWrapModes(const Dae::effect::NewParam& sampler,
                                  const std::vector<Dae::effect::NewParam>& profileParams,
                                  const LibraryImages& images);

// Empties the parameter block, gives both programs back and forgets the loader.
void ReleaseEffectPrograms(ModelEffect& effect);

// Finders: linear, first match, exact comparison.
const Dae::effect::Shader* FindPassShader(const Dae::effect::Pass& pass, std::string_view stage);
// The URL of the include with the sid, or an empty string.
std::string FindIncludeUrl(const Dae::effect::ProfileShader& profile, std::string_view sid);
const Dae::effect::NewParam* FindNewParam(const std::vector<Dae::effect::NewParam>& params, std::string_view sid);

}  // namespace sce::SampleUtil::Graphics::Collada::Internal
