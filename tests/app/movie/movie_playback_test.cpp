#include "app/movie/movie_playback.h"

#include "app/progress/game_progress.h"
#include "app/input/input_manager.h"
#include "app/settings/main_graphics.h"
#include "app/movie/movie_table.h"
#include "battleanim/drawing/screen_layers.h"
#include "battleanim/drawing/sprite_layer.h"
#include "contentkit/movie_writer.h"
#include "graphics/core/graphics_context.h"
#include "graphics/core/texture.h"
#include "platform/gpu/texture.h"
#include "platform/movie/movie_library.h"
#include "support/audio_signal.h"
#include "support/gl_graphics_context.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace gfx = sce::SampleUtil::Graphics;
using contentkit::MovieCodec;
using contentkit::MovieParams;

constexpr double kFrameStep = 1.0 / 30.0;  // one frame of the test movies
constexpr auto kPatience = std::chrono::seconds(20);

// Movies of the table the tests write.
constexpr int32_t kMovieA = 0;
constexpr int32_t kMovieB = 1;
constexpr int32_t kMovieC = 2;
constexpr int32_t kMapMovie = kFirstMapMovie + 2;
const MovieParams kSpecA{.width = 64, .height = 48, .frameCount = 30};
const MovieParams kSpecB{.width = 48, .height = 32, .frameCount = 8};
const MovieParams kSpecC{.width = 32, .height = 32, .frameCount = 8};

const MoviePlayer& Player() { return GetMoviePlayer(); }

// Updates without moving playback time (the decoder works on its own thread) until the state is `wanted`.
MovieState UpdateUntil(MovieState wanted) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    MovieState state = MovieUpdate(0.0);
    while (state != wanted && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        state = MovieUpdate(0.0);
    }
    return state;
}

struct PlaneImage {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> bytes;
    uint8_t At(uint32_t x, uint32_t y) const { return bytes[y * width + x]; }
};

// Plane i as the GPU holds it.
PlaneImage ReadPlane(int i) {
    PlaneImage image;
    auto* texture = dynamic_cast<gfx::Impl::TextureImpl*>(Player().movie.planes[static_cast<std::size_t>(i)]);
    if (texture == nullptr || texture->GetStorage() == nullptr) return image;
    plat::gpu::Texture* gpu = texture->GetStorage()->GetGpuTexture();
    image.width = gpu->Desc().width;
    image.height = gpu->Desc().height;
    image.bytes.resize(static_cast<std::size_t>(image.width) * image.height);
    EXPECT_EQ(gpu->ReadPixels(0, image.bytes.data(), 0), plat::gpu::kOk);
    return image;
}

// The largest distance between a plane texture and what the writer encoded for `frame`.
int PlaneError(int plane, const MovieParams& settings, uint32_t frame) {
    const PlaneImage image = ReadPlane(plane);
    if (image.bytes.empty()) return 1000;
    int worst = 0;
    for (uint32_t y = 0; y < image.height; ++y) {
        for (uint32_t x = 0; x < image.width; ++x) {
            const contentkit::MoviePixel want = contentkit::MovieTestPixel(settings, frame, x, y);
            const int expected = plane == 0 ? want.y : plane == 1 ? want.u : plane == 2 ? want.v : settings.alpha ? want.a : 255;
            worst = std::max(worst, std::abs(image.At(x, y) - expected));
        }
    }
    return worst;
}

// The frame whose luma the luma texture holds (frames differ by 8 throughout), or -1.
int ShownFrame(const MovieParams& settings) {
    for (uint32_t frame = 0; frame < settings.frameCount; ++frame) {
        if (PlaneError(0, settings, frame) <= 4) return static_cast<int>(frame);
    }
    return -1;
}

// Updates without moving playback time until the luma texture shows `frame`.
bool WaitUntilShown(const MovieParams& settings, int frame) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
        MovieUpdate(0.0);
        if (ShownFrame(settings) == frame) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

class MoviePlaybackTest : public testing::Test {
protected:
    void SetUp() override {
        ResetMovieState();
        plat::movie::ResetLibrary();
        context_ = testsupport::SharedGraphicsContext();
        if (context_ == nullptr) GTEST_SKIP() << "no GL context";
        SetGraphicsContextOverride(context_);
        dataDir_.emplace("DUN_DATA_DIR", dir_.Path().c_str());
    }
    void TearDown() override {
        ResetMovieState();
        EXPECT_FALSE(plat::movie::IsInitialized());
        SetGraphicsContextOverride(nullptr);
        GetInputManager().triggered = 0;
    }

    // Writes movie `index` of the table into the data folder.
    void WriteTableMovie(int32_t index, const MovieParams& settings) {
        std::string relative(kMovieTable[static_cast<std::size_t>(index)]);
        std::replace(relative.begin(), relative.end(), '\\', '/');
        std::string error;
        ASSERT_TRUE(contentkit::WriteMovie(dir_ / relative, settings, error)) << error;
    }

    // Plays a full-screen movie up to its first frame in the textures.
    void PlayUntilFirstFrame(int32_t index, const MovieParams& settings) {
        PlayMovie(index, 1.0f, 0);
        ASSERT_EQ(UpdateUntil(MovieState::Ready), MovieState::Ready);
        StartMoviePlayback();
        ASSERT_TRUE(WaitUntilShown(settings, 0));
    }

    testsupport::TempDir dir_;
    std::optional<testsupport::ScopedEnv> dataDir_;
    gfx::GraphicsContext* context_ = nullptr;
};

TEST(MovieQuadTest, FullScreenOrCentredOverlay) {
    struct Case {
        float scale;
        int32_t x, y, width, height;
    };
    const Case cases[] = {
        {1.0f, 0, 0, 1920, 1080},
        {kMovieOverlayScale, 336, 189, 1248, 702},
        {0.5f, 480, 270, 960, 540},
    };
    for (const Case& c : cases) {
        const MovieQuad quad = ComputeMovieQuad(c.scale);
        EXPECT_EQ(quad.x, c.x) << c.scale;
        EXPECT_EQ(quad.y, c.y) << c.scale;
        EXPECT_EQ(quad.width, c.width) << c.scale;
        EXPECT_EQ(quad.height, c.height) << c.scale;
    }
}

// Every frame reaches the four plane textures in turn when it becomes due, with the picture the writer encoded
// (within the codec's tolerance); the chroma planes are half of each side, truncated; the alpha plane is opaque for
// a movie without alpha. At the end the player closes in five updates and releases everything.
TEST_F(MoviePlaybackTest, FramesReachThePlaneTexturesAndThePlayerClosesAtTheEnd) {
    struct Case {
        MovieParams settings;
        int tolerance;
    };
    const Case cases[] = {
        {{.width = 64, .height = 48, .frameCount = 5}, 4},
        {{.width = 50, .height = 38, .frameCount = 4}, 4},
        {{.width = 36, .height = 20, .frameCount = 4, .codec = MovieCodec::Ffv1, .alpha = true}, 0},
    };
    int32_t index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(index);
        WriteTableMovie(index, c.settings);
        PlayMovie(index++, 1.0f, 0);
        EXPECT_EQ(Player().movieState, MovieState::Preparing);
        ASSERT_EQ(UpdateUntil(MovieState::Ready), MovieState::Ready);
        EXPECT_TRUE(IsMovieReady());
        const uint32_t w = c.settings.width, h = c.settings.height;
        const uint32_t sizes[4][2] = {{w, h}, {w / 2, h / 2}, {w / 2, h / 2}, {w, h}};
        for (int i = 0; i < 4; ++i) {
            const PlaneImage plane = ReadPlane(i);
            EXPECT_EQ(plane.width, sizes[i][0]) << i;
            EXPECT_EQ(plane.height, sizes[i][1]) << i;
        }
        // Nothing shows before the first frame: the alpha plane is clear.
        const PlaneImage alpha = ReadPlane(3);
        EXPECT_TRUE(std::all_of(alpha.bytes.begin(), alpha.bytes.end(), [](uint8_t a) { return a == 0; }));

        StartMoviePlayback();
        EXPECT_EQ(Player().movieState, MovieState::Playing);
        for (uint32_t k = 0; k < c.settings.frameCount; ++k) {
            if (k > 0) MovieUpdate(kFrameStep);
            ASSERT_TRUE(WaitUntilShown(c.settings, static_cast<int>(k))) << "frame " << k;
            for (int i = 0; i < 4; ++i) EXPECT_LE(PlaneError(i, c.settings, k), c.tolerance) << "frame " << k << " plane " << i;
            EXPECT_EQ(Player().movie.frame.frameNumber, k);
        }

        MovieUpdate(kFrameStep);  // the last frame has shown for its duration
        ASSERT_EQ(UpdateUntil(MovieState::Closing), MovieState::Closing);
        int closingUpdates = 1;
        MovieState state = MovieState::Closing;
        while ((state = MovieUpdate(0.0)) == MovieState::Closing) ++closingUpdates;
        EXPECT_EQ(closingUpdates, 5);
        EXPECT_EQ(state, MovieState::Idle);
        EXPECT_TRUE(IsMovieIdle());
        EXPECT_EQ(Player().movie.planes[0], nullptr);
        EXPECT_FALSE(Player().movie.player);
        EXPECT_FALSE(plat::movie::IsInitialized());
    }
}

// The battle's movie layer over the player: a movie runs -1, 0, 1, 2, -1 (playing to its end) or leaves through 3
// (stopped early); a movie the player cannot play goes back to -1 without being prepared.
TEST_F(MoviePlaybackTest, TheBattleMovieLayerPreparesPlaysAndEndsOrStopsEarly) {
    WriteTableMovie(kMovieB, kSpecB);
    // Frames of the game: the player's update, then the world's poll; the layer's states as they change.
    const auto runUntil = [](int32_t wanted, std::vector<int32_t>& states, double step) {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (GetSpriteLayer().movieState != wanted && std::chrono::steady_clock::now() < deadline) {
            MovieUpdate(step);
            MovieLayer::Poll();
            if (states.back() != GetSpriteLayer().movieState) states.push_back(GetSpriteLayer().movieState);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    for (const bool stopEarly : {false, true}) {
        SCOPED_TRACE(stopEarly);
        MovieLayer::Reset();
        std::vector<int32_t> states{GetSpriteLayer().movieState};
        MovieLayer::Play();  // nothing outside state 1
        MovieLayer::Start(kMovieB);
        states.push_back(GetSpriteLayer().movieState);
        MovieLayer::Start(kMovieA);  // nothing while a movie is under way
        MovieLayer::Play();
        runUntil(MovieLayer::kPrepared, states, 0.0);
        EXPECT_FALSE(MovieLayer::IsPlaying());
        MovieLayer::Play();
        states.push_back(GetSpriteLayer().movieState);
        EXPECT_TRUE(MovieLayer::IsPlaying());
        if (stopEarly) {
            MovieLayer::Stop();
            states.push_back(GetSpriteLayer().movieState);
            MovieLayer::Stop();  // nothing while stopping
        }
        runUntil(MovieLayer::kIdle, states, kFrameStep);
        const std::vector<int32_t> expected =
            stopEarly ? std::vector<int32_t>{-1, 0, 1, 2, 3, -1} : std::vector<int32_t>{-1, 0, 1, 2, -1};
        EXPECT_EQ(states, expected);
        EXPECT_TRUE(MovieLayer::IsIdle());
        UpdateUntil(MovieState::Idle);
    }

    std::vector<int32_t> states{GetSpriteLayer().movieState};
    MovieLayer::Start(-1);
    states.push_back(GetSpriteLayer().movieState);
    runUntil(MovieLayer::kIdle, states, 0.0);
    EXPECT_EQ(states, (std::vector<int32_t>{-1, 0, -1}));
}

// The frame shown after one frame's time at each speed: at double speed two frames become due and the later one is
// shown; a speed change asked for while one is pending is ignored.
TEST_F(MoviePlaybackTest, DoubleSpeedShowsTheLaterOfTwoDueFrames) {
    WriteTableMovie(kMovieA, kSpecA);
    struct Case {
        std::vector<int32_t> speeds;
        int32_t speedAfter;
        int shown;
    };
    const Case cases[] = {
        {{}, 1, 1},
        {{2}, 2, 2},
        {{2, 3}, 2, 2},
        {{3}, 3, 1},  // three frames due, no skipping: the oldest shows first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown * 10 + c.speedAfter);
        PlayUntilFirstFrame(kMovieA, kSpecA);
        for (int32_t speed : c.speeds) SetMovieSpeed(speed);
        EXPECT_EQ(Player().movie.speed, c.speedAfter);
        MovieUpdate(0.0);  // applies the speed
        EXPECT_FALSE(Player().movie.speedChangePending);
        // Frames 1 to 3 were decoded before the movie was ready, so both due frames are there at once.
        MovieUpdate(kFrameStep);
        EXPECT_EQ(ShownFrame(kSpecA), c.shown);
        ResetMovieState();
    }
}

TEST_F(MoviePlaybackTest, PauseRequestsApplyOnTheFirstPlayingUpdate) {
    WriteTableMovie(kMovieA, kSpecA);
    // Made before the request: discarded by the start.
    SetMoviePaused(1);
    PlayMovie(kMovieA, 1.0f, 0);
    EXPECT_EQ(Player().pauseRequested, 0);
    EXPECT_FALSE(Player().pauseChanged);

    // Made while preparing: held until the movie plays.
    MovieUpdate(0.0);
    SetMoviePaused(1);
    ASSERT_EQ(UpdateUntil(MovieState::Ready), MovieState::Ready);
    EXPECT_TRUE(Player().pauseChanged);
    StartMoviePlayback();
    ASSERT_TRUE(WaitUntilShown(kSpecA, 0));
    EXPECT_FALSE(Player().pauseChanged);
    for (int i = 0; i < 5; ++i) MovieUpdate(kFrameStep);
    EXPECT_EQ(ShownFrame(kSpecA), 0);
    EXPECT_EQ(Player().movieState, MovieState::Playing);

    // Resumed by the next update, so time moves again from the one after.
    SetMoviePaused(0);
    MovieUpdate(kFrameStep);
    MovieUpdate(kFrameStep);
    ASSERT_TRUE(WaitUntilShown(kSpecA, 1));
    for (int i = 0; i < 5; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        MovieUpdate(0.0);
        EXPECT_EQ(ShownFrame(kSpecA), 1);  // frame 2 is not due yet
    }
    // The request survives the close and is cleared by the next start.
    SetMoviePaused(1);
    StopMovie();
    ASSERT_EQ(UpdateUntil(MovieState::Idle), MovieState::Idle);
    EXPECT_EQ(Player().pauseRequested, 1);
    PlayMovie(kMovieA, 1.0f, 0);
    EXPECT_EQ(Player().pauseRequested, 0);
}

// A request made while a movie plays stops it; the new movie starts on the update that finishes the closing, in
// its own mode. Of two requests made while stopping or closing only the second plays.
TEST_F(MoviePlaybackTest, RequestsWaitForTheClosingAndTheLastOneWins) {
    WriteTableMovie(kMovieA, kSpecA);
    WriteTableMovie(kMovieB, kSpecB);
    WriteTableMovie(kMovieC, kSpecC);

    PlayUntilFirstFrame(kMovieA, kSpecA);
    PlayMovie(kMovieB, 0.25f, 1);
    EXPECT_EQ(Player().movieState, MovieState::Stopping);
    EXPECT_TRUE(Player().queued);
    EXPECT_EQ(Player().movie.scale, 1.0f);
    ASSERT_EQ(UpdateUntil(MovieState::Closing), MovieState::Closing);
    ASSERT_EQ(UpdateUntil(MovieState::Preparing), MovieState::Preparing);
    EXPECT_FALSE(Player().queued);
    EXPECT_EQ(Player().movie.depth, 0.25f);
    EXPECT_EQ(Player().movie.scale, kMovieOverlayScale);
    EXPECT_EQ(Player().overlayState, MovieOverlayState::Waiting);
    ASSERT_EQ(UpdateUntil(MovieState::Ready), MovieState::Ready);
    EXPECT_EQ(Player().movie.width, 48);
    ResetMovieState();

    for (MovieState during : {MovieState::Stopping, MovieState::Closing}) {
        SCOPED_TRACE(static_cast<int>(during));
        PlayUntilFirstFrame(kMovieA, kSpecA);
        StopMovie();
        if (during == MovieState::Closing) {
            ASSERT_EQ(UpdateUntil(during), during);
        }
        ASSERT_EQ(Player().movieState, during);
        PlayMovie(kMovieB, 0.0f, 0);
        PlayMovie(kMovieC, 0.5f, 0);
        EXPECT_EQ(Player().movieState, during);
        ASSERT_EQ(UpdateUntil(MovieState::Preparing), MovieState::Preparing);
        ASSERT_EQ(UpdateUntil(MovieState::Ready), MovieState::Ready);
        EXPECT_EQ(Player().movie.width, 32);
        EXPECT_EQ(Player().movie.depth, 0.5f);
        ResetMovieState();
    }
}

// The soft reset's stop: it drops a waiting request, so nothing starts after the close, and answers true only once
// the player is idle.
TEST_F(MoviePlaybackTest, RequestMovieStopDropsTheWaitingRequest) {
    WriteTableMovie(kMovieA, kSpecA);
    WriteTableMovie(kMovieB, kSpecB);
    EXPECT_TRUE(RequestMovieStop());
    PlayUntilFirstFrame(kMovieA, kSpecA);
    PlayMovie(kMovieB, 0.0f, 0);
    ASSERT_TRUE(Player().queued);
    int frames = 0;
    while (!RequestMovieStop() && frames < 100000) {
        EXPECT_FALSE(Player().queued);
        EXPECT_NE(Player().movieState, MovieState::Idle);
        MovieUpdate(0.0);
        ++frames;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_TRUE(IsMovieIdle());
    for (int i = 0; i < 10; ++i) EXPECT_EQ(MovieUpdate(kFrameStep), MovieState::Idle);
}

// Whatever keeps a movie from playing, the player stops it and comes back to idle with nothing held, so the soft
// reset and the script commands that wait for idle go on; an overlay waiting for it ends too.
TEST_F(MoviePlaybackTest, AMovieThatCannotPlayEndsInIdle) {
    WriteTableMovie(kMovieA, kSpecA);
    std::string garbage(4096, '\0');
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 131 + 7) ^ (i >> 3));
    ASSERT_TRUE(dir_.WriteFile("data/quenby/MOVIE_A05.usm", garbage));
    ASSERT_TRUE(dir_.WriteFile("data/quenby/MOVIE_A06.usm", ""));

    struct Case {
        const char* what;
        int32_t index;
        int32_t overlay;
        bool withGraphics;
    };
    const Case cases[] = {
        {"missing file", 4, 0, true},      {"garbage", 5, 0, true},
        {"empty file", 6, 0, true},        {"index past the table", kMovieCount, 0, true},
        {"negative index", -1, 0, true},   {"no graphics context", kMovieA, 0, false},
        {"overlay, missing", kMapMovie, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetGraphicsContextOverride(c.withGraphics ? context_ : nullptr);
        PlayMovie(c.index, 0.0f, c.overlay);
        bool sawStopping = false;
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (!IsMovieIdle() && std::chrono::steady_clock::now() < deadline) {
            EXPECT_NE(Player().movieState, MovieState::Ready);
            sawStopping |= MovieUpdate(0.0) == MovieState::Stopping;
            MovieOverlayStep();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(IsMovieIdle());
        EXPECT_TRUE(sawStopping);
        EXPECT_TRUE(RequestMovieStop());
        EXPECT_EQ(Player().movie.planes[0], nullptr);
        EXPECT_FALSE(plat::movie::IsInitialized());
        MovieOverlayStep();
        EXPECT_EQ(Player().overlayState, MovieOverlayState::None);
    }
}

// A map movie as the overlay: it starts itself once ready, is skipped with Skip_event, and counts as showing until
// the player is idle again.
TEST_F(MoviePlaybackTest, OverlayStartsItselfAndSkipEndsIt) {
    WriteTableMovie(kMapMovie, kSpecA);
    PlayMovie(kMapMovie, 0.0f, 1);
    EXPECT_EQ(Player().overlayState, MovieOverlayState::Waiting);
    EXPECT_FALSE(IsMovieOverlayShowing());
    const MovieQuad quad = ComputeMovieQuad(Player().movie.scale);
    EXPECT_EQ(quad.width, 1248);
    EXPECT_EQ(quad.x, 336);

    MovieOverlayStep();
    EXPECT_EQ(Player().movieState, MovieState::Preparing);
    ASSERT_EQ(UpdateUntil(MovieState::Ready), MovieState::Ready);
    MovieOverlayStep();
    EXPECT_EQ(Player().movieState, MovieState::Playing);
    EXPECT_EQ(Player().overlayState, MovieOverlayState::Showing);
    EXPECT_TRUE(IsMovieOverlayShowing());
    ASSERT_TRUE(WaitUntilShown(kSpecA, 0));
    MovieUpdate(kFrameStep);
    MovieOverlayStep();  // draws; no skip
    EXPECT_EQ(Player().movieState, MovieState::Playing);

    InputManager& input = GetInputManager();
    const uint8_t wasEnabled = input.enabled;
    input.enabled = 1;
    input.triggered = uint64_t{1} << kActionSkipEvent;
    MovieOverlayStep();
    input.triggered = 0;
    input.enabled = wasEnabled;
    EXPECT_EQ(Player().movieState, MovieState::Stopping);
    EXPECT_EQ(Player().overlayState, MovieOverlayState::Stopping);
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!IsMovieIdle() && std::chrono::steady_clock::now() < deadline) {
        EXPECT_TRUE(IsMovieOverlayShowing());
        if (MovieUpdate(kFrameStep) == MovieState::Idle) break;
        MovieOverlayStep();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(IsMovieIdle());
    EXPECT_TRUE(IsMovieOverlayShowing());
    MovieOverlayStep();
    EXPECT_FALSE(IsMovieOverlayShowing());
}

// Movie sound reaches the audio kit at the SE volume of the sound options.
TEST_F(MoviePlaybackTest, SoundPlaysAtTheSeVolume) {
    testsupport::ScopedAudioKit kit;
    ASSERT_TRUE(kit.Ok());
    MovieParams settings = kSpecA;
    settings.audio = true;
    WriteTableMovie(kMovieA, settings);
    const uint8_t savedLevel = GetSystemProgress().seLevel;
    GetSystemProgress().seLevel = 4;  // level 5: gain 0.5
    PlayUntilFirstFrame(kMovieA, settings);
    for (int k = 1; k <= 6; ++k) {
        MovieUpdate(kFrameStep);
        ASSERT_TRUE(WaitUntilShown(settings, k));  // decoding keeps up with playback time, so no sound arrives late
    }
    const std::vector<float> out = testsupport::PullAudio(4800);
    GetSystemProgress().seLevel = savedLevel;
    EXPECT_NEAR(testsupport::ChannelRms(out, 0, 2400, 4800), contentkit::kMovieAudioLeft * 0.5, 0.01);
    EXPECT_NEAR(testsupport::ChannelRms(out, 1, 2400, 4800), -contentkit::kMovieAudioRight * 0.5, 0.01);
    ResetMovieState();  // before the kit goes
}

}  // namespace
