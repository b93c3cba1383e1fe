// The demo skin carries what the dialogs draw: every layout of the general dialog table and of the list
// definitions, the OK button's slots and labels, and the text groups of the report and question layouts.
#include "ui/dialogs/dialog_fixture.h"
#include "ui/dialogs/disp_dialog.h"
#include "ui/dialogs/list_dialogs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace dialogtest {
namespace {

// Checks the demo skin as data: each test looks up named layouts, follows a pane's callback number
// to the group it targets, and probes that group's sub-parts by index. SetUp binds the skin afresh
// for each test, and the helper and test bodies read it through the shared pointer. Lookups answer
// null for something absent, so a found index proves presence and a null one marks where a group
// ends. The last test instead opens an OK button and inspects the slots and labels it ends up
// with.
class DemoDialogContentTest : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        skin = BindDemoSkin();
        // A fatal failure here makes GoogleTest skip the test body, so no test dereferences a null
        // skin.
        ASSERT_NE(skin, nullptr);
    }
    // The image sub-part of a layout with the callback index, or null.
    SkinRecord SubPartWithCallback(const char* key, int callback) const {
        SkinRecord part = skin->FindByName(2, key);
        // Sub-parts are numbered without gaps from 0, so the first null ends the search; the first
        // match wins.
        for (int m = 0; SkinRecord sub = skin->FindSubPart(part, skinfmt::kTablePartGroup, m); ++m) {
            if (sub[15] == callback) return sub;
        }
        return nullptr;
    }

    // Borrowed from the skin manager, which the base TearDown unloads; it must not be kept beyond
    // the test.
    KZT_Skin* skin = nullptr;
};

TEST_F(DemoDialogContentTest, EveryLayoutTheDialogsNameExists) {
    for (const GeneralDialogKind& row : GeneralDialogTable()) {
        // A row may have no layout of its own, which is not an error.
        if (row.layoutKey == nullptr) continue;
        EXPECT_NE(skin->FindByName(2, row.layoutKey), nullptr) << row.layoutKey;
    }
    for (const ListDialogDefinition* definition : ListDialogDefinitions()) {
        if (GetOptionKeyCode(definition->layoutKey) != 1) continue;
        EXPECT_NE(skin->FindByName(2, definition->layoutKey), nullptr) << definition->layoutKey;
    }
}

TEST_F(DemoDialogContentTest, TheRoundBonusNoticeAndTheFlowChartsKeyHelpExist) {
    EXPECT_NE(skin->FindByName(2, "KZFK_PLAX_HINTS_SELECT_BACK"), nullptr);
    // The notice's callback 1 draws six description lines and the bonus names of two columns.
    SkinRecord pane = SubPartWithCallback("KZFK_DL_Hanyo_ClearData", 1);
    ASSERT_NE(pane, nullptr);
    SkinRecord texts = skin->GetSubPartTarget(pane);
    ASSERT_NE(texts, nullptr);
    // Six description lines plus two columns make texts 0 to 7.
    for (int n = 0; n < 8; ++n) EXPECT_NE(skin->FindSubPart(texts, skinfmt::kTableText, n), nullptr) << n;
}

TEST_F(DemoDialogContentTest, ReportAndQuestionLayoutsHaveAGroupPerLineCount) {
    for (const char* key : {"KZFK_DL_Hanyo_Report", "KZFK_DL_Hanyo_Caution", "KZFK_DL_Hanyo_Report_Yellow",
                            "KZFK_DL_Hanyo_Question"}) {
        // The question layout stops at four because its callback 5 is the cursor pane, checked
        // after the loop.
        const int groups = std::string(key) == "KZFK_DL_Hanyo_Question" ? 4 : 5;
        for (int k = 1; k <= groups; ++k) {
            SCOPED_TRACE(std::string(key) + " " + std::to_string(k));
            SkinRecord sub = SubPartWithCallback(key, k);
            ASSERT_NE(sub, nullptr);
            SkinRecord group = skin->GetSubPartTarget(sub);
            EXPECT_NE(skin->FindSubPart(group, skinfmt::kTableText, k - 1), nullptr);
            // Together with the line above this pins the size: for k = 3, text 2 exists and text 3
            // does not.
            EXPECT_EQ(skin->FindSubPart(group, skinfmt::kTableText, k), nullptr);
        }
    }
    EXPECT_NE(SubPartWithCallback("KZFK_DL_Hanyo_Question", 5), nullptr);  // the yes / no cursor
}

TEST_F(DemoDialogContentTest, TheGotEmblemWindowHasAPictureForEachEmblemAndItsThreeTexts) {
    SkinRecord pane = SubPartWithCallback("KZFK_DL_Hanyo_GetEmblem", 1);
    ASSERT_NE(pane, nullptr);
    SkinRecord parts = skin->GetSubPartTarget(pane);
    ASSERT_NE(parts, nullptr);
    for (int n = 0; n < 5; ++n) EXPECT_NE(skin->FindSubPart(parts, skinfmt::kTablePartGroup, n), nullptr) << n;
    // A sixth picture would fail here, so the count is exactly five.
    EXPECT_EQ(skin->FindSubPart(parts, skinfmt::kTablePartGroup, 5), nullptr);
    for (int n = 0; n < 3; ++n) EXPECT_NE(skin->FindSubPart(parts, skinfmt::kTableText, n), nullptr) << n;
}

TEST_F(DemoDialogContentTest, TheOkButtonHasItsSlotsAndLabels) {
    for (const int32_t mode : {1, 2, 3}) {
        SCOPED_TRACE(mode);
        KZT_UIT_OkButton button;
        // Open takes a pointer to a mutable value, so the const loop variable is copied.
        int32_t m = mode;
        button.Open(&m, nullptr);
        const float* rect = mode == 2 ? button.secondRect : button.firstRect;
        EXPECT_LT(rect[0], rect[2]);
        EXPECT_LT(rect[1], rect[3]);
        // A negative firstSlot means the first button is not in use, so the second one's label is
        // checked.
        EXPECT_STRNE(button.firstSlot >= 0 ? button.firstLabel : button.secondLabel, "");
    }
}

}  // namespace
}  // namespace dialogtest
