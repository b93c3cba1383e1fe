// Map model instances: their per-frame step, their world matrix and drawing, and the model renderer.
#include "map/view/map_model_instance.h"

#include <cmath>

#include "app/settings/display_loaders.h"
#include "app/settings/main_graphics.h"
#include "graphics/core/graphics_context.h"
#include "graphics/core/matrix.h"
#include "graphics/core/resource.h"
#include "graphics/model/collada_loader.h"
#include "graphics/model/model_animation_player.h"
#include "graphics/model/model_data.h"
#include "graphics/model/model_instance_scene.h"
#include "rules/units/angle_wrap.h"

namespace mapview {

namespace {

// Seconds a frame of the animation clock, and the frame step the map's models are baked with.
constexpr float kModelFrameSeconds = 0.016666668f;
// pi as the angle conversions of the map models take it.
constexpr float kModelPi = 3.1415925f;

// Borrowed pointers, null until BindModelRenderer finds their objects; each use tests the one it
// needs, as one can exist without the other.
sce::SampleUtil::Graphics::GraphicsContext* g_rendererContext = nullptr;
collada::DefaultShaderParameterManager* g_rendererParameters = nullptr;
// Independent of binding: UnbindModelRenderer leaves the observer installed.
ModelRendererObserver* g_rendererObserver = nullptr;

float Wrap(float x) { return WrapFraction(x, false); }

// The product a x b of two row-vector matrices (a applies first).
Matrix4 Multiply(const Matrix4& a, const Matrix4& b) {
    Matrix4 out{};
    // The library call takes b first and a last; exchanging them would reverse which rotation
    // applies first.
    sce::SampleUtil::Graphics::MultiplyMatrix4(b.data(), out.data(), a.data());
    return out;
}

}  // namespace

ModelRendererObserver::~ModelRendererObserver() = default;
// The observer is not owned, so it must be removed here before it is destroyed.
void SetModelRendererObserver(ModelRendererObserver* observer) { g_rendererObserver = observer; }

// ---- spin and texture animations --------------------------------------------------------------------------------

void SpinRecord::Clear() { *this = SpinRecord{}; }

// Other axis numbers are ignored. Setting an axis that already turns restarts it from angle 0.
void SpinRecord::SetAxis(int32_t n, float speedPerFrame) {
    if (n < 0 || n > 2) return;
    const auto i = static_cast<std::size_t>(n);
    enabled[i] = 1;
    speed[i] = speedPerFrame;
    angle[i] = 0;
}

// Speed and angle stay stored, but Step and WorldMatrix both test the flag, so the axis falls back
// to the instance's own rotation at once.
void SpinRecord::ClearAxis(int32_t n) {
    if (n >= 0 && n <= 2) enabled[static_cast<std::size_t>(n)] = 0;
}

void TextureOffsetAnim::Clear() { *this = TextureOffsetAnim{}; }

// resultU is not touched by the setters, so a new setting shows only after the next Step.
void TextureOffsetAnim::SetUScroll(float speed) {
    uScrollOn = 1;
    uScrollSpeed = speed;
    uScrollAccumulator = 0;
}
void TextureOffsetAnim::SetVScroll(float speed) {
    vScrollOn = 1;
    vScrollSpeed = speed;
    vScrollAccumulator = 0;
}
void TextureOffsetAnim::SetUWave(float amplitude, float speed) {
    uWaveOn = 1;
    uWaveAmplitude = amplitude;
    uWaveSpeed = speed;
    uWavePhase = 0;
}
void TextureOffsetAnim::SetVWave(float amplitude, float speed) {
    vWaveOn = 1;
    vWaveAmplitude = amplitude;
    vWaveSpeed = speed;
    vWavePhase = 0;
}
void TextureOffsetAnim::SetUConstant(float offset) {
    uConstantOn = 1;
    uConstant = offset;
}
void TextureOffsetAnim::SetVConstant(float offset) {
    vConstantOn = 1;
    vConstant = offset;
}

bool TextureOffsetAnim::AnyEnabled() const {
    return uScrollOn != 0 || vScrollOn != 0 || uWaveOn != 0 || vWaveOn != 0 || uConstantOn != 0 || vConstantOn != 0;
}

namespace {

// One axis of a texture animation: scroll, then wave, then constant, wrapped when any of them is on.
float StepTextureAxis(int32_t scrollOn, float speed, float& accumulator, int32_t waveOn, float amplitude,
                      float waveSpeed, float& phase, int32_t constantOn, float constant) {
    // With accumulator 0.75 and speed 0.5 the scroll wraps to 0.25; a wave of amplitude 0.1 at
    // phase 90 makes it 0.35, and a constant of 0.8 makes 1.15, which wraps to 0.15. With no
    // channel on, the result is 0.
    float value = 0;
    if (scrollOn != 0) {
        // Wrapping the stored accumulator as well keeps it small, so a long-running scroll does
        // not lose float precision.
        accumulator = Wrap(accumulator + speed);
        value = accumulator;
    }
    if (waveOn != 0) {
        // The phase moves before it is sampled, so the first frame of a wave already shows one
        // step of waveSpeed.
        phase = NormalizeAngle360(phase + waveSpeed);
        value += std::sin(phase * kModelPi / 180.0f) * amplitude;
    }
    if (constantOn != 0) value += constant;
    // Only the sum is wrapped here; it is not written back, so the wave and the constant never
    // leak into the scroll's accumulator.
    if (scrollOn != 0 || waveOn != 0 || constantOn != 0) value = Wrap(value);
    return value;
}

}  // namespace

void TextureOffsetAnim::Step() {
    // The results are stored, so ReadTextureAnim can be called repeatedly within a frame without
    // advancing the animation.
    resultU = StepTextureAxis(uScrollOn, uScrollSpeed, uScrollAccumulator, uWaveOn, uWaveAmplitude, uWaveSpeed,
                              uWavePhase, uConstantOn, uConstant);
    resultV = StepTextureAxis(vScrollOn, vScrollSpeed, vScrollAccumulator, vWaveOn, vWaveAmplitude, vWaveSpeed,
                              vWavePhase, vConstantOn, vConstant);
}

int32_t ReadTextureAnim(const MapModelInstance& instance, int32_t n, float& u, float& v) {
    // Zeroed first, so the returns 0 and 2 also leave defined offsets.
    u = 0;
    v = 0;
    if (n < 0 || n > 3) return 0;
    const TextureOffsetAnim* record = instance.textures[static_cast<std::size_t>(n)];
    if (record == nullptr) return 0;
    if (!record->AnyEnabled()) return 2;
    u = record->resultU;
    v = record->resultV;
    return 1;
}

// ---- the instance -------------------------------------------------------------------------------------------------

void MapModelInstance::Reset() { *this = MapModelInstance{}; }

// Reset only overwrites the pointers, so a scene and player already held must go through Release
// first. It also clears placement, spin and texture records, so callers set these after Init.
int32_t MapModelInstance::Init(collada::ColladaData* loaded) {
    Reset();
    model = loaded;
    if (loaded == nullptr) return sce::SampleUtil::Graphics::kStatusNullArgument;
    // On failure model stays set while scene is null, so Draw reaches no scene. If only the player
    // fails, the scene remains and is drawn without animation.
    if (const int32_t result = collada::CreateInstanceVisualScene(&scene, loaded->GetVisualScene()); result != 0) {
        scene = nullptr;
        return result;
    }
    if (const int32_t result = collada::CreateAnimationPlayer(&player, scene, loaded->GetAnimationSet());
        result != 0) {
        player = nullptr;
        return result;
    }
    // Poses the scene at once, so it can be drawn before the first Step.
    player->SetTime(0);
    return 0;
}

void MapModelInstance::Step() {
    if (player != nullptr) {
        // The current time is shown before the clock moves, so the first Step after Init shows
        // time 0.
        player->SetTime(time);
        time += kModelFrameSeconds;
        if (const collada::AnimationSet* set = player->GetAnimationSet();
            set != nullptr && !(collada::GetAnimationDuration(*set) > time)) {
            time = 0;
        }
    }
    // The records are advanced through the instance that points at them; one shared by two
    // instances would run at double speed.
    if (spin != nullptr) {
        for (std::size_t i = 0; i < 3; ++i) {
            if (spin->enabled[i] != 0) spin->angle[i] = NormalizeAngle360(spin->angle[i] + spin->speed[i]);
        }
    }
    for (TextureOffsetAnim* record : textures) {
        if (record != nullptr) record->Step();
    }
}

// Computed afresh from the fields, so a changed position, scale or rotation shows in the next Draw
// without a Step.
Matrix4 MapModelInstance::WorldMatrix() const {
    std::array<float, 3> angles = rotation;
    if (spin != nullptr) {
        for (std::size_t i = 0; i < 3; ++i) {
            // The spin angle is added to a copy: rotation keeps the placed angle, and a disabled
            // axis uses it unchanged.
            if (spin->enabled[i] != 0) angles[i] = NormalizeAngle360(rotation[i] + spin->angle[i]);
        }
    }
    const float ax = angles[0] * kModelPi / 180.0f;
    const float ay = angles[1] * kModelPi / 180.0f;
    const float az = angles[2] * kModelPi / 180.0f;
    // Row vectors: p' = p x M, so each matrix's rows are the images of the axes.
    const Matrix4 rx = {1, 0, 0, 0, 0, std::cos(ax), std::sin(ax), 0, 0, -std::sin(ax), std::cos(ax), 0, 0, 0, 0, 1};
    // A turn of 90 degrees about y sends the x axis to (0, 0, -1) and the z axis to (1, 0, 0).
    const Matrix4 ry = {std::cos(ay), 0, -std::sin(ay), 0, 0, 1, 0, 0, std::sin(ay), 0, std::cos(ay), 0, 0, 0, 0, 1};
    const Matrix4 rz = {std::cos(az), std::sin(az), 0, 0, -std::sin(az), std::cos(az), 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    Matrix4 world = Multiply(Multiply(rx, ry), rz);
    // Scaling the columns applies the scale after the rotation, along the world's axes. With scale
    // (2, 1, 1) and a turn of 90 degrees about y, it is the model's z axis that doubles, as it
    // then points along world x.
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t column = 0; column < 3; ++column) world[row * 4 + column] *= scale[column];
    }
    // Written after the scale loop, so the position itself is not scaled.
    world[12] = position[0];
    world[13] = position[1];
    world[14] = position[2];
    return world;
}

void MapModelInstance::Draw() const {
    const Matrix4 world = WorldMatrix();
    if (g_rendererObserver != nullptr) g_rendererObserver->OnDraw(*this, world);
    if (scene != nullptr && g_rendererContext != nullptr) scene->Draw(g_rendererContext, world, 0);
}

int32_t MapModelInstance::Release() {
    int32_t first = 0;
    // The player goes first, since it was created on the scene. A failure does not stop the second
    // release; if both fail, the player's code is returned.
    if (player != nullptr) first = sce::SampleUtil::ReleaseResource(player);
    if (scene != nullptr) {
        const int32_t result = sce::SampleUtil::ReleaseResource(scene);
        if (first == 0) first = result;
    }
    // Nulling the pointers makes a second Release do nothing and return 0. The model is only
    // forgotten, not released, because several instances can share it.
    player = nullptr;
    scene = nullptr;
    model = nullptr;
    textures = {};
    return first;
}

// The record is borrowed and must outlive its use here; null detaches it.
void MapModelInstance::SetTextureAnim(int32_t n, TextureOffsetAnim* record) {
    if (n >= 0 && n <= 3) textures[static_cast<std::size_t>(n)] = record;
}

// ---- lights, models and the renderer ----------------------------------------------------------------------------

void MapLight::Apply() const {
    // A byte of 128 becomes about 0.502.
    const std::array<float, 4> rgba = {colour[0] / 255.0f, colour[1] / 255.0f, colour[2] / 255.0f,
                                       colour[3] / 255.0f};
    if (g_rendererObserver != nullptr) g_rendererObserver->OnLight(position, rgba);
    if (g_rendererParameters != nullptr) g_rendererParameters->SetLight0(position, rgba);
}

int32_t LoadMapModel(const char* path, collada::ColladaData** out) {
    *out = nullptr;
    collada::ColladaLoader* loader = GetColladaLoader();
    if (loader == nullptr) return sce::SampleUtil::Graphics::kStatusNullArgument;
    // Loading into a local keeps *out null on an error, whatever the loader wrote.
    collada::ColladaData* loaded = nullptr;
    // The bake step equals the amount Step adds to the clock each frame.
    const int32_t result = loader->Load(&loaded, path, kModelFrameSeconds);
    if (result != 0) return result;
    *out = loaded;
    return 0;
}

void ReleaseMapModel(collada::ColladaData* loaded) {
    if (loaded != nullptr) sce::SampleUtil::ReleaseResource(loaded);
}

// The pointers are fetched only here, so a context or loader created later needs another bind.
void BindModelRenderer() {
    g_rendererContext = GetGraphicsContext();
    collada::ColladaLoader* loader = GetColladaLoader();
    g_rendererParameters = loader != nullptr ? loader->GetDefaultShaderParameterManager() : nullptr;
}

void UnbindModelRenderer() {
    g_rendererContext = nullptr;
    g_rendererParameters = nullptr;
}

sce::SampleUtil::Graphics::GraphicsContext* ModelRendererContext() { return g_rendererContext; }
collada::DefaultShaderParameterManager* ModelRendererParameters() { return g_rendererParameters; }

// As in the setters below, the observer is told first and the renderer part is skipped when
// unbound.
void SetMapProjectionMatrix(const Matrix4& projection) {
    if (g_rendererObserver != nullptr) g_rendererObserver->OnProjection(projection);
    if (g_rendererParameters != nullptr) g_rendererParameters->SetProjectionMatrix(projection);
}

void SetMapViewMatrix(const Matrix4& view) {
    if (g_rendererObserver != nullptr) g_rendererObserver->OnView(view);
    if (g_rendererParameters != nullptr) g_rendererParameters->SetViewMatrix(view);
}

void SetMapCullMode(int32_t mode) {
    if (g_rendererObserver != nullptr) g_rendererObserver->OnCull(mode);
    // Culling needs the context, while the matrices, light and offsets need the parameter manager.
    if (g_rendererContext != nullptr) g_rendererContext->SetCullMode(mode);
}

void SetMapTextureOffsets(int32_t slot, const std::array<float, 4>& offsets) {
    if (g_rendererObserver != nullptr) g_rendererObserver->OnTextureOffsets(slot, offsets);
    if (g_rendererParameters == nullptr) return;
    // A slot other than 0 or 1 reaches the observer but changes nothing in the renderer.
    if (slot == 0) g_rendererParameters->SetGeneralData(offsets);
    if (slot == 1) g_rendererParameters->SetGeneralData2(offsets);
}

}  // namespace mapview
