// The image record pools over files and textures served by a fake: the record states from request to release, the
// request refusals, texture retries and failed loads, the fade-in and the idle count that decides when a released texture goes.
#include "intermission/pictures/image_record_pool.h"

#include "contentkit/dds_writer.h"
#include "support/fake_picture_files.h"

#include <gtest/gtest.h>

namespace {

namespace rs = recordstate;
using pelk::DrawConfig;

constexpr const char* kArchive = "data\\StatusImage\\T.cpk";

// Each test begins with one archive holding picture 7 as a 24 x 12 DDS and a 32-byte DIF, and with
// a pool of three records, so the indices in range are 0 to 2 and a fourth request finds the pool
// full.
class ImageRecordPoolTest : public testing::Test {
protected:
    void SetUp() override {
        files.Put(kArchive, "ID00007.DDS", contentkit::WriteDdsRgba8(24, 12, {}));
        files.Put(kArchive, "ID00007.DIF", std::vector<uint8_t>(32, 1));
    }
    // Reads the flags straight through the pointer Record returns, so call it only with an index
    // inside the pool. A free record inside the pool is fine and reads 0.
    uint32_t State(int i) const { return pool.Record(i)->config.flags; }

    testsupport::FakePictureFiles files;
    // Declared after the fake, so it is destroyed first and the fake is still alive while the pool
    // goes.
    ImageRecordPool pool{3};
};

TEST_F(ImageRecordPoolTest, ARecordGoesFromRequestedThroughDifPendingToReady) {
    // With holdLoads set a started load stays undelivered until Deliver, which makes the states
    // between request and texture visible.
    files.holdLoads = true;
    const int i = pool.RequestWithDif(kArchive, 7, nullptr);
    ASSERT_EQ(i, 0);
    EXPECT_EQ(files.started, (std::vector<std::string>{std::string(kArchive) + "|ID00007.DDS",
                                                       std::string(kArchive) + "|ID00007.DIF"}));
    EXPECT_EQ(State(i), rs::kInUse | rs::kLoading | rs::kDifPending);
    // Delivers the DDS alone. A request with a DIF waits for both files, so the following Update
    // must neither make the texture nor clear kDifPending.
    files.Deliver(".DDS");
    pool.Update();
    EXPECT_EQ(State(i), rs::kInUse | rs::kLoading | rs::kDifPending) << "the DIF is still on its way";
    EXPECT_EQ(pool.GetLoadedFile(i), nullptr);
    files.Deliver();
    pool.Update();
    EXPECT_EQ(State(i), rs::kInUse | rs::kReady);
    EXPECT_TRUE(pool.IsReady(i));
    const DrawConfig& c = pool.Record(i)->config;
    EXPECT_EQ(c.Value(DrawConfig::kBaseWidth), 24);
    EXPECT_EQ(c.Value(DrawConfig::kBaseHeight), 12);
    EXPECT_EQ(c.Value(DrawConfig::kWidth), 24);
    EXPECT_EQ(c.Value(DrawConfig::kHeight), 12);
    // The source rectangle starts as the fraction 1.0 of the texture, not as its 24 x 12 pixels.
    // Pixel values replace it when a record with kSourceFromTexture is drawn.
    EXPECT_EQ(c.Value(DrawConfig::kSourceWidth), 1.0f);
    EXPECT_EQ(c.Value(DrawConfig::kSourceHeight), 1.0f);
    EXPECT_EQ(pool.GetLoadedFile(i)->buffer, nullptr) << "the DDS bytes go once the texture exists";
    EXPECT_NE(pool.GetDifFile(i)->buffer, nullptr);
}

TEST_F(ImageRecordPoolTest, KeptFileBytesStayUntilReleasedByTheOwner) {
    const int i = pool.RequestWithDif(kArchive, 7, nullptr);
    // The call must come between the request and the Update that makes the texture. That Update
    // frees the DDS bytes unless they were asked to stay, so afterwards it is too late and the
    // answer is -2.
    EXPECT_EQ(pool.KeepFileData(i), 0);
    EXPECT_EQ(pool.ReleaseFileData(i), -1) << "not ready yet";
    pool.Update();
    EXPECT_EQ(pool.KeepFileData(i), -2) << "already ready";
    ASSERT_NE(pool.GetLoadedFile(i), nullptr);
    EXPECT_NE(pool.GetLoadedFile(i)->buffer, nullptr);
    EXPECT_EQ(pool.ReleaseFileData(i), 0);
    EXPECT_EQ(pool.GetLoadedFile(i)->buffer, nullptr);
    EXPECT_EQ(pool.GetDifFile(i)->buffer, nullptr);
    EXPECT_EQ(files.BuffersHeld(), 0);
}

TEST_F(ImageRecordPoolTest, ARequestWithoutARecordOrRequestSlotTakesNothing) {
    files.freeSlots = 0;
    EXPECT_EQ(pool.Request(kArchive, 7, nullptr), -1);
    EXPECT_TRUE(files.started.empty());
    EXPECT_FALSE(pool.IsInUse(0));
    // One slot is enough for the DDS, but a request with a DIF needs two. Both are checked before
    // anything starts, so a refused request leaves no DDS load behind.
    files.freeSlots = 1;
    EXPECT_EQ(pool.RequestWithDif(kArchive, 7, nullptr), -1) << "the DIF would have no slot";
    EXPECT_TRUE(files.started.empty());
    EXPECT_FALSE(pool.IsInUse(0));
    files.freeSlots = 256;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(pool.Request(kArchive, 7, nullptr), k);
    files.started.clear();
    EXPECT_EQ(pool.Request(kArchive, 7, nullptr), -1);
    EXPECT_EQ(pool.LoadBlocking(kArchive, 7, nullptr), -1);
    EXPECT_TRUE(files.started.empty());
}

TEST_F(ImageRecordPoolTest, AFailedTextureIsMadeAgainNextFrame) {
    // The number of texture attempts still to fail. The first Update uses it up and leaves the
    // record loading; the second succeeds, and texturesMade counts only that one.
    files.failTextures = 1;
    const int i = pool.LoadBlocking(kArchive, 7, nullptr);
    ASSERT_EQ(i, 0);
    pool.Update();
    EXPECT_EQ(State(i), rs::kInUse | rs::kLoading);
    EXPECT_EQ(pool.Draw(i), 1) << "in use, not ready";
    pool.Update();
    EXPECT_TRUE(pool.IsReady(i));
    EXPECT_EQ(files.texturesMade, 1);
}

// A load that brings no bytes, or whose bytes make no texture in three tries, ends failed: nothing drawn, the bytes
// freed, the record kept (so the picture is not loaded again while it is asked for) until it idles and is evicted or
// released, and standard error names the file once however many records load it.
TEST_F(ImageRecordPoolTest, AMissingOrUnreadablePictureEndsFailedAndIsNamedOnce) {
    testing::internal::CaptureStderr();
    const int missing = pool.Request(kArchive, 8, nullptr);
    const int again = pool.Request(kArchive, 8, nullptr);
    pool.Update();
    const std::string said = testing::internal::GetCapturedStderr();
    for (const int i : {missing, again}) {
        EXPECT_EQ(State(i), rs::kInUse | rs::kFailed) << i;
        EXPECT_TRUE(pool.IsFailed(i));
        EXPECT_FALSE(pool.IsReady(i));
        EXPECT_EQ(pool.Draw(i), -1) << "a failed record draws nothing and says so";
        EXPECT_EQ(pool.DrawWithConfig(i, pool.Record(i)->config), -1);
    }
    const std::string name = std::string(kArchive) + " ID00008.DDS is missing";
    ASSERT_NE(said.find(name), std::string::npos) << said;
    // Searches again from one character past the first hit, so a second line for the second record
    // would be found.
    EXPECT_EQ(said.find(name, said.find(name) + 1), std::string::npos) << "named once: " << said;
    EXPECT_EQ(files.texturesMade, 0);
    EXPECT_FALSE(pool.IsIdle(missing));
    // The first of these pumps only takes note of the draws and leaves the idle count at 0, the
    // next three bring it to 3, and idle needs more than 3. The fifth pump brings it to 4.
    for (int frame = 0; frame < 4; ++frame) pool.Update();  // the draw attempts above count as draws
    EXPECT_FALSE(pool.IsIdle(missing));
    pool.Update();
    EXPECT_TRUE(pool.IsIdle(missing)) << "an idle failed record may be evicted";
    EXPECT_EQ(pool.Release(missing), 0);
    EXPECT_FALSE(pool.IsInUse(missing));

    // Bytes that make no texture: tried on three frames, then failed with their bytes freed.
    files.failTextures = 5;
    testing::internal::CaptureStderr();
    const int unreadable = pool.Request(kArchive, 7, nullptr);
    ASSERT_GE(unreadable, 0);
    for (int frame = 1; frame <= 2; ++frame) {
        pool.Update();
        EXPECT_EQ(State(unreadable), rs::kInUse | rs::kLoading) << "try " << frame;
    }
    pool.Update();
    EXPECT_EQ(State(unreadable), rs::kInUse | rs::kFailed);
    // The counter went from 5 to 2, one failure for each of the three pumps.
    EXPECT_EQ(files.failTextures, 2) << "three tries";
    EXPECT_EQ(files.BuffersHeld(), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find(std::string(kArchive) + " ID00007.DDS is not readable"),
              std::string::npos);
}

TEST_F(ImageRecordPoolTest, AReleasedRecordGoesMoreThanThreeFramesAfterTheLastDrawAttempt) {
    const int i = pool.Request(kArchive, 7, nullptr);
    pool.Update();
    ASSERT_TRUE(pool.IsReady(i));
    EXPECT_EQ(pool.RequestRelease(i), 0);
    EXPECT_FALSE(pool.IsReady(i));
    // Six frames are more than the four that would free an undrawn record, so the record survives
    // only because refused draws also reset the idle count.
    for (int frame = 0; frame < 6; ++frame) {
        EXPECT_EQ(pool.DrawWithConfig(i, pool.Record(i)->config), -1) << "no longer drawn";
        pool.Update();
        EXPECT_TRUE(pool.IsInUse(i)) << "each attempt counts as a draw";
    }
    // The last Update of the loop above used up the draw mark and left the count at 0, so these
    // pumps give 1, 2 and 3. The fourth exceeds 3 and frees the record with its texture.
    for (int frame = 1; frame <= 3; ++frame) {
        pool.Update();
        EXPECT_EQ(pool.GetIdleFrames(i), frame);
    }
    pool.Update();
    EXPECT_FALSE(pool.IsInUse(i));
    EXPECT_EQ(files.texturesReleased, 1);
    EXPECT_EQ(pool.Request(kArchive, 7, nullptr), i) << "the record is free again";
}

TEST_F(ImageRecordPoolTest, IdleMeansReadyAndMoreThanThreeFramesWithoutADraw) {
    const int i = pool.Request(kArchive, 7, nullptr);
    pool.Update();
    for (int frame = 1; frame <= 4; ++frame) {
        EXPECT_FALSE(pool.IsIdle(i));
        pool.Update();
    }
    EXPECT_TRUE(pool.IsIdle(i));
    // Resets the idle count without drawing, which keeps a picture that is wanted but not shown.
    pool.Touch(i);
    EXPECT_FALSE(pool.IsIdle(i));
}

TEST_F(ImageRecordPoolTest, AFadeInReachesFullAlphaInTheSixthPump) {
    const int i = pool.Request(kArchive, 7, nullptr);
    pool.Update();
    pool.SetAlpha(i, 0);
    // Six linear steps from 0: the first pump gives 1/6, the fifth 5/6, and the sixth sets exactly
    // 1 and clears kAnimating.
    pool.StartFadeIn(i, 6, AnimatedValue::kLinear);
    const DrawConfig& c = pool.Record(i)->config;
    for (int frame = 1; frame <= 5; ++frame) {
        pool.Update();
        EXPECT_NEAR(c.Value(DrawConfig::kAlpha), frame / 6.0f, 1e-6) << frame;
        EXPECT_NE(State(i) & rs::kAnimating, 0u);
    }
    pool.Update();
    EXPECT_EQ(c.Value(DrawConfig::kAlpha), 1.0f);
    EXPECT_EQ(State(i) & rs::kAnimating, 0u);
}

TEST_F(ImageRecordPoolTest, OperationsOnAFreeRecordOrOutOfRangeRefuse) {
    // One below the range, a free record inside it, and one past the end of a pool of three.
    for (const int i : {-1, 0, 3}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pool.SetPosition(i, 1, 2), -1);
        EXPECT_EQ(pool.SetSize(i, 1, 2, false), -1);
        EXPECT_EQ(pool.StartFadeIn(i, 6, 0), -1);
        EXPECT_EQ(pool.Draw(i), -1);
        EXPECT_EQ(pool.DrawWithConfig(i, DrawConfig{}), -1);
        EXPECT_EQ(pool.RequestRelease(i), -1);
        EXPECT_EQ(pool.Release(i), -1);
        EXPECT_EQ(pool.Touch(i), -1);
        EXPECT_EQ(pool.KeepFileData(i), -1);
        EXPECT_EQ(pool.GetLoadedFile(i), nullptr);
    }
    EXPECT_EQ(State(0), 0u) << "nothing was changed";
}

// A record let go of while its files are on their way is not reused before they arrive.
TEST_F(ImageRecordPoolTest, ReleasingARecordWhoseFilesAreOnTheirWayWaitsForThem) {
    files.holdLoads = true;
    const int i = pool.RequestWithDif(kArchive, 7, nullptr);
    EXPECT_EQ(pool.Release(i), 0);
    EXPECT_TRUE(pool.IsInUse(i));
    EXPECT_EQ(pool.Request(kArchive, 7, nullptr), 1) << "record 0 is still taken";
    // Brings the DDS and DIF of record 0 as well as the DDS of record 1. In the next Update the
    // first record drops its files and becomes free, the second gets its texture.
    files.Deliver();
    pool.Update();
    EXPECT_FALSE(pool.IsInUse(i));
    EXPECT_EQ(files.texturesMade, 1) << "only record 1 made a texture";
    EXPECT_EQ(files.BuffersHeld(), 0) << "record 0's bytes went with it, record 1's DDS after its texture";
}

TEST_F(ImageRecordPoolTest, SizeAndSourceFromTheTextureAtEachDraw) {
    const int i = pool.Request(kArchive, 7, nullptr);
    pool.Update();
    pool.SetSize(i, 5, 5, false);
    pool.SetSourceSize(i, 3, 3);
    pool.SetSize(i, 0, 0, true);
    pool.SetSourceSize(i, -1, 0);
    EXPECT_EQ(State(i) & (rs::kQuadFromTexture | rs::kSourceFromTexture),
              rs::kQuadFromTexture | rs::kSourceFromTexture);
    EXPECT_EQ(pool.Draw(i), 0);
    const DrawConfig& c = pool.Record(i)->config;
    EXPECT_EQ(c.Value(DrawConfig::kWidth), 24);
    EXPECT_EQ(c.Value(DrawConfig::kHeight), 12);
    EXPECT_EQ(c.Value(DrawConfig::kSourceWidth), 24);
    EXPECT_EQ(c.Value(DrawConfig::kSourceHeight), 12);
    pool.SetSize(i, 5, 6, false);
    EXPECT_EQ(State(i) & rs::kQuadFromTexture, 0u);
}

}  // namespace
