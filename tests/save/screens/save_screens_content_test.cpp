// The demo skin carries the save screens: each screen's part calls the routines the screens' callback table holds,
// and their groups hold the sub-parts those routines draw into. The screens draw over it without input.
#include "save/screens/operation_end.h"
#include "save/screens/slot_screens.h"
#include "base/memory.h"
#include "ui/dialogs/dialog_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class SaveScreensContentTest : public dialogtest::DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        skin = BindDemoSkin();
        ASSERT_NE(skin, nullptr);
    }
    void TearDown() override {
        ResetSlotListState(0);
        DialogFixture::TearDown();
    }
    // The group an image sub-part with the callback number targets, or null.
    SkinRecord GroupWithCallback(const char* key, int callback) const {
        SkinRecord part = skin->FindByName(2, key);
        for (int m = 0; SkinRecord sub = skin->FindSubPart(part, skinfmt::kTablePartGroup, m); ++m) {
            if (sub[15] == callback) return skin->GetSubPartTarget(sub);
        }
        return nullptr;
    }
    int Count(SkinRecord group, int table) const {
        int n = 0;
        while (skin->FindSubPart(group, table, n) != nullptr) ++n;
        return n;
    }

    KZT_Skin* skin = nullptr;
};

TEST_F(SaveScreensContentTest, EveryCallbackOfTheScreensIsCalledByAPartWithWhatItDrawsInto) {
    struct Case {
        const char* key;
        int callback;
        int texts, numbers, groups, programs;  // what the routine's group must hold at least
    };
    const Case cases[] = {
        {"KZFK_CrossSave_Title", 1, 0, 0, 1, 0},
        {"KZFK_CrossSave_Title", 4, 2, 0, 0, 0},
        {"KZFK_CrossSave_Title", 14, 0, 0, 1, 0},
        {"KZFK_CrossSave_2_Data_Stage", 8, 0, 2, 3, 0},
        {"KZFK_CrossSave_2_Data_Stage", 10, 0, 0, 1, 0},
        {"KZFK_DL_Hanyo_CrossSave_1", 2, 0, 0, 0, 3},
        {"KZFK_DL_Hanyo_CrossSave_1", 6, 4, 9, 1, 0},
        {"KZFK_DL_Hanyo_CrossSave_1", 11, 4, 0, 0, 0},
        {"KZFK_DL_Hanyo_CrossSave_1", 13, 4, 9, 1, 0},
        {"KZFK_DL_Hanyo_CrossSave_1", 17, 2, 0, 0, 0},
        {"KZFK_DL_Hanyo_Repo_OperationEnd", 1, 4, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.callback));
        if (c.key != std::string("KZFK_DL_Hanyo_Repo_OperationEnd")) {
            EXPECT_NE(SlotScreenCallbacks()[static_cast<std::size_t>(c.callback)], nullptr);
        }
        SkinRecord group = GroupWithCallback(c.key, c.callback);
        ASSERT_NE(group, nullptr);
        EXPECT_GE(Count(group, skinfmt::kTableText), c.texts);
        EXPECT_GE(Count(group, skinfmt::kTableNumber), c.numbers);
        EXPECT_GE(Count(group, skinfmt::kTablePartGroup), c.groups);
        EXPECT_GE(Count(group, skinfmt::kTableProgramPart), c.programs);
    }
    // The slot list serves loads as well as saves: none of its parts shows the save's overwrite comment.
    for (const char* key : {"KZFK_CrossSave_Title", "KZFK_CrossSave_2_Data_Stage"}) {
        EXPECT_EQ(GroupWithCallback(key, 15), nullptr) << key;
    }
    // Each row of the page holds the entry's four texts and nine numbers.
    SkinRecord page = GroupWithCallback("KZFK_CrossSave_2_Data_Stage", 8);
    for (int row = 0; row < 3; ++row) {
        SkinRecord rowGroup = skin->GetSubPartTarget(skin->FindSubPart(page, skinfmt::kTablePartGroup, row));
        EXPECT_EQ(Count(rowGroup, skinfmt::kTableText), 4);
        EXPECT_EQ(Count(rowGroup, skinfmt::kTableNumber), 9);
    }
}

TEST_F(SaveScreensContentTest, TheScreensDrawOverTheDemoSkinWithoutInput) {
    std::array<SlotEntry, 9> entries{};
    entries[0].status = kSlotValid;
    entries[0].description[1] = 10;
    entries[1].status = kSlotBroken;
    std::array<const SlotEntry*, 9> listed{};
    for (std::size_t i = 0; i < entries.size(); ++i) listed[i] = &entries[i];
    SetSlotListEntries(listed.data(), 9);
    Press(0);
    EXPECT_EQ(SlotListScreen(kSlotScreenDraw), kSlotChoiceNone) << "drawing alone reads no input";
    EXPECT_EQ(TargetSelectScreen(kSlotScreenDraw), kSlotChoiceNone);
    EXPECT_EQ(GetSlotListState().screenMode, 2);
    ClearInput();
    OpenOperationEndNotice();
    DrawOperationEndNotice();
    EXPECT_EQ(GetOperationPulseFrame(), 1);
    EXPECT_EQ(UpdateOperationEndNotice(), 1);
    Press(1);
    EXPECT_EQ(UpdateOperationEndNotice(), 0) << "cancel closes it too";
    EXPECT_FALSE(IsOperationEndNoticeOpen());
    ResetOperationEndNotice();
}

TEST_F(SaveScreensContentTest, TheOperationNoticesButtonOutlivesASoftResetsRelease) {
    // The notice is a static record: a soft reset's release of every registered block must not free its OK button,
    // which the next open or the reset of the notice deletes (a freed one was deleted again there).
    const int registered = CountRegisteredAllocations();
    OpenOperationEndNotice();
    EXPECT_EQ(CountRegisteredAllocations(), registered) << "the button is the notice's, not the registry's";
    RequestReleaseAll();
    FreeAllRegisteredAllocations();
    ClearInput();
    DrawOperationEndNotice();
    EXPECT_EQ(UpdateOperationEndNotice(), 1);
    OpenOperationEndNotice();
    ResetOperationEndNotice();
    EXPECT_FALSE(IsOperationEndNoticeOpen());
}

}  // namespace
