// Cursors, animated values, quad colours and the intermission flags.
#include "intermission/scenekit/cursor_base.h"
#include "intermission/scenekit/draw_config.h"
#include "rules/providers/im_flags.h"
#include "intermission/scenekit/kit_records.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Limit is called without a cursor, so the table covers the bare rule. The maximum is itself a
// valid value: with 4, the value 4 stays, while 5 becomes 4 when clamped and 0 when wrapped.
TEST(CursorBaseTest, LimitRule) {
    struct Case {
        int32_t value, maximum;
        bool wrap;
        int32_t expected;
    };
    const Case cases[] = {
        {5, -1, false, 5},  {-3, -1, true, -3},  // unlimited
        {-1, 4, false, 0},  {-1, 4, true, 4},    // below 0
        {4, 4, false, 4},   {4, 4, true, 4},     // on the maximum
        {5, 4, false, 4},   {5, 4, true, 0},     // above it
        {1, 0, false, 0},   {-1, 0, false, 0},   {1, 0, true, 0}, {-1, 0, true, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pelk::CursorBase::Limit(c.value, c.maximum, c.wrap), c.expected)
            << c.value << " max " << c.maximum << " wrap " << c.wrap;
    }
}

// MoveX takes its maximum from xMax at the current y, and MoveY from yMax at the current x, so the
// order of the moves below matters. The result is true when the limit altered the requested value,
// not when the cursor moved.
TEST(CursorBaseTest, AxesReadTheirTablesAndReportChanges) {
    const int32_t xMax[] = {3, 1, -1};  // by row
    const int32_t yMax[] = {2, 2, 0, 2};  // by column
    pelk::CursorBase cursor(xMax, yMax, 1, 9);
    EXPECT_FALSE(cursor.MoveX(3, false));
    EXPECT_EQ(cursor.x, 3);
    EXPECT_TRUE(cursor.MoveX(1, true));
    EXPECT_EQ(cursor.x, 0) << "past row 0's maximum, wrapped";
    EXPECT_TRUE(cursor.MoveX(-1, true));
    EXPECT_EQ(cursor.x, 3);
    // Writing x directly skips the limit. It selects yMax[2] = 0, so the step from 0 to 1 is
    // pulled back.
    cursor.x = 2;
    EXPECT_TRUE(cursor.MoveY(1, false));
    EXPECT_EQ(cursor.y, 0) << "column 2 has one row";
    // Column 0 allows y up to 2, which then selects the unlimited row for the next MoveX.
    cursor.x = 0;
    EXPECT_FALSE(cursor.MoveY(2, false));
    EXPECT_FALSE(cursor.MoveX(5, false));
    EXPECT_EQ(cursor.x, 5) << "row 2's maximum is -1: unlimited";
    EXPECT_TRUE(cursor.MovePage(2, false));
    EXPECT_EQ(cursor.page, 1);
    // -1 wraps to the maximum 1, the page already shown, yet the call reports true because the
    // request was changed.
    EXPECT_TRUE(cursor.SetPage(-1, true));
    EXPECT_EQ(cursor.page, 1);

    pelk::CursorBase free;
    EXPECT_EQ(free.pageMax, -1);
    EXPECT_EQ(free.spare, -1);
    EXPECT_FALSE(free.MoveX(-5, true)) << "no table never limits";
    EXPECT_EQ(free.x, -5);
    EXPECT_FALSE(free.MovePage(100, false));

    cursor.state[2] = 7;
    cursor.label = "menu";
    // CopyTo hands over the table pointers themselves, so the arrays must outlive both cursors.
    // The later Reset clears the state and label but keeps those pointers.
    free.Reset();
    cursor.CopyTo(free);
    EXPECT_EQ(free.state[2], 7);
    EXPECT_EQ(free.xMax, xMax);
    EXPECT_EQ(free.spare, 9);
    EXPECT_EQ(free.label, "menu");
    free.Reset();
    EXPECT_EQ(free.state[2], 0);
    EXPECT_EQ(free.label, "");
    EXPECT_EQ(free.yMax, yMax) << "tables stay";
}

// Step returns true while the value is still moving and false from the frame that lands. Easing 7
// expects the same 6 as easing 2, so a number outside the listed ones eases out.
TEST(AnimatedValueTest, EasingsAndTheLastFrame) {
    struct Case {
        int32_t easing;
        float atHalf;
    };
    // From 0 to 8 over 4 frames, elapsed 2 (t = 1/2): linear 4, ease-in 8 - 8 * 3/4, ease-out 8 - 8 * 1/4.
    for (const Case& c : {Case{0, 4.0f}, Case{1, 2.0f}, Case{2, 6.0f}, Case{7, 6.0f}}) {
        SCOPED_TRACE(c.easing);
        AnimatedValue v;
        v.Set(0);
        v.SetEasing(c.easing);
        v.StartTo(8, 4);
        EXPECT_TRUE(v.Step(2));
        EXPECT_FLOAT_EQ(v.current, c.atHalf);
        EXPECT_FALSE(v.Step(4));
        EXPECT_EQ(v.current, 8.0f) << "elapsed equal to frames lands on the target";
        // A frame count of 0 marks the end. Without it, the following Step(1) would compute a
        // value near the start instead of staying at 8.
        EXPECT_EQ(v.frames, 0);
        EXPECT_FALSE(v.Step(1)) << "ended";
        EXPECT_EQ(v.current, 8.0f);
    }
}

TEST(DrawConfigTest, ConstructorsFillTheSlots) {
    using pelk::DrawConfig;
    // The negative height is stored unchanged. Scale and extra factor have no argument here and
    // start at 1, the neutral value for a factor.
    const DrawConfig config(10, 20, 3, 100, -50, 1, 2, 64, 32, 5, 0x80);
    EXPECT_EQ(config.kind, 5);
    EXPECT_EQ(config.flags, 0x80u);
    EXPECT_EQ(config.Value(DrawConfig::kBaseWidth), 100);
    EXPECT_EQ(config.Value(DrawConfig::kBaseHeight), -50);
    EXPECT_EQ(config.Value(DrawConfig::kSourceHeight), 32);
    EXPECT_EQ(config.Value(DrawConfig::kScale), 1.0f);
    EXPECT_EQ(config.Value(DrawConfig::kExtraFactor), 1.0f);
    EXPECT_EQ(config.Value(DrawConfig::kSpare2), 0.0f);
    const DrawConfig empty;
    EXPECT_EQ(empty.kind, -1);
    EXPECT_EQ(empty.id, -1);
    EXPECT_EQ(empty.Value(DrawConfig::kAlpha), 1.0f);
    EXPECT_EQ(empty.Value(DrawConfig::kWidth), 0.0f);
}

TEST(QuadColorTest, PresetsFlagsAndClamps) {
    using pelk::DrawConfig;
    // Red and green lie outside 0..1 so that the cases without a given colour show the clamp at
    // both ends.
    DrawConfig config;
    config.At(DrawConfig::kRed).current = 1.5f;
    config.At(DrawConfig::kGreen).current = -0.5f;
    config.At(DrawConfig::kBlue).current = 0.5f;
    config.At(DrawConfig::kAlpha).current = 0.8f;
    const QuadColor given{0.5f, 0.25f, 1.0f, 1.0f};
    struct Case {
        uint32_t flags;
        const QuadColor* color;
        QuadColor expected;
    };
    // 0x10 and 0x80 each darken by 0.8, 0x40 brightens by 1.2 and 0x20 halves alpha alone. Blue
    // shows the combined factor: 1.0 * 0.8 * 1.2 = 0.96, whereas brightening and clamping first
    // would give 0.8.
    const Case cases[] = {
        {3, &given, {0.2f, 0.2f, 0.4f, 1}},              // a preset wins over a given colour
        {6, nullptr, {0, 0, 0, 1}},
        {0, &given, {0.5f, 0.25f, 1.0f, 1}},
        {0, nullptr, {1.0f, 0.0f, 0.5f, 0.8f}},          // the configuration's colour, clamped
        {8, nullptr, {1.0f, 0.0f, 0.5f, 0.8f}},          // no preset 8
        {0x20, &given, {0.5f, 0.25f, 1.0f, 0.5f}},
        {0x10 | 0x40, &given, {0.48f, 0.24f, 0.96f, 1}},  // 0.8 first, then 1.2
        {0x80 | 0x10, &given, {0.32f, 0.16f, 0.64f, 1}},
        {0x40, &given, {0.6f, 0.3f, 1.0f, 1}},            // 1.2 clamped at 1
        {5 | 0x80, nullptr, {0.32f, 0.32f, 0.32f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        const QuadColor got = ResolveQuadColor(config, c.color, c.flags);
        EXPECT_NEAR(got.r, c.expected.r, 1e-6f);
        EXPECT_NEAR(got.g, c.expected.g, 1e-6f);
        EXPECT_NEAR(got.b, c.expected.b, 1e-6f);
        EXPECT_NEAR(got.a, c.expected.a, 1e-6f);
    }
}

// Flag n is bit n % 8 of byte n / 8, so 9 is 0x02 in byte 1 and 255 is 0x80 in byte 31. Numbers
// outside 0..255 are ignored when set and read as false. The set is global, hence the clearing at
// both ends.
TEST(ImFlagsTest, BitsOfTheSet) {
    ClearAllImFlags();
    SetImFlag(0);
    SetImFlag(9);
    SetImFlag(255);
    SetImFlag(256);
    SetImFlag(-1);
    EXPECT_EQ(GetImFlagBytes()[0], 0x01);
    EXPECT_EQ(GetImFlagBytes()[1], 0x02);
    EXPECT_EQ(GetImFlagBytes()[31], 0x80);
    EXPECT_TRUE(IsImFlagSet(9));
    EXPECT_FALSE(IsImFlagSet(8));
    EXPECT_FALSE(IsImFlagSet(256));
    EXPECT_FALSE(IsImFlagSet(-1));
    ClearImFlag(9);
    EXPECT_FALSE(IsImFlagSet(9));
    EXPECT_FALSE(IsImOpeningDone());
    // The opening flag is number 196 of the same set: 196 = 24 * 8 + 4, which gives 0x10 in byte
    // 24.
    SetImOpeningDone();
    EXPECT_TRUE(IsImFlagSet(196));
    EXPECT_EQ(GetImFlagBytes()[24], 0x10);
    ClearImOpeningDone();
    EXPECT_FALSE(IsImOpeningDone());
    ClearAllImFlags();
    EXPECT_FALSE(IsImFlagSet(0));
}

TEST(KitRecordsTest, PlacementsAndKeys) {
    Placement a;
    InitPlacement(a, 1, 2, 3, 4, 5, 6, 7, 8);
    Placement b;
    CopyPlacement(b, &a);
    EXPECT_EQ(b.values[7], 8);
    CopyPlacement(b, nullptr);
    EXPECT_EQ(b.values, (std::array<int32_t, 8>{})) << "a null source clears";
    // The whole key must match, so a mere prefix is refused, and a null key gives false.
    EXPECT_TRUE(IsCoordDiffSetKey("COORDDIFFSET"));
    EXPECT_FALSE(IsCoordDiffSetKey("COORDDIFF"));
    EXPECT_FALSE(IsCoordDiffSetKey(nullptr));
}

}  // namespace
