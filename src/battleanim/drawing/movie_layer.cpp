// The battle's movie layer over the movie player: one full-screen movie at a time, started by a movie layer of an
// animation, drawn by the sprite layer while it plays.
#include "app/movie/movie_playback.h"
#include "battleanim/drawing/screen_layers.h"
#include "battleanim/drawing/sprite_layer.h"

namespace {

int32_t& State() { return GetSpriteLayer().movieState; }

}  // namespace

void LibGpu::Movie::Draw(const TransformNode&) {
    SetMovieDepth(static_cast<float>(depthBucket) / 256.0f - 1.0f);
    DrawMovie();
}

void MovieLayer::Reset() { State() = kIdle; }

void MovieLayer::Start(int32_t n) {
    if (State() != kIdle) return;
    PlayMovie(n, 0.0f, 0);
    State() = kPreparing;
}

void MovieLayer::Play() {
    if (State() != kPrepared) return;
    StartMoviePlayback();
    State() = kPlaying;
}

void MovieLayer::Stop() {
    int32_t& state = State();
    if (state == kIdle || state == kStopping) return;
    StopMovie();
    state = kStopping;
}

void MovieLayer::Poll() {
    int32_t& state = State();
    if (state == kPreparing) {
        if (IsMovieReady()) state = kPrepared;
        // A movie the player could not play: it is idle again without ever having been ready.
        else if (IsMovieIdle()) state = kIdle;
    } else if ((state == kPlaying || state == kStopping) && IsMovieIdle()) {
        state = kIdle;
    }
}

bool MovieLayer::IsIdle() { return State() == kIdle; }

bool MovieLayer::IsPlaying() { return State() == kPlaying; }

void SetBattleMovieSpeed(int32_t speed) { SetMovieSpeed(speed); }
