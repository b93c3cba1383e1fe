// The bust handle passes requests and polls to the face loader (here its stand-in) and answers by its states.
#include "data/scenario/raw_bust_data.h"

#include <gtest/gtest.h>

namespace {

TEST(RawBustData, RefusesWhatTheFaceLoaderRefuses) {
    vela::mt::RawBustData bust;
    EXPECT_TRUE(bust.Prepare());
    EXPECT_TRUE(bust.IsUsable());
    EXPECT_TRUE(bust.Request(12, 39, nullptr));
    EXPECT_TRUE(bust.IsLoaded(0));
    EXPECT_FALSE(bust.Request(-1, 0, nullptr));
    EXPECT_FALSE(bust.Request(12, 40, nullptr));
    // Only the low 16 bits of the sub-id reach the loader.
    EXPECT_TRUE(bust.Request(12, 0x10005, nullptr));
    EXPECT_EQ(vela::mt::RawBustData::GetSharedImage(), vela::mt::RawBustData::GetSharedImage());
    rask::mt::WrapFace::DestroyInstance();
}

}  // namespace
