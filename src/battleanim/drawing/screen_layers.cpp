// The blur layer and the render-target switches: each hands its command to the 2D renderer when the sprite layer
// reaches it in the depth order.
#include "battleanim/drawing/screen_layers.h"

#include "draw2d/glib.h"
#include "draw2d/renderer2d.h"

namespace {

constexpr uint8_t kBlurCommand = 1;
constexpr int32_t kSelectTarget = 1;
constexpr int32_t kDefaultTarget = 2;

}  // namespace

void LibGpu::Bokashi::Set(uint8_t command, int16_t passes, float spread) {
    drawType = 6;
    blurStrength = command;
    blurParams[0] = static_cast<float>(passes);
    blurParams[1] = spread;
}

void LibGpu::Bokashi::Draw(const TransformNode&) {
    if (blurStrength == 0) return;
    DrawCommand2D command{};
    command.z = static_cast<float>(z) / 256.0f - 1.0f;
    command.r = command.g = command.b = command.a = 255;
    command.kind = blurStrength;
    if (blurStrength == kBlurCommand) {
        command.blur.passes = static_cast<int32_t>(blurParams[0]);
        command.blur.factor = blurParams[1];
        command.constants[2] = blurParams[2];
        command.constants[3] = blurParams[3];
    } else {
        for (size_t i = 0; i < blurParams.size(); ++i) command.constants[i] = blurParams[i];
    }
    RunDrawCommand2D(&command);
}

// A target number from key data outside the four off-screen targets switches nothing.
void LibGpu::TargetInfo::Draw(const TransformNode&) {
    if (mode == kSelectTarget && target < kOffScreenTargets) SetRenderTarget2D(target);
    else if (mode == kDefaultTarget) SetRenderTarget2D(-1);
}
