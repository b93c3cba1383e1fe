// The data layer's text front: forwards to the text style and the four values it remembers.
#include "data/services/text_front.h"

#include <gtest/gtest.h>

#include "draw2d/text/text_style.h"

namespace {

TEST(TextFront, SizeAndShadowShareTheRememberedSlots) {
    ResetTextStyle();
    MtSetTextSize(20, 24, 2, 30);
    EXPECT_EQ(MtGetRememberedTextValues(), (std::array<float, 4>{20, 24, 2, 30}));
    EXPECT_FLOAT_EQ(GetTextStyleState().textHeight, 24);
    MtSetTextShadow(1, -1, 2, -2, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(MtGetRememberedTextValues(), (std::array<float, 4>{1, -1, 2, -2}));
    EXPECT_FLOAT_EQ(GetTextStyleState().textHeight, 24) << "the shadow leaves the size";
    EXPECT_EQ(MtSetTextColorIndex(3), GetTextPalette()[3]);
    MtSetTextColor(0x11223344u);
    EXPECT_EQ(GetTextStyleState().baseColor, 0x11223344u);
    MtResetTextStyle();
    EXPECT_FLOAT_EQ(GetTextStyleState().textHeight, 12);
}

}  // namespace
