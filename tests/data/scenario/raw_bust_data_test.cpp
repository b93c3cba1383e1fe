// The bust handle passes requests and polls to its own face load and answers by the load's states.
#include "data/scenario/raw_bust_data.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "support/scripted_face_images.h"

namespace {

// A request is refused only when the load reports it failed (3) or its arguments bad (4); ready and loading are a
// request under way.
TEST(RawBustDataTest, ARequestFailsOnlyWhenTheLoaderRefuses) {
    testsupport::ScriptedFaceImages faces;
    vela::mt::RawBustData bust;
    EXPECT_TRUE(bust.Prepare());
    EXPECT_TRUE(bust.IsUsable());
    const rask::mt::FaceStyle style{6, 1};
    const struct {
        int answer;  // of the face-picture service
        bool accepted;
    } cases[] = {{0, true}, {1, true}, {-1, false}, {2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        faces.answer = c.answer;
        EXPECT_EQ(bust.Request(12, 39, &style), c.accepted);
        EXPECT_EQ(faces.Last().pilotId, 12);
        EXPECT_EQ(faces.Last().face, 39);
        EXPECT_EQ(faces.Last().style, 6u);
    }
    faces.Clear();
    faces.answer = 0;
    EXPECT_FALSE(bust.Request(12, 0x10028, &style)) << "sub-id 0x10028 arrives as 40";
    EXPECT_FALSE(bust.Request(12, -1, &style)) << "sub-id -1 arrives as 0xFFFF";
    EXPECT_FALSE(bust.Request(-1, 0, &style));
    EXPECT_FALSE(bust.Request(12, 0, nullptr));
    EXPECT_TRUE(faces.requests.empty()) << "nothing asked for";
    EXPECT_TRUE(bust.Request(12, 0x10005, &style));
    EXPECT_EQ(faces.Last().face, 5);
}

// Each handle keeps its own load: two busts loading side by side are ready each by its own answers.
TEST(RawBustDataTest, TwoHandlesLoadSideBySide) {
    testsupport::ScriptedFaceImages faces;
    vela::mt::RawBustData first;
    vela::mt::RawBustData second;
    faces.answer = 1;
    const rask::mt::FaceStyle left{2, 3};
    const rask::mt::FaceStyle centre{3, 3};
    ASSERT_TRUE(first.Request(10, 1, &left));
    ASSERT_TRUE(second.Request(20, 2, &centre));
    EXPECT_FALSE(first.IsLoaded(2));
    EXPECT_EQ(faces.Last().pilotId, 10) << "the first handle asks again for its own face";
    EXPECT_EQ(faces.Last().face, 1);
    faces.answer = 0;
    EXPECT_TRUE(second.IsLoaded(3));
    EXPECT_EQ(faces.Last().pilotId, 20);
    EXPECT_EQ(second.Loader().State(), rask::mt::WrapFace::kReady);
    EXPECT_EQ(first.Loader().State(), rask::mt::WrapFace::kLoading);
    EXPECT_TRUE(first.IsLoaded(2));
}

TEST(RawBustDataTest, TheSharedImageIsAligned) {
    void* image = vela::mt::RawBustData::GetSharedImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(image) % 16, 0u);
}

}  // namespace
