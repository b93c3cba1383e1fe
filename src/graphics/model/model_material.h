// Materials: a named use of an effect, as mesh parts bind them.
//
// A material keeps its own copy of its effect's parameter block (values and textures) and description, and its own
// uses of the effect's programs, so the effects can be thrown away once the materials exist. The scene graph draws
// mesh parts with a material's parameter block (model_effect_instance.h).
#pragma once

#include <cstdint>
#include <string>

#include "graphics/shaders/effect.h"
#include "graphics/model/model_document.h"
#include "graphics/model/model_effect_data.h"

namespace sce::SampleUtil::Graphics {
class Program;
}

namespace sce::SampleUtil::Graphics::Collada {

class ColladaLoader;

class Material {
public:
    virtual ~Material() = default;
    virtual std::string GetId() const = 0;
    virtual Graphics::Effect::EffectData* GetParameterBlock() = 0;
    virtual const EffectData* GetEffectData() const = 0;
};

namespace Internal {

class LibraryEffects;

class MaterialImpl final : public Material {
public:
    MaterialImpl() = default;
    ~MaterialImpl() override;
    MaterialImpl(const MaterialImpl&) = delete;
    MaterialImpl& operator=(const MaterialImpl&) = delete;

    std::string GetId() const override { return id; }
    Graphics::Effect::EffectData* GetParameterBlock() override { return &parameterBlock; }
    const EffectData* GetEffectData() const override { return &description; }

    std::string id;
    std::string effectId;  // the material's effect reference less its first character
    Graphics::Effect::EffectData parameterBlock;
    ColladaLoader* loader = nullptr;  // not owned
    EffectDataImpl description;
    Program* vertexProgram = nullptr;  // the material's own uses of the effect's programs
    Program* fragmentProgram = nullptr;
};

// Copies the effect the material names: its block, its description and new uses of its programs. 0, or -1 when
// the material's effect reference is empty or names no effect of the library.
int32_t BuildMaterial(MaterialImpl& material, const Dae::Material::Material& document, const LibraryEffects& effects);
// Empties the parameter block, gives the programs back, forgets the loader and clears the id.
void ReleaseMaterialPrograms(MaterialImpl& material);

}  // namespace Internal
}  // namespace sce::SampleUtil::Graphics::Collada
