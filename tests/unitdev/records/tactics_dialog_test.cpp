// Selection dialog definition 32 on a small skin, read back through a fake glyph atlas: the row pitch follows the
// skin's row text on every draw, the guide shows the cursor row's order in the frame the cursor moves, a choice
// plays the decide cue and leaves the dialog open, Cancel closes it.
#include "unitdev/records/tactics_dialog.h"

#include "base/main_sequence_services.h"
#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "contentkit/skin_source.h"
#include "contentkit/text_block_writer.h"
#include "draw2d/draw2d_fixture.h"
#include "draw2d/text/text_fixture.h"
#include "draw2d/text/text_style.h"
#include "support/recording_context_2d.h"
#include "support/scene_texts.h"
#include "support/scripted_services.h"
#include "unitdev/records/records_input.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/dialogs/list_dialogs.h"
#include "data/providers/sys_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using recordstest::ClearInput;
using recordstest::Cues;
using recordstest::Press;

// A dialog is driven one frame at a time and judged by the glyphs it drew, its return value, the
// recorded cues and an answer word. The fixture loads a glyph atlas built from this character set,
// binds a small generated skin and registers the dialog; a test then opens it, presses a key and
// steps a frame. The set includes the skin's placeholders "-" and "#", so a guide still showing
// its placeholder would appear in the text read back. Skin, texts, style and services are global
// state, which is why the teardown resets each of them.
const std::u32string kCodes = U"0123456789abcdefghijklmnopqrstuvwxyz#-";

// The row text's line pitch (its spacing) is `pitch` design pixels.
std::string TacticsSkin(int pitch) {
    return "design 1920 1080\ncolor 0 FFFFFFFF\nfont 24 24 32 32 28 32 24 32\n"
           "text ROW 0 0 font=0 spacing=0," +
           std::to_string(pitch) +
           " \"-\" \"-\" \"-\" \"-\"\n"
           "text GUIDE 0 0 font=0 \"#\" \"#\" \"#\" \"#\"\n"
           "group CURSOR\n  quad -0.01 -0.01 0.01 0.01 fill=FFFFFFFF\nend\n"
           "group ROWS\n  sub 0 0 text ROW\nend\n"
           "group GUIDE_TEXT\n  sub 0 0 text GUIDE\nend\n"
           "named KZFK_DL_Select_Senjutu\n  sub 0 0 group CURSOR callback=1\n  sub 0 0 group ROWS callback=2\nend\n"
           "named KZFK_MapG_Senjutu1\n  sub 0 0.5 group GUIDE_TEXT callback=1\nend\n";
}

class TacticsDialogTest : public draw2dtest::Draw2DTest {
protected:
    // gtest runs this once before the suite's first test, not before each one, so an instance left
    // by an earlier suite in the same process is gone by then.
    static void SetUpTestSuite() { DestroyGLibInstance(); }

    void SetUp() override {
        Draw2DTest::SetUp();
        texttest::LoadFakeAtlas(kCodes);
        ResetTextStyle();
        GetTextStyle().Reset();
        testsupport::InstallScriptedServices();
        BindSkin(54);
        const std::vector<contentkit::TextBlockEntry> entries = {
            {"BTKW_TC_COMMANDGUIDE_ATTACK", {"attack"}, {}},
            {"BTKW_TC_COMMANDGUIDE_DEFENCE", {"defence"}, {}},
            {"BTKW_TC_COMMANDGUIDE_KAMIKAZE", {"allout"}, {}},
        };
        testsupport::SetSystemTexts(entries);
        RegisterTacticsDialog();
        ClearInput();
    }
    void TearDown() override {
        ClearInput();
        GetMainSysTextDictionary().Clear(true);
        InitSkinManager();
        GetSkinManager()->Unload();
        DestroyFontManager();
        ResetTextStyle();
        GetTextStyle().Reset();
        SetMainSequenceServices(DefaultMainSequenceServices());
        Draw2DTest::TearDown();
    }
    // It returns void because ASSERT_TRUE needs that; a failed parse or load ends only this
    // function, and the caller carries on. Tests may call it again while the dialog is open, to
    // swap the skin under it.
    static void BindSkin(int pitch) {
        contentkit::SkinBuilder builder;
        std::string error;
        ASSERT_TRUE(contentkit::ParseSkinSource(TacticsSkin(pitch), "test", builder, error)) << error;
        InitSkinManager();
        const std::vector<uint8_t> layout = builder.BuildLayout();
        const std::vector<uint8_t> style = builder.BuildStyle();
        ASSERT_TRUE(GetSkinManager()->LoadFromBlocks(layout.data(), static_cast<uint32_t>(layout.size()),
                                                     style.data(), static_cast<uint32_t>(style.size())));
    }
    // One frame of the dialog; the text it drew.
    std::u32string Step(int* result = nullptr) {
        // Clearing first limits the glyphs read back to this frame. The input is cleared right
        // after the update, so a key given to Press acts for one frame and the next Step starts
        // without it.
        recorder_.Clear();
        const int r = dialog_.Update(0);
        ClearInput();
        if (result != nullptr) *result = r;
        return texttest::DrawnText(texttest::DrawnGlyphs(recorder_, kCodes));
    }
    void Open() {
        ListDialogOpenParams params;
        params.definitionId = kTacticsDialogId;
        // The qualified call runs the base task's Open without dispatching to the dialog's own,
        // which follows with the parameters.
        dialog_.KZT_UITask::Open(nullptr, nullptr);
        dialog_.Open(&params, nullptr);
        // The first class word carries the address of answer_, and the last test reads the
        // dialog's answer from there. The dialog must therefore not write an answer after the
        // fixture is gone.
        dialog_.classWords[0] = reinterpret_cast<uintptr_t>(&answer_);
    }

    KZT_UIT_ListDialog dialog_;
    // The start value differs from the -1 that Cancel writes, so an unchanged -100 proves that no
    // answer was written.
    int32_t answer_ = -100;
    testsupport::RecordingGraphicsContext2D recorder_;
};

TEST_F(TacticsDialogTest, TheDefinitionIsListedUnderItsId) {
    const ListDialogDefinition* d = FindListDialogDefinition(kTacticsDialogId);
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d->layoutKey, "KZFK_DL_Select_Senjutu");
    EXPECT_EQ(d->itemCount, 3);
    EXPECT_EQ(d->rowPitch, 45);
    EXPECT_EQ(d->cancel, nullptr);
    EXPECT_FLOAT_EQ(d->itemArea[0], -0.19f);
    EXPECT_FLOAT_EQ(d->itemArea[1], -0.48f);
    EXPECT_FLOAT_EQ(d->itemArea[2], 0.52f);
    EXPECT_FLOAT_EQ(d->itemArea[3], 0.135f);
    Open();
    EXPECT_EQ(dialog_.itemCount, 3) << "the open callback gives three rows";
}

TEST_F(TacticsDialogTest, TheRowPitchFollowsTheSkinOnEveryDraw) {
    Open();
    Step();
    // The screen is 2 units high for 1080 design pixels, so 54 pixels give 0.1. The definition's
    // own pitch of 45 would give about 0.083, which shows that the skin's value wins.
    EXPECT_FLOAT_EQ(dialog_.rowPitch, 2.0f / 1080.0f * 54.0f);
    // The skin changes without reopening the dialog. A pitch read only at opening would stay at
    // 0.1 instead of dropping to 0.05.
    BindSkin(27);
    Step();
    EXPECT_FLOAT_EQ(dialog_.rowPitch, 2.0f / 1080.0f * 27.0f);
}

TEST_F(TacticsDialogTest, TheGuideFollowsTheCursorRowInTheSameFrame) {
    Open();
    EXPECT_EQ(Step(), U"-attack");
    Press(dialoginput::kDown);
    EXPECT_EQ(Step(), U"-defence");
    Press(dialoginput::kDown);
    EXPECT_EQ(Step(), U"-allout");
    Press(dialoginput::kDown);
    EXPECT_EQ(Step(), U"-attack") << "the cursor wraps";
}

TEST_F(TacticsDialogTest, AChoiceLeavesTheDialogOpenAndCancelClosesIt) {
    Open();
    // The result is dropped on purpose: reading the cues also empties the record, as the later
    // {18} and then {7} show, so cues from opening do not count.
    Cues();
    Press(dialoginput::kOk);
    int result = -1;
    Step(&result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Cues(), std::vector<int>{18});
    EXPECT_EQ(answer_, -100) << "no answer: the dialog stays";
    Press(dialoginput::kCancel);
    Step(&result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Cues(), std::vector<int>{7});
    EXPECT_EQ(answer_, -1);
}

}  // namespace
