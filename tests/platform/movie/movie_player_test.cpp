#include "platform/movie/movie_library.h"
#include "platform/movie/movie_player.h"

#include "contentkit/movie_writer.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

namespace {

using contentkit::MovieCodec;
using contentkit::MovieParams;
using plat::movie::FrameInfo;
using plat::movie::MovieInfo;
using plat::movie::PlaneBuffer;
using plat::movie::Player;
using plat::movie::Status;

constexpr double kStep = 1.0 / 30.0;
constexpr auto kPatience = std::chrono::seconds(20);  // far beyond what any of these movies needs

// Threads named after the movie worker (FFmpeg's decoding threads inherit the name of the thread that starts them).
int MovieThreads() {
    int count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name == "MovieDecode") ++count;
    }
    return count;
}

bool Final(Status s) {
    return s == Status::Error || s == Status::PlayEnded;
}

// Runs the status update, without moving playback time, until the player reaches `wanted` (or, on the way to a
// playing status, an end status).
Status PumpUntil(Player& player, Status wanted) {
    const bool onTheWay = wanted != Status::Stopped && !Final(wanted);
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
        plat::movie::UpdatePlayers();
        const Status s = player.GetStatus();
        if (s == wanted || (onTheWay && Final(s))) return s;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return player.GetStatus();
}

// Waits, without moving playback time, until the player has a decoded frame to refer to.
bool WaitForFrame(Player& player, FrameInfo& frame) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
        if (player.ReferFrame(frame)) return true;
        plat::movie::UpdatePlayers();
        if (Final(player.GetStatus())) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// Caller planes with a pitch wider than the plane and a guard byte pattern, as a mapped texture would have.
struct Planes {
    static constexpr uint32_t kPad = 13;
    uint32_t width[4], height[4], pitch[4];
    std::vector<uint8_t> bytes[4];
    PlaneBuffer buffers[4];

    explicit Planes(const MovieInfo& info) {
        for (uint32_t i = 0; i < 4; ++i) {
            const bool chroma = i == 1 || i == 2;
            width[i] = chroma ? info.width / 2 : info.width;
            height[i] = chroma ? info.height / 2 : info.height;
            pitch[i] = width[i] + kPad;
            bytes[i].assign(static_cast<std::size_t>(pitch[i]) * height[i], 0x5A);
            buffers[i] = PlaneBuffer{bytes[i], pitch[i]};
        }
    }
    uint8_t At(int plane, uint32_t x, uint32_t y) const { return bytes[plane][y * pitch[plane] + x]; }
    std::span<const PlaneBuffer, 4> Span() const { return std::span<const PlaneBuffer, 4>(buffers, 4); }
};

// The largest distance between the decoded planes and the picture the writer encoded for `frame`; alpha separately.
struct PlaneError {
    int yuv = 0;
    int alpha = 0;
    bool padUntouched = true;
};

PlaneError Compare(const Planes& p, const MovieParams& settings, uint32_t frame) {
    PlaneError e;
    for (int i = 0; i < 4; ++i) {
        for (uint32_t y = 0; y < p.height[i]; ++y) {
            for (uint32_t x = 0; x < p.width[i]; ++x) {
                const contentkit::MoviePixel want = contentkit::MovieTestPixel(settings, frame, x, y);
                const int expected = i == 0 ? want.y : i == 1 ? want.u : i == 2 ? want.v : (settings.alpha ? want.a : 255);
                int& worst = i == 3 ? e.alpha : e.yuv;
                worst = std::max(worst, std::abs(p.At(i, x, y) - expected));
            }
            for (uint32_t x = p.width[i]; x < p.pitch[i]; ++x) e.padUntouched &= p.At(i, x, y) == 0x5A;
        }
    }
    return e;
}

class MoviePlayerTest : public testing::Test {
protected:
    void SetUp() override {
        plat::movie::ResetLibrary();
        ASSERT_TRUE(plat::movie::Initialize());
    }
    void TearDown() override { plat::movie::ResetLibrary(); }

    std::string Write(const std::string& name, const MovieParams& settings) {
        std::string error;
        const std::string path = dir_ / name;
        EXPECT_TRUE(contentkit::WriteMovie(path, settings, error)) << error;
        return path;
    }

    std::unique_ptr<Player> Open(const std::string& path, plat::movie::AudioSink* sink = nullptr) {
        auto player = Player::Create(sink);
        EXPECT_NE(player, nullptr);
        if (player) player->SetFile(path);
        return player;
    }

    // Starts the movie and waits until it plays (playback time 0).
    std::unique_ptr<Player> StartPlaying(const std::string& path, plat::movie::AudioSink* sink = nullptr) {
        auto player = Open(path, sink);
        player->Start();
        EXPECT_EQ(PumpUntil(*player, Status::Playing), Status::Playing);
        return player;
    }

    // Takes every due frame, in order, and returns their numbers (releasing each). It waits for the next frame to
    // be decoded, so it is for use well before a movie's last frame.
    std::vector<uint64_t> TakeDueFrames(Player& player) {
        std::vector<uint64_t> taken;
        FrameInfo frame;
        while (WaitForFrame(player, frame) && player.IsFrameDue(frame)) {
            EXPECT_TRUE(player.TakeFrame(frame));
            taken.push_back(frame.frameNumber);
            player.ReleaseFrame(frame);
        }
        return taken;
    }

    testsupport::TempDir dir_;
};

TEST_F(MoviePlayerTest, HeaderTellsSizeRateAlphaAndAudio) {
    struct Case {
        MovieParams settings;
        uint32_t rate;
    };
    const Case cases[] = {
        {{.width = 64, .height = 48, .frameRate = 30}, 30},
        {{.width = 80, .height = 64, .frameRate = 25, .frameCount = 5, .audio = true}, 25},
        {{.width = 34, .height = 18, .frameRate = 24, .frameCount = 3, .codec = MovieCodec::Ffv1, .alpha = true}, 24},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        auto player = Open(Write("h" + std::to_string(n++) + ".usm", c.settings));
        MovieInfo info;
        EXPECT_FALSE(player->GetMovieInfo(info));
        player->DecodeHeader();
        ASSERT_EQ(PumpUntil(*player, Status::HeaderDecoded), Status::HeaderDecoded);
        ASSERT_TRUE(player->GetMovieInfo(info));
        EXPECT_TRUE(info.playable);
        EXPECT_EQ(info.width, c.settings.width);
        EXPECT_EQ(info.height, c.settings.height);
        ASSERT_GT(info.frameRateDen, 0u);
        EXPECT_EQ(info.frameRateNum / info.frameRateDen, c.rate);
        EXPECT_EQ(info.frameRateNum % info.frameRateDen, 0u);
        EXPECT_EQ(info.hasAlpha, c.settings.alpha);
        EXPECT_EQ(info.hasAudio, c.settings.audio);
        // Waits there until told to prepare, then buffers and waits for the start.
        for (int i = 0; i < 5; ++i) plat::movie::UpdatePlayers();
        EXPECT_EQ(player->GetStatus(), Status::HeaderDecoded);
        player->Prepare();
        EXPECT_EQ(PumpUntil(*player, Status::Ready), Status::Ready);
    }
}

// Plays a whole movie a frame per step: each step makes exactly the next frame due, the planes hold that frame's
// picture at the caller's pitch, and the movie ends one frame's duration after its last frame.
TEST_F(MoviePlayerTest, FramesComeInOrderWithTheirPicturesAndPlayEnds) {
    struct Case {
        MovieParams settings;
        int tolerance;
    };
    const Case cases[] = {
        {{.width = 64, .height = 48, .frameCount = 20}, 4},
        {{.width = 50, .height = 38, .frameCount = 6}, 4},  // odd chroma halves, width not a multiple of 16
        {{.width = 36, .height = 20, .frameCount = 6, .codec = MovieCodec::Ffv1, .alpha = true}, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        auto player = StartPlaying(Write("f" + std::to_string(n++) + ".usm", c.settings));
        MovieInfo info;
        ASSERT_TRUE(player->GetMovieInfo(info));
        Planes planes(info);
        for (uint32_t k = 0; k < c.settings.frameCount; ++k) {
            if (k > 0) plat::movie::AdvancePlayback(kStep);
            FrameInfo frame;
            ASSERT_TRUE(WaitForFrame(*player, frame)) << k;
            ASSERT_EQ(frame.frameNumber, k);
            EXPECT_NEAR(frame.time, k * kStep, 1e-9);
            ASSERT_TRUE(player->IsFrameDue(frame)) << k;
            ASSERT_TRUE(player->TakeFrame(frame));
            ASSERT_TRUE(player->CopyPlanes(frame, planes.Span()));
            player->ReleaseFrame(frame);
            const PlaneError e = Compare(planes, c.settings, k);
            EXPECT_LE(e.yuv, c.tolerance) << "frame " << k;
            EXPECT_EQ(e.alpha, 0) << "frame " << k;
            EXPECT_TRUE(e.padUntouched);
            FrameInfo next;
            if (k + 1 < c.settings.frameCount) {
                ASSERT_TRUE(WaitForFrame(*player, next));
                EXPECT_FALSE(player->IsFrameDue(next)) << k;
            }
        }
        // The last frame still shows for its duration.
        for (int i = 0; i < 20; ++i) {
            plat::movie::UpdatePlayers();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(player->GetStatus(), Status::Playing);
        plat::movie::AdvancePlayback(kStep);
        EXPECT_EQ(PumpUntil(*player, Status::PlayEnded), Status::PlayEnded);
    }
}

TEST_F(MoviePlayerTest, PauseFreezesPlaybackAndResumeGoesOn) {
    auto player = StartPlaying(Write("p.usm", {.frameCount = 12}));
    EXPECT_EQ(TakeDueFrames(*player), (std::vector<uint64_t>{0}));
    plat::movie::AdvancePlayback(kStep);
    EXPECT_EQ(TakeDueFrames(*player), (std::vector<uint64_t>{1}));

    player->Pause(true);
    for (int i = 0; i < 10; ++i) {
        plat::movie::AdvancePlayback(kStep);
        plat::movie::UpdatePlayers();
        EXPECT_TRUE(TakeDueFrames(*player).empty());
    }
    FrameInfo held;
    ASSERT_TRUE(WaitForFrame(*player, held));
    EXPECT_EQ(held.frameNumber, 2u);
    EXPECT_EQ(player->GetStatus(), Status::Playing);

    player->Pause(false);
    plat::movie::AdvancePlayback(kStep);
    EXPECT_EQ(TakeDueFrames(*player), (std::vector<uint64_t>{2}));
}

TEST_F(MoviePlayerTest, SpeedScalesPlaybackTime) {
    const std::string path = Write("s.usm", {.frameCount = 16});
    struct Case {
        int32_t num, den;
        std::vector<uint64_t> afterThreeSteps;
    };
    const Case cases[] = {
        {1, 1, {1, 2, 3}},
        {2, 1, {1, 2, 3, 4, 5, 6}},
        {1, 2, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.num * 10 + c.den);
        auto player = StartPlaying(path);
        player->SetSpeed(c.num, c.den);
        EXPECT_EQ(TakeDueFrames(*player), (std::vector<uint64_t>{0}));
        std::vector<uint64_t> taken;
        for (int i = 0; i < 3; ++i) {
            plat::movie::AdvancePlayback(kStep);
            for (uint64_t f : TakeDueFrames(*player)) taken.push_back(f);
        }
        EXPECT_EQ(taken, c.afterThreeSteps);
    }
}

TEST_F(MoviePlayerTest, StopEndsTheMovieAndThePlayerTakesAnother) {
    const std::string first = Write("a.usm", {.frameCount = 30});
    const std::string second = Write("b.usm", {.width = 32, .height = 32, .frameCount = 3});
    auto player = StartPlaying(first);
    EXPECT_EQ(TakeDueFrames(*player).size(), 1u);
    player->Stop();
    FrameInfo frame;
    EXPECT_FALSE(player->ReferFrame(frame));
    EXPECT_EQ(PumpUntil(*player, Status::Stopped), Status::Stopped);
    EXPECT_EQ(MovieThreads(), 0);

    player->SetFile(second);
    player->DecodeHeader();
    ASSERT_EQ(PumpUntil(*player, Status::HeaderDecoded), Status::HeaderDecoded);
    MovieInfo info;
    ASSERT_TRUE(player->GetMovieInfo(info));
    EXPECT_EQ(info.width, 32u);

    // A stop before the header is read, and one while ready, end the same way.
    player->Stop();
    EXPECT_EQ(PumpUntil(*player, Status::Stopped), Status::Stopped);
    player->Prepare();
    ASSERT_EQ(PumpUntil(*player, Status::Ready), Status::Ready);
    player->Stop();
    EXPECT_EQ(PumpUntil(*player, Status::Stopped), Status::Stopped);
}

// Whatever is wrong with the file, the player reaches Error, reports an unplayable movie, and stops cleanly.
TEST_F(MoviePlayerTest, MissingOrCorruptFilesEndInError) {
    const std::string good = Write("good.usm", {.frameCount = 8});
    std::ifstream in(good, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 400u);
    std::string garbage(4096, '\0');
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 131 + 7) ^ (i >> 3));

    struct Case {
        const char* name;
        const char* contents;  // null: no file at all
        std::size_t size;
    };
    const Case cases[] = {
        {"missing.usm", nullptr, 0},
        {"empty.usm", "", 0},
        {"garbage.usm", garbage.data(), garbage.size()},
        {"cut.usm", bytes.data(), 200},  // the container header only
        {"folder", nullptr, 0},
    };
    std::filesystem::create_directories(dir_ / "folder");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.contents != nullptr) {
            ASSERT_TRUE(dir_.WriteFile(c.name, std::string(c.contents, c.size)));
        }
        auto player = Open(dir_ / c.name);
        player->Start();
        EXPECT_EQ(PumpUntil(*player, Status::Error), Status::Error);
        MovieInfo info;
        ASSERT_TRUE(player->GetMovieInfo(info));
        EXPECT_FALSE(info.playable);
        FrameInfo frame;
        EXPECT_FALSE(player->ReferFrame(frame));
        player->Stop();
        EXPECT_EQ(PumpUntil(*player, Status::Stopped), Status::Stopped);
    }

    // No file set at all.
    auto player = Player::Create();
    player->DecodeHeader();
    EXPECT_EQ(player->GetStatus(), Status::Error);
}

// Damage inside the data: the movie plays what it can and ends, never hangs or reads out of bounds.
TEST_F(MoviePlayerTest, DamagedDataPlaysToAnEnd) {
    const std::string good = Write("good.usm", {.frameCount = 24, .audio = true});
    std::ifstream in(good, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (int variant = 0; variant < 4; ++variant) {
        SCOPED_TRACE(variant);
        std::string damaged = bytes;
        if (variant == 3) {
            damaged.resize(damaged.size() * 2 / 3);  // cut off in the middle
        } else {
            const std::size_t from = damaged.size() / 4 + static_cast<std::size_t>(variant) * damaged.size() / 5;
            for (std::size_t i = from; i < from + 300 && i < damaged.size(); ++i) {
                damaged[i] = static_cast<char>(i * 37 + variant);
            }
        }
        ASSERT_TRUE(dir_.WriteFile("damaged.usm", damaged));
        auto player = Open(dir_ / "damaged.usm");
        player->Start();
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (!Final(player->GetStatus()) && std::chrono::steady_clock::now() < deadline) {
            plat::movie::AdvancePlayback(kStep);
            plat::movie::UpdatePlayers();
            MovieInfo info;
            FrameInfo frame;
            while (player->GetMovieInfo(info) && player->ReferFrame(frame) && player->IsFrameDue(frame)) {
                ASSERT_TRUE(player->TakeFrame(frame));
                Planes planes(info);
                EXPECT_TRUE(player->CopyPlanes(frame, planes.Span()));
                player->ReleaseFrame(frame);
            }
            std::this_thread::yield();
        }
        EXPECT_TRUE(Final(player->GetStatus()));
    }
}

TEST_F(MoviePlayerTest, NoWorkerThreadOutlivesItsPlayer) {
    const std::string path = Write("t.usm", {.frameCount = 30});
    ASSERT_EQ(MovieThreads(), 0);
    {
        // Destroyed while its worker sleeps on full frame slots.
        auto player = StartPlaying(path);
        EXPECT_GE(MovieThreads(), 1);
    }
    EXPECT_EQ(MovieThreads(), 0);
    {
        // Destroyed right after the header read began.
        auto player = Open(path);
        player->DecodeHeader();
    }
    EXPECT_EQ(MovieThreads(), 0);
    {
        // The library's last finalise stops the players still alive.
        auto player = StartPlaying(path);
        plat::movie::Finalize();
        EXPECT_EQ(MovieThreads(), 0);
        EXPECT_EQ(player->GetStatus(), Status::Stopped);
        EXPECT_FALSE(plat::movie::IsInitialized());
        EXPECT_EQ(Player::Create(), nullptr);
    }
}

// Records what a movie hands to its sound sink.
class RecordingSink : public plat::movie::AudioSink {
public:
    void WriteAudio(std::span<const float> samples) override { got.insert(got.end(), samples.begin(), samples.end()); }
    std::vector<float> got;
};

// A movie short enough to be decoded whole before it is ready, so what reaches the sink depends on playback time
// alone.
TEST_F(MoviePlayerTest, SoundIsHandedOnAsPlaybackTimeMoves) {
    const std::string path = Write("a.usm", {.frameCount = 4, .audio = true});
    RecordingSink sink;
    auto player = StartPlaying(path, &sink);
    player->SetVolume(0.5f);
    plat::movie::UpdatePlayers();
    EXPECT_TRUE(sink.got.empty());

    // One step: 1/30 s of 48 kHz stereo at half volume.
    plat::movie::AdvancePlayback(kStep);
    const std::size_t first = sink.got.size() / 2;
    EXPECT_NEAR(static_cast<double>(first), 1600.0, 1.0);
    for (std::size_t i = 100; i < first; i += 97) {
        EXPECT_NEAR(sink.got[2 * i], contentkit::kMovieAudioLeft * 0.5f, 0.01f) << i;
        EXPECT_NEAR(sink.got[2 * i + 1], contentkit::kMovieAudioRight * 0.5f, 0.01f) << i;
    }

    // Paused or off normal speed, nothing is handed on; back at normal speed it carries on in step with the time.
    player->Pause(true);
    plat::movie::AdvancePlayback(kStep);
    player->Pause(false);
    player->SetSpeed(2, 1);
    plat::movie::AdvancePlayback(kStep);
    EXPECT_EQ(sink.got.size() / 2, first);
    player->SetSpeed(1, 1);
    plat::movie::AdvancePlayback(kStep);
    EXPECT_NEAR(static_cast<double>(sink.got.size() / 2), 6400.0 - 3200.0, 1.0);
    EXPECT_NEAR(sink.got.back(), contentkit::kMovieAudioRight * 0.5f, 0.01f);
}

TEST_F(MoviePlayerTest, DemoMoviesOpenUnderTheGamesNames) {
    std::string error;
    ASSERT_TRUE(contentkit::WriteDemoMovies(dir_.Path(), error)) << error;
    for (std::string_view name : contentkit::kMovieFiles) {
        std::string relative(name);
        std::replace(relative.begin(), relative.end(), '\\', '/');
        EXPECT_TRUE(std::filesystem::is_regular_file(dir_ / relative)) << relative;
    }
    testsupport::ScopedEnv dataDir("DUN_DATA_DIR", dir_.Path().c_str());
    auto player = Player::Create();
    player->SetFile("DATA\\Quenby\\map_m07.USM");
    player->DecodeHeader();
    ASSERT_EQ(PumpUntil(*player, Status::HeaderDecoded), Status::HeaderDecoded);
    MovieInfo info;
    ASSERT_TRUE(player->GetMovieInfo(info));
    EXPECT_EQ(info.width, 320u);
    EXPECT_EQ(info.height, 180u);
    EXPECT_TRUE(info.hasAudio);
}

}  // namespace
