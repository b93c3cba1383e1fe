// The decoding thread sleeps without a timeout: a stream ring wakes it when a read takes it below half full.
#include "platform/audio/kit_internal.h"
#include "platform/os/sync.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using plat::audio::detail::StreamRing;

TEST(StreamRingTest, AReadBelowTheRefillMarkSignalsOnceUntilTheRingIsRefilled) {
    StreamRing ring;
    ASSERT_TRUE(ring.Allocate(100, 1));
    plat::os::AutoResetEvent signal;
    ring.SetRefillSignal(&signal);
    std::vector<float> frames(100, 0.25f);
    std::vector<float> out(100);

    ASSERT_EQ(ring.Write(frames.data(), 100), 100u);
    ASSERT_EQ(ring.Read(out.data(), 50), 50u);  // 50 left: at the mark, not below it
    EXPECT_FALSE(signal.Wait(0));
    ASSERT_EQ(ring.Read(out.data(), 1), 1u);
    EXPECT_TRUE(signal.Wait(0));
    ASSERT_EQ(ring.Read(out.data(), 10), 10u);  // further below: the producer was told already
    EXPECT_FALSE(signal.Wait(0));

    ASSERT_EQ(ring.Write(frames.data(), 100), 61u);  // refilled to full
    ASSERT_EQ(ring.Read(out.data(), 80), 80u);       // one read straight across the mark
    EXPECT_TRUE(signal.Wait(0));

    // A ring whose producer has written its last frame needs no refill.
    ASSERT_EQ(ring.Write(frames.data(), 100), 80u);
    ring.ended.store(true);
    ASSERT_EQ(ring.Read(out.data(), 100), 100u);
    EXPECT_FALSE(signal.Wait(0));

    // Without a signal (a kit decoding in its server step) reads work as before.
    ring.SetRefillSignal(nullptr);
    ring.Reset(1);
    ASSERT_EQ(ring.Write(frames.data(), 100), 100u);
    EXPECT_EQ(ring.Read(out.data(), 100), 100u);
    EXPECT_FALSE(signal.Wait(0));
}

}  // namespace
