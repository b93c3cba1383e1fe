#include "battleanim/window/battle_hud.h"

#include <gtest/gtest.h>

#include <vector>

#include "battleanim/scene/anim_object.h"
#include "battleanim/drawing/sprite_layer.h"
#include "battleanim/window/sprite_layer_probe.h"

namespace {

using battleanimtest::IsRegistered;

using Telmar::DamageFigure;
using Telmar::Gauge;
using Telmar::UnitPanel;

using Corners = std::array<int16_t, 4>;
using Texels = std::array<uint16_t, 4>;
using Colour = std::array<uint8_t, 4>;

constexpr Colour kWhite{255, 255, 255, 255};
constexpr Texels kPlaceholder{16, 0, 32, 24};

// Glyph cell of digit d on the HUD sheet.
Texels Digit(int d) { return {static_cast<uint16_t>(32 + 16 * d), 0, static_cast<uint16_t>(48 + 16 * d), 24}; }

// A plate animation that does nothing: the panel moves and draws only while its plate has one.
class IdlePlate : public Telmar::LibObj::Object {
public:
    void Start(void*) override {}
    void Update() override {}
    void End() override {}
};



class HudTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetSpriteLayer().Build();
        panel_.Setup(0);
    }
    // One frame of a gauge as the scene runs it: drawn, then stepped.
    void Frame(int n) {
        GetSpriteLayer().Clear();
        panel_.gauges[static_cast<size_t>(n)].Draw(node_);
        panel_.StepGauges();
    }
    UnitPanel panel_;
    TransformNode node_;
};

TEST_F(HudTest, HpGaugeCountsFrom5000To3120WithTheBarShrinkingAndWhiteDigits) {
    Gauge& hp = panel_.gauges[0];
    hp.maximum = 5000;
    hp.start = 5000;
    hp.end = 3120;
    panel_.StartGauge(0);
    std::vector<int32_t> shown;
    std::vector<int> barWidths;
    for (int frame = 0; frame < 100; ++frame) {
        shown.push_back(hp.ShownValue());
        Frame(0);
        barWidths.push_back(hp.meter.rectB[2] - hp.meter.rectB[0]);
    }
    // 15 frames in state 1 and the first counting frame at 5000, then 5 % of the difference (1880) a frame.
    for (int frame = 0; frame <= 15; ++frame) EXPECT_EQ(shown[static_cast<size_t>(frame)], 5000) << frame;
    EXPECT_EQ(shown[16], 4906);
    EXPECT_EQ(shown[25], 4060);
    EXPECT_EQ(shown[34], 3214);
    for (int frame = 35; frame < 100; ++frame) EXPECT_EQ(shown[static_cast<size_t>(frame)], 3120) << frame;
    EXPECT_EQ(barWidths[0], 100);
    EXPECT_EQ(barWidths[99], 62);
    EXPECT_EQ(hp.meter.rectB[0], -121);  // side 0's HP bar origin
    // 15 + 20 + 50 + 5 frames run, then the gauge holds.
    EXPECT_EQ(hp.state, 5);
    EXPECT_FALSE(panel_.IsGaugeRunning());

    // 3120: four left digits from the least significant, no leading zeros; 5000 on the right.
    const std::array<int, 4> left{0, 2, 1, 3};
    for (size_t i = 0; i < left.size(); ++i) {
        EXPECT_EQ(hp.left[i].rectA, Digit(left[i])) << i;
        EXPECT_TRUE(IsRegistered(hp.left[i])) << i;
    }
    EXPECT_FALSE(IsRegistered(hp.left[4]));
    EXPECT_EQ(hp.right[3].rectA, Digit(5));
    // Ratio 0.624: the tint stays white, and the digits' blend byte takes colour3 anyway.
    EXPECT_EQ(hp.left[0].colour2, kWhite);
    EXPECT_EQ(hp.left[0].bytes4[0], 0x11);
    EXPECT_EQ(hp.left[0].colour3, kWhite);
}

TEST_F(HudTest, ZeroShowsOneDigitAndAnEmptyBarAndValuesPastTheLimitShowPlaceholders) {
    Gauge& hp = panel_.gauges[0];
    hp.maximum = 5000;
    hp.start = hp.end = 0;
    Frame(0);
    EXPECT_EQ(hp.meter.rectB[2] - hp.meter.rectB[0], 0);
    EXPECT_EQ(hp.left[0].rectA, Digit(0));
    EXPECT_TRUE(IsRegistered(hp.left[0]));
    EXPECT_FALSE(IsRegistered(hp.left[1]));
    EXPECT_EQ(hp.left[0].colour2, (Colour{255, 0, 0, 255}));  // ratio 0: red tint
    EXPECT_EQ(hp.left[0].colour3, kWhite);

    Gauge& en = panel_.gauges[1];
    en.maximum = 1200;
    en.start = en.end = 1200;
    Frame(1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(en.left[i].rectA, kPlaceholder) << i;
        EXPECT_EQ(en.right[i].rectA, kPlaceholder) << i;
    }
    EXPECT_EQ(battleanimtest::RegisteredCount(), 1 + 3 + 3 + 1);  // bar, both numbers, slash

    // Within the limit, a maximum past it shows what its three sprites hold: 1000 reads "000".
    en.maximum = 1000;
    en.start = en.end = 500;
    Frame(1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(en.right[i].rectA, Digit(0)) << i;
    // A gauge without a maximum draws an empty bar rather than dividing by zero.
    en.maximum = 0;
    Frame(1);
    EXPECT_EQ(en.meter.rectB[2], en.meter.rectB[0]);
}

TEST_F(HudTest, NumbersAreRightAlignedEachSideOfTheSlash) {
    panel_.Setup(1);
    const Gauge& hp = panel_.gauges[0];
    // Side 1's HP number origin is (115, -16); glyphs are 8 x 12.
    EXPECT_EQ(hp.right[0].rectB, (Corners{115, -16, 123, -4}));
    EXPECT_EQ(hp.right[5].rectB, (Corners{75, -16, 83, -4}));
    EXPECT_EQ(hp.slash.rectB, (Corners{67, -16, 75, -4}));
    EXPECT_EQ(hp.left[0].rectB, (Corners{59, -16, 67, -4}));
    EXPECT_EQ(hp.left[5].rectB, (Corners{19, -16, 27, -4}));
    // The EN gauge uses the last 3 + 3 figures.
    EXPECT_EQ(panel_.gauges[1].left, &panel_.figures[12]);
    EXPECT_EQ(panel_.gauges[1].right, &panel_.figures[15]);
    EXPECT_EQ(panel_.gauges[1].meter.rectB, (Corners{81, 7, 121, 9}));
}

TEST_F(HudTest, GaugeStopsLeaveTheLastPauseUnlessForced) {
    panel_.StartGauge(0);
    panel_.FinishGauge(1);
    EXPECT_TRUE(panel_.IsGaugeRunning());
    EXPECT_EQ(panel_.gauges[1].ShownValue(), panel_.gauges[1].end);
    panel_.gauges[0].state = 4;
    panel_.StopGauges(false);
    EXPECT_EQ(panel_.gauges[0].state, 4);
    EXPECT_EQ(panel_.gauges[1].state, 0);
    panel_.StopGauges(true);
    EXPECT_EQ(panel_.gauges[0].state, 0);
}

TEST_F(HudTest, PanelsSlideOutIn8FramesAndBackAndStayStillWithoutAPlate) {
    IdlePlate plate;
    const TransformNode parent;
    panel_.slideSpeed = 8;
    panel_.Update(parent);
    EXPECT_EQ(panel_.slide, 0);  // no plate: nothing moves
    EXPECT_EQ(battleanimtest::RegisteredCount(), 0);

    panel_.plate.child = &plate;
    std::vector<int> offsets;
    for (int frame = 0; frame < 9; ++frame) {
        panel_.Update(parent);
        offsets.push_back(panel_.slide);
    }
    EXPECT_EQ(offsets, (std::vector<int>{8, 16, 24, 32, 40, 48, 56, 64, 64}));
    EXPECT_EQ(panel_.slideSpeed, 0);
    EXPECT_EQ(panel_.GetY(), -153 - 64);
    EXPECT_FLOAT_EQ(panel_.plate.node.t[1], -64.0f);
    panel_.slideSpeed = -8;
    for (int frame = 0; frame < 8; ++frame) panel_.Update(parent);
    EXPECT_EQ(panel_.slide, 0);
    EXPECT_EQ(panel_.slideSpeed, 0);
    EXPECT_EQ(panel_.GetX(), 275);
    EXPECT_FLOAT_EQ(panel_.node.t[0], 275.0f);
    EXPECT_EQ(panel_.countdown, 3);  // 20 less one a frame for 17 frames
    panel_.plate.child = nullptr;
}

TEST(DamageFigureTest, SevenPopsAsOneCentredDigitAndSettlesAtScale04) {
    GetSpriteLayer().Build();
    DamageFigure figure;
    figure.Start(7, 0);
    ASSERT_EQ(figure.digitCount, 1);
    EXPECT_EQ(figure.digits[0].rectA, (Texels{560, 0, 640, 112}));
    EXPECT_EQ(figure.digits[0].rectB, (Corners{-40, -112, 40, 0}));
    EXPECT_EQ(figure.digits[0].bytes4[3], 12);
    EXPECT_EQ(figure.followParent, 0);

    const TransformNode parent;
    std::vector<float> scaleY;
    int shownFrames = 0;
    while (figure.popState != 0 && shownFrames < 100) {
        GetSpriteLayer().Clear();
        figure.Place(parent);
        scaleY.push_back(figure.node.s[1]);
        figure.Step();
        ++shownFrames;
    }
    EXPECT_EQ(shownFrames, 59);
    EXPECT_FLOAT_EQ(scaleY[0], 0.24f);
    EXPECT_FLOAT_EQ(scaleY[2], 0.672f);
    EXPECT_FLOAT_EQ(scaleY[5], 0.4f);  // state 6, after the pop
    EXPECT_FLOAT_EQ(figure.node.t[1], 80.0f);
    EXPECT_FLOAT_EQ(figure.node.c[3], 0.0f);  // the last frame fades out

    figure.Start(1234567, 2);
    EXPECT_EQ(figure.value, 999999);
    EXPECT_EQ(figure.digitCount, 6);
    EXPECT_EQ(figure.digits[5].rectB, (Corners{-240, -112, -160, 0}));
    EXPECT_EQ(figure.digits[0].bytes4[3], 14);
    EXPECT_EQ(figure.followParent, 1);
}

TEST(DigitListTest, SplitGivesOneToSixDigitsLeastSignificantFirst) {
    struct Case {
        int32_t value;
        int count;
        std::array<uint8_t, 6> digits;
    };
    for (const Case& c : {Case{0, 1, {0}}, Case{7, 1, {7}}, Case{1200, 4, {0, 0, 2, 1}},
                          Case{999999, 6, {9, 9, 9, 9, 9, 9}}, Case{5000000, 6, {9, 9, 9, 9, 9, 9}},
                          Case{-3, 1, {0}}}) {
        Telmar::DigitList list;
        EXPECT_EQ(list.Split(c.value), c.count) << c.value;
        EXPECT_EQ(list.digits, c.digits) << c.value;
    }
}

}  // namespace
