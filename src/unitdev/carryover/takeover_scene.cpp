/*
 * Runs the scene in which parts are chosen to be carried into the next playthrough. StartTakeover
 * snapshots the free stock into candidates, sets the limit and opens the list or an empty notice;
 * DrawTakeover then runs the windows, whose input functions pass control from list to count
 * editor, question, optional bonus notice and exit. The list and selection arrays hold pointers
 * into the candidates, and the total is recounted from the selection after changes. Nothing
 * reaches the real stock until ApplyTakeover, which must run while the selection still stands,
 * before another StartTakeover clears it.
 */
#include "unitdev/carryover/takeover_scene.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "app/input/input_actions.h"
#include "app/progress/game_progress.h"
#include "data/master/runtime_build.h"
#include "data/records/master_rows.h"
#include "intermission/scenekit/notice_dialogs.h"
#include "intermission/scenekit/scene_text_format.h"
#include "intermission/scenekit/scene_window_set.h"
#include "rules/providers/text_table.h"
#include "data/providers/im_resources.h"
#include "rules/parts/parts_stock.h"
#include "rules/robots/part_bonus.h"
#include "ui/dialogs/general_dialog.h"
#include "unitdev/carryover/takeover_panes.h"
#include "data/unlock_tracking.h"
#include "unitdev/rules/tac_customise.h"
#include "unitdev/scenes/scene_input.h"
#include "app/progress/skill_programs.h"

namespace {

using namespace unitdev_scene;

// Never listed nor counted toward the limit: the emblem reward parts and kind 0.
constexpr int32_t kTakeoverExcludedKinds[] = {76, 77, 78, 79, 80, 0};
// Given one each from the third clear on.
constexpr int32_t kTakeoverBonusKinds[] = {81, 82, 83, 84, 85, 86};

constexpr int32_t kTakeoverPartsPerClear = 5;
constexpr int32_t kTakeoverBonusLap = 3;
constexpr int32_t kTakeoverExitFrames = 40;
constexpr int32_t kTakeoverExitRunning = 6;
// Returned by the exit step when the scene is over and passed on by DrawTakeover.
constexpr int32_t kTakeoverClosed = -2;
constexpr float kTakeoverPopInOffset = -30.0f;
constexpr int kTakeoverSeClear = 25;
constexpr int kTakeoverSeQuestion = 16;
constexpr int kTakeoverNoticeStyle = 1;
constexpr int kTakeoverQuestionStyle = 3;

// Pointer bands of the list (x / 960 - 1, y / 540 - 1).
constexpr float kTakeoverRowLeft = -0.93f, kTakeoverRowRight = -0.08f, kTakeoverRowPitch = 0.089f, kTakeoverRowTop = -0.45f;
// Tab i covers x from 0.245 + 0.13 * i to 0.13 further right, so tab 1 runs from 0.375 to 0.505.
constexpr float kTakeoverTabTop = 0.53f, kTakeoverTabBottom = 0.63f, kTakeoverTabLeft = 0.245f, kTakeoverTabWidth = 0.13f;
constexpr float kTakeoverArrowTop = -0.66f, kTakeoverArrowBottom = -0.57f;
constexpr float kTakeoverPrevLeft = -0.66f, kTakeoverPrevRight = -0.58f, kTakeoverNextLeft = -0.5f, kTakeoverNextRight = -0.42f;
// The count editor's arrows (x / 960) on the current row's band.
constexpr float kTakeoverEditBandTop = -0.455f, kTakeoverEditBandBottom = -0.365f;
constexpr float kTakeoverMinusLeft = 0.74f, kTakeoverMinusRight = 0.82f, kTakeoverPlusLeft = 0.86f, kTakeoverPlusRight = 0.94f;

TakeoverScene g_takeover;
SceneWindowSet g_takeoverWindows;

// Declared ahead because the window table below needs their addresses.
int32_t TakeoverListInput();
int32_t TakeoverCountInput();
int32_t TakeoverConfirmInput();
int32_t TakeoverEmptyNoticeInput();
int32_t TakeoverBonusNoticeInput();
int32_t TakeoverExitStep();

// A row's position is its window index, so the order has to match the kTakeoverWindow constants.
SceneWindowDef g_takeoverRows[kTakeoverWindows] = {
    {"KZFK_D_Trader_C_Carry", kTakeoverListPanes, TakeoverListInput},
    {"KZFK_D_Trader_C_Carry", kTakeoverEditPanes, TakeoverCountInput},
    {"KZFK_DL_Hanyo_Question", nullptr, TakeoverConfirmInput},
    {"KZFK_DL_Hanyo_Report", nullptr, TakeoverEmptyNoticeInput},
    {"KZFK_DL_Hanyo_Report", nullptr, TakeoverBonusNoticeInput},
    {"KZFK_DL_Hanyo_Report", nullptr, TakeoverEmptyNoticeInput},
    {"KZFK_DL_Hanyo_Question", nullptr, TakeoverExitStep},
};

bool IsTakeoverExcluded(int32_t kind) { return std::find(std::begin(kTakeoverExcludedKinds), std::end(kTakeoverExcludedKinds), kind) != std::end(kTakeoverExcludedKinds); }

// Read afresh for the limit, for the bonus notice and in ApplyTakeover, so the playthrough count
// must not change between them, or the notice and the parts given would disagree.
int32_t TakeoverLap() { return GetGameProgress().playthroughCount; }

int32_t TakeoverCategoryOf(const TakeoverCandidate& c) { return c.row != nullptr ? c.row->displayValue : -1; }

const char* TakeoverText(const char* key) {
    const char* line = TextTable::GetLine(key, 0, {});
    return line != nullptr ? line : "";
}

int32_t TakeoverRowsOnPage(int32_t page) {
    const int32_t left = g_takeover.cursor.candidateCount - page * kTakeoverRowsPerPage;
    return std::clamp(left, 0, kTakeoverRowsPerPage);
}

void FollowTakeoverCursor() {
    auto& c = g_takeover.cursor;
    const int32_t index = c.page * kTakeoverRowsPerPage + c.y;
    // An index outside the list selects the placeholder, so current is not null after this call;
    // ChooseTakeoverCurrent recognises the placeholder by its address.
    c.current = index >= 0 && index < c.candidateCount ? g_takeover.list[static_cast<size_t>(index)] : &g_takeover.placeholder;
}

void BackToTakeoverList() {
    g_takeoverWindows.HideAll();
    g_takeoverWindows.Show(kTakeoverWindowList);
    g_takeoverWindows.SetCurrent(kTakeoverWindowList);
}

// A page change: outside the pages nothing happens; otherwise the row is kept within the new page's rows.
void ChangeTakeoverPage(int32_t delta) {
    auto& c = g_takeover.cursor;
    const int32_t page = c.page + delta;
    if (page < 0 || page >= TakeoverPageCount()) return;
    c.page = page;
    // Moving from row 3 to a last page with two rows lands on row 1.
    c.y = std::min(c.y, std::max(TakeoverRowsOnPage(page) - 1, 0));
    FollowTakeoverCursor();
    PlaySe(kImSeMove);
}

void ChooseTakeoverCurrent() {
    auto& c = g_takeover.cursor;
    TakeoverCandidate* candidate = c.current;
    // A part that is already selected passes even at the full limit, so that its count can be
    // lowered again.
    if (c.candidateCount == 0 || candidate == &g_takeover.placeholder || !CanChooseTakeoverPart(candidate)) {
        PlaySe(kImSeRefuse);
        return;
    }
    // The count is saved before the next line may raise it to 1, so cancelling a newly opened part
    // goes back to 0 and drops it from the selection.
    c.savedCount = candidate->chosen;
    if (candidate->chosen == 0) candidate->chosen = 1;
    // The part must be in the selection before the recount, which sums only selected parts. A slot
    // is free for a new one: selected parts count at least 1 outside the editor, and the limit
    // does not exceed the number of slots.
    UpdateTakeoverSelection(candidate);
    RecountTakeoverTotal();
    g_takeoverWindows.Hide(kTakeoverWindowList);
    g_takeoverWindows.Show(kTakeoverWindowCount);
    g_takeoverWindows.SetCurrent(kTakeoverWindowCount);
    PlaySe(kImSeConfirm);
}

void SelectTakeoverTab(int32_t tab) {
    g_takeover.cursor.tab = pelk::CursorBase::Limit(tab, kTakeoverTabCount - 1, true);
    // The rebuild puts the cursor on page 0, row 0; the selection and its counts are kept across
    // tabs.
    BuildTakeoverCandidates();
}

// The pointer over the list: row hover, tab and page-arrow clicks, a click on a row. True when it acted.
bool TakeoverListPointer() {
    auto& c = g_takeover.cursor;
    const float x = PointerX();
    const float y = PointerY();
    int32_t row = -1;
    if (x > kTakeoverRowLeft && x < kTakeoverRowRight) {
        for (int32_t i = 0; i < TakeoverRowsOnPage(c.page); ++i) {
            // Row 2, for example, covers y from -0.272 to -0.183. The bounds are strict, so a
            // point exactly on an edge hits no row.
            const float top = kTakeoverRowPitch * static_cast<float>(i) + kTakeoverRowTop;
            if (y > top && y < top + kTakeoverRowPitch) row = i;
        }
    }
    // A click is tested against tabs, then page arrows, then rows, and a click elsewhere ends here
    // without moving the cursor.
    if (Clicked()) {
        if (y > kTakeoverTabTop && y < kTakeoverTabBottom) {
            for (int32_t i = 0; i < kTakeoverTabCount; ++i) {
                const float left = kTakeoverTabLeft + kTakeoverTabWidth * static_cast<float>(i);
                if (x > left && x < left + kTakeoverTabWidth && i != c.tab) {
                    SelectTakeoverTab(i);
                    return true;
                }
            }
        }
        if (y > kTakeoverArrowTop && y < kTakeoverArrowBottom) {
            if (x > kTakeoverPrevLeft && x < kTakeoverPrevRight) {
                ChangeTakeoverPage(-1);
                return true;
            }
            if (x > kTakeoverNextLeft && x < kTakeoverNextRight) {
                ChangeTakeoverPage(1);
                return true;
            }
        }
        if (row >= 0) {
            // A click both moves the cursor and opens the editor; current has to follow the row
            // first, because ChooseTakeoverCurrent works on it.
            c.y = row;
            FollowTakeoverCursor();
            ChooseTakeoverCurrent();
            return true;
        }
        return false;
    }
    // Movement is required so that a resting pointer does not pull the cursor back after a key has
    // moved it.
    if (Moved() && row >= 0 && row != c.y) {
        c.y = row;
        FollowTakeoverCursor();
        PlaySe(kImSeMove);
        return true;
    }
    return false;
}

int32_t TakeoverListInput() {
    auto& c = g_takeover.cursor;
    // One action is handled per call, the first that matches in the order below; the pointer comes
    // last. Down wins when both directions are reported.
    const bool down = Repeat(kActionDown);
    if (down || Repeat(kActionUp)) {
        const int32_t rows = TakeoverRowsOnPage(c.page);
        if (rows > 0) {
            c.y = pelk::CursorBase::Limit(c.y + (down ? 1 : -1), rows - 1, true);
            FollowTakeoverCursor();
            PlaySe(kImSeMove);
        }
        return 0;
    }
    const int32_t wheel = Wheel();
    const bool right = Repeat(kActionRight) || wheel < 0;
    if (right || Repeat(kActionLeft) || wheel > 0) {
        ChangeTakeoverPage(right ? 1 : -1);
        return 0;
    }
    if (Pressed(kActionOk)) {
        ChooseTakeoverCurrent();
        return 0;
    }
    if (Pressed(kActionSpecial1)) {
        if (c.total <= 0) {
            PlaySe(kImSeRefuse);
            return 0;
        }
        // The counts live in the candidates, so they are zeroed before the pointers are dropped;
        // otherwise the rows would still show them and a reopened part would start from its old
        // count.
        for (TakeoverCandidate*& slot : g_takeover.selection) {
            if (slot != nullptr) slot->chosen = 0;
            slot = nullptr;
        }
        RecountTakeoverTotal();
        PlaySe(kTakeoverSeClear);
        return 0;
    }
    const bool nextTab = Pressed(kActionNextCatPage);
    if (nextTab || Pressed(kActionPrevCatPage)) {
        SelectTakeoverTab(c.tab + (nextTab ? 1 : -1));
        return 0;
    }
    if (Pressed(kActionCancel) || Pressed(kActionStart)) {
        PlaySe(kTakeoverSeQuestion);
        OpenTakeoverConfirm();
        return 0;
    }
    TakeoverListPointer();
    return 0;
}

// -1, +1 or 0 from the keys, the wheel and the editor's arrows.
int32_t TakeoverCountDelta() {
    const int32_t wheel = Wheel();
    if (Repeat(kActionLeft) || wheel > 0) return -1;
    if (Repeat(kActionRight) || wheel < 0) return 1;
    if (!Clicked()) return 0;
    const float row = static_cast<float>(g_takeover.cursor.y);
    const float y = PointerY();
    // The arrows answer only on the edited row: for row 0 between -0.455 and -0.365, for row 1
    // another 0.089 lower.
    if (y <= kTakeoverRowPitch * row + kTakeoverEditBandTop || y >= kTakeoverRowPitch * row + kTakeoverEditBandBottom) return 0;
    // The arrow bounds are measured from the left edge, so 1 is added: the minus arrow from 0.74
    // to 0.82 lies at pointer x -0.26 to -0.18.
    const float x = PointerX() + 1.0f;
    if (x > kTakeoverMinusLeft && x < kTakeoverMinusRight) return -1;
    if (x > kTakeoverPlusLeft && x < kTakeoverPlusRight) return 1;
    return 0;
}

int32_t TakeoverCountInput() {
    auto& c = g_takeover.cursor;
    TakeoverCandidate* candidate = c.current;
    if (const int32_t delta = TakeoverCountDelta(); delta != 0) {
        const int32_t count = candidate->chosen + delta;
        // At either end, 0 or the free stock, the count stays where it was, so neither a recount
        // nor a sound is needed.
        if (count < 0) {
            candidate->chosen = 0;
        } else if (count > candidate->free) {
            candidate->chosen = candidate->free;
        } else {
            candidate->chosen = count;
            // The new count is tried first and taken back if the total passes the limit: at 10 of
            // 10 one more makes 11, so it returns to 10 and the refusal sounds. Undoing with a
            // single decrement is right because only a step of +1 can raise the total.
            RecountTakeoverTotal();
            if (c.total > c.limit) {
                --candidate->chosen;
                RecountTakeoverTotal();
                PlaySe(kImSeRefuse);
            } else {
                PlaySe(kImSeMove);
            }
        }
        return 0;
    }
    if (Pressed(kActionOk)) {
        // The list is restored first because OpenTakeoverConfirm makes the question current, and a
        // later return to the list would undo that. A count of 0 then removes the part, and the
        // recount must precede the comparison with the limit.
        BackToTakeoverList();
        UpdateTakeoverSelection(candidate);
        RecountTakeoverTotal();
        if (c.total == c.limit) {
            OpenTakeoverConfirm();
            PlaySe(kTakeoverSeQuestion);
        } else {
            PlaySe(kImSeConfirm);
        }
        return 0;
    }
    if (Pressed(kActionCancel)) {
        PlaySe(kImSeCancel);
        // Restoring the saved count before the update lets a part that had 0 leave the selection,
        // while an earlier choice keeps its place.
        candidate->chosen = c.savedCount;
        UpdateTakeoverSelection(candidate);
        RecountTakeoverTotal();
        BackToTakeoverList();
    }
    return 0;
}

void ContinueAfterTakeoverNotice() {
    if (TakeoverLap() < kTakeoverBonusLap) {
        StartTakeoverExit();
    } else {
        OpenTakeoverBonusNotice();
    }
}

int32_t TakeoverConfirmInput() {
    const int answer = DrawAndPollGeneralDialog();
    // A negative answer means the dialog is still open. Answer 0 goes on; other answers return to
    // the list with the selection unchanged.
    if (answer < 0) return 0;
    if (answer == 0) {
        ContinueAfterTakeoverNotice();
    } else {
        BackToTakeoverList();
    }
    return 0;
}

int32_t TakeoverEmptyNoticeInput() {
    if (DrawAndPollGeneralDialog() >= 0) ContinueAfterTakeoverNotice();
    return 0;
}

int32_t TakeoverBonusNoticeInput() {
    if (DrawAndPollGeneralDialog() >= 0) StartTakeoverExit();
    return 0;
}

int32_t TakeoverExitStep() {
    auto& c = g_takeover.cursor;
    // With a start value of 40 the countdown reaches 0 after 40 calls, the 41st hides the windows,
    // and the 42nd reports the scene closed.
    if (c.exitCountdown < 0) return kTakeoverClosed;
    if (c.exitCountdown == 0) g_takeoverWindows.HideAll();
    --c.exitCountdown;
    return 0;
}

// Appends key's line 0 and, unless last, a line break.
std::size_t AppendTakeoverText(std::span<char> out, std::size_t at, const char* text) {
    const int32_t length = AppendSceneText(out, at, text, std::strlen(text));
    // When the append reports failure, writing goes on from the end of the text the buffer holds,
    // so the buffer must be terminated.
    return length >= 0 ? static_cast<std::size_t>(length) : std::strlen(out.data());
}

std::size_t AppendTakeoverLine(std::span<char> out, std::size_t at, const char* key, bool last) {
    at = AppendTakeoverText(out, at, TakeoverText(key));
    return last ? at : AppendTakeoverText(out, at, "\n");
}

// "[name]" of a part for the bonus notice.
std::size_t AppendTaggedTakeoverPart(std::span<char> out, std::size_t at, int32_t kind) {
    at = AppendTakeoverLine(out, at, "Com_LItemTag", true);
    const BoostPartRow* row = GetPartMasterRow(kind);
    const char* name = row != nullptr ? MasterText(row->texts[0]) : nullptr;
    // A part without a row or name leaves the two tag texts with nothing between them.
    if (name != nullptr) at = AppendTakeoverText(out, at, name);
    return AppendTakeoverLine(out, at, "Com_RItemTag", true);
}

}  // namespace

namespace pelk::takeover_sp {

void CursorInfo::Reset() {
    CursorBase::Reset();
    candidateCount = 0;
    savedCount = 0;
    exitCountdown = 0;
    exitState = 0;
    current = nullptr;
    tab = 0;
    limit = 0;
    total = 0;
}

}  // namespace pelk::takeover_sp

TakeoverScene& GetTakeoverScene() { return g_takeover; }

bool IsTakeoverExitCurrent() { return g_takeoverWindows.IsCurrent(kTakeoverWindowExit); }

int32_t TakeoverPageCount() {
    const int32_t count = g_takeover.cursor.candidateCount;
    // Rounds up, so one candidate more than a full page makes two pages. An empty list still
    // counts as one page, which keeps page 0 valid.
    return count > 0 ? (count + kTakeoverRowsPerPage - 1) / kTakeoverRowsPerPage : 1;
}

int32_t TakeoverReachableCount() {
    const auto& c = g_takeover.cursor;
    if (c.current == nullptr) return 0;
    // The part's own count is added back because the total already contains it: limit 10, total 8
    // and 3 chosen allow 5, unless fewer are free.
    return std::min(c.current->free, c.current->chosen + c.limit - c.total);
}

bool BuildTakeoverCandidates() {
    auto& c = g_takeover.cursor;
    int32_t n = 0;
    for (int32_t kind = 1; kind < kTakeoverPartKinds; ++kind) {
        TakeoverCandidate& candidate = g_takeover.candidates[static_cast<size_t>(kind)];
        if (candidate.free <= 0 || IsTakeoverExcluded(kind)) continue;
        // Tab 0 takes every category and tab t takes category t - 1. A part without a master row
        // has category -1 and so appears only under tab 0.
        if (c.tab != 0 && TakeoverCategoryOf(candidate) != c.tab - 1) continue;
        g_takeover.list[static_cast<size_t>(n++)] = &candidate;
    }
    // Only the first n entries are sorted, since the comparison follows the pointers and the rest
    // may be null or left from an earlier tab.
    std::stable_sort(g_takeover.list.begin(), g_takeover.list.begin() + n,
                     [](const TakeoverCandidate* a, const TakeoverCandidate* b) {
                         const int32_t ca = TakeoverCategoryOf(*a);
                         const int32_t cb = TakeoverCategoryOf(*b);
                         return ca != cb ? ca < cb : a->stockKind < b->stockKind;
                     });
    // A shorter tab would otherwise keep pointers of the longer one before it, and drawing relies
    // on null to end a page.
    std::fill(g_takeover.list.begin() + n, g_takeover.list.end(), nullptr);
    c.candidateCount = n;
    c.y = 0;
    c.page = 0;
    FollowTakeoverCursor();
    return n > 0;
}

void RecountTakeoverTotal() {
    int32_t total = 0;
    for (const TakeoverCandidate* slot : g_takeover.selection) {
        if (slot != nullptr) total += slot->chosen;
    }
    g_takeover.cursor.total = total;
}

bool CanChooseTakeoverPart(const TakeoverCandidate* candidate) {
    const auto& selection = g_takeover.selection;
    if (std::find(selection.begin(), selection.end(), candidate) != selection.end()) return true;
    return g_takeover.cursor.total < g_takeover.cursor.limit;
}

// Can be called repeatedly for the same part: a positive count adds it once to the first empty
// slot, and a zero count removes it if present.
void UpdateTakeoverSelection(TakeoverCandidate* candidate) {
    if (candidate == nullptr) return;
    auto& selection = g_takeover.selection;
    const auto at = std::find(selection.begin(), selection.end(), candidate);
    if (candidate->chosen > 0) {
        if (at != selection.end()) return;
        const auto empty = std::find(selection.begin(), selection.end(), nullptr);
        if (empty != selection.end()) *empty = candidate;
        return;
    }
    if (at == selection.end()) return;
    // The later entries move up to close the gap: A, B, C, null without B becomes A, C, null,
    // null. Free slots thus stay together at the end and the order of choice is kept.
    std::move(at + 1, selection.end(), at);
    selection.back() = nullptr;
}

void OpenTakeoverConfirm() {
    const auto& c = g_takeover.cursor;
    static char question[512];
    std::size_t at = 0;
    // The full limit is tested first, then an empty selection; what remains is a partly used
    // limit, which gets its own opening line.
    if (c.total == c.limit) {
        at = AppendTakeoverLine(question, at, "Takeover_Notice_03", false);
    } else if (c.total == 0) {
        at = AppendTakeoverLine(question, at, "Takeover_Notice_04", false);
        at = AppendTakeoverLine(question, at, "Takeover_Notice_02", false);
    } else {
        at = AppendTakeoverLine(question, at, "Takeover_Notice_05", false);
        at = AppendTakeoverLine(question, at, "Takeover_Notice_03", false);
    }
    AppendTakeoverLine(question, at, "Com_IsItOk", true);
    OpenNoticeDialog(kTakeoverQuestionStyle, question);
    g_takeoverWindows.SetCurrent(kTakeoverWindowConfirm);
}

void OpenTakeoverBonusNotice() {
    static char lines[3][256];
    for (int32_t i = 0; i < 3; ++i) {
        std::span<char> out = lines[i];
        // Two parts share a line: i = 0 takes kinds 81 and 82, i = 1 takes 83 and 84, and i = 2
        // takes 85 and 86.
        std::size_t at = AppendTaggedTakeoverPart(out, 0, kTakeoverBonusKinds[2 * i]);
        AppendTaggedTakeoverPart(out, at, kTakeoverBonusKinds[2 * i + 1]);
    }
    OpenGeneralDialog(kTakeoverNoticeStyle, TakeoverText("Takeover_Notice_07"), lines[0], lines[1], lines[2], 0, 0, 4,
                      kImSeConfirm, kImSeCancel, 0, 0, 0);
    g_takeoverWindows.HideAll();
    g_takeoverWindows.SetCurrent(kTakeoverWindowBonus);
}

void StartTakeoverExit() {
    auto& c = g_takeover.cursor;
    c.exitState = kTakeoverExitRunning;
    // Countdown and fade use the same 40 frames, so the windows are hidden only once the fade has
    // had its time.
    c.exitCountdown = kTakeoverExitFrames;
    g_takeoverWindows.SetCurrent(kTakeoverWindowExit);
    StartFadeToBlack(kTakeoverExitFrames);
}

bool StartTakeover() {
    auto& c = g_takeover.cursor;
    c.Reset();
    g_takeover.selection.fill(nullptr);
    g_takeover.list.fill(nullptr);
    // Set before the candidates are built, because FollowTakeoverCursor points at it when the list
    // is empty.
    g_takeover.placeholder = TakeoverCandidate{TakeoverText("Com_Blank"), TakeoverText("Com_Blank"), nullptr, -1, 0, 0};
    int32_t sum = 0;
    for (int32_t kind = 0; kind < kTakeoverPartKinds; ++kind) {
        const BoostPartRow* row = kind > 0 ? GetPartMasterRow(kind) : nullptr;
        TakeoverCandidate& candidate = g_takeover.candidates[static_cast<size_t>(kind)];
        // Starting from an empty candidate also clears the count chosen in an earlier run.
        candidate = TakeoverCandidate{};
        candidate.row = row;
        candidate.stockKind = kind;
        if (row != nullptr) {
            candidate.name = MasterText(row->texts[0]);
            candidate.description = MasterText(row->texts[4]);
        }
        candidate.free = GetFreePermanentPartCount(kind);
        if (!IsTakeoverExcluded(kind)) sum += candidate.free;
    }
    // The smallest bound wins: one clear with 30 free parts allows 5, with 3 free parts only 3.
    // The bound by slots ensures that single pieces of different parts still fit the selection.
    c.limit = std::min({sum, kTakeoverPartsPerClear * TakeoverLap(), kTakeoverSelectionSlots});

    // The table outlives a run of the scene, so shown marks and animations of the previous run are
    // cleared here.
    for (SceneWindowDef& row : g_takeoverRows) {
        row.shown = 0;
        ClearWindowAnim(row);
    }
    g_takeoverWindows.Init(g_takeoverRows, kTakeoverWindows, -1);
    c.tab = 0;
    // Tab 0 does not filter by category, so an empty result means that no part at all can be
    // carried over.
    if (BuildTakeoverCandidates()) {
        g_takeoverWindows.HideAll();
        g_takeoverWindows.Show(kTakeoverWindowList);
        g_takeoverWindows.SetCurrent(kTakeoverWindowList);
        g_takeoverWindows.StartPopIn(kTakeoverWindowList, kTakeoverPopInOffset);
        return true;
    }
    static char notice[256];
    std::size_t at = AppendTakeoverLine(notice, 0, "Takeover_Notice_01", false);
    AppendTakeoverLine(notice, at, "Takeover_Notice_02", true);
    OpenNoticeDialog(kTakeoverNoticeStyle, notice);
    g_takeoverWindows.Show(kTakeoverWindowEmpty);
    g_takeoverWindows.SetCurrent(kTakeoverWindowEmpty);
    // False does not end the scene: the notice still leads to the bonus notice or the exit, so
    // DrawTakeover has to keep running until it reports closed.
    return false;
}

int DrawTakeover() { return g_takeoverWindows.Draw() == kTakeoverClosed ? kTakeoverClosed : 0; }

void ApplyTakeover() {
    // The stock is reset before the chosen parts are added, so the reset cannot take them away
    // again. The counts come from the candidates' snapshot, not from the stock.
    ResetPartStock();
    ResetSkillProgramStockForNewLap();
    for (const TakeoverCandidate* slot : g_takeover.selection) {
        if (slot != nullptr && slot->chosen > 0) AddPartStock(slot->stockKind, slot->chosen);
    }
    // One of each bonus kind comes on top of the chosen parts and does not count toward the limit.
    if (TakeoverLap() >= kTakeoverBonusLap) {
        for (int32_t kind : kTakeoverBonusKinds) AddPartStock(kind, 1);
    }
    NotifyTacStageChanged();
    TacState& tac = GetTacState();
    // Tiers are checked from the lowest, and the first one with something missing sets the stage
    // just below it: at stage 4 with tier 3 incomplete the stage becomes 2. If nothing is missing,
    // the stage stays.
    for (int32_t tier = 1; tier <= tac.stage; ++tier) {
        if (CountTacTierMissing(tier) > 0) {
            SetTacStage(tac, tier - 1);
            break;
        }
    }
}
