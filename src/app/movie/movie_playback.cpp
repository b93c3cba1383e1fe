/*
 * Plays one movie at a time through a state machine that MovieUpdate advances: Preparing,
 * Prepared, Ready, Playing, Stopping, Closing, then Idle. Ready holds until StartMoviePlayback or
 * MovieOverlayStep starts the movie. Requests for a queued movie, a pause or a speed are recorded
 * in the one global player, and the state handlers act on them in a later update. Due frames are
 * copied into four plane textures, which are then drawn as one quad. An overlay movie needs
 * MovieOverlayStep called regularly beside MovieUpdate, as that starts, draws and skips it.
 */
#include "app/movie/movie_playback.h"

#include "app/progress/game_progress.h"
#include "app/input/input_manager.h"
#include "app/settings/main_graphics.h"
#include "app/movie/movie_sound_sink.h"
#include "app/movie/movie_table.h"
#include "app/sound/se_volume_gain.h"
#include "base/design_screen.h"
#include "draw2d/renderer2d.h"
#include "graphics/core/graphics_context.h"
#include "graphics/core/texture.h"
#include "platform/movie/movie_library.h"
#include "platform/movie/movie_player.h"

#include <cstring>
#include <span>
#include <string_view>

namespace {

namespace gfx = sce::SampleUtil::Graphics;
using plat::movie::Status;

constexpr int32_t kPlaneTextureFormat = 2;  // one 8-bit channel
// Planes before their first frame: transparent black.
constexpr std::array<uint8_t, kMoviePlaneCount> kPlaneClearValues = {16, 128, 128, 0};

constexpr int kMovieVertexShader = 7;
constexpr int kMovieTextureStage = 1;
constexpr int kMovieColorOperation = 1;
constexpr int kMovieTextureMode = 3;  // planar movie frames
constexpr int kMovieVirtualScreen = 4;
constexpr float kMovieScreenWidth = kDesignWidth;
constexpr float kMovieScreenHeight = kDesignHeight;
constexpr int kMovieScreenFit = 3;
constexpr int kMovieTopology = 3;

MoviePlayer g_moviePlayer;

MoviePlayer::Movie& CurrentMovie() { return g_moviePlayer.movie; }

// The SE volume of the sound options, as movie sound is played.
float MovieVolume() { return GetSeVolumeForLevel(static_cast<int32_t>(GetSystemProgress().seLevel) + 1); }

// A missing player counts as Stopped, which lets a movie whose player could not be created pass
// through Stopping and Closing like the rest.
Status MovieLayerStatus() {
    const auto& player = CurrentMovie().player;
    return player ? player->GetStatus() : Status::Stopped;
}

void StopMovieLayer() {
    if (auto& player = CurrentMovie().player) player->Stop();
}

gfx::Impl::Texture2dBufferImpl* PlaneStorage(gfx::Texture* texture) {
    auto* impl = dynamic_cast<gfx::Impl::TextureImpl*>(texture);
    return impl != nullptr ? impl->GetStorage() : nullptr;
}

// The pointers are nulled as well because DrawMovieFrame takes a null first plane to mean that
// there is nothing to draw.
void ReleasePlanes() {
    for (gfx::Texture*& plane : CurrentMovie().planes) {
        sce::SampleUtil::ReleaseResource(plane);
        plane = nullptr;
    }
}

// The four plane textures of a width x height movie (chroma planes half of each side, truncated), cleared.
// False, with none kept, when the graphics context is missing or refuses one.
bool CreatePlanes(uint32_t width, uint32_t height) {
    gfx::GraphicsContext* context = GetGraphicsContext();
    if (context == nullptr) return false;
    auto& planes = CurrentMovie().planes;
    // The same index selects the texture, the chroma test and the clear value, so the orders of
    // the planes and of kPlaneClearValues have to match.
    for (int32_t i = 0; i < kMoviePlaneCount; ++i) {
        const bool chroma = i == plat::movie::kPlaneU || i == plat::movie::kPlaneV;
        const uint32_t w = chroma ? width / 2 : width;
        const uint32_t h = chroma ? height / 2 : height;
        if (context->CreateTexture(&planes[i], kPlaneTextureFormat, w, h, 1) != 0 || planes[i] == nullptr) {
            ReleasePlanes();
            return false;
        }
        gfx::Impl::Texture2dBufferImpl* storage = PlaneStorage(planes[i]);
        // A texture without reachable storage is kept uncleared and does not fail the movie;
        // UploadFrame skips such a plane too.
        if (storage == nullptr) continue;
        uint32_t pitch = 0;
        if (void* bytes = storage->MapForWrite(pitch)) {
            // Rows may be padded, so the fill covers pitch times height rather than width times
            // height.
            std::memset(bytes, kPlaneClearValues[i], static_cast<std::size_t>(pitch) * storage->GetHeight());
            storage->UnmapTexture();
        }
    }
    return true;
}

// Initialize comes before the player is created and is paired with Finalize in CloseMovie. A pause
// asked for before this point is dropped. Even without a player the state becomes Preparing, and
// UpdatePreparing then sends the movie to Stopping.
void StartMovie(int32_t index, float depth, int32_t overlay) {
    MoviePlayer::Movie& movie = CurrentMovie();
    plat::movie::Initialize();
    movie.player = plat::movie::Player::Create(&GetMovieSoundSink());
    g_moviePlayer.pauseRequested = 0;
    g_moviePlayer.pauseChanged = false;
    movie.scale = 1.0f;
    if (overlay == 1) {
        movie.scale = kMovieOverlayScale;
        g_moviePlayer.overlayState = MovieOverlayState::Waiting;
    }
    movie.depth = depth;
    movie.speed = 1;
    movie.speedChangePending = false;
    if (movie.player) {
        // An index outside the table names no file: the movie layer then reports the movie unplayable.
        const bool known = index >= 0 && index < kMovieCount;
        movie.player->SetFile(known ? kMovieTable[static_cast<std::size_t>(index)] : std::string_view());
        movie.player->DecodeHeader();
        movie.player->SetVolume(MovieVolume());
    }
    g_moviePlayer.movieState = MovieState::Preparing;
}

// Asks the layer to stop and moves on; UpdateStopping watches for the actual end in later updates.
void EnterStopping() {
    StopMovieLayer();
    g_moviePlayer.movieState = MovieState::Stopping;
}

// The player goes before the sound sink it was given a pointer to, and the library is finalized
// after both. Resetting the Movie leaves a queued request intact, as that is kept in the
// MoviePlayer around it.
void CloseMovie() {
    ReleasePlanes();
    CurrentMovie().player.reset();  // waits for its decoder to finish
    GetMovieSoundSink().Close();
    plat::movie::Finalize();
    CurrentMovie() = MoviePlayer::Movie{};
}

void BeginPlaying() {
    MoviePlayer::Movie& movie = CurrentMovie();
    if (movie.player) {
        movie.player->SetSpeed(movie.speed, 1);
        movie.player->Start();
    }
    g_moviePlayer.movieState = MovieState::Playing;
}

// Preparing: once the header has been read, a playable movie gets its textures and is told to prepare. One that
// cannot be played (an error, nothing playable in it, no textures for it) is stopped and closed, so that whoever
// waits for the player to be idle is not kept waiting.
void UpdatePreparing() {
    MoviePlayer::Movie& movie = CurrentMovie();
    movie.status = MovieLayerStatus();
    if (!movie.player) {
        EnterStopping();
        return;
    }
    plat::movie::MovieInfo info;
    if (!movie.player->GetMovieInfo(info)) return;
    movie.info = info;
    // CreatePlanes stands last so that short-circuiting skips it, and no textures are made, for a
    // movie already known to be unplayable.
    if (movie.status == Status::Error || movie.status == Status::Stopped || !info.playable ||
        !CreatePlanes(info.width, info.height)) {
        EnterStopping();
        return;
    }
    movie.width = static_cast<int32_t>(info.width);
    movie.height = static_cast<int32_t>(info.height);
    movie.player->Prepare();
    g_moviePlayer.movieState = MovieState::Prepared;
}

void UpdatePrepared() {
    MoviePlayer::Movie& movie = CurrentMovie();
    movie.status = MovieLayerStatus();
    if (movie.status == Status::Ready) {
        g_moviePlayer.movieState = MovieState::Ready;
    } else if (movie.status == Status::Error || movie.status == Status::Stopped) {
        EnterStopping();  // buffering failed: the movie cannot be played after all
    }
}

// Takes the frame that has become due (at double speed the later of two due frames) and copies its planes into
// the plane textures. A frame that is not yet due stays queued; the textures keep the frame shown before.
void UploadFrame() {
    MoviePlayer::Movie& movie = CurrentMovie();
    plat::movie::Player& player = *movie.player;
    plat::movie::FrameInfo frame;
    if (!player.ReferFrame(frame) || !player.IsFrameDue(frame) || !player.TakeFrame(frame)) return;
    if (movie.speed == 2) {
        plat::movie::FrameInfo next;
        // The first frame is handed back before the next is taken, so one frame is held at a time.
        // If the second take fails, nothing is held and the function can return without a release.
        if (player.ReferFrame(next) && player.IsFrameDue(next)) {
            player.ReleaseFrame(frame);
            if (!player.TakeFrame(next)) return;
            frame = next;
        }
    }
    movie.frame = frame;

    std::array<plat::movie::PlaneBuffer, plat::movie::kPlaneCount> buffers{};
    std::array<gfx::Impl::Texture2dBufferImpl*, kMoviePlaneCount> mapped{};
    for (int32_t i = 0; i < kMoviePlaneCount; ++i) {
        gfx::Impl::Texture2dBufferImpl* storage = PlaneStorage(movie.planes[i]);
        if (storage == nullptr) continue;
        uint32_t pitch = 0;
        auto* bytes = static_cast<uint8_t*>(storage->MapForWrite(pitch));
        if (bytes == nullptr) continue;
        // Remembers which planes were mapped; the others keep an empty buffer and are not unmapped
        // below.
        mapped[i] = storage;
        buffers[i] = {std::span<uint8_t>(bytes, static_cast<std::size_t>(pitch) * storage->GetHeight()), pitch};
    }
    // Copying has to come before the frame is released and the textures are unmapped, since it
    // reads from the one and writes through the mapped pointers of the others.
    player.CopyPlanes(frame, buffers);
    player.ReleaseFrame(frame);
    for (gfx::Impl::Texture2dBufferImpl* storage : mapped) {
        if (storage != nullptr) storage->UnmapTexture();
    }
}

void UpdatePlaying() {
    MoviePlayer::Movie& movie = CurrentMovie();
    if (!movie.player) {
        EnterStopping();
        return;
    }
    // A pause asked for while the movie was still preparing waits here for the first update in
    // Playing. The player and the sound sink are paused together.
    if (g_moviePlayer.pauseChanged) {
        g_moviePlayer.pauseChanged = false;
        movie.player->Pause(g_moviePlayer.pauseRequested != 0);
        GetMovieSoundSink().Pause(g_moviePlayer.pauseRequested != 0);
    }
    if (movie.speedChangePending) {
        movie.player->SetSpeed(movie.speed, 1);
        movie.speedChangePending = false;
    }
    movie.status = MovieLayerStatus();
    // The layer has already ended, so the state is set directly instead of through EnterStopping,
    // which would call Stop again.
    if (movie.status == Status::Stopped || movie.status == Status::PlayEnded) {
        g_moviePlayer.movieState = MovieState::Stopping;
        return;
    }
    // The state stays Playing after an error; a later update moves on once the layer reports
    // Stopped or PlayEnded.
    if (movie.status == Status::Error) StopMovieLayer();
    UploadFrame();
}

void UpdateStopping() {
    MoviePlayer::Movie& movie = CurrentMovie();
    movie.status = MovieLayerStatus();
    if (movie.status == Status::PlayEnded || movie.status == Status::Stopped) {
        // With a countdown of n, UpdateClosing spends n updates counting down and closes the movie
        // in the one after.
        movie.countdown = kMovieClosingCountdown;
        g_moviePlayer.movieState = MovieState::Closing;
    } else if (movie.status == Status::Error) {
        StopMovieLayer();
    }
}

void UpdateClosing() {
    MoviePlayer::Movie& movie = CurrentMovie();
    if (movie.countdown > 0) {
        --movie.countdown;
        return;
    }
    CloseMovie();
    if (g_moviePlayer.queued) {
        // Starting the queued movie in the same update takes the state from Closing straight to
        // Preparing, so IsMovieIdle does not turn true between the two movies.
        StartMovie(g_moviePlayer.queuedIndex, g_moviePlayer.queuedDepth, g_moviePlayer.queuedOverlay);
        g_moviePlayer.queued = false;
    } else {
        g_moviePlayer.movieState = MovieState::Idle;
    }
}

// Stopping and Closing are left out, so that PlayMovie and RequestMovieStop do not restart a stop
// already in progress.
bool IsMovieUnderWay() {
    const MovieState s = g_moviePlayer.movieState;
    return s == MovieState::Preparing || s == MovieState::Ready || s == MovieState::Prepared ||
           s == MovieState::Playing;
}

void DrawMovieFrame() {
    const MoviePlayer::Movie& movie = CurrentMovie();
    if (movie.planes[0] == nullptr) return;  // no movie textures
    SetTextureExtent2D(movie.width, movie.height);
    float screenWidth = 0.0f;
    float screenHeight = 0.0f;
    GetVirtualScreenSize(screenWidth, screenHeight);
    SetVertexShaderConstants(kMovieVertexShader, screenWidth, screenHeight, static_cast<float>(movie.width),
                             static_cast<float>(movie.height));
    if (gfx::GraphicsContext* owner = GetShaderSetOwner()) {
        for (int32_t i = 0; i < kMoviePlaneCount; ++i) {
            owner->SetTexture(kMovieTextureStage, movie.planes[i], static_cast<uint32_t>(i));
        }
    }
    SetColorOperation2D(kMovieColorOperation);
    SelectVertexShader(kMovieVertexShader, nullptr);
    SetTextureMode2D(kMovieTextureMode);
    // The virtual screen is switched just for this quad; the saved kind is put back below even
    // when no quad could be had.
    const int savedKind = GetVirtualScreenKind();
    SetVirtualScreen(kMovieVirtualScreen);
    if (Quad2D* quad = GetPrimitiveBuffer(4)) {
        quad->SetColorF(1.0f, 1.0f, 1.0f, 1.0f);
        // Texture coordinates run in movie pixels, not from 0 to 1; the movie size was passed with
        // the vertex shader constants above.
        quad->SetUvRect(0.0f, 0.0f, static_cast<float>(movie.width), static_cast<float>(movie.height));
        const MovieQuad rect = ComputeMovieQuad(movie.scale);
        SetQuadRect(quad, static_cast<float>(rect.x), static_cast<float>(rect.y), static_cast<float>(rect.width),
                    static_cast<float>(rect.height), movie.depth);
        SetScreenFitMode(kMovieScreenFit);
        DrawPrimitive2D(quad, kMovieTopology, 4);
    }
    SetVirtualScreenKindWord(savedKind);
}

}  // namespace

const MoviePlayer& GetMoviePlayer() { return g_moviePlayer; }

// An idle player starts the movie at once. Otherwise the request is queued, a movie under way is
// stopped, and UpdateClosing starts the new one. There is a single queue place: a further call
// replaces the earlier request. The result is 0 either way.
int32_t PlayMovie(int32_t index, float depth, int32_t overlay) {
    g_moviePlayer.queuedIndex = index;
    g_moviePlayer.queuedDepth = depth;
    g_moviePlayer.queuedOverlay = overlay;
    g_moviePlayer.queued = false;
    if (g_moviePlayer.movieState == MovieState::Idle) {
        StartMovie(index, depth, overlay);
        return 0;
    }
    g_moviePlayer.queued = true;
    if (IsMovieUnderWay()) EnterStopping();
    return 0;
}

// Playback time is advanced and the players are updated before the state handler, so that the
// handler works with this update's status and due frames. One handler runs per call; a state
// entered here is handled in the next one.
MovieState MovieUpdate(double elapsedSeconds) {
    if (g_moviePlayer.movieState != MovieState::Idle) {
        plat::movie::AdvancePlayback(elapsedSeconds);
        plat::movie::UpdatePlayers();
    }
    switch (g_moviePlayer.movieState) {
        case MovieState::Preparing: UpdatePreparing(); break;
        case MovieState::Prepared: UpdatePrepared(); break;
        case MovieState::Playing: UpdatePlaying(); break;
        case MovieState::Stopping: UpdateStopping(); break;
        case MovieState::Closing: UpdateClosing(); break;
        case MovieState::Idle:
        case MovieState::Ready: break;
    }
    ResetShadersIfChanged(0, 1);
    return g_moviePlayer.movieState;
}

void StartMoviePlayback() {
    if (g_moviePlayer.movieState == MovieState::Ready) BeginPlaying();
}

// Returns true once the player is idle, so a caller can repeat the call until then: the first one
// stops the movie and later ones leave the shutdown alone. Clearing the queue keeps another movie
// from starting in between.
bool RequestMovieStop() {
    g_moviePlayer.queued = false;
    if (IsMovieUnderWay()) {
        EnterStopping();
        return false;
    }
    return g_moviePlayer.movieState == MovieState::Idle;
}

// Unlike RequestMovieStop, this also goes back from Closing to Stopping, so the closing countdown
// starts over.
void StopMovie() {
    g_moviePlayer.queued = false;
    if (g_moviePlayer.movieState == MovieState::Idle) return;
    EnterStopping();
}

void SetMoviePaused(int32_t paused) {
    if (paused == g_moviePlayer.pauseRequested) return;
    g_moviePlayer.pauseRequested = paused;
    g_moviePlayer.pauseChanged = true;
}

void SetMovieSpeed(int32_t speed) {
    MoviePlayer::Movie& movie = CurrentMovie();
    // One change is taken at a time: after 2 is accepted, a request for 1 made before
    // UpdatePlaying has applied it is ignored and 2 stays.
    if (movie.speedChangePending || speed == movie.speed) return;
    movie.speed = speed;
    movie.speedChangePending = true;
}

void SetMovieDepth(float depth) { CurrentMovie().depth = depth; }

void DrawMovie() { DrawMovieFrame(); }

void MovieOverlayStep() {
    const MovieState state = g_moviePlayer.movieState;
    switch (g_moviePlayer.overlayState) {
        case MovieOverlayState::Waiting:
            // Idle while still waiting means that the movie was closed before it was shown, for
            // example because it could not be played.
            if (state == MovieState::Idle) {
                g_moviePlayer.overlayState = MovieOverlayState::None;
            } else if (state == MovieState::Ready) {
                BeginPlaying();
                g_moviePlayer.overlayState = MovieOverlayState::Showing;
            }
            break;
        case MovieOverlayState::Showing:
            if (state == MovieState::Idle) {
                g_moviePlayer.overlayState = MovieOverlayState::None;
            } else if (GetInputManager().IsTriggered(kActionSkipEvent)) {
                g_moviePlayer.queued = false;
                EnterStopping();
                g_moviePlayer.overlayState = MovieOverlayState::Stopping;
            } else {
                // After a natural end this still draws through the movie's Stopping and Closing:
                // the textures last until CloseMovie, so the last frame stays up until then.
                DrawMovieFrame();
            }
            break;
        case MovieOverlayState::Stopping:
            if (state == MovieState::Idle) g_moviePlayer.overlayState = MovieOverlayState::None;
            break;
        case MovieOverlayState::None: break;
    }
}

bool IsMovieIdle() { return g_moviePlayer.movieState == MovieState::Idle; }

bool IsMovieReady() { return g_moviePlayer.movieState == MovieState::Ready; }

// Waiting does not count, as nothing is drawn yet. Stopping does count until the player is idle,
// although the overlay no longer draws.
bool IsMovieOverlayShowing() {
    return g_moviePlayer.overlayState == MovieOverlayState::Showing ||
           g_moviePlayer.overlayState == MovieOverlayState::Stopping;
}

void ResetMovieState() {
    // Outside the idle state the movie library and the per-movie objects are held.
    if (g_moviePlayer.movieState != MovieState::Idle) CloseMovie();
    // The fresh player also drops a queued movie, a pending pause and the overlay state; the
    // closing countdown is not waited for.
    g_moviePlayer = MoviePlayer{};
}

MovieQuad ComputeMovieQuad(float scale) {
    MovieQuad quad;
    // In single precision, as the quad has always been sized: 0.65 gives 1248 x 702.
    const float width = scale * kMovieScreenWidth;
    const float height = scale * kMovieScreenHeight;
    quad.width = static_cast<int32_t>(width);
    quad.height = static_cast<int32_t>(height);
    // Centres the quad: for 0.65, x = (1920 - 1248) / 2 = 336 and y = (1080 - 702) / 2 = 189. A
    // scale of 1.0 gives 0, 0 and the full screen.
    quad.x = (static_cast<int32_t>(kMovieScreenWidth) - quad.width) / 2;
    quad.y = (static_cast<int32_t>(kMovieScreenHeight) - quad.height) / 2;
    return quad;
}
