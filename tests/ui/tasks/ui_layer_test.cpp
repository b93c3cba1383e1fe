// The UI layer's lifecycle: the order of its start-up and reset, the language switch and the frame step.
#include "base/main_sequence_state.h"
#include "app/progress/game_progress.h"
#include "contentkit/archive_writer.h"
#include "contentkit/skin_writer.h"
#include "contentkit/text_block_writer.h"
#include "data/spirit_info_helper.h"
#include "draw2d/skin/skin.h"
#include "draw2d/text/text_style.h"
#include "ui/providers/spirit_masks.h"
#include "music/library/custom_bgm_lists.h"
#include "support/data_folder.h"
#include "base/pulse_timers.h"
#include "ui/key_help.h"
#include "ui/prologue/prologue_manager.h"
#include "data/providers/sys_text.h"
#include "ui/tasks/task_fixture.h"
#include "ui/ui_tasks.h"
#include "unitdev/search/search_items.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace uitasktest {
namespace {

using testing::ElementsAre;

// What the layer had done when a window of the probe kind was closed.
struct Snapshot {
    bool helpCleared = false;
    bool styleReset = false;
    bool musicListGone = false;
    bool spiritHelperKept = false;
};

// A window that counts its closes and sees what the reset had done by then.
class ProbeTask : public KZT_UITask_Wnd {
public:
    int Open(void*, const KZT_TagCoordSet*) override { return 0; }  // keeps the manager OpenUITask set
    void Close(int) override {
        ++closes;
        closedIn.push_back(owner);
        Snapshot s;
        s.helpCleared = GetHelpMessageRequest().textKey == nullptr;
        s.styleReset = GetTextStyle().atlasIndex == 0 && GetTextStyle().proportional == 0;
        s.musicListGone = ExistingCustomBgmLists() == nullptr;
        s.spiritHelperKept = KZT_SpiritInfoHelper::Existing() != nullptr;
        atClose.push_back(s);
    }
    static inline int closes = 0;
    static inline std::vector<const KZT_UI_TaskMng*> closedIn;
    static inline std::vector<Snapshot> atClose;
};
constexpr int kProbeKind = 59;

class UiLayerTest : public TaskFixture {
protected:
    void SetUp() override {
        TaskFixture::SetUp();
        savedLanguage_ = GetSystemProgress().language;
        GetSystemProgress().language = 1;
        WriteLanguage("EN", "english", 1920);
        WriteLanguage("KR", "korean", 1280);
        RegisterUITaskClass<ProbeTask>(kProbeKind);
        ProbeTask::closes = 0;
        ProbeTask::closedIn.clear();
        ProbeTask::atClose.clear();
    }
    void TearDown() override {
        ResetUITaskKind(kProbeKind);
        ResetUILayer();
        InitSkinManager();
        GetSkinManager()->Unload();
        ReloadSystemTexts(-1);
        GetSystemProgress().language = savedLanguage_;
        TaskFixture::TearDown();
    }

    // The language's system texts ("HELLO" = text) and skin (design width as given).
    void WriteLanguage(const std::string& folder, const std::string& text, float designWidth) {
        const std::string base = data_.Dir().Path() + "/DATA/KZTDATA/" + folder;
        contentkit::ArchiveWriter texts;
        const std::vector<contentkit::TextBlockEntry> entries = {{"HELLO", {text}, {}}};
        texts.AddWithIndex(0, "MainText.bin", contentkit::BuildTextBlock(entries));
        std::string error;
        ASSERT_TRUE(texts.WriteFile(base + "/SysText.cpk", error)) << error;
        contentkit::SkinBuilder skin;
        skin.designWidth = designWidth;
        contentkit::ArchiveWriter layout;
        layout.AddWithIndex(0, "Layout.bin", skin.BuildLayout());
        layout.AddWithIndex(1, "Style.bin", skin.BuildStyle());
        ASSERT_TRUE(layout.WriteFile(base + "/LayoutData.cpk", error)) << error;
        testsupport::DataFolder::RestartFileLayer();
    }
    static int32_t SkinWidth() {
        int32_t width = 0, height = 0;
        if (KZT_Skin* skin = GetSystemSkin()) skin->GetScreenSize(width, height);
        return width;
    }

    testsupport::DataFolder data_;
    uint8_t savedLanguage_ = 0;
};

TEST_F(UiLayerTest, StartUpLoadsSkinAndTextsBeforeTheTaskSystemAndTheSpiritTables) {
    InitUILayer();
    // The unit search's key lists are refilled: ability 18 stands in its place of the grid.
    EXPECT_EQ(FindSearchItemIndex(kSearchAbilities, 18), 22);
    // The spirit tables are built, which created the spirit information.
    EXPECT_EQ(GetSpiritCommandMask(1).bit, 0x1u);
    EXPECT_EQ(GetSpiritCommandMask(35).bit, uint64_t{1} << 34);
    EXPECT_STREQ(GetSysText("HELLO", 0), "english");
    EXPECT_EQ(SkinWidth(), 1920);
    EXPECT_EQ(GetSkinManager()->skin.textColumn, 1);
    EXPECT_NE(KZT_SpiritInfoHelper::Existing(), nullptr);
    EXPECT_EQ(GetMapTaskMng().GetTaskCount(), 0);
    EXPECT_EQ(UiNodePool.freeList.GetCount(), kUiNodePoolSize);
    EXPECT_FALSE(IsHelpMessageShown());
}

TEST_F(UiLayerTest, ResetClosesTheBattleManagerBeforeTheOthersAndEndsWithTheMusicList) {
    InitUILayer();
    ASSERT_NE(OpenUITask(GetBattleTaskMng(), kProbeKind, nullptr, nullptr), nullptr);
    ASSERT_NE(OpenUITask(GetMapTaskMng(), kProbeKind, nullptr, nullptr), nullptr);
    OpenHelpMessage("HELLO");
    SetTextProportional(3);
    GetTextStyle().atlasIndex = 2;
    const int32_t fresh = GetPulseTimer(1).value;
    for (int i = 0; i < 5; ++i) StepPulseTimers();
    ASSERT_NE(GetPulseTimer(1).value, fresh);
    GetCustomBgmLists();
    OpenPrologue(0);
    ResetUILayer();
    EXPECT_EQ(GetPrologueManager(), nullptr);  // the prologue is closed
    // The help pop-up and the custom music list go first; the tasks close with the text style not yet reset and the
    // spirit helper still there.
    ASSERT_EQ(ProbeTask::atClose.size(), 2u);
    for (const Snapshot& s : ProbeTask::atClose) {
        EXPECT_TRUE(s.helpCleared);
        EXPECT_TRUE(s.musicListGone);
        EXPECT_FALSE(s.styleReset);
        EXPECT_TRUE(s.spiritHelperKept);
    }
    // Then the text style is reset and the spirit helper released.
    EXPECT_EQ(GetMapTaskMng().GetTaskCount() + GetBattleTaskMng().GetTaskCount(), 0);
    EXPECT_THAT(ProbeTask::closedIn, ElementsAre(&GetBattleTaskMng(), &GetMapTaskMng()));
    EXPECT_EQ(GetTextStyle().atlasIndex, 0);
    EXPECT_EQ(GetTextStyle().proportional, 0);
    EXPECT_EQ(KZT_SpiritInfoHelper::Existing(), nullptr);
    EXPECT_EQ(ExistingCustomBgmLists(), nullptr);
    EXPECT_EQ(GetPulseTimer(1).value, fresh);
}

TEST_F(UiLayerTest, TheShownLanguageReloadsTheTextsButNotTheSkin) {
    InitUILayer();
    // New files for both languages; the skin of the shown language stays as it was loaded.
    WriteLanguage("EN", "english again", 1600);
    ReloadSystemTexts(1);
    EXPECT_STREQ(GetSysText("HELLO", 0), "english again");
    EXPECT_EQ(SkinWidth(), 1920);
    // Korean shows another text column: the skin is loaded anew, from the Korean files.
    GetSystemProgress().language = 2;
    ReloadSystemTexts(2);
    EXPECT_STREQ(GetSysText("HELLO", 0), "korean");
    EXPECT_EQ(SkinWidth(), 1280);
    EXPECT_EQ(GetSkinManager()->skin.textColumn, 2);
}

TEST_F(UiLayerTest, TheFrameStepLeavesTheHelpAloneInState12) {
    InitUILayer();
    const MainSeq saved = GetMainSequence();
    OpenHelpMessage("HELLO");
    const int32_t before = GetPulseTimer(0).value;
    SetMainSequence(static_cast<MainSeq>(12));
    RunUITaskLayers();
    EXPECT_NE(GetPulseTimer(0).value, before);
    EXPECT_EQ(GetKeyHelpWindow().shown, 0);
    SetMainSequence(kSeqTitle);
    RunUITaskLayers();
    EXPECT_EQ(GetKeyHelpWindow().shown, 1);
    SetMainSequence(saved);
}

}  // namespace
}  // namespace uitasktest
