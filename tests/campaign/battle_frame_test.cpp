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
#include "campaign/text_campaign_fixture.h"

#include "app/boot/game_main.h"
#include "app/flow/main_sequence.h"
#include "app/flow/title_screen.h"
#include "battleanim/battle_animation.h"
#include "battleanim/battle_playback.h"
#include "battleanim/battle_quotes.h"
#include "battleanim/battle_screen_text.h"
#include "battleanim/battle_world.h"
#include "battleanim/playback_input.h"
#include "support/scripted_services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace campaign {
namespace {

// Places at 960 x 540. The sprites' design space is 640 x 360 about the screen centre (1.5 pixels a unit, the
// centre at (480, 270)); the text pass's is 1280 x 720 from the top-left corner (0.75 pixels a unit).
// The title banner, (-320, -180)-(320, -148): the top 48 rows.
constexpr PixelRect kTitleBanner{0, 0, 960, 48};
// The window's face panel frame, (-294, 104)-(-230, 180), inside its edges.
constexpr PixelRect kFacePanel{41, 428, 133, 538};
// The speaker's name cell row at (240, 582), 28 high; the line at (248, 624), 32 high.
constexpr PixelRect kSpeakerName{180, 436, 480, 458};
constexpr PixelRect kSpeakerLine{186, 468, 780, 492};
// The caption label of a barrier's first caption on a side-1 defender at (200, 124), a 20 x 24 cell centred on x.
constexpr PixelRect kCaptionLabel{30, 93, 270, 111};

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

const draw2dtest::Pixel& At(const std::vector<draw2dtest::Pixel>& frame, int32_t x, int32_t y) {
    return frame[static_cast<std::size_t>(y) * TextCampaignFixture::kShotWidth + static_cast<std::size_t>(x)];
}

bool Near(const draw2dtest::Pixel& p, const draw2dtest::Pixel& colour, int limit) {
    for (std::size_t c = 0; c < 3; ++c) {
        if (std::abs(int{p[c]} - int{colour[c]}) > limit) return false;
    }
    return true;
}

int64_t Area(const PixelRect& r) { return int64_t{r.right - r.left} * (r.bottom - r.top); }

// Any pixel of the bar's row from column `from` up to `to` (excluded) with one of the four gauge end colours.
bool ShowsAnyGaugeColour(const std::vector<draw2dtest::Pixel>& frame, const GaugeBar& bar, int32_t from, int32_t to) {
    for (int32_t x = from; x < to; ++x) {
        for (const GaugeBar& any : kGaugeBars) {
            if (Near(At(frame, x, bar.y), any.leftColour, 24) || Near(At(frame, x, bar.y), any.rightColour, 24))
                return true;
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
    return Near(At(frame, bar.left + 1, bar.y), bar.leftColour, 16) &&
           Near(At(frame, right - 2, bar.y), bar.rightColour, 16) &&
           !ShowsAnyGaugeColour(frame, bar, right + 2, bar.right);
}
bool ShowsFullBar(const std::vector<draw2dtest::Pixel>& frame, const GaugeBar& bar) {
    return ShowsBarTo(frame, bar, bar.right);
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
    EXPECT_GT(furniture->GlyphPixels(&kFacePanel), Area(kFacePanel) * 9 / 10);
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

TEST_F(BattleFrameTest, AMapBattleShowsItsPanelsAndItsReactionStartsTheEnGaugesAndTheCaptionOfABarrier) {
    // Unit 0 (side 0) attacks unit 1 (side 1), whose barrier holds; both at full HP and EN. The attack costs 10 EN
    // (100 to 90), the barrier 20 (80 to 60). The options are a map battle's; the opening act only shows its units.
    BattlePlaybackInput* input = BuildBattleScene();
    SetDefaultOptions(*input, 0, false);
    BattleUnitEntry* attacker = AddUnitEntry(*input);
    BattleUnitEntry* defender = AddUnitEntry(*input);
    attacker->maxHp = attacker->hp = 3000;
    attacker->maxEn = attacker->en = 100;
    defender->maxHp = defender->hp = 4000;
    defender->maxEn = defender->en = 80;
    PlaybackAction& opening = input->actions[0];
    BattleActorEntry* opener = AddActorEntry(opening);
    opener->unit = attacker;
    opener->actionCode = 1;
    PlaybackAction& attack = input->actions[1];
    BattleActorEntry* actor = AddActorEntry(attack);
    actor->unit = attacker;
    actor->weaponAnimation = 0;  // the demo set's first weapon animation
    actor->enCost = 10;
    BattleTargetResult* result = AddTargetResult(attack);
    result->unit = defender;
    result->resultKind = 1;  // no damage
    result->barrierShown = 1;
    result->barrierId = 2;
    result->value = 20;  // the EN the barrier took
    input->options[kOptActionCount] = 2;
    CreateBattleAnimation();
    SetMainSequence(kSeqBattleAnim);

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

}  // namespace
}  // namespace campaign
