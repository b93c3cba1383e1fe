// The battle-result and stage-clear notices over general dialog window 0, closed with "Ok" one after another.
#include "ui/dialogs/notice_sequences.h"

#include "ui/providers/battle_reward.h"
#include "ui/providers/stage_clear.h"
#include "ui/dialogs/dialog_fixture.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/dialogs/dialog_text_block.h"
#include "ui/dialogs/disp_dialog.h"

#include <gmock/gmock.h>

#include <cstring>

namespace dialogtest {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Walks through chains of notices that share general dialog window 0, where confirming one opens
// the next. The battle-result chain reads a global reward record, and the stage-clear chain works
// on a record passed by pointer, which it updates as its notices open. A test fills the record,
// opens the chain, and then alternates a press of OK with a step. The two step functions report
// differently: the battle one returns 0 while running and 1 when over, the stage-clear one -1 and
// then 0.
class NoticeTest : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        // Both records are global, so leftovers from another test would add notices to the chain.
        GetBattleRewardRecord() = BattleRewardRecord{};
        GetBattleResultNotices() = BattleResultNotices{};
    }
    void TearDown() override {
        GetBattleRewardRecord() = BattleRewardRecord{};
        GetBattleResultNotices() = BattleResultNotices{};
        DialogFixture::TearDown();
    }
    static int32_t ShownId() {
        const GeneralDialogKind* row = GetGeneralDialogWindow(0)->row;
        return row != nullptr ? row->id : -100;
    }
};

TEST_F(NoticeTest, ABattleResultShowsEachNoticeWithItsCue) {
    BattleRewardRecord& record = GetBattleRewardRecord();
    record.filled = 1;
    record.moneyAndPoints = 1;
    record.partsTaken = 1;
    record.levelUpCount = 2;
    record.aceCount = 1;
    OpenBattleResultNotices();
    // The first notice is already up after opening, so it is recorded before the loop starts.
    std::vector<int32_t> shown = {ShownId()};
    std::vector<std::vector<int>> cues;
    // A negative current marks the end of the chain. The limit of 20 frames keeps a chain that
    // never ends from hanging the test; five are needed here.
    for (int frame = 0; frame < 20 && GetBattleResultNotices().current >= 0; ++frame) {
        DrawBattleResultNotices();
        EXPECT_EQ(StepBattleResultNotices(), 0);  // nothing pressed
        Press(dialoginput::kOk);
        EXPECT_EQ(StepBattleResultNotices(), 0);
        ClearInput();
        if (GetBattleResultNotices().current >= 0) shown.push_back(ShownId());
        cues.push_back(Cues());
    }
    EXPECT_THAT(shown, ElementsAre(2, 3, 4, 4, 16));
    // Each close plays 18; the first level-up and the ace bonus announce themselves as they open.
    EXPECT_THAT(cues, ElementsAre(ElementsAre(18), ElementsAre(18, 59), ElementsAre(18), ElementsAre(18, 58),
                                  ElementsAre(18)));
    // The step that closed the last notice still returned 0; only a further one reports the end.
    EXPECT_EQ(StepBattleResultNotices(), 1);  // over: no emblems to award
}

TEST_F(NoticeTest, ASequenceStartingWithALevelUpPlaysNoCueForIt) {
    BattleRewardRecord& record = GetBattleRewardRecord();
    record.filled = 1;
    record.levelUpCount = 1;
    OpenBattleResultNotices();
    EXPECT_EQ(ShownId(), 4);
    // The same level-up notice brings cue 59 when it follows another one, but not when it opens
    // the chain.
    EXPECT_THAT(Cues(), IsEmpty());
    // An empty or unfilled record has nothing to show.
    record = BattleRewardRecord{};
    OpenBattleResultNotices();
    // With nothing to show, the very first step reports the end.
    EXPECT_EQ(StepBattleResultNotices(), 1);
}

TEST_F(NoticeTest, StageClearReportsShowThroughTheGeneralDialog) {
    StageClearRecord record;
    record.report = 1;
    record.reportCount = 2;
    std::strcpy(record.reports[0].lines[0], "First page");
    std::strcpy(record.reports[1].lines[0], "Second page");
    std::strcpy(record.reports[1].lines[1], "and more");
    OpenStageClearNotices(&record);
    EXPECT_EQ(ShownId(), 6);
    EXPECT_STREQ(GetGeneralDialogText().lines[0], "First page");
    EXPECT_EQ(StepStageClearNotices(), -1);
    Press(dialoginput::kOk);
    EXPECT_EQ(StepStageClearNotices(), -1);
    ClearInput();
    EXPECT_STREQ(GetGeneralDialogText().lines[1], "and more");
    EXPECT_EQ(GetGeneralDialogText().lineCount, 2);
    // The report flag drops when the last page opens, not when it is closed. The chain writes to
    // the caller's record, which must therefore outlive it.
    EXPECT_EQ(record.report, 0);
    Press(dialoginput::kOk);
    EXPECT_EQ(StepStageClearNotices(), 0);
}

TEST_F(NoticeTest, ThePartsBonusComesBeforeTheRewardParts) {
    StageClearRecord record;
    record.partsBonus = 1;
    record.rewardParts = 1;
    OpenStageClearNotices(&record);
    EXPECT_EQ(ShownId(), 10);
    Press(dialoginput::kOk);
    EXPECT_EQ(StepStageClearNotices(), -1);
    ClearInput();
    EXPECT_EQ(ShownId(), 12);
    // Already cleared while the notice is still on screen, as the step that opened it consumed the
    // flag.
    EXPECT_EQ(record.rewardParts, 0);
    Press(dialoginput::kOk);
    EXPECT_EQ(StepStageClearNotices(), 0);
}

TEST_F(NoticeTest, SkillProgramsAdvanceUntilTheirCount) {
    StageClearRecord record;
    record.skillProgram = 1;
    record.skillProgramCount = 2;
    OpenStageClearNotices(&record);
    EXPECT_EQ(ShownId(), 18);
    // The index moves on as a notice opens, so it is 1 while the first is shown. Opening the
    // second makes it 2, equal to the count, and that clears the skillProgram flag.
    EXPECT_EQ(record.skillProgramIndex, 1);
    Press(dialoginput::kOk);
    EXPECT_EQ(StepStageClearNotices(), -1);
    ClearInput();
    EXPECT_EQ(record.skillProgramIndex, 2);
    EXPECT_EQ(record.skillProgram, 0);
    Press(dialoginput::kOk);
    EXPECT_EQ(StepStageClearNotices(), 0);
}

}  // namespace
}  // namespace dialogtest
