// Movie playback: one process-wide player that plays one movie of the movie table at a time, decoding into four
// single-channel plane textures (luma, the two chroma planes, alpha) drawn as one screen quad through the 2D layer.
//
// Two kinds of caller: the battle animation's movie layer plays a full-screen movie (asks for it, waits until it is
// ready, starts it, draws it itself with a depth of its own, may change its speed, stops it); the event script plays
// a map movie as an overlay at 0.65 of the screen, which starts by itself when ready, is drawn at the end of the map
// view's drawing and is skipped with the Skip_event action. MovieUpdate runs once a frame among the main sequence's
// services; the window procedure pauses and resumes playback; the soft reset waits for the player to be idle.
//
// States: idle -> PlayMovie -> preparing -> header read and playable: textures made -> prepared -> movie buffered
// -> ready -> StartMoviePlayback (or the overlay step) -> playing -> ended or stop ordered -> stopping -> movie
// layer stopped -> closing -> five updates later everything is released -> idle, or preparing again for a request
// queued meanwhile. A movie that cannot be played (missing, unreadable, corrupt, or no textures for it) is stopped
// and goes the same way through stopping and closing to idle. The movie library and the per-movie objects exist
// only between a start and its close. Main thread only.
#pragma once
#include "platform/movie/movie_types.h"

#include <array>
#include <cstdint>
#include <memory>

namespace plat::movie {
class Player;
}
namespace sce::SampleUtil::Graphics {
class Texture;
}

enum class MovieState : int32_t {
    Idle = 0,       // no movie; nothing allocated
    Preparing = 1,  // file set, header being read
    Ready = 2,      // buffered; waits for a start order
    Prepared = 3,   // textures made, waiting for the movie to be buffered
    Playing = 4,    // frames are uploaded every update
    Stopping = 5,   // stop ordered, waiting for the movie layer to report stopped or ended
    Closing = 6,    // counting down before the release
};

enum class MovieOverlayState : int32_t {
    None = 0,
    Waiting = 1,   // for the overlay movie to be ready
    Showing = 2,
    Stopping = 3,  // after a skip
};

inline constexpr float kMovieOverlayScale = 0.65f;
// Updates in the closing state before the release: the countdown, then the update that releases.
inline constexpr int32_t kMovieClosingCountdown = 4;
// Plane order of the textures.
inline constexpr int32_t kMoviePlaneCount = 4;

// The player's fields, readable for the drawing and for tests.
struct MoviePlayer {
    MovieState movieState = MovieState::Idle;

    // Per-movie block, cleared when a movie is closed.
    struct Movie {
        std::unique_ptr<plat::movie::Player> player;
        plat::movie::Status status = plat::movie::Status::Stopped;  // the last one read
        plat::movie::MovieInfo info;
        plat::movie::FrameInfo frame;  // the current frame
        std::array<sce::SampleUtil::Graphics::Texture*, kMoviePlaneCount> planes{};
        float depth = 0.0f;
        int32_t width = 0;
        int32_t height = 0;
        int32_t countdown = 0;
        int32_t speed = 0;  // numerator of speed / 1
        bool speedChangePending = false;
        float scale = 0.0f;
    } movie;

    // Survive a close; cleared at every start.
    int32_t pauseRequested = 0;
    bool pauseChanged = false;

    // The last PlayMovie, started when the movie under way has closed.
    int32_t queuedIndex = 0;
    float queuedDepth = 0.0f;
    int32_t queuedOverlay = 0;
    bool queued = false;

    MovieOverlayState overlayState = MovieOverlayState::None;
};

const MoviePlayer& GetMoviePlayer();

// Asks for movie `index` (0..34; any other index is a movie that cannot be played). Overlay 1: the overlay mode at
// 0.65 of the screen, started by MovieOverlayStep; 0: a full-screen layer. Idle: starts at once. Otherwise the
// request waits (replacing an earlier waiting one) and a movie being prepared, ready or playing is stopped; the
// request starts when that one has closed. Returns 0.
int32_t PlayMovie(int32_t index, float depth, int32_t overlay);
// The per-frame step, with the frame's elapsed time in seconds (the frame loop's measure): while a movie is under
// way, playback time moves on by it (times the speed) and the movie layer's statuses are brought up to date, then
// the state moves on. Returns the state after the step.
MovieState MovieUpdate(double elapsedSeconds);
// Starts a ready movie (nothing in any other state).
void StartMoviePlayback();
// Drops a waiting request; stops a movie being prepared or playing. True once the player is idle.
bool RequestMovieStop();
// Drops a waiting request and stops the movie under way (nothing on an idle player).
void StopMovie();
// 1 paused, 0 running; applied by the next playing update. Window deactivation pauses, activation resumes.
void SetMoviePaused(int32_t paused);
// Playback speed (2: double, every second due frame skipped); ignored while a change is pending or when unchanged.
void SetMovieSpeed(int32_t speed);
void SetMovieDepth(float depth);
// Draws the current frame as one quad in the 1920 x 1080 virtual screen (full screen, or 0.65 of it centred).
void DrawMovie();
// The overlay's per-frame step and draw, at the end of the map view's drawing.
void MovieOverlayStep();
bool IsMovieIdle();
bool IsMovieReady();
bool IsMovieOverlayShowing();
// Releases whatever a movie holds and puts every field back to its start (start-up, the soft reset, tests).
void ResetMovieState();

// The quad of a movie drawn at `scale` in the 1920 x 1080 virtual screen: whole pixels, centred.
struct MovieQuad {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};
MovieQuad ComputeMovieQuad(float scale);
