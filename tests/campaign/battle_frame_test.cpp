// The battle screen as the game draws it, read back at 960 x 540 in this process on the demo content set, with the
// language's texts and glyph atlases as start-up loads them. The title left idle plays the attract-mode demo
// battles through the main sequence: a demo shows the title banner along the top, the window's face panel and,
// while a pilot speaks, his name and line; a demo's options keep the side panels and the caption labels off. A map
// battle's playback (with the options a map battle gets) shows both side panels with their gauges, and its
// reaction, played by the scene from the demo weapon's animation, counts the EN gauges down and shows the caption
// of a barrier. Each element is looked for at a frame the game's state names (the window at rest, the panels in
// place with their values, the caption at full width, a line shown). Its pixels are those that go when the
// element's own presentation option is cleared for one frame and come back with it (text: with the glyph atlas
// emptied), or the gauge colours where the layout table puts the bars. With DUN_FRAME_SHOT_DIR set, the frames read
// are written there as pictures.
#include "campaign/frame_png.h"
#include "campaign/frame_pixels.h"
#include "campaign/text_campaign_fixture.h"

#include "app/boot/game_main.h"
#include "app/flow/main_sequence.h"
#include "app/flow/title_screen.h"
#include "battleanim/playback/battle_animation.h"
#include "battleanim/playback/battle_playback.h"
#include "battleanim/window/battle_quotes.h"
#include "battleanim/window/battle_screen_text.h"
#include "battleanim/playback/battle_world.h"
#include "battle/providers/playback_input.h"
#include "support/scripted_services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace campaign {
namespace {

// Places at 960 x 540. The sprites' design space is 640 x 360 about the screen centre (1.5 pixels a unit, the
// centre at (480, 270)); the text pass's is 1280 x 720 from the top-left corner (0.75 pixels a unit).
// The title banner, (-320, -180)-(320, -148): the top 48 rows.
constexpr PixelRect kTitleBanner{0, 0, 960, 48};
// The window's face panel frame, (-294, 104)-(-230, 180): its left and top borders (pixels 39..43.5 across and
// 426..430.5 down), inside their edges.
constexpr PixelRect kFaceFrameLeft{40, 430, 43, 536};
constexpr PixelRect kFaceFrameTop{42, 427, 131, 430};
// The window animation lies along the bottom of the screen, (-320, 96)-(320, 180): its band above the face panel
// and beside it, clear of the speaker's rows; nothing of it is drawn in the top-left corner.
constexpr PixelRect kWindowBand{140, 420, 900, 432};
constexpr PixelRect kTopLeftCorner{0, 0, 32, 10};  // above the left panel's plate
// The speaker's name cell row at (240, 582), 28 high; the line at (248, 624), 32 high.
constexpr PixelRect kSpeakerName{180, 436, 480, 458};
constexpr PixelRect kSpeakerLine{186, 468, 780, 492};
// The caption label of a barrier's first caption on a side-1 defender at (200, 124), a 20 x 24 cell centred on x.
constexpr PixelRect kCaptionLabel{30, 93, 270, 111};

// The battlefield between the title banner and the window, and the demo set's pictures: robot 0 is red, the
// weapon's picture orange.
constexpr PixelRect kBattlefield{0, 60, 960, 400};
constexpr draw2dtest::Pixel kRobot0{255, 0, 0, 255};
constexpr draw2dtest::Pixel kWeaponPicture{255, 128, 32, 255};

// The side panels' HP numbers: side 0 shows 3000 / 3000, side 1 4000 / 4000. Right digit i (0 the least
// significant) of a number at origin (gx, gy) covers (gx - 8i, gy)-(gx - 8i + 8, gy + 12): side 0's origin is
// (275 - 27, -153 - 16), so digit i spans pixels 852 - 12i .. 864 - 12i; side 1's (-275 + 115, -169), pixels
// 240 - 12i .. 252 - 12i; both on rows 16.5 .. 34.5.
constexpr int32_t kHpDigitTop = 17;
constexpr int32_t kHpDigitBottom = 34;
constexpr int32_t kHpDigitWidth = 12;
constexpr int32_t DigitLeft(int side, int i) { return (side == 0 ? 852 : 240) - kHpDigitWidth * i; }

// One gauge bar row: its pixel row, its left and right pixel columns when full, and its table colours.
struct GaugeBar {
    const char* name;
    int32_t y, left, right;
    draw2dtest::Pixel leftColour, rightColour;
};
// Side 0's panel at (275, -153), side 1's at (-275, -153). HP bars: origins (-121, -2) and (21, -2), 100 x 2
// units, blue (0, 168, 255) to green (0, 255, 0); EN bars: origins (-121, 7) and (81, 7), 40 x 2, yellow
// (255, 255, 0) to orange (255, 80, 0). Side 0's HP bar thus spans x 154..254, y -155..-153 in design units:
// pixels 711..861 across, rows 37.5..40.5.
const GaugeBar kGaugeBars[] = {
    {"side 0 HP", 39, 711, 861, {0, 168, 255, 255}, {0, 255, 0, 255}},
    {"side 0 EN", 52, 711, 771, {255, 255, 0, 255}, {255, 80, 0, 255}},
    {"side 1 HP", 39, 99, 249, {0, 168, 255, 255}, {0, 255, 0, 255}},
    {"side 1 EN", 52, 189, 249, {255, 255, 0, 255}, {255, 80, 0, 255}},
};



int64_t Area(const PixelRect& r) { return int64_t{r.right - r.left} * (r.bottom - r.top); }

// Any pixel of the bar's row from column `from` up to `to` (excluded) with one of the four gauge end colours.
bool ShowsAnyGaugeColour(const std::vector<draw2dtest::Pixel>& frame, const GaugeBar& bar, int32_t from, int32_t to) {
    for (int32_t x = from; x < to; ++x) {
        for (const GaugeBar& any : kGaugeBars) {
            const draw2dtest::Pixel& p = ShotPixel(frame, x, bar.y);
            if (PixelNear(p, any.leftColour, 24) || PixelNear(p, any.rightColour, 24)) return true;
        }
    }
    return false;
}
bool ShowsAnyGaugeColour(const std::vector<draw2dtest::Pixel>& frame, const GaugeBar& bar) {
    return ShowsAnyGaugeColour(frame, bar, bar.left, bar.right);
}

// The bar drawn from its left end to pixel column `right`: it runs from the table's left colour to its right colour
// over the drawn part (the right colour sits on the shortened bar's end), and no gauge colour shows past it.
bool ShowsBarTo(const std::vector<draw2dtest::Pixel>& frame, const GaugeBar& bar, int32_t right) {
    return PixelNear(ShotPixel(frame, bar.left + 1, bar.y), bar.leftColour, 16) &&
           PixelNear(ShotPixel(frame, right - 2, bar.y), bar.rightColour, 16) &&
           !ShowsAnyGaugeColour(frame, bar, right + 2, bar.right);
}
bool ShowsFullBar(const std::vector<draw2dtest::Pixel>& frame, const GaugeBar& bar) {
    return ShowsBarTo(frame, bar, bar.right);
}

// The pixels inside `rect` that are not black.
int64_t LitPixels(const std::vector<draw2dtest::Pixel>& frame, const PixelRect& rect) {
    int64_t lit = 0;
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        for (int32_t x = rect.left; x < rect.right; ++x) {
            lit += PixelNear(ShotPixel(frame, x, y), {0, 0, 0, 255}, 8) ? 0 : 1;
        }
    }
    return lit;
}

// The pixels inside `rect` within 24 of `colour` on each channel.
int64_t PixelsNear(const std::vector<draw2dtest::Pixel>& frame, const PixelRect& rect, const draw2dtest::Pixel& colour) {
    int64_t near = 0;
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        for (int32_t x = rect.left; x < rect.right; ++x) near += PixelNear(ShotPixel(frame, x, y), colour, 24) ? 1 : 0;
    }
    return near;
}

// Digit cell i of side `side`'s HP maximum: the count of its near-white pixels and of the others.
struct DigitCell {
    int lit = 0;
    int unlit = 0;
};
DigitCell ReadDigitCell(const std::vector<draw2dtest::Pixel>& frame, int side, int i) {
    DigitCell cell;
    for (int32_t y = kHpDigitTop; y < kHpDigitBottom; ++y) {
        for (int32_t x = DigitLeft(side, i); x < DigitLeft(side, i) + kHpDigitWidth; ++x) {
            if (PixelNear(ShotPixel(frame, x, y), {255, 255, 255, 255}, 56)) ++cell.lit;
            else ++cell.unlit;
        }
    }
    return cell;
}
// Whether digit cell i looks the same on both sides.
bool SameDigitCell(const std::vector<draw2dtest::Pixel>& frame, int i) {
    for (int32_t y = kHpDigitTop; y < kHpDigitBottom; ++y) {
        for (int32_t dx = 0; dx < kHpDigitWidth; ++dx) {
            const draw2dtest::Pixel& left = ShotPixel(frame, DigitLeft(0, i) + dx, y);
            if (!PixelNear(left, ShotPixel(frame, DigitLeft(1, i) + dx, y), 24)) return false;
        }
    }
    return true;
}

class BattleFrameTest : public TextCampaignFixture {
protected:
    void SetUp() override {
        TextCampaignFixture::SetUp();
        if (HasFatalFailure()) return;
        // A demo unit has no crew: its lines are spoken under its quote set's pilot, as start-up registers it.
        SetQuoteSetSpeakerNames(&QuoteSetPilotName);
        testsupport::Scripted().pumpFileLayer = true;  // the battle archives load through the file layer
    }
    void TearDown() override {
        SetQuoteSetSpeakerNames(nullptr);
        TextCampaignFixture::TearDown();
    }

    // The frame read as it is, with `show` false for one frame, and as it is again.
    AtlasFrames ReadFramesAroundHidden(const std::function<void(bool)>& show, const char* shot) {
        AtlasFrames frames;
        frames.width = kShotWidth;
        frames.with = ReadFrame();
        ShootFrame(shot, kShotWidth, kShotHeight, frames.with);
        show(false);
        frames.without = ReadFrame();
        show(true);
        frames.withAgain = ReadFrame();
        return frames;
    }

    // A map battle's playback input: unit 0 (side 0, 3000 HP, 100 EN) and unit 1 (side 1, 4000 HP, 80 EN) at full
    // values, the options a map battle gets, and an opening act that only shows unit 0.
    struct MapBattle {
        BattlePlaybackInput* input;
        BattleUnitEntry* first;
        BattleUnitEntry* second;
    };
    static MapBattle BuildMapBattle() {
        BattlePlaybackInput* input = BuildBattleScene();
        SetDefaultOptions(*input, 0, false);
        BattleUnitEntry* first = AddUnitEntry(*input);
        BattleUnitEntry* second = AddUnitEntry(*input);
        first->maxHp = first->hp = 3000;
        first->maxEn = first->en = 100;
        second->maxHp = second->hp = 4000;
        second->maxEn = second->en = 80;
        BattleActorEntry* opener = AddActorEntry(input->actions[0]);
        opener->unit = first;
        opener->actionCode = 1;
        return {input, first, second};
    }
    // The action: `actor` (of side `side`) attacks `target` with the demo set's first weapon animation for 10 EN; the
    // target's result is returned for the test to fill.
    static BattleTargetResult* AddAttack(PlaybackAction& action, uint8_t side, BattleUnitEntry* actor,
                                         BattleUnitEntry* target) {
        action.side = side;
        BattleActorEntry* entry = AddActorEntry(action);
        entry->unit = actor;
        entry->weaponAnimation = 0;
        entry->enCost = 10;
        BattleTargetResult* result = AddTargetResult(action);
        result->unit = target;
        return result;
    }
    // Starts the playback of the built input with its first `actions` actions.
    static void PlayMapBattle(BattlePlaybackInput& input, uint8_t actions) {
        input.options[kOptActionCount] = actions;
        CreateBattleAnimation();
        SetMainSequence(kSeqBattleAnim);
    }

    // A presentation option of the running playback.
    static uint8_t& Option(int n) { return GetBattleWorld()->input->options[static_cast<std::size_t>(n)]; }
    static bool Playing() {
        const Telmar::ObjWorld* world = GetBattleWorld();
        return world != nullptr && world->input != nullptr && world->window.IsStarted() && world->scene.IsStarted();
    }
    // The window slid in and no fade over the screen.
    static bool WindowAtRest() {
        return Playing() && GetBattleWorld()->window.slide == 0.0f && GetBattleFadeLevel() < 1.0f / 256.0f;
    }
};

TEST_F(BattleFrameTest, TheAttractModeDemoShowsItsTitleBannerFacePanelAndSpeakerLineButNoSidePanels) {
    SetConsentGiven(1);
    TitleEnter();
    ASSERT_TRUE(FramesUntil([] { return GetMainSequence() == kSeqDemoBattle; }, 3000)) << "no demo from the title";

    std::optional<AtlasFrames> furniture, speaker;
    std::string speakerName;
    const bool found = FramesUntil(
        [&] {
            if (GetMainSequence() != kSeqDemoBattle) return true;
            if (!WindowAtRest()) return false;
            const Telmar::ObjWorld& world = *GetBattleWorld();
            if (!furniture && world.window.facePanel.Shown() && Option(kOptTitle) != 0) {
                furniture = ReadFramesAroundHidden(
                    [](bool on) {
                        Option(kOptTitle) = on ? 1 : 0;
                        Option(kOptFacePanel) = on ? 1 : 0;
                    },
                    "demo_banner_and_face");
            }
            const QuoteWindowState& quote = GetQuoteWindowState();
            const SpeakerCaption& caption = GetSpeakerCaption();
            if (!speaker && quote.visible != 0 && quote.speakerName != nullptr && caption.enableA != 0 &&
                caption.enableB != 0) {
                speakerName = quote.speakerName;
                speaker = ReadFramesAroundEmptyAtlas();
                ShootFrame("demo_speaker", kShotWidth, kShotHeight, speaker->with);
            }
            return furniture && speaker;
        },
        6000);
    ASSERT_TRUE(found && furniture && speaker) << "the demo ended before showing its window and a line";

    // The banner and the face panel go with their options and come back.
    EXPECT_GT(furniture->GlyphPixels(&kTitleBanner), Area(kTitleBanner) * 9 / 10);
    EXPECT_GT(furniture->GlyphPixels(&kFaceFrameLeft), Area(kFaceFrameLeft) * 9 / 10);
    EXPECT_GT(furniture->GlyphPixels(&kFaceFrameTop), Area(kFaceFrameTop) * 9 / 10);
    // The speaker is one of the demo set's pilots; his name and his line are drawn in their rows.
    std::vector<std::string> pilots;
    for (int32_t set = 0; set < 4; ++set) {
        if (const char* name = QuoteSetPilotName(set)) pilots.emplace_back(name);
    }
    EXPECT_NE(std::find(pilots.begin(), pilots.end(), speakerName), pilots.end()) << speakerName;
    EXPECT_GT(speaker->GlyphPixels(&kSpeakerName), 40) << speakerName;
    EXPECT_GT(speaker->GlyphPixels(&kSpeakerLine), 40);
    // A demo's option 0 is clear: no side panel's gauge anywhere on its bar rows.
    for (const GaugeBar& bar : kGaugeBars) EXPECT_FALSE(ShowsAnyGaugeColour(furniture->with, bar)) << bar.name;
}

TEST_F(BattleFrameTest, TheAttractModeDemoDrawsItsRobotOverTheBackgroundsOfItsArchives) {
    SetConsentGiven(1);
    TitleEnter();
    ASSERT_TRUE(FramesUntil([] { return GetMainSequence() == kSeqDemoBattle; }, 3000)) << "no demo from the title";

    // The first demo opens on robot 0 standing on side 0 (the right), its model and the sides' backgrounds loaded
    // from their archives for the act. Looked at once it stands, the window at rest.
    const auto standing = [] {
        const Telmar::ObjWorld* world = GetBattleWorld();
        return WindowAtRest() && world->teams[0].slots[0].robot.Animation() != nullptr;
    };
    ASSERT_TRUE(FramesUntil([&] { return GetMainSequence() != kSeqDemoBattle || standing(); }, 3000));
    ASSERT_TRUE(standing()) << "the demo ended before its first robot stood";
    const std::vector<draw2dtest::Pixel> frame = ReadFrame();
    ShootFrame("demo_robot", kShotWidth, kShotHeight, frame);
    // The robot: 80 x 80 units at 1.2 pixels a unit, about 96 x 96 pixels, right of the centre.
    EXPECT_GT(PixelsNear(frame, {480, 60, 960, 400}, kRobot0), 80 * 80);
    EXPECT_EQ(PixelsNear(frame, {0, 60, 480, 400}, kRobot0), 0);
    // The background covers the whole battlefield: no black left between the banner and the window.
    EXPECT_EQ(LitPixels(frame, kBattlefield), Area(kBattlefield));
}

TEST_F(BattleFrameTest, AMapBattleShowsItsPanelsAndItsReactionStartsTheEnGaugesAndTheCaptionOfABarrier) {
    // Unit 0 (side 0) attacks unit 1 (side 1), whose barrier holds; both at full HP and EN. The attack costs 10 EN
    // (100 to 90), the barrier 20 (80 to 60). The options are a map battle's; the opening act only shows its units.
    const MapBattle battle = BuildMapBattle();
    BattleTargetResult* result = AddAttack(battle.input->actions[1], 0, battle.first, battle.second);
    result->resultKind = 1;  // no damage
    result->barrierShown = 1;
    result->barrierId = 2;
    result->value = 20;  // the EN the barrier took
    PlayMapBattle(*battle.input, 2);

    // The panels: both in place with their plates, every gauge showing its full value.
    const auto panelsShown = [] {
        if (!WindowAtRest()) return false;
        for (const Telmar::UnitPanel& panel : GetBattleWorld()->scene.panels) {
            if (panel.slide != 0 || panel.plate.child == nullptr) return false;
            for (const Telmar::Gauge& gauge : panel.gauges) {
                if (gauge.maximum <= 0 || gauge.ShownValue() != gauge.maximum) return false;
            }
        }
        return true;
    };
    ASSERT_TRUE(FramesUntil([&] { return GetMainSequence() != kSeqBattleAnim || panelsShown(); }, 3000));
    ASSERT_TRUE(panelsShown()) << "the playback ended before its panels showed";
    const std::vector<draw2dtest::Pixel> panels = ReadFrame();
    ShootFrame("battle_panels", kShotWidth, kShotHeight, panels);
    for (const GaugeBar& bar : kGaugeBars) EXPECT_TRUE(ShowsFullBar(panels, bar)) << bar.name;
    // The numbers are glyphs of the HUD sheet: every digit cell of the maxima has strokes and ground, the three
    // zeros look alike on both sides and the leading 3 and 4 differ.
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < 4; ++i) {
            const DigitCell cell = ReadDigitCell(panels, side, i);
            EXPECT_GT(cell.lit, 12) << "side " << side << " digit " << i;
            EXPECT_GT(cell.unlit, cell.lit) << "side " << side << " digit " << i;
        }
    }
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(SameDigitCell(panels, i)) << "digit " << i;
    EXPECT_FALSE(SameDigitCell(panels, 3));
    // The window animation is drawn where the window is, along the bottom, and nowhere in the top-left corner.
    const AtlasFrames window =
        ReadFramesAroundHidden([](bool on) { Option(kOptWindowAnimation) = on ? 1 : 0; }, "battle_window");
    EXPECT_GT(window.GlyphPixels(&kWindowBand), Area(kWindowBand) * 9 / 10);
    EXPECT_EQ(window.GlyphPixels(&kTopLeftCorner), 0);

    // The reaction as the game plays it: its animation's first frame starts the defender's EN gauge and the
    // barrier's caption (the attacker's EN gauge started as its attack ended). Looked at once the caption stands at
    // full width and the defender's gauge has counted down to its end value.
    const Telmar::ObjScene& scene = GetBattleWorld()->scene;
    const Telmar::CaptionSet& captions = scene.targets[0].captions;
    const Telmar::Gauge& defenderEn = scene.panels[1].gauges[1];
    const auto reactionShown = [&] {
        return WindowAtRest() && captions.inUse > 0 && captions.instances[0].sequencer.state == 4 &&
               defenderEn.state >= 3;
    };
    ASSERT_TRUE(FramesUntil([&] { return GetMainSequence() != kSeqBattleAnim || reactionShown(); }, 3000));
    ASSERT_TRUE(reactionShown()) << "the reaction started neither the defender's EN gauge nor the barrier's caption";
    const AtlasFrames label = ReadFramesAroundEmptyAtlas();
    ShootFrame("battle_caption", kShotWidth, kShotHeight, label.with);
    EXPECT_GT(label.GlyphPixels(&kCaptionLabel), 40);
    // The weapon's reaction plays in the scene: nothing of it (its picture is orange) lands in the top-left corner,
    // where a layer that nothing places would draw; the background shows there.
    EXPECT_EQ(PixelsNear(label.with, kTopLeftCorner, kWeaponPicture), 0);
    EXPECT_EQ(LitPixels(label.with, kTopLeftCorner), Area(kTopLeftCorner));
    // The EN bars end where their values after the act put them: side 0's at 90 / 100 of 40 units (36, x 154..190:
    // pixels 711..765), side 1's at 60 / 80 (30, x -194..-164: pixels 189..234). The HP bars stay full.
    const int32_t barEnds[] = {861, 765, 249, 234};
    for (std::size_t i = 0; i < std::size(kGaugeBars); ++i)
        EXPECT_TRUE(ShowsBarTo(label.with, kGaugeBars[i], barEnds[i])) << kGaugeBars[i].name;
    // The label goes with the caption option for a frame and comes back.
    ASSERT_EQ(captions.instances[0].sequencer.state, 4);
    const AtlasFrames hidden =
        ReadFramesAroundHidden([](bool on) { Option(kOptCaptions) = on ? 1 : 0; }, "battle_caption_option");
    EXPECT_GT(hidden.GlyphPixels(&kCaptionLabel), 40);

    // The reaction holds its last frame once played, so the gauge it started runs out and the battle ends.
    EXPECT_TRUE(FramesUntil([] { return GetMainSequence() != kSeqBattleAnim; }, 3000)) << "the battle never ended";
}

TEST_F(BattleFrameTest, TwoPilotsOfAMapBattleSpeakLinesOfTheirOwn) {
    // Ren Aoba (quote set 0, side 0) hits Kai Voss (quote set 1, side 1) for 500 and Kai answers in kind: each
    // leader speaks as his act opens. Every line the window shows is recorded under its speaker.
    const MapBattle battle = BuildMapBattle();
    battle.first->quoteSet = 0;
    battle.second->quoteSet = 1;
    for (const auto& [action, side, actor, target, damage] :
         {std::tuple{1, 0, battle.first, battle.second, 500}, std::tuple{2, 1, battle.second, battle.first, 300}}) {
        PlaybackAction& played = battle.input->actions[static_cast<std::size_t>(action)];
        BattleTargetResult* result = AddAttack(played, static_cast<uint8_t>(side), actor, target);
        result->resultKind = 0;  // damaged, still standing
        result->damage = damage;
        result->hpState = 1;
    }
    PlayMapBattle(*battle.input, 3);

    std::vector<std::pair<std::string, std::string>> lines;
    FramesUntil(
        [&] {
            if (GetMainSequence() != kSeqBattleAnim) return true;
            const QuoteWindowState& quote = GetQuoteWindowState();
            if (quote.visible == 0 || quote.speakerName == nullptr || quote.text[0] == '\0') return false;
            const std::pair<std::string, std::string> line{quote.speakerName, quote.text.data()};
            if (std::find(lines.begin(), lines.end(), line) == lines.end()) lines.push_back(line);
            return false;
        },
        3000);
    ASSERT_EQ(GetMainSequence() == kSeqBattleAnim, false) << "the battle never ended";

    const std::string ren = QuoteSetPilotName(0);
    const std::string kai = QuoteSetPilotName(1);
    const auto said = [&](const std::string& pilot) {
        std::vector<std::string> out;
        for (const auto& [speaker, text] : lines) {
            if (speaker == pilot) out.push_back(text);
        }
        return out;
    };
    const std::vector<std::string> renSaid = said(ren);
    const std::vector<std::string> kaiSaid = said(kai);
    ASSERT_FALSE(renSaid.empty()) << ren << " said nothing";
    ASSERT_FALSE(kaiSaid.empty()) << kai << " said nothing";
    for (const auto& [speaker, text] : lines) {
        EXPECT_NE(text.rfind("Quote ", 0), 0u) << speaker << ": " << text;  // not the numbered placeholder
        for (const auto& [other, otherText] : lines) {
            if (other != speaker) {
                EXPECT_NE(text, otherText) << speaker << " and " << other << " say the same";
            }
        }
    }
}

}  // namespace
}  // namespace campaign
