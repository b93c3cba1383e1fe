#include "app/movie/movie_sound_sink.h"

#include "support/audio_signal.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace {

using testsupport::PullAudio;
using testsupport::ScopedAudioKit;

// Stereo frames numbered from `first`: left (n + 1) / 65536, right the negative, so every frame is distinct, none
// is silent and the mixer (at unit gain and the output rate) passes them through exactly.
std::vector<float> Numbered(uint32_t first, uint32_t count) {
    std::vector<float> samples;
    samples.reserve(count * 2u);
    for (uint32_t n = first; n < first + count; ++n) {
        samples.push_back(static_cast<float>(n + 1) / 65536.0f);
        samples.push_back(-static_cast<float>(n + 1) / 65536.0f);
    }
    return samples;
}

// The frame numbers heard in pulled output, in order (silence skipped); -1 for a frame that is not a numbered one.
std::vector<int64_t> Heard(const std::vector<float>& out) {
    std::vector<int64_t> heard;
    for (std::size_t i = 0; i + 1 < out.size(); i += 2) {
        if (out[i] == 0.0f && out[i + 1] == 0.0f) continue;
        const float n = out[i] * 65536.0f - 1.0f;
        heard.push_back(out[i + 1] == -out[i] && n >= 0.0f ? static_cast<int64_t>(n) : -1);
    }
    return heard;
}

std::vector<int64_t> Range(int64_t first, int64_t count) {
    std::vector<int64_t> r;
    for (int64_t n = first; n < first + count; ++n) r.push_back(n);
    return r;
}

class MovieSoundSinkTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(kit_.Ok()); }
    void TearDown() override { sink_.Close(); }

    ScopedAudioKit kit_;
    MovieSoundSink sink_;
};

// A movie's sound waits until enough has arrived, then plays in order without gaps, and the voice stays alive
// through a dry spell: what comes later is heard too, continuing the sequence.
TEST_F(MovieSoundSinkTest, SoundStartsOnceBufferedAndPlaysInOrderThroughDrySpells) {
    sink_.WriteAudio(Numbered(0, 1000));
    ASSERT_TRUE(sink_.IsPlaying());
    EXPECT_TRUE(Heard(PullAudio(2048)).empty());

    sink_.WriteAudio(Numbered(1000, 2000));
    EXPECT_EQ(Heard(PullAudio(4096)), Range(0, 3000));
    EXPECT_EQ(plat::audio::ExPlayer_GetStatus(sink_.KitPlayer()), plat::audio::kPlayerStatusPlaying);

    sink_.WriteAudio(Numbered(3000, 700));
    EXPECT_EQ(Heard(PullAudio(2048)), Range(3000, 700));
}

TEST_F(MovieSoundSinkTest, PauseHoldsTheSoundWhereItIs) {
    sink_.WriteAudio(Numbered(0, 6000));
    std::vector<int64_t> heard = Heard(PullAudio(3000));
    ASSERT_FALSE(heard.empty());
    sink_.Pause(true);
    EXPECT_TRUE(Heard(PullAudio(4000)).empty());
    sink_.Pause(false);
    for (int64_t n : Heard(PullAudio(8000))) heard.push_back(n);
    EXPECT_EQ(heard, Range(0, 6000));
}

// Half a second can wait; the rest is dropped. Close silences the movie at once and gives the voice pool back, and
// the next sound starts afresh (buffered again before it is heard).
TEST_F(MovieSoundSinkTest, RingKeepsHalfASecondAndCloseStartsAfresh) {
    sink_.WriteAudio(Numbered(0, 30000));
    EXPECT_EQ(Heard(PullAudio(30000)), Range(0, MovieSoundSink::kRingFrames));

    sink_.WriteAudio(Numbered(0, 5000));
    sink_.Close();
    EXPECT_FALSE(sink_.IsPlaying());
    EXPECT_TRUE(Heard(PullAudio(4000)).empty());
    plat::audio::RawPcmVoicePoolConfig config;
    config.identifier = MovieSoundSink::kVoicePool;
    plat::audio::VoicePool* pool = plat::audio::ExVoicePool_AllocateRawPcmVoicePool(config);
    EXPECT_NE(pool, nullptr);
    plat::audio::ExVoicePool_Free(pool);

    sink_.WriteAudio(Numbered(100, 1000));
    EXPECT_TRUE(Heard(PullAudio(2048)).empty());
    sink_.WriteAudio(Numbered(1100, 1000));
    EXPECT_EQ(Heard(PullAudio(4096)), Range(100, 2000));
}

TEST(MovieSoundSinkWithoutKit, SoundIsDropped) {
    MovieSoundSink sink;
    sink.WriteAudio(Numbered(0, 4000));
    EXPECT_FALSE(sink.IsPlaying());
    sink.Close();
}

}  // namespace
