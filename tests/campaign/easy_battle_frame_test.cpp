// The simplified battle display as the game draws it, read back at 960 x 540 on the demo content set: the first
// enemy attack of the demo road (the gate raider on the hero) is played frame by frame without Turbo. The display
// shows the hero's HP and EN gauges with their numbers, each digit drawn from its own cell of the skin's digit sheet,
// the HP bar inside its frame and as long as the HP shown; the units' map icons at their panels at the sheet's own
// size over the plate; the hit flash over the hit unit's icon. Each is told by pixels at the place the display's
// anchors give, in the frames the display's own steps name (the gauge slide, the effects playing). With
// DUN_FRAME_SHOT_DIR set, a frame of each is written there as a picture.
#include "campaign/frame_png.h"
#include "campaign/frame_pixels.h"
#include "campaign/text_campaign_fixture.h"

#include "battle/display/easy_battle_state.h"
#include "draw2d/effect/effect_slots.h"
#include "map/pieces/map_piece_data.h"
#include "map/sequence/map_sequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace campaign {
// Its own namespace: the campaign tests build as one unit.
namespace easy_battle_frames {
namespace {

using Shot = std::vector<draw2dtest::Pixel>;

// Frames are read at half the design size: a design point (x, y) is pixel (x / 2, y / 2).
constexpr float kPixelsPerDesignUnit = 0.5f;
// The demo skin's gauge program about its anchor, in design pixels: the HP number's first digit cell at (96, 0),
// cells 16 x 24 one after the other; the HP bar from x -172.8 to 76.8 on rows 2.7 to 10.8; the gauge's frame from
// x -192 to 192.
constexpr float kHpNumberX = 96.0f;
constexpr float kDigitWidth = 16.0f;
constexpr float kDigitHeight = 24.0f;
constexpr int kHpDigits = 4;
constexpr float kHpBarLeft = -172.8f;
constexpr float kHpBarRight = 76.8f;
constexpr float kHpBarRow = 6.0f;
constexpr float kGaugeRight = 192.0f;
// The demo skin's HP bar colour.
constexpr draw2dtest::Pixel kHpBarColour{64, 224, 96, 255};



int32_t Px(float design) { return static_cast<int32_t>(std::lround(design * kPixelsPerDesignUnit)); }

// The brightness (the green channel) of each pixel of digit cell `i` of a number whose first cell's top left corner
// is the design point (x, y), row by row. At this size a glyph's strokes are a pixel wide or less.
std::vector<int> CellPixels(const Shot& frame, float x, float y, int i) {
    const int32_t left = Px(x + kDigitWidth * static_cast<float>(i));
    const int32_t top = Px(y);
    std::vector<int> cell;
    for (int32_t py = top; py < top + Px(kDigitHeight); ++py) {
        for (int32_t px = left; px < left + Px(kDigitWidth); ++px) cell.push_back(ShotPixel(frame, px, py)[1]);
    }
    return cell;
}

// The pixels of two cells whose brightness differs by more than a faint edge.
int Differences(const std::vector<int>& a, const std::vector<int>& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) n += std::abs(a[i] - b[i]) > 40 ? 1 : 0;
    return n;
}

// The run of HP-bar pixels on a row from its first one within 3 pixels of column `from` (the bar's drawn length).
int32_t BarRun(const Shot& frame, int32_t y, int32_t from) {
    int32_t x = from - 3;
    while (x < from + 3 && !PixelNear(ShotPixel(frame, x, y), kHpBarColour, 40)) ++x;
    const int32_t start = x;
    while (x < TextCampaignFixture::kShotWidth && PixelNear(ShotPixel(frame, x, y), kHpBarColour, 40)) ++x;
    return x - start;
}

// Pixels of the box from `left` to `right` and `top` to `bottom` (excluded) for which `counted` holds.
template <typename Counted>
int64_t CountIn(const Shot& frame, int32_t left, int32_t top, int32_t right, int32_t bottom, Counted counted) {
    int64_t n = 0;
    for (int32_t y = std::max(top, 0); y < std::min(bottom, TextCampaignFixture::kShotHeight); ++y) {
        for (int32_t x = std::max(left, 0); x < std::min(right, TextCampaignFixture::kShotWidth); ++x) {
            n += counted(ShotPixel(frame, x, y)) ? 1 : 0;
        }
    }
    return n;
}

class EasyBattleFrameTest : public TextCampaignFixture {
protected:
    // Start-up loads the map pieces with the battle rules; the fixture's world does not. They go with the world.
    void SetUp() override {
        TextCampaignFixture::SetUp();
        if (HasFatalFailure()) return;
        LoadMapPieces();
        piecesLoaded_ = true;
    }
    void TearDown() override {
        if (piecesLoaded_) ReleaseMapPieces();
        TextCampaignFixture::TearDown();
    }

    // The first enemy phase's attacks are shown by the simplified display (the preparation's default): frames until
    // the first has begun.
    void ReachEnemyAttack() {
        ASSERT_TRUE(ReachTitleMenu());
        ASSERT_TRUE(StartNewGame());
        ASSERT_TRUE(ReadDialoguesUntilPlayerControl());
        bool reached = false;
        for (int phase = 0; phase < 3 && !reached; ++phase) {
            ASSERT_TRUE(EndPlayerPhase());
            ASSERT_TRUE(ReadOnUntil([&] {
                reached = GetMapSequenceState() == kMapSeqComputerEasyBattle && GetEasyBattleState() != nullptr;
                return reached || PlayerControl();
            }));
        }
        ASSERT_TRUE(reached) << "no enemy attack was shown by the simplified display";
    }

private:
    bool piecesLoaded_ = false;
};

TEST_F(EasyBattleFrameTest, AnEnemyAttackShowsDigitsGaugesIconsAndTheFlashWhereTheDisplayPutsThem) {
    ASSERT_NO_FATAL_FAILURE(ReachEnemyAttack());

    // (column, digit) -> the cell's lit pixels, over every frame of the HP gauge's slide.
    std::map<std::pair<int, int>, std::vector<int>> cells;
    std::set<int32_t> hpShown;
    int mismatched = 0;
    std::optional<Shot> plate, gaugeFirst, gaugeLast, flash, startEffect;
    int32_t hpFirst = 0, hpLast = 0, hpMax = 0;
    int32_t gaugeRecord = -1;
    VirtualScreenPoint gauge{}, hitPanel{}, actingPanel{};
    for (int n = 0; n < 2000 && GetEasyBattleState() != nullptr; ++n) {
        // A frame that starts in the gauge step draws the gauges (the step is entered after a frame's drawing).
        const EasyBattleState* before = GetEasyBattleState();
        const int16_t recordBefore = before->recordIndex;
        const bool gaugesDrawn =
            before->record != nullptr && before->record->participants[0].displayStep == kEasyPartGauges;
        const Shot frame = ReadFrame();
        EasyBattleState* s = GetEasyBattleState();
        if (s == nullptr || s->record == nullptr) break;
        const ActionParticipant& hit = s->record->participants[0];
        const int side = EasyRecordSide(*s->record);
        // The first record's plate just before its participants start, no effect playing.
        if (s->recordIndex == 0 && s->step < kEasyStepStartParticipants) {
            plate = frame;
            actingPanel = s->panels[side][EasyEntrySlot(hit)];
        }
        // The acting unit's start effect, once it draws (its package may load first).
        if (!startEffect && s->startEffect >= 0 && GetEffectFrame(s->startEffect) >= 2) {
            startEffect = frame;
        }
        // The hit flash in its first frames.
        if (!flash && s->pausedEffect >= 0 && GetEffectState(s->pausedEffect) == kEffectStatePlaying &&
            GetEffectFrame(s->pausedEffect) >= 1 && GetEffectFrame(s->pausedEffect) <= 2) {
            flash = frame;
            hitPanel = EasyBattleHomePanel(*s, side, EasyEntrySlot(hit));
        }
        // The first record whose gauges slide (the hero's, as the raider hits him); while its indicator timer runs,
        // the step shows the indicators in their place.
        if (!gaugesDrawn || s->recordIndex != recordBefore || s->parts[0].indicator != 0 || s->parts[0].hp.max <= 0) {
            continue;
        }
        if (gaugeRecord < 0) gaugeRecord = recordBefore;
        if (recordBefore != gaugeRecord) continue;
        // The gauge program draws the four integers the participant holds: HP now is the first.
        const int32_t hp = s->parts[0].program[0];
        gauge = EasyBattleGaugeAnchor(*s, 0);
        if (!gaugeFirst) {
            gaugeFirst = frame;
            hpFirst = hp;
            hpMax = s->parts[0].hp.max;
        }
        gaugeLast = frame;
        hpLast = hp;
        hpShown.insert(hp);
        int32_t value = hp;
        for (int column = kHpDigits - 1; column >= 0; --column, value /= 10) {
            const std::vector<int> mask = CellPixels(frame, gauge.x + kHpNumberX, gauge.y, column);
            const auto [it, added] = cells.try_emplace({column, value % 10}, mask);
            if (!added && Differences(it->second, mask) != 0) ++mismatched;
        }
    }
    ASSERT_TRUE(plate.has_value()) << "the first record's plate was not shown";
    ASSERT_TRUE(gaugeFirst.has_value()) << "the hit unit's gauges never slid";
    ASSERT_TRUE(flash.has_value()) << "no hit flash was played";
    ASSERT_TRUE(startEffect.has_value()) << "no start effect was played";
    ShootFrame("easy_battle_plate", kShotWidth, kShotHeight, *plate);
    ShootFrame("easy_battle_gauge", kShotWidth, kShotHeight, *gaugeLast);
    ShootFrame("easy_battle_flash", kShotWidth, kShotHeight, *flash);
    ShootFrame("easy_battle_start", kShotWidth, kShotHeight, *startEffect);

    // The HP number: the same digit draws the same cell every frame, two digits of one column never the same cell.
    ASSERT_GT(hpShown.size(), 2u) << "the HP shown did not slide";
    EXPECT_EQ(mismatched, 0) << "one digit drew different cells";
    int columnsWithTwoDigits = 0;
    int sameCells = 0;
    std::string example;
    for (int column = 0; column < kHpDigits; ++column) {
        std::vector<std::pair<int, const std::vector<int>*>> digits;
        for (const auto& [key, cell] : cells) {
            if (key.first == column) digits.emplace_back(key.second, &cell);
        }
        columnsWithTwoDigits += digits.size() >= 2 ? 1 : 0;
        for (std::size_t a = 0; a < digits.size(); ++a) {
            for (std::size_t b = a + 1; b < digits.size(); ++b) {
                if (Differences(*digits[a].second, *digits[b].second) > 2) continue;
                ++sameCells;
                example = "column " + std::to_string(column) + ": digits " + std::to_string(digits[a].first) +
                          " and " + std::to_string(digits[b].first);
            }
        }
    }
    EXPECT_EQ(sameCells, 0) << "two digits drew the same cell, e.g. " << example;
    EXPECT_GE(columnsWithTwoDigits, 2);

    // The HP bar: full at the start of the slide (the hero starts unhurt), as long as HP / maximum at its end, and
    // nothing of it right of the gauge's frame.
    ASSERT_EQ(hpFirst, hpMax);
    ASSERT_LT(hpLast, hpFirst);
    const int32_t barRow = Px(gauge.y + kHpBarRow);
    const int32_t barLeft = Px(gauge.x + kHpBarLeft);
    const float fullLength = (kHpBarRight - kHpBarLeft) * kPixelsPerDesignUnit;
    EXPECT_NEAR(BarRun(*gaugeFirst, barRow, barLeft), fullLength, 2.0f);
    EXPECT_NEAR(BarRun(*gaugeLast, barRow, barLeft), fullLength * static_cast<float>(hpLast) / hpMax, 2.0f);
    int32_t outside = 0;
    for (int32_t x = Px(gauge.x + kGaugeRight) + 2; x < kShotWidth; ++x) {
        outside += PixelNear(ShotPixel(*gaugeLast, x, barRow), kHpBarColour, 40) ? 1 : 0;
    }
    EXPECT_EQ(outside, 0) << "the HP bar runs out of its gauge";

    // The acting unit's icon at its panel at the sheet's size (a demo icon is a disc some 50 pixels across here), on
    // the plate's colour; its clear texels still show the start effect and the plate, not black, while that plays.
    const int32_t ax = Px(actingPanel.x), ay = Px(actingPanel.y);
    const draw2dtest::Pixel band = ShotPixel(*plate, ax - 80, ay - 30);
    const int64_t icon = CountIn(*plate, ax - 40, ay - 70, ax + 40, ay + 4,
                                 [&](const draw2dtest::Pixel& p) { return !PixelNear(p, band, 24); });
    const int64_t black = CountIn(*startEffect, ax - 40, ay - 70, ax + 40, ay + 4, [](const draw2dtest::Pixel& p) {
        return p[0] < 4 && p[1] < 4 && p[2] < 4;
    });
    EXPECT_GT(icon, 1200) << "the acting unit's icon is not drawn at its size";
    EXPECT_LT(black, 40) << "the icon's clear texels cover the plate";

    // The hit flash centred over the hit unit's icon (its middle some 30 pixels above the foot): its light pixels
    // near the panel.
    const int32_t hx = Px(hitPanel.x), hy = Px(hitPanel.y);
    int64_t count = 0;
    double sumX = 0, sumY = 0;
    for (int32_t y = std::max(hy - 120, 0); y < hy + 60; ++y) {
        for (int32_t x = std::max(hx - 200, 0); x < std::min(hx + 200, kShotWidth); ++x) {
            const draw2dtest::Pixel& p = ShotPixel(*flash, x, y);
            if (p[0] < 150 || p[1] < 150 || p[2] < 150) continue;
            ++count;
            sumX += x;
            sumY += y;
        }
    }
    ASSERT_GT(count, 1000) << "the flash drew too little";
    EXPECT_NEAR(sumX / static_cast<double>(count), hx, 6.0);
    EXPECT_NEAR(sumY / static_cast<double>(count), hy - 30, 8.0);
}

}  // namespace
}  // namespace easy_battle_frames
}  // namespace campaign
