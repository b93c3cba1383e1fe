/*
 * Drives the battle window one update at a time and checks what each leaves behind: the node's
 * position, the icons' texture rectangles, the face panel's state and the drawables registered
 * with the sprite layer. The fixture wires a fresh world to its own input but to the battle
 * system's shared flags, so set-up resets those along with the quote display and portrait list.
 * Tests change options, flags or quote state between frames and read the outcome after the next
 * update. The closing test checks quote text copying alone, without a world.
 */
#include "battleanim/window/battle_window_object.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "battleanim/scene/anim_layer_object.h"
#include "battleanim/playback/battle_animation.h"
#include "battleanim/window/battle_quotes.h"
#include "battleanim/resources/battle_system.h"
#include "battleanim/playback/battle_world.h"
#include "battleanim/scene/default_nodes.h"
#include "battle/providers/playback_input.h"
#include "battleanim/drawing/sprite_layer.h"
#include "battleanim/window/sprite_layer_probe.h"

namespace {

using battleanimtest::IsRegistered;

using Telmar::ObjWindow;
using Telmar::PortraitState;

// Icon n's texels: its row of the sheet, lit at x 80 - 160.
std::array<uint16_t, 4> Icon(int n, bool lit) {
    // Each icon is 80 x 40 texels, so Icon(1, true) gives {80, 40, 160, 80}, in left, top, right,
    // bottom order.
    const auto x = static_cast<uint16_t>(lit ? 80 : 0);
    const auto y = static_cast<uint16_t>(40 * n);
    return {x, y, static_cast<uint16_t>(x + 80), static_cast<uint16_t>(y + 40)};
}

// A cut-in whose sequence reaches its end in its first update.
class EndingCutIn : public Telmar::ObjAnm {
public:
    // The nonzero status is what reports the end; the cut-in test then expects the window's update
    // to call End and detach this object.
    void Update() override { status = 1; }
    void End() override { ended = true; }
    bool ended = false;
};


// A window set up and started by a world of its own, with the options a test sets, outside any playback.
class BattleWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetBattleAnimationBase();
        BuildDefaultNodes(GetBtlSystem().defaultNodes);
        GetBtlSystem().flags.Reset();
        input_ = std::make_unique<BattlePlaybackInput>();
        world_ = std::make_unique<Telmar::ObjWorld>();
        world_->input = input_.get();
        world_->flags = &GetBtlSystem().flags;
        // Options 9 and 5 gate the icons and the face panel, so both start on and a test clears
        // one to see its part disappear.
        input_->options[9] = 1;
        input_->options[5] = 1;
        ClearQuoteDisplay(GetQuoteWindowState());
        GetPortraitList().count = 0;
        window().SetUp(world_.get());
        window().Start(world_.get());
    }
    // The movie state outlives the fixture's world, so a value set by one test would otherwise
    // keep the fast-forward icon dark in the next.
    void TearDown() override { GetSpriteLayer().movieState = -1; }
    ObjWindow& window() { return world_->window; }
    void Frame() {
        // Clearing first means a later IsRegistered answers for this frame alone; leftovers from
        // the previous frame would hide a drawable that stopped registering.
        GetSpriteLayer().Clear();
        window().Update();
    }
    PlaybackFlags& flags() { return *world_->flags; }

    // Declared before the world, which holds a raw pointer to it: members are destroyed in reverse
    // order, so the input outlives the world.
    std::unique_ptr<BattlePlaybackInput> input_;
    std::unique_ptr<Telmar::ObjWorld> world_;
};

TEST_F(BattleWindowTest, TheWindowSlidesInFrom40By4AndRestsFromTheEleventhFrame) {
    std::vector<float> drawnAt;
    for (int frame = 0; frame < 12; ++frame) {
        Frame();
        drawnAt.push_back(window().node.t[1]);
    }
    // Frame index k draws at 40 - 4k, so index 10 is the first at 0 and index 11 shows that it
    // doesn't overshoot. These small whole values are exact in float, which allows the plain
    // comparison.
    EXPECT_EQ(drawnAt, (std::vector<float>{40, 36, 32, 28, 24, 20, 16, 12, 8, 4, 0, 0}));
    EXPECT_FLOAT_EQ(window().node.t[2], 256.0f);
}

TEST_F(BattleWindowTest, AOneFrameSkipLightsTheSkipIconForThatFrameAndFiveMore) {
    std::vector<bool> lit;
    for (int frame = 0; frame < 9; ++frame) {
        // The flag is up for index 1 only; the icon stays lit through index 6, and the last two
        // frames prove that it goes dark again.
        flags().Set(kFlagSkipAct, frame == 1);
        Frame();
        lit.push_back(window().icons[0].rectA == Icon(0, true));
        EXPECT_TRUE(IsRegistered(window().icons[2])) << frame;
    }
    EXPECT_EQ(lit, (std::vector<bool>{false, true, true, true, true, true, true, false, false}));

    // Without option 9 no icon is drawn and the countdown stands.
    input_->options[9] = 0;
    // A nonzero start makes an unwanted decrement visible.
    window().skipCountdown = 3;
    Frame();
    EXPECT_EQ(window().skipCountdown, 3);
    for (const Telmar::ButtonSprite& icon : window().icons) EXPECT_FALSE(IsRegistered(icon));
}

TEST_F(BattleWindowTest, FastForwardLightsItsIconOnlyWhileNoMovieRuns) {
    flags().Set(kFlagFastForward, true);
    Frame();
    EXPECT_EQ(window().icons[1].rectA, Icon(1, true));
    // The fast-forward flag is still set, so the movie state alone accounts for the icon going
    // dark.
    GetSpriteLayer().movieState = 2;  // a cut-in movie plays
    Frame();
    EXPECT_EQ(window().icons[1].rectA, Icon(1, false));
    EXPECT_EQ(window().icons[2].rectA, Icon(2, false));
}

TEST_F(BattleWindowTest, ThePortraitFollowsTheSpeakerOnlyForIndexesOfTheList) {
    PortraitList& portraits = GetPortraitList();
    // Id and parameter both derive from the index, so entry 3 must show as image 103 with
    // parameter 3.
    for (int16_t id = 0; id < 20; ++id) portraits.Add(static_cast<int16_t>(100 + id), static_cast<uint8_t>(id), nullptr, 0);
    window().facePanel.portraitState = PortraitState::Speaker;
    QuoteWindowState& quote = GetQuoteWindowState();
    quote.portraitIndex = 3;
    Frame();
    EXPECT_EQ(window().facePanel.portrait.imageId, 103);
    EXPECT_EQ(window().facePanel.portrait.imageParameter, 3);
    EXPECT_TRUE(IsRegistered(window().facePanel.portrait));
    // One below the list, one past its 20 entries and one far beyond: each must leave image 103
    // from index 3 in place.
    for (int32_t index : {-1, 20, 255}) {
        quote.portraitIndex = index;
        Frame();
        EXPECT_EQ(window().facePanel.portrait.imageId, 103) << index;
    }
    // State 2 keeps the current image.
    window().facePanel.portraitState = PortraitState::Keep;
    // Index 5 is valid and would give image 105 if the speaker were still followed.
    quote.portraitIndex = 5;
    Frame();
    EXPECT_EQ(window().facePanel.portrait.imageId, 103);

    // Without option 5 the panel is never drawn, whatever its draw step.
    input_->options[5] = 0;
    Frame();
    EXPECT_FALSE(IsRegistered(window().facePanel.frame));
    EXPECT_FALSE(IsRegistered(window().facePanel.portrait));
}

TEST_F(BattleWindowTest, AWeaponCutInLeavesTheFacePanelAndAPilotCutInHidesAndShowsIt) {
    for (uint8_t source : {1, 0}) {
        SCOPED_TRACE(source == 1 ? "weapon cut-in" : "pilot cut-in");
        // Both passes share one window, so the panel is shown again to undo what the previous pass
        // left.
        window().ShowFacePanel();
        world_->scene.cutInSource = source;
        window().HideFacePanelForCutIn();
        EXPECT_EQ(window().facePanel.Shown(), source == 1);
        Frame();
        EXPECT_EQ(IsRegistered(window().facePanel.frame), source == 1);

        // Lives on the stack while the layer holds a bare pointer to it, so the layer has to let
        // go before this pass ends.
        EndingCutIn cutIn;
        world_->scene.cutInLayer.child = &cutIn;
        window().HideFacePanel();  // as root event 21 would, to show only a pilot cut-in's end shows it
        Frame();
        EXPECT_TRUE(cutIn.ended);
        EXPECT_EQ(world_->scene.cutInLayer.child, nullptr);
        EXPECT_EQ(window().facePanel.Shown(), source == 0);
    }
}

TEST_F(BattleWindowTest, TheSpeakerCaptionTakesTheQuoteAndTheTextLookupsStayInTheirTables) {
    QuoteWindowState& quote = GetQuoteWindowState();
    quote.speakerName = "Ann";
    // The source holds a backslash followed by the letter n, which the copy turns into the line
    // break expected in the caption.
    CopyQuoteText(quote.text, "Go\\nnow");
    quote.speakerFlag = 1;
    input_->options[4] = 1;
    Frame();
    const SpeakerCaption& caption = GetSpeakerCaption();
    EXPECT_STREQ(caption.name, "Ann");
    EXPECT_STREQ(caption.quote, "Go\nnow");
    EXPECT_EQ(caption.nameInBytes, 0);
    EXPECT_EQ(caption.secondFlag, 1);  // not marked visible
    EXPECT_EQ(caption.enableA, 1);
    window().ClearSpeakerCaption();
    EXPECT_EQ(caption.name, nullptr);
    EXPECT_EQ(caption.quote, nullptr);

    // Table 0: two texts; table 3 is malformed (its offsets run past it) and so empty.
    const uint8_t skills[] = {2, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 'A', 'i', 'm', 0, 'R', 'u', 'n', 0};
    const uint8_t broken[] = {9, 0, 0, 0, 0, 0, 0, 0};
    window().common.tables[0] = ReadWindowTextTable(skills);
    window().common.tables[3] = ReadWindowTextTable(broken);
    EXPECT_STREQ(window().GetSkillName(1), "Run");
    // Index 2 is the first past the two texts and yields an empty string, whereas the second-form
    // lookup below yields null.
    EXPECT_STREQ(window().GetSkillName(2), "");
    EXPECT_STREQ(window().GetGuardName(0), "");
    EXPECT_STREQ(window().GetQuoteText(0), "");
    for (uint32_t i : {0u, 1u, 1000u}) EXPECT_EQ(window().GetSecondFormName(i), nullptr);
}

TEST(QuoteTextTest, CopyTurnsBackslashNIntoLineBreaksAndStopsAtTheCapacity) {
    std::array<char, 8> out{};
    // Only a backslash followed by n is converted; the one before c is copied as it stands.
    CopyQuoteText(out, "a\\nb\\c");
    EXPECT_STREQ(out.data(), "a\nb\\c");
    // Eight chars leave room for seven digits and the terminator, so 7, 8 and 9 are dropped.
    CopyQuoteText(out, "0123456789");
    EXPECT_STREQ(out.data(), "0123456");
    std::array<char, kQuoteTextCapacity + 1> longText{};
    // The source has to stay longer than kQuoteTextCapacity, or the length check below would no
    // longer test the cut.
    const std::string source(400, 'x');
    CopyQuoteText(longText, source.c_str());
    EXPECT_EQ(std::strlen(longText.data()), kQuoteTextCapacity);
}

}  // namespace
