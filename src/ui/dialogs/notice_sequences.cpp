/*
 * Runs two chains of notices through the shared general dialog window 0. The battle chain is laid
 * out in full as a list in g_notices when it opens; its step function only feeds input and moves
 * on, and a separate function draws. The stage-clear chain keeps no list: the pending flags and
 * indices in the caller's record are used up as notices open, and one step does both input and
 * drawing. Since both use the same window, opening one replaces what the other was showing.
 */
#include "ui/dialogs/notice_sequences.h"

#include "ui/providers/battle_reward.h"
#include "draw2d/glib.h"
#include "draw2d/renderer2d.h"
#include "ui/providers/stage_clear.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/dialogs/disp_dialog.h"
#include "ui/dialogs/general_dialog.h"
#include "unitdev/progress/emblems.h"

#include <algorithm>

namespace {

constexpr int32_t kBattleResultId = 2;
constexpr int32_t kPartsTakenId = 3;
constexpr int32_t kLevelUpId = 4;
constexpr int32_t kAceBonusId = 16;
constexpr int32_t kGreatAceId = 17;
constexpr int32_t kClearPartsId = 10;
constexpr int32_t kClearRewardPartsId = 12;
constexpr int32_t kSkillProgramId = 18;

constexpr int kCueLevelUp = 59;
constexpr int kCueAceBonus = 58;
constexpr int kCueGreatAce = 54;

BattleResultNotices g_notices;

KZT_UIT_DispDialog& Window() { return *GetGeneralDialogWindow(0); }

// Opens window 0 on a dialog ID with the given content and no parent.
void OpenNotice(int32_t id, void* content) {
    KZT_UIT_DispDialog& window = Window();
    window.Open(&id, nullptr);
    // Set after Open, so these values stand whatever Open itself leaves in the two fields.
    window.content = content;
    window.parent = nullptr;
}

// Keeps only the pointer, so the data must outlive the sequence. Once the array is full, further
// notices are dropped.
void Append(int32_t id, const void* data) {
    if (g_notices.count >= kNoticeCapacity) return;
    g_notices.items[g_notices.count++] = {id, data};
}

// Appends the entries of one kind, remembering the first.
void AppendEntries(int32_t id, const AceBonusEntry* entries, int32_t count, int32_t& first) {
    for (int32_t i = 0; i < std::clamp(count, 0, kBattleRewardEntryCount); ++i) {
        if (i == 0) first = g_notices.count;
        Append(id, &entries[i]);
    }
}

// The content pointer ties the sequence to the window: once something else has been opened there
// with other content, stepping reports the end and drawing does nothing.
bool SequenceValid() {
    return Window().content == &g_notices && g_notices.count != 0 && g_notices.source != nullptr &&
           g_notices.source->filled != 0;
}

// Update both draws and takes input, so input is switched off around it; a draw call can then not
// close a notice.
void UpdateDrawn(KZT_UIT_DispDialog& window) {
    window.SetStateFlags(kTaskInputOff);
    ResetShaders2D();
    window.Update(0);
    ResetShaders2D();
    window.ClearStateFlags(kTaskInputOff);
}

// ---- stage clear -----------------------------------------------------------------------------------------------

StageClearRecord* SourceRecord() { return static_cast<StageClearRecord*>(Window().source); }

// The flag stays set until the last program has been opened. With a count of 2, the first call
// leaves index 1 and the flag set, the second reaches 2 and clears it.
void AdvanceSkillProgram(StageClearRecord& record) {
    OpenNotice(kSkillProgramId, &record);
    ++record.skillProgramIndex;
    if (record.skillProgramIndex >= record.skillProgramCount) record.skillProgram = 0;
}

void ShowNextReport(StageClearRecord& record) {
    // Guards the fixed reports array, whatever reportCount says; nothing is opened in this case.
    if (record.reportIndex >= kStageClearReportCount) {
        record.report = 0;
        return;
    }
    const StageClearReport& entry = record.reports[record.reportIndex];
    OpenGeneralDialog(kDialogReport, entry.lines[0], entry.lines[1], entry.lines[2], entry.lines[3], 0, 0,
                      entry.lineCount, dialoginput::kCueDecide, dialoginput::kCueCancel, 0, 1, 0);
    ++record.reportIndex;
    if (record.reportIndex >= record.reportCount) record.report = 0;
}

}  // namespace

BattleResultNotices& GetBattleResultNotices() { return g_notices; }

void OpenBattleResultNotices() {
    const BattleRewardRecord& record = GetBattleRewardRecord();
    // A kind without entries keeps -1, which the cue comparison in the step never meets, as
    // current is at least 1 there.
    g_notices.firstLevelUp = g_notices.firstAce = g_notices.firstGreatAce = -1;
    g_notices.source = &record;
    g_notices.count = 0;
    if (record.moneyAndPoints != 0) Append(kBattleResultId, &record);
    if (record.partsTaken != 0) Append(kPartsTakenId, &record);
    // The order of the appends is the order of showing. With money, two level-ups and one ace
    // bonus, the items are 0 for the result, 1 and 2 for the level-ups and 3 for the ace, so
    // firstLevelUp is 1 and firstAce is 3.
    for (int32_t i = 0; i < std::clamp(record.levelUpCount, 0, kBattleRewardEntryCount); ++i) {
        if (i == 0) g_notices.firstLevelUp = g_notices.count;
        Append(kLevelUpId, &record.levelUps[i]);
    }
    AppendEntries(kAceBonusId, record.aces, record.aceCount, g_notices.firstAce);
    AppendEntries(kGreatAceId, record.greatAces, record.greatAceCount, g_notices.firstGreatAce);
    g_notices.current = 0;
    // An empty sequence opens nothing: its step reports the end at once.
    if (g_notices.count != 0) OpenNotice(g_notices.items[0].id, &g_notices);
}

int StepBattleResultNotices() {
    if (!SequenceValid()) return 1;
    // All notices are closed; each further step asks for emblem awards until that call returns
    // non-zero.
    if (g_notices.current == -1) return CheckEmblemAwards() ? 1 : 0;
    KZT_UIT_DispDialog& window = Window();
    window.AddStateFlags(kTaskDrawOff);
    const int result = window.Update(0);
    window.RemoveStateFlags(kTaskDrawOff);
    if (result == 0) return 0;
    ++g_notices.current;
    if (g_notices.current >= g_notices.count) {
        // The end is not reported yet: the next step enters the emblem branch above, and drawing
        // stops because current is negative.
        g_notices.current = -1;
        return 0;
    }
    OpenNotice(g_notices.items[g_notices.current].id, &g_notices);
    KZT_UITask_Wnd::StartSlide(window, 1, 0.0f, -0.1f, 0.0f, 0.0f, 0);
    // The cue sounds once per kind, on its first notice; later ones of the same kind open
    // silently.
    if (g_notices.current == g_notices.firstLevelUp) {
        dialoginput::PlayCue(kCueLevelUp);
    } else if (g_notices.current == g_notices.firstAce) {
        dialoginput::PlayCue(kCueAceBonus);
    } else if (g_notices.current == g_notices.firstGreatAce) {
        dialoginput::PlayCue(kCueGreatAce);
    }
    return 0;
}

void DrawBattleResultNotices() {
    if (SequenceValid() && g_notices.current >= 0) UpdateDrawn(Window());
}

void OpenStageClearNotices(StageClearRecord* record) {
    if (record == nullptr) return;
    // The steps take no record argument and find it again through this field, so the record must
    // live until the sequence ends.
    Window().source = record;
    // Each flag is cleared as its notice opens, so the next step passes on to the following kind.
    if (record->partsBonus != 0) {
        record->partsBonus = 0;
        OpenNotice(kClearPartsId, record);
    } else if (record->rewardParts != 0) {
        record->rewardParts = 0;
        OpenNotice(kClearRewardPartsId, record);
    } else if (record->skillProgram != 0) {
        AdvanceSkillProgram(*record);
    } else if (record->report != 0) {
        ShowNextReport(*record);
    }
}

int StepStageClearNotices() {
    KZT_UIT_DispDialog& window = Window();
    ResetShaders2D();
    const int result = window.Update(0);
    ResetShaders2D();
    if (result == 0) return -1;
    StageClearRecord* record = SourceRecord();
    if (record == nullptr) return 0;
    // The parts bonus is not tested here, because the opening call handles it before all other
    // kinds.
    if (record->rewardParts != 0) {
        record->rewardParts = 0;
        OpenNotice(kClearRewardPartsId, record);
        return -1;
    }
    if (record->skillProgram != 0) {
        AdvanceSkillProgram(*record);
        return -1;
    }
    if (record->report != 0) {
        ShowNextReport(*record);
        return -1;
    }
    return 0;
}
