// The plain description of a model effect: which shaders it names and which values and textures its parameters
// get, as callers (the map screens, tools) read it. Effects and materials keep one each; the GPU side of the same
// effect is its parameter block (effect.h).
//
// An effect that runs on the model loader's built-in programs has an empty vertex stage and a fragment stage with
// "emission", "ambient", "diffuse", "specular" and "shininess"; an effect that names its own shaders has the paths
// and entries of both and one record per bound parameter.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sce::SampleUtil::Graphics::Collada {

// One parameter of a stage description: float values, or the id of the model image that supplies a texture.
struct EffectDataParameter {
    enum Kind : uint32_t { kFloat = 0, kTexture = 1 };

    std::string name;
    uint32_t kind = kFloat;
    std::vector<float> values;  // kFloat only
    std::string imageId;        // kTexture only

    uint32_t GetValueCount() const { return static_cast<uint32_t>(values.size()); }
};

class EffectDataShader {
public:
    virtual ~EffectDataShader() = default;
    virtual std::string GetPath() const = 0;   // the shader file as the effect names it, without a leading "./"
    virtual std::string GetEntry() const = 0;  // the shader's entry name
    virtual uint32_t GetParameterCount() const = 0;
    virtual const EffectDataParameter* GetParameter(uint32_t index) const = 0;  // null when out of range
    virtual void AddParameter(const EffectDataParameter& parameter) = 0;      // appends a copy
};

class EffectData {
public:
    virtual ~EffectData() = default;
    virtual const EffectDataShader& GetVertexShader() const = 0;
    virtual EffectDataShader& GetVertexShader() = 0;
    virtual const EffectDataShader& GetFragmentShader() const = 0;
    virtual EffectDataShader& GetFragmentShader() = 0;
};

namespace Internal {

class EffectDataShaderImpl final : public EffectDataShader {
public:
    std::string GetPath() const override { return path; }
    std::string GetEntry() const override { return entry; }
    uint32_t GetParameterCount() const override { return static_cast<uint32_t>(parameters.size()); }
    const EffectDataParameter* GetParameter(uint32_t index) const override {
        return index < parameters.size() ? &parameters[index] : nullptr;
    }
    void AddParameter(const EffectDataParameter& parameter) override { parameters.push_back(parameter); }

    // Sets the path and the entry and appends copies of the other's parameters.
    void CopyFrom(const EffectDataShaderImpl& other);
    void Clear();

    std::string path;
    std::string entry;
    std::vector<EffectDataParameter> parameters;
};

class EffectDataImpl final : public EffectData {
public:
    const EffectDataShader& GetVertexShader() const override { return vertex; }
    EffectDataShader& GetVertexShader() override { return vertex; }
    const EffectDataShader& GetFragmentShader() const override { return fragment; }
    EffectDataShader& GetFragmentShader() override { return fragment; }

    // The built-in flag and both stages, copied into this one.
    void CopyFrom(const EffectDataImpl& other);
    void Clear();

    int32_t builtin = 0;  // 1 on the loader's built-in programs, 0 with the effect's own shaders
    EffectDataShaderImpl vertex;
    EffectDataShaderImpl fragment;
};

}  // namespace Internal
}  // namespace sce::SampleUtil::Graphics::Collada
