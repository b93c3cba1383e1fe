// The dialogue windows: the slide curve, the window's open slide and the frames it draws, the text parts' line
// buffer and draws, the dialogue's presentation, the factory's slots and the portrait frame presets.
#include "dialogue/windows/dialogue.h"
#include "dialogue/windows/dialogue_factory.h"
#include "dialogue/windows/draw_misc.h"
#include "dialogue/windows/linear_animation.h"

#include "app/progress/game_progress.h"
#include "data/scenario/sdemo_window_position.h"
#include "dialogue/name_replace.h"
#include "dialogue/state/global_stuff.h"
#include "dialogue/text/abs_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// --- the curve ---------------------------------------------------------------------------------------------------

// Keys 0.2 -> 10, 0.6 -> 30, 1.0 -> 50.
void FillCurve(ns_Mt::CLinearAnimation& curve, bool loop, uint32_t start, uint32_t period) {
    EXPECT_TRUE(curve.Resize(3));
    curve.SetKey(0, 0.2f, 10.0f);
    curve.SetKey(1, 0.6f, 30.0f);
    curve.SetKey(2, 1.0f, 50.0f);
    curve.SetKey(3, 0.0f, 99.0f);   // outside: ignored
    curve.SetKey(-1, 0.0f, 99.0f);  // outside: ignored
    curve.SetLoop(loop);
    curve.SetStart(start);
    curve.SetPeriod(period);
}

TEST(LinearAnimationTest, EvaluateOverTimesWithAndWithoutLoop) {
    struct Case {
        bool loop;
        uint32_t period;
        uint32_t t;
        float value;
        bool finished;
    };
    // Start 100 throughout; values worked from the keys by hand.
    const Case cases[] = {
        {false, 200, 50, 10.0f, true},    // before the start
        {false, 200, 100, 10.0f, true},   // at the start
        {false, 200, 300, 50.0f, true},   // at the end
        {false, 200, 400, 50.0f, true},   // past the end
        {false, 200, 120, 10.0f, false},  // phase 0.1, below the first key
        {false, 200, 200, 25.0f, false},  // phase 0.5: 10 + 20 / 0.4 x 0.3
        {false, 200, 280, 45.0f, false},  // phase 0.9: 30 + 20 / 0.4 x 0.3
        {true, 200, 400, 25.0f, false},   // looping: (300 mod 200) / 200 = 0.5
        {true, 200, 40, 35.0f, false},    // before the start: 1 - 60 / 200 = 0.7
        {true, 200, 100, 50.0f, false},   // at the start while looping: phase 1, the last key
        {true, 0, 5, 50.0f, false},       // no period: phase 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "loop " << c.loop << " period " << c.period << " t " << c.t);
        ns_Mt::CLinearAnimation curve;
        FillCurve(curve, c.loop, 100, c.period);
        const ns_Mt::CLinearAnimation::Sample sample = curve.Evaluate(c.t);
        EXPECT_TRUE(sample.valid);
        EXPECT_NEAR(sample.value, c.value, 1e-4f);
        EXPECT_EQ(sample.finished, c.finished);
    }
}

TEST(LinearAnimationTest, ACurveWithoutKeysIsInvalidAndABuildNeedsASlot) {
    ns_Mt::CLinearAnimation curve;
    EXPECT_FALSE(curve.Evaluate(0).valid);
    EXPECT_FALSE(curve.Resize(0));
    EXPECT_FALSE(curve.Evaluate(0).valid);

    const LinearAnimationKey keys[] = {{0, 0.0f, 4.0f}, {1, 1.0f, 8.0f}, {2, 0.5f, 100.0f}};
    LinearAnimationSpec plan{2, 100, false, keys, nullptr};
    EXPECT_FALSE(plan.Build(0));
    std::unique_ptr<ns_Mt::CLinearAnimation> slot;
    plan.slot = &slot;
    ASSERT_TRUE(plan.Build(1000));
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->KeyCount(), 2);
    // Key 2 lies outside the two keys and is skipped; the start is the argument.
    EXPECT_FLOAT_EQ(slot->Evaluate(1050).value, 6.0f);
    EXPECT_TRUE(slot->Evaluate(1100).finished);
    // A rebuild keeps the curve object.
    const ns_Mt::CLinearAnimation* first = slot.get();
    ASSERT_TRUE(plan.Build(0));
    EXPECT_EQ(slot.get(), first);
}

// --- windows and dialogues ---------------------------------------------------------------------------------------

std::vector<int32_t> g_frameOffsets;
int g_hook2Calls = 0;
int g_hook3Calls = 0;
void RecordFrame(const MtA::MessageCommandView& view) { g_frameOffsets.push_back(view.verticalOffset); }
void CountHook2(const MtA::MessageCommandView&) { ++g_hook2Calls; }
void CountHook3(const MtA::MessageCommandView&) { ++g_hook3Calls; }

// The y each text draw starts at (the body style's draw hook sees the working style).
std::vector<int32_t> g_textTops;
void RecordText(const MessageTextStyle&, MessageTextStyle& working, const char*) { g_textTops.push_back(working.y); }

class DialogueWindowTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        g_frameOffsets.clear();
        g_textTops.clear();
        g_hook2Calls = 0;
        g_hook3Calls = 0;
        MtA::DialogueFactory::DestroyInstance();
        MtA::AbsTextFactory::DestroyInstance();
        CNameReplace::DestroyInstance();
        MtA::GlobalStuff::Instance()->SetFastForward(0);
        SetPositionFlag(false);
    }
    static void SetPositionFlag(bool on) {
        if (rask::mt::SDemoWindowPositionInfo::Instance()->GetPositionFlag() != on) {
            rask::mt::SDemoWindowPositionInfo::Toggle();
        }
        ASSERT_EQ(rask::mt::SDemoWindowPositionInfo::Instance()->GetPositionFlag(), on);
    }
    static MtA::DialogueWindow* ShownWindow() {
        MtA::DialogueWindow* window = MtA::DialogueFactory::Instance()->GetDemoAWindow(&RecordFrame, &CountHook2,
                                                                                       &CountHook3);
        window->SetShown(true);
        return window;
    }
    // A story-demo dialogue A over the factory's objects, its text drawn in the recording style.
    static MtA::DialogueSDemo MakeDemoDialogue() {
        MtA::DialogueFactory* factory = MtA::DialogueFactory::Instance();
        MessageTextStyle style;
        style.y = 100;
        style.sizes[MessageTextStyle::kPitch1] = 40;
        style.boxTop = -1000;
        style.boxBottom = 1000;
        style.drawHook = &RecordText;
        MtA::DialogueText* first = factory->GetDemoAFirstPart(MtA::AbsTextFactory::Instance()->GetText(4), &style);
        MtA::DialogueText* second =
            factory->GetDemoASecondPart(MtA::AbsTextFactory::Instance()->GetText(8), &style);
        return MtA::DialogueSDemo(factory->GetDemoAWindow(&RecordFrame, &CountHook2, &CountHook3), first, second);
    }
};

TEST_F(DialogueWindowTest, TheSmallSlideRunsFifteenFramesFrom61To0) {
    MtA::DialogueWindow* window = ShownWindow();
    ASSERT_TRUE(window->Open(MtA::DialogueWindow::kOpenSmall));
    EXPECT_EQ(window->FrameCounter(), 1u);
    int frames = 0;
    while (window->IsAnimating() && frames < 100) {
        EXPECT_TRUE(window->Update({}));
        ++frames;
    }
    EXPECT_EQ(frames, 15);
    ASSERT_EQ(g_frameOffsets.size(), 15u);
    EXPECT_EQ(g_frameOffsets.front(), 61);  // t = 16 ms
    EXPECT_EQ(g_frameOffsets[5], 17);       // t = 100 ms: phase 0.4, exactly on the third key
    EXPECT_EQ(g_frameOffsets.back(), 0);    // t = 250 ms ends it
    // Settled: the frame is drawn at the command's own offset.
    EXPECT_TRUE(window->Update({0, 9}));
    EXPECT_EQ(g_frameOffsets.back(), 9);
}

TEST_F(DialogueWindowTest, TheLargeSlideIsOnlyForVariant1WithThePositionFlagClear) {
    struct Case {
        int32_t variant;
        bool positionFlag;
        int32_t firstOffset;
    };
    // 512 - (512 - 179.2) / 0.2 x 0.064 = 405.504; the small slide 77 - 50 / 0.2 x 0.064 = 61.
    const Case cases[] = {{1, false, 405}, {1, true, 61}, {2, false, 61}, {2, true, 61}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "variant " << c.variant << " flag " << c.positionFlag);
        Reset();
        SetPositionFlag(c.positionFlag);
        MtA::DialogueWindow* window = ShownWindow();
        ASSERT_TRUE(window->Open(c.variant));
        window->Update({});
        ASSERT_EQ(g_frameOffsets.size(), 1u);
        EXPECT_EQ(g_frameOffsets[0], c.firstOffset);
    }
}

TEST_F(DialogueWindowTest, SkipOrCommandBit3EndsTheSlideAtOnceAndBit0OnlyHidesTheFrame) {
    // The skip flag (fast-forward) and view bit 3 end the slide: this frame is drawn at its final place.
    for (const bool bySkip : {true, false}) {
        SCOPED_TRACE(bySkip ? "skip" : "bit 3");
        Reset();
        MtA::DialogueWindow* window = ShownWindow();
        ASSERT_TRUE(window->Open(MtA::DialogueWindow::kOpenSmall));
        window->Update({});
        if (bySkip) MtA::GlobalStuff::Instance()->SetFastForward(1);
        window->Update({bySkip ? 0u : MtA::MessageCommandView::kEndAnimation, 0});
        EXPECT_FALSE(window->IsAnimating());
        EXPECT_EQ(g_frameOffsets, (std::vector<int32_t>{61, 0}));
    }

    // Bit 0: no frame is drawn, but the slide still advances.
    Reset();
    MtA::DialogueWindow* window = ShownWindow();
    ASSERT_TRUE(window->Open(MtA::DialogueWindow::kOpenSmall));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(window->Update({MtA::MessageCommandView::kNoDraw, 0}));
    EXPECT_TRUE(g_frameOffsets.empty());
    EXPECT_EQ(window->FrameCounter(), 4u);
    window->Update({});
    // Frame 4 at t = 66 ms: phase 0.264, 27 - 10 / 0.2 x 0.064 = 23.8.
    EXPECT_EQ(g_frameOffsets, std::vector<int32_t>{23});
}

TEST_F(DialogueWindowTest, AHiddenWindowDrawsNothingAndKeepsItsSlideForLater) {
    MtA::DialogueWindow* window = MtA::DialogueFactory::Instance()->GetMapWindow(&RecordFrame, &CountHook2,
                                                                                 &CountHook3);
    ASSERT_TRUE(window->Open(MtA::DialogueWindow::kOpenSmall));
    EXPECT_FALSE(window->IsShown());
    EXPECT_FALSE(window->Update({}));
    EXPECT_FALSE(window->RunHook2({}));
    EXPECT_FALSE(window->RunHook3({}));
    EXPECT_TRUE(g_frameOffsets.empty());
    window->SetShown(true);
    window->Update({});
    EXPECT_EQ(g_frameOffsets, std::vector<int32_t>{61});

    // Hooks 2 and 3 wait for the slide to end; bit 0 holds them back but hook 3 still reports it would run.
    EXPECT_TRUE(window->RunHook2({}));
    EXPECT_FALSE(window->RunHook3({}));
    EXPECT_EQ(g_hook2Calls, 0);
    window->Update({MtA::MessageCommandView::kEndAnimation, 0});
    EXPECT_TRUE(window->RunHook2({MtA::MessageCommandView::kNoDraw, 0}));
    EXPECT_TRUE(window->RunHook3({MtA::MessageCommandView::kNoDraw, 0}));
    EXPECT_EQ(g_hook2Calls + g_hook3Calls, 0);
    EXPECT_TRUE(window->RunHook2({}));
    EXPECT_TRUE(window->RunHook3({}));
    EXPECT_EQ(g_hook2Calls, 1);
    EXPECT_EQ(g_hook3Calls, 1);
}

TEST_F(DialogueWindowTest, TheTextWaitsForTheSlideAndTheSecondWindowSideDrawsLower) {
    MtA::DialogueSDemo dialogue = MakeDemoDialogue();
    dialogue.SetText("A");
    EXPECT_FALSE(dialogue.Present({}, true, 2));  // hidden
    dialogue.Show();
    ASSERT_TRUE(dialogue.Open(MtA::DialogueWindow::kOpenSmall));
    EXPECT_TRUE(dialogue.IsAnimating());
    EXPECT_FALSE(dialogue.IsBusy());
    for (int frame = 1; frame < 15; ++frame) EXPECT_FALSE(dialogue.Present({}, true, 2));
    EXPECT_TRUE(g_textTops.empty());
    // Frame 15 ends the slide and draws the text in the same frame.
    EXPECT_TRUE(dialogue.Present({}, true, 2));
    EXPECT_TRUE(dialogue.IsBusy());
    EXPECT_FALSE(dialogue.Present({}, false, 2));
    // Each present starts again at the top: the text object's lines are reset after each draw.
    EXPECT_TRUE(dialogue.Present({}, true, 2));
    EXPECT_TRUE(dialogue.Present({}, true, 1));
    ASSERT_EQ(g_textTops.size(), 3u);
    EXPECT_EQ(g_textTops[0], 100);
    EXPECT_EQ(g_textTops[1], 100);
    EXPECT_EQ(g_textTops[2], 100 + 360);
    EXPECT_TRUE(rask::mt::SDemoWindowPositionInfo::Instance()->IsDrawingMarked());

    // With the position flag set, both sides draw at the same place.
    SetPositionFlag(true);
    g_textTops.clear();
    EXPECT_TRUE(dialogue.Present({}, true, 1));
    EXPECT_TRUE(dialogue.Present({}, true, 2));
    EXPECT_EQ(g_textTops, (std::vector<int32_t>{100, 100}));

    // Bit 0: nothing drawn, yet the line counts as presented.
    g_textTops.clear();
    EXPECT_TRUE(dialogue.Present({MtA::MessageCommandView::kNoDraw, 0}, true, 2));
    EXPECT_TRUE(g_textTops.empty());

    dialogue.Hide();
    EXPECT_FALSE(dialogue.IsBusy());
    EXPECT_FALSE(dialogue.Present({}, true, 2));
}

TEST_F(DialogueWindowTest, APartWithoutATextObjectDrawsNothing) {
    MtA::DialogueFactory* factory = MtA::DialogueFactory::Instance();
    MtA::DialogueMapEv dialogue(factory->GetMapWindow(&RecordFrame, nullptr, nullptr),
                                factory->GetMapFirstPart(nullptr, nullptr), nullptr);
    dialogue.Show();
    dialogue.SetText("A");
    EXPECT_FALSE(dialogue.IsBusy());
    EXPECT_FALSE(dialogue.Present({}, true, 0));
    EXPECT_EQ(g_frameOffsets.size(), 1u);  // the frame is drawn all the same
    EXPECT_EQ(dialogue.MarkTextDimmed(), nullptr);
}

TEST_F(DialogueWindowTest, TheLineBufferKeepsOrCutsALongText) {
    MtA::DialogueFactory* factory = MtA::DialogueFactory::Instance();
    MtA::DialogueText* part = factory->GetMapFirstPart(MtA::AbsTextFactory::Instance()->GetText(7), nullptr);
    const std::size_t size = MtA::DialogueText::kLineBufferSize;
    // "あ" is three bytes: 2,572 of them fill 7,716 bytes, one more than the line holds with its terminator.
    std::string longText;
    for (int i = 0; i < 2572; ++i) longText += "あ";
    ASSERT_EQ(longText.size(), size);
    const std::string fits(size - 1, 'A');

    part->SetText("before");
    part->SetText(longText.c_str());
    EXPECT_STREQ(part->Line(), "before");  // without the name table the previous line stays
    part->SetText(fits.c_str());
    EXPECT_EQ(std::string(part->Line()), fits);
    part->SetText(nullptr);
    EXPECT_STREQ(part->Line(), "");

    // With the name table the text is expanded and cut after its last whole character.
    std::memset(&GetGameProgress(), 0, sizeof(GameProgress));
    ASSERT_NE(CNameReplace::Get(), nullptr);
    part->SetText(longText.c_str());
    EXPECT_EQ(std::strlen(part->Line()), size - 3);
    EXPECT_EQ(std::string(part->Line()), longText.substr(0, size - 3));
    CNameReplace::DestroyInstance();
}

TEST_F(DialogueWindowTest, TheFactoryBuildsEachSlotOnceAndCopiesTheStyleIn) {
    MtA::DialogueFactory* factory = MtA::DialogueFactory::Instance();
    MtA::CAbsText* text = MtA::AbsTextFactory::Instance()->GetText(5);
    ASSERT_NE(text, nullptr);
    MessageTextStyle style;
    style.x = 321;
    style.colour = 0xFF112233u;
    MtA::DialogueText* part = factory->GetDemoBFirstPart(text, &style);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->Text(), text);
    EXPECT_FALSE(part->IsShown());
    EXPECT_EQ(text->BodyStyle().x, 321);
    EXPECT_EQ(text->BodyStyle().colour, 0xFF112233u);
    // A second request ignores its arguments.
    EXPECT_EQ(factory->GetDemoBFirstPart(nullptr, nullptr), part);
    EXPECT_EQ(part->Text(), text);
    // Each getter has its own slot.
    EXPECT_NE(factory->GetDemoBSecondPart(text, nullptr), part);
    MtA::DialogueWindow* window = factory->GetDemoBWindow(nullptr, nullptr, nullptr);
    EXPECT_EQ(factory->GetDemoBWindow(&RecordFrame, nullptr, nullptr), window);
    EXPECT_NE(factory->GetDemoAWindow(nullptr, nullptr, nullptr), window);
    EXPECT_FALSE(window->IsShown());
    EXPECT_FALSE(window->IsAnimating());

    // The brightness marks reach the first part's text object.
    MtA::DialogueSDemo dialogue(window, part, nullptr);
    EXPECT_EQ(dialogue.MarkTextDimmed(), text);
    EXPECT_EQ(text->Brightness(), MtA::CAbsText::kBrightnessDimmed);
    EXPECT_EQ(dialogue.MarkTextNormal(), text);
    EXPECT_EQ(text->Brightness(), MtA::CAbsText::kBrightnessNormal);
}

// --- presets -----------------------------------------------------------------------------------------------------

TEST(DrawMiscTest, PortraitFramePresetsAndColours) {
    EXPECT_EQ(MtA::PackColour(24, 207, 24, 255), 0xFF18CF18u);
    EXPECT_EQ(MtA::DrawMisc::GetSpeakerAccentColour(), 0xFF18CF18u);
    EXPECT_EQ(MtA::DrawMisc::GetSpeakerShadeColour(), 0xFF1E2916u);
    EXPECT_EQ(MtA::DrawMisc::GetBlackColour(), 0xFF000000u);

    EXPECT_EQ(MtA::DrawMisc::GetPortraitFramePreset(0), nullptr);
    EXPECT_EQ(MtA::DrawMisc::GetPortraitFramePreset(16), nullptr);

    // Getter 1: the narrow pair, black and grey corners.
    const MtA::PortraitFramePreset* p = MtA::DrawMisc::GetPortraitFramePreset(1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->rect1, (std::array<float, 4>{1598, 1952, 2014, 2004}));
    EXPECT_EQ(p->rect2, (std::array<float, 4>{1598, 2004, 2014, 2160}));
    EXPECT_EQ(p->colours1, (std::array<uint32_t, 4>{0xFF000000u, 0xFF808080u, 0xFF808080u, 0xFF000000u}));
    EXPECT_EQ(p->mode1, 0x00800200u);
    EXPECT_EQ(p->mode2, 0x00800000u);
    EXPECT_EQ(p->accent, 0xFFFFFFFFu);

    // The raw words of getter 13 (the wide pair with bit 24 set, veiled corners).
    uint32_t words[36];
    std::memcpy(words, MtA::DrawMisc::GetPortraitFramePreset(13), sizeof words);
    float x0 = 0.0f;
    std::memcpy(&x0, &words[0], 4);
    EXPECT_EQ(x0, 2038.0f);
    EXPECT_EQ(words[4], 0u);
    EXPECT_EQ(words[5], 0x01800200u);
    EXPECT_EQ(words[6], 0xA0000000u);
    EXPECT_EQ(words[14], 0x01800000u);
    EXPECT_EQ(words[15], 0x02000200u);
    EXPECT_EQ(words[16], 0xA0000000u);
    EXPECT_EQ(words[17], 0xFF000000u);
    EXPECT_EQ(words[20], 0x02000200u);
    const uint32_t tail[] = {4, 4, 0xFFFFFFFFu, 0, 0, 255, 0xFFFFFFFFu, 0xFFFFFFFFu, 0, 0, 0, 0};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(words[24 + i], tail[i]) << "word " << 24 + i;

    // Records shared by getters, and the green accents.
    EXPECT_EQ(MtA::DrawMisc::GetPortraitFramePreset(3), MtA::DrawMisc::GetPortraitFramePreset(7));
    EXPECT_EQ(MtA::DrawMisc::GetPortraitFramePreset(4), MtA::DrawMisc::GetPortraitFramePreset(8));
    EXPECT_EQ(MtA::DrawMisc::GetPortraitFramePreset(14)->accent, 0x0018CF18u);
    EXPECT_EQ(MtA::DrawMisc::GetPortraitFramePreset(11)->rect1[0], 1618.0f);
    EXPECT_EQ(MtA::DrawMisc::GetPortraitFramePreset(15)->colours2[0], 0xA0808080u);
}

}  // namespace
