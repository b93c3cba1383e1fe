// Map model instances: one placement of a loaded model in the map view with its own animation clock, a spin about up
// to three axes and up to four texture-offset animations (scrolls, waves and constant offsets of the texture
// coordinates), and the model renderer they draw through (the graphics context and the model loader's parameter
// manager, which takes the projection, the view, the light and the two texture-offset vectors).
#pragma once
#include <array>
#include <cstdint>

#include "graphics/model/model_transform.h"

namespace sce::SampleUtil::Graphics {
class GraphicsContext;
namespace Collada {
class AnimationPlayer;
class ColladaData;
class DefaultShaderParameterManager;
class InstanceVisualScene;
}  // namespace Collada
}  // namespace sce::SampleUtil::Graphics

namespace mapview {

namespace collada = sce::SampleUtil::Graphics::Collada;
using Matrix4 = sce::SampleUtil::Graphics::Matrix4;

// A spin: per axis x, y, z whether it turns, its speed in degrees a frame and its current angle.
struct SpinRecord {
    std::array<int32_t, 3> enabled{};
    std::array<float, 3> speed{};
    std::array<float, 3> angle{};

    void Clear();
    // Axis n (0..2) turns at `speed` from angle 0.
    void SetAxis(int32_t n, float speedPerFrame);
    void ClearAxis(int32_t n);
};

// One texture-offset animation: six channels that add up to an offset u and v, each wrapped into 0..1.
struct TextureOffsetAnim {
    int32_t uScrollOn = 0;
    float uScrollSpeed = 0;  // texture units a frame
    int32_t vScrollOn = 0;
    float vScrollSpeed = 0;
    int32_t uWaveOn = 0;
    float uWaveAmplitude = 0;
    float uWaveSpeed = 0;  // degrees a frame
    int32_t vWaveOn = 0;
    float vWaveAmplitude = 0;
    float vWaveSpeed = 0;
    int32_t uConstantOn = 0;
    float uConstant = 0;
    int32_t vConstantOn = 0;
    float vConstant = 0;
    float uScrollAccumulator = 0;
    float vScrollAccumulator = 0;
    float uWavePhase = 0;
    float vWavePhase = 0;
    float resultU = 0;
    float resultV = 0;

    void Clear();
    // Each setter enables its channel and zeroes its accumulator or phase; each clearer disables one channel.
    void SetUScroll(float speed);
    void SetVScroll(float speed);
    void SetUWave(float amplitude, float speed);
    void SetVWave(float amplitude, float speed);
    void SetUConstant(float offset);
    void SetVConstant(float offset);
    void ClearUScroll() { uScrollOn = 0; }
    void ClearVScroll() { vScrollOn = 0; }
    void ClearUWave() { uWaveOn = 0; }
    void ClearVWave() { vWaveOn = 0; }
    void ClearUConstant() { uConstantOn = 0; }
    void ClearVConstant() { vConstantOn = 0; }
    bool AnyEnabled() const;
    // One frame: the accumulators and phases move on and the result is computed again.
    void Step();
};

class MapModelInstance {
public:
    // Model, scene and player null; time 0; position 0; scale 1; rotation 0; no spin, no texture animations.
    void Reset();
    // Resets the instance and binds it to `model`: its instanced scene and its animation player at time 0. 0, or the
    // library's error (the scene or the player then stays null).
    int32_t Init(collada::ColladaData* loaded);
    // One frame: the animation clock (looping at the clip's end), the spin angles, the texture animations.
    void Step();
    // The world matrix as drawn: rotation about x, then y, then z (the spin added on its enabled axes), then the
    // scale, then the translation to the position (row vectors).
    Matrix4 WorldMatrix() const;
    // Draws the instanced scene with the world matrix through the bound renderer (nothing without a scene; an
    // observer hears the request either way).
    void Draw() const;
    // Releases the player and the scene; clears the model and the texture animations. The first non-zero release
    // code, or 0.
    int32_t Release();
    void SetSpin(SpinRecord* record) { spin = record; }
    void SetTextureAnim(int32_t n, TextureOffsetAnim* record);

    collada::ColladaData* model = nullptr;
    collada::InstanceVisualScene* scene = nullptr;
    collada::AnimationPlayer* player = nullptr;
    float time = 0;
    std::array<float, 3> position{};
    std::array<float, 3> scale{1, 1, 1};
    std::array<float, 3> rotation{};  // degrees
    SpinRecord* spin = nullptr;
    std::array<TextureOffsetAnim*, 4> textures{};
};

// Texture animation n of an instance: 0 when the instance has none; 1 with its result when a channel is enabled;
// 2 (u and v 0) when none is.
int32_t ReadTextureAnim(const MapModelInstance& instance, int32_t n, float& u, float& v);

// A model set's light: position (w kept) and colour bytes.
struct MapLight {
    std::array<float, 4> position{};
    std::array<uint8_t, 4> colour{255, 255, 255, 255};
    // Gives the position and the colour (each byte / 255) to the renderer.
    void Apply() const;
};

// Loads a model document with scale 1 through the model loader: 0 and the model, or the loader's error and null.
int32_t LoadMapModel(const char* path, collada::ColladaData** out);
// Gives the resources of a loaded model back (null allowed).
void ReleaseMapModel(collada::ColladaData* loaded);

// The model renderer: the graphics context and the model loader's parameter manager, fetched by BindModelRenderer
// (null while either does not exist). The setters hand matrices, the cull setting and the texture-offset vectors
// over; each does nothing without a renderer.
void BindModelRenderer();
// Forgets them (the map view lets go of the renderer when it is released, so no view outlives the loader with it).
void UnbindModelRenderer();
sce::SampleUtil::Graphics::GraphicsContext* ModelRendererContext();
collada::DefaultShaderParameterManager* ModelRendererParameters();
void SetMapProjectionMatrix(const Matrix4& projection);
void SetMapViewMatrix(const Matrix4& view);
void SetMapCullMode(int32_t mode);
// Slot 0 or 1 of the renderer's two texture-offset vectors.
void SetMapTextureOffsets(int32_t slot, const std::array<float, 4>& offsets);

// What the renderer is given, as tests see it: installed observers hear every hand-over and instance draw, with or
// without a renderer to reach.
class ModelRendererObserver {
public:
    virtual ~ModelRendererObserver();
    virtual void OnProjection(const Matrix4& /*projection*/) {}
    virtual void OnView(const Matrix4& /*view*/) {}
    virtual void OnCull(int32_t /*mode*/) {}
    virtual void OnLight(const std::array<float, 4>& /*position*/, const std::array<float, 4>& /*colour*/) {}
    virtual void OnTextureOffsets(int32_t /*slot*/, const std::array<float, 4>& /*offsets*/) {}
    virtual void OnDraw(const MapModelInstance& /*instance*/, const Matrix4& /*world*/) {}
};
// Installs the observer (null removes it).
void SetModelRendererObserver(ModelRendererObserver* observer);

}  // namespace mapview
