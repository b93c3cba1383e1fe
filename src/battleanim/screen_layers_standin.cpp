// Stand-in: the movie draws nothing yet, and the movie layer asks the movie player for
// nothing. A stopped or playing movie goes idle at the next poll, unless a
// test holds it.
#include "battleanim/screen_layers.h"
#include "battleanim/screen_layers_standin.h"
#include "battleanim/sprite_layer.h"

namespace {

bool g_movieHeld = false;

}  // namespace

void standin::HoldBattleMovie(bool held) { g_movieHeld = held; }

void LibGpu::Movie::Draw(const TransformNode&) {}

void MovieLayer::Reset() { GetSpriteLayer().movieState = kIdle; }

void MovieLayer::Poll() {
    int32_t& state = GetSpriteLayer().movieState;
    if ((state == kPlaying || state == kStopping) && !g_movieHeld) state = kIdle;
}

void MovieLayer::Stop() {
    int32_t& state = GetSpriteLayer().movieState;
    if (state != kIdle && state != kStopping) state = kStopping;
}

bool MovieLayer::IsIdle() { return GetSpriteLayer().movieState == kIdle; }
