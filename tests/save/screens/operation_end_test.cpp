// The operation notice's objective colours and their pulse.
#include "save/screens/operation_end.h"

#include <gtest/gtest.h>

namespace {

TEST(OperationNoticeColourTest, ThePulseBrightensTowardsWhiteAndTheCodePicksTheColour) {
    // Frame 0: f = 128, so 0 becomes 128 and 128 becomes 128 + 127 x 128 / 255 = 191; frame 20: f = 255 (white);
    // frame 60: f = 0 (unchanged).
    EXPECT_EQ(PulseOperationColour(kOperationColourA, 0), 0xFF80BFFFu);
    EXPECT_EQ(PulseOperationColour(kOperationColourA, 20), 0xFFFFFFFFu);
    EXPECT_EQ(PulseOperationColour(kOperationColourA, 60), kOperationColourA);
    EXPECT_EQ(PulseOperationColour(kOperationColourB, 0), 0xFFFFBFBFu);

    struct Case {
        int32_t set, code;
        bool own;
        uint32_t colour;
    };
    const Case cases[] = {
        {0, 0, true, 0},
        {0, 1, false, 0xFF80BFFFu},  // the pulsing A
        {1, 0, false, kOperationColourB},
        {1, 1, false, 0xFFFFBFBFu},  // the pulsing B
    };
    for (const Case& c : cases) {
        uint32_t colour = 0;
        EXPECT_EQ(!OperationLineColour(c.set, c.code, 0, colour), c.own) << c.set << "," << c.code;
        if (!c.own) {
            EXPECT_EQ(colour, c.colour) << c.set << "," << c.code;
        }
    }
}

}  // namespace
