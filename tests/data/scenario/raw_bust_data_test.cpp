// The bust handle passes requests and polls to the face loader and answers by the loader's states.
#include "data/scenario/raw_bust_data.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "encyclopedia/wrap_face_standin.h"

namespace {

class RawBustDataTest : public ::testing::Test {
protected:
    void SetUp() override { standin::ResetFaceLoader(); }
    void TearDown() override {
        standin::ResetFaceLoader();
        rask::mt::WrapFace::DestroyInstance();
    }
    vela::mt::RawBustData bust;
};

// A request fails exactly when the loader answers 3 or 4; every other state is a request under way.
TEST_F(RawBustDataTest, ARequestFailsOnlyWhenTheLoaderRefuses) {
    EXPECT_TRUE(bust.Prepare());
    EXPECT_TRUE(bust.IsUsable());
    const rask::mt::FaceRequest request{5, 6, 0, 1};
    const struct {
        int32_t answer;
        bool accepted;
    } cases[] = {{1, true}, {2, true}, {5, true}, {-1, true}, {3, false}, {4, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        standin::FaceLoader().requestAnswer = c.answer;
        EXPECT_EQ(bust.Request(12, 39, &request), c.accepted);
        EXPECT_EQ(standin::FaceLoader().lastId, 12);
        EXPECT_EQ(standin::FaceLoader().lastSubId, 39);
        EXPECT_EQ(standin::FaceLoader().lastRequest, &request);
    }
}

TEST_F(RawBustDataTest, OnlyTheLowSixteenBitsOfTheSubIdReachTheLoader) {
    EXPECT_TRUE(bust.Request(12, 0x10005, nullptr));
    EXPECT_EQ(standin::FaceLoader().lastSubId, 5);
    EXPECT_FALSE(bust.Request(12, -1, nullptr)) << "sub-id -1 arrives as 0xFFFF, which the loader refuses";
    EXPECT_EQ(standin::FaceLoader().lastSubId, 0xFFFF);
}

// Loaded only when the loader reports the load done (1); loading (2) and failed (3) are not.
TEST_F(RawBustDataTest, LoadedOnlyWhenThePollSaysDone) {
    for (const auto& [poll, loaded] : {std::pair{1, true}, std::pair{2, false}, std::pair{3, false}}) {
        standin::FaceLoader().pollAnswer = poll;
        EXPECT_EQ(bust.IsLoaded(7), loaded) << poll;
        EXPECT_EQ(standin::FaceLoader().lastPollValue, 7);
    }
}

TEST_F(RawBustDataTest, TheSharedImageIsAligned) {
    void* image = vela::mt::RawBustData::GetSharedImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(image) % 16, 0u);
}

}  // namespace
