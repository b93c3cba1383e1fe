/*
 * Tracks the five emblems through two game flags each and presents newly earned ones one at a
 * time. The condition checks set a row's first flag; CheckEmblemAwards, called each frame until it
 * returns true, finds rows whose second flag is still clear, sets it, adds the reward part and
 * opens the window. The walk's position lives in file-level state that the window's pane also
 * reads to know which emblem to draw. The record text depends only on the second flag.
 */
#include "unitdev/progress/emblems.h"

#include <array>
#include <cstring>

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "app/progress/game_progress.h"
#include "app/sound/sound_manager.h"
#include "base/text_utils.h"
#include "data/records/unit_objects.h"
#include "data/scenario/scenario_table.h"
#include "intermission/scenekit/pane_draw_context.h"
#include "intermission/scenekit/scene_window_set.h"
#include "rules/providers/text_table.h"
#include "rules/parts/parts_stock.h"
#include "data/unlock_tracking.h"

namespace {

// Five emblems, then the terminator (condition flag -1).
constexpr std::array<EmblemRow, kEmblemCount + 1> kEmblems = {{
    {"IRON", 36, 44, "TK_COMB_REC_EMBLEM_IRON1", "TK_COMB_REC_EMBLEM_IRON2", 76},
    {"BRONZE", 38, 46, "TK_COMB_REC_EMBLEM_BRONZE1", "TK_COMB_REC_EMBLEM_BRONZE2", 77},
    {"SILVER", 34, 42, "TK_COMB_REC_EMBLEM_SILVER1", "TK_COMB_REC_EMBLEM_SILVER2", 78},
    {"GOLD", 37, 45, "TK_COMB_REC_EMBLEM_GOLD1", "TK_COMB_REC_EMBLEM_GOLD2", 79},
    {"PLATINUM", 35, 43, "TK_COMB_REC_EMBLEM_PLATINUM1", "TK_COMB_REC_EMBLEM_PLATINUM2", 80},
    {"", -1, -1, "", "", 0},
}};

// The combat-record texts of the five emblems, then their extra lines once obtained.
constexpr std::array<const char*, 2 * kEmblemCount> kEmblemRecordKeys = {
    "TK_COMB_REC_EMBLEM_IRON3",   "TK_COMB_REC_EMBLEM_BRONZE3", "TK_COMB_REC_EMBLEM_SILVER3",
    "TK_COMB_REC_EMBLEM_GOLD3",   "TK_COMB_REC_EMBLEM_PLATINUM3", "TK_COMB_REC_EMBLEM_IRON4",
    "TK_COMB_REC_EMBLEM_BRONZE4", "TK_COMB_REC_EMBLEM_SILVER4", "TK_COMB_REC_EMBLEM_GOLD4",
    "TK_COMB_REC_EMBLEM_PLATINUM4",
};

// Positions in kEmblems. The record keys and the picture number drawn in the window follow the
// same order, so a reordering has to change all of them.
constexpr int32_t kIronEmblem = 0;
constexpr int32_t kBronzeEmblem = 1;
constexpr int32_t kSilverEmblem = 2;
constexpr int32_t kGoldEmblem = 3;
constexpr int32_t kPlatinumEmblem = 4;

constexpr int kAwardSound = 58;
constexpr int kOkSound = 18;
constexpr int kCancelSound = 7;
constexpr int32_t kNoEmblemScenarioKind = 5;

// The award walk: 1 while the window shows an award, the next emblem to examine, whether the sound played.
int32_t g_awardBusy = 0;
// Already one past the emblem on show while the window is open, because the walk advances before
// it awards.
int32_t g_awardIndex = 0;
// Set by the first award and cleared at the end of the walk, so several emblems in a row play the
// sound once.
uint8_t g_awardSoundPlayed = 0;

char g_emblemText[kEmblemTextSize] = {};

std::array<SkinCallback, 2> g_gotEmblemPanes = {nullptr, DrawGotEmblemPane};
SceneWindowDef g_gotEmblemWindow{"KZFK_DL_Hanyo_GetEmblem", g_gotEmblemPanes, GotEmblemDialogInput, 1};
SceneWindowSet g_gotEmblemWindows;

// Setting the emblem flag ends this state, which is what keeps a reward part from being added
// twice. The terminator row must not be passed, as its flag numbers are negative.
bool IsEmblemDue(const EmblemRow& row) {
    return GameFlagGet(row.conditionFlag) != 0 && GameFlagGet(row.emblemFlag) == 0;
}

// Only ever sets the flag: a condition met once stays met even if the money or chips are spent
// afterwards.
void SetCondition(int32_t n, bool holds) {
    const int32_t flag = kEmblems[static_cast<std::size_t>(n)].conditionFlag;
    if (holds && flag >= 0 && GameFlagGet(flag) == 0) GameFlagSet(flag);
}

void PlaySound(int cue) { GetSoundManager().PlaySe(cue, 0); }

void OpenGotEmblemWindow() {
    g_gotEmblemWindow.shown = 1;
    ClearWindowAnim(g_gotEmblemWindow);
    g_gotEmblemWindows.Init(&g_gotEmblemWindow, 1, 0);
}

// The first line of a scene text appended after `used` bytes of the buffer, cut after a whole character.
std::size_t AppendFirstLine(const char* key, std::size_t used) {
    char joined[kEmblemTextSize];
    const char* line = TextTable::GetLine(key, 0, joined);
    // The room left is the buffer size minus `used`, so `used` must stay below 512 or the unsigned
    // subtraction wraps.
    CopyTextLine(line != nullptr ? line : "", g_emblemText + used, sizeof g_emblemText - used);
    return std::strlen(g_emblemText);
}

}  // namespace

// There is no range check: 0 to 4 are emblems, 5 is the terminator row, and anything else reads
// outside the table.
const EmblemRow& GetEmblemRow(int32_t n) { return kEmblems[static_cast<std::size_t>(n)]; }

// With rows 1 and 3 due, the walk awards row 1 and stands at 2, waits for the window to close,
// awards row 3 and stands at 4, then meets the terminator at 5 and returns true.
bool CheckEmblemAwards() {
    if (GetScenarioKind("_now_") == kNoEmblemScenarioKind) return true;
    if (g_awardBusy != 1) {
        while (true) {
            const EmblemRow& row = kEmblems[static_cast<std::size_t>(g_awardIndex)];
            // The terminator puts all three walk variables back, so the next walk starts again at
            // the first emblem.
            if (row.conditionFlag < 0) {
                g_awardBusy = 0;
                g_awardIndex = 0;
                g_awardSoundPlayed = 0;
                return true;
            }
            // Must come before the test below, whose `continue` would otherwise examine the same
            // row forever.
            ++g_awardIndex;
            if (!IsEmblemDue(row)) continue;
            GameFlagSet(row.emblemFlag);
            AddPartStock(row.rewardPart, 1);
            g_awardBusy = 1;
            if (g_awardSoundPlayed == 0) {
                PlaySound(kAwardSound);
                g_awardSoundPlayed = 1;
            }
            OpenGotEmblemWindow();
            // Sent after the emblem flag is set, so a count of obtained emblems made in response
            // includes this one.
            NotifyEmblemAwarded();
            break;
        }
    }
    // Also runs in the call that opened the window. Closing clears only the busy state; the index
    // stays, and the next call goes on with the following row.
    if (g_gotEmblemWindows.Draw() == -1) g_awardBusy = 0;
    return false;
}

bool IsEmblemAwardPending() {
    for (int32_t n = 0; n < kEmblemCount; ++n) {
        if (IsEmblemDue(kEmblems[static_cast<std::size_t>(n)])) return true;
    }
    return false;
}

void AwardPendingEmblemsSilently() {
    for (int32_t n = 0; n < kEmblemCount; ++n) {
        const EmblemRow& row = kEmblems[static_cast<std::size_t>(n)];
        if (IsEmblemDue(row)) GameFlagSet(row.emblemFlag);
    }
}

bool IsEmblemObtained(int32_t n) {
    if (n < 0 || n >= kEmblemCount) return false;
    const int32_t flag = kEmblems[static_cast<std::size_t>(n)].emblemFlag;
    return flag < 0 || GameFlagGet(flag) != 0;
}

bool AreAllEmblemsObtained() {
    for (int32_t n = 0; n < kEmblemCount; ++n) {
        if (!IsEmblemObtained(n)) return false;
    }
    return true;
}

bool IsAnyEmblemObtained() {
    for (int32_t n = 0; n < kEmblemCount; ++n) {
        if (IsEmblemObtained(n)) return true;
    }
    return false;
}

void ResetEmblemAwardState() {
    g_awardBusy = 0;
    g_awardIndex = 0;
    g_awardSoundPlayed = 0;
}

const char* BuildEmblemText(int32_t n) {
    g_emblemText[0] = '\0';
    if (n < 0 || n >= kEmblemCount) return g_emblemText;
    std::size_t used = AppendFirstLine(kEmblemRecordKeys[static_cast<std::size_t>(n)], 0);
    // Needs room for the line break and the terminator: at 510 bytes used they take the last two
    // places, at 511 the extra line is dropped.
    if (IsEmblemObtained(n) && used + 1 < sizeof g_emblemText) {
        g_emblemText[used++] = '\n';
        g_emblemText[used] = '\0';
        // The second half of the key table holds the extra lines: bronze, n = 1, reads index 5 + 1
        // = 6.
        AppendFirstLine(kEmblemRecordKeys[static_cast<std::size_t>(kEmblemCount + n)], used);
    }
    return g_emblemText;
}

void CheckChipsEmblem() { SetCondition(kSilverEmblem, GetGameProgress().carryChips >= 28000); }
void CheckMoneyEmblem() { SetCondition(kGoldEmblem, GetGameProgress().carryMoney >= 12000000); }
void CheckPointsEmblem() { SetCondition(kPlatinumEmblem, GetGameProgress().pointCounter >= 50); }

// The iron condition looks at valueA alone, so it is tested before the return that demands a
// marked context with pilot data.
void CheckPilotEmblems(const UnlockContext& context) {
    SetCondition(kIronEmblem, context.valueA >= 15);
    if (context.marker == 0 || context.pilot == nullptr || context.pilot->data == nullptr) return;
    SetCondition(kBronzeEmblem, context.pilot->data->killCount >= 100);
}

void DrawGotEmblemPane(SkinRecord subPart, DrawParam* param) {
    PaneDrawContext pane(subPart, param);
    // Steps back to the awarded row; after a reset this is -1 and nothing is drawn.
    const int32_t shown = g_awardIndex - 1;
    if (shown < 0 || shown >= kEmblemCount) return;
    const EmblemRow& row = kEmblems[static_cast<std::size_t>(shown)];
    pane.DrawImage(0, shown, false);
    pane.DrawText(row.titleKey, 0, 0, true);
    pane.DrawText(row.textKey, 1, 0, true);
    pane.DrawText(row.titleKey, 2, 0, true);
}

int32_t GotEmblemDialogInput() {
    InputManager& input = GetInputManager();
    if (input.IsTriggered(kActionOk)) {
        PlaySound(kOkSound);
        return -1;
    }
    if (input.IsTriggered(kActionCancel)) {
        PlaySound(kCancelSound);
        return -1;
    }
    return 0;
}
