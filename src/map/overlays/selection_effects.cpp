/*
 * Drives a fixed table of effect rows through one shared record, g_selection.
 * LoadSelectionEffectStep starts the rows on hold, one per call, and lets them go together;
 * DrawSelectionEffects then sets the loop flags, moves a running switch along and updates the
 * slots. Release is begun once and then stepped until it returns 1. ResetSelectionEffects has to
 * run before the group is loaded again, because release leaves the loaded count as it was.
 */
#include "map/overlays/selection_effects.h"

#include "draw2d/effect/effect_slots.h"

namespace {

struct SelectionEffectRow {
    int16_t id;
    int16_t loopStart;
    int16_t frameLimit;
};

// Choice k owns rows k, k + 5 and k + 10; row 15 is the switch effect, row 16 loops throughout.
constexpr SelectionEffectRow kSelectionRows[kSelectionEffectRows] = {
    {252, 0, 119}, {253, 0, 119}, {254, 0, 119}, {255, 0, 119}, {256, 0, 119},
    {259, 0, 479}, {260, 0, 479}, {261, 0, 479}, {262, 0, 479}, {263, 0, 479},
    {264, 0, 119}, {265, 0, 119}, {266, 0, 119}, {267, 0, 119}, {268, 0, 119},
    {257, 180, 180}, {258, 0, 0},
};
constexpr int32_t kSwitchRow = 15;
constexpr int32_t kSteadyRow = 16;
constexpr int32_t kSwitchTakesChoiceAfter = 44;  // switch-effect frames
constexpr int32_t kSwitchSettledAfter = 69;
constexpr int32_t kReleaseFrames = 5;

// The struct's own default would leave every slot at 0, while -1 is the mark for a row without an
// effect.
SelectionEffectGroup g_selection = [] {
    SelectionEffectGroup group;
    group.slots.fill(-1);
    return group;
}();

bool IsChoice(int32_t k) { return k >= 0 && k < kSelectionChoices; }

// The two special rows are tested first because 15 % 5 and 16 % 5 would otherwise tie them to
// choices 0 and 1. With choice 2 selected, rows 2, 7 and 12 loop.
bool RowLoops(int32_t row) {
    if (row == kSteadyRow) return true;
    if (row == kSwitchRow) return g_selection.switchState != 0;
    return row % kSelectionChoices == g_selection.selection;
}

// The switch effect finishes at its end while no switch runs, and its slot is then freed (or taken by another
// effect): a switch begun after that has no frame to follow and takes the next choice at once.
bool SwitchRowPlays() {
    const EffectSlot* slot = GetEffectSlot(g_selection.slots[kSwitchRow]);
    return slot != nullptr && slot->inUse != 0 && slot->state != kEffectStateFinishing &&
           slot->id == kSelectionRows[kSwitchRow].id;
}

void ForEachSlot(void (*action)(EffectSlot&)) {
    for (const int32_t n : g_selection.slots) {
        if (EffectSlot* slot = GetEffectSlot(n)) action(*slot);
    }
}

}  // namespace

const SelectionEffectGroup& GetSelectionEffectGroup() { return g_selection; }

// Only forgets the slots; stopping the effects is left to ReleaseSelectionEffectStep.
void ResetSelectionEffects() {
    g_selection.loaded = 0;
    g_selection.selection = 0;
    g_selection.nextSelection = 0;
    g_selection.switchState = 0;
    g_selection.releaseCountdown = 0;
    g_selection.slots.fill(-1);
}

void SetEffectSelection(int32_t k) {
    if (IsChoice(k)) g_selection.selection = k;
}

int32_t LoadSelectionEffectStep() {
    if (GetEffectPackageLoaderState() != kEffectLoaderIdle) return 0;
    // Reached on the first idle call after the last row was started: clearing every hold here
    // makes all rows begin at the same moment.
    if (g_selection.loaded == kSelectionEffectRows) {
        ForEachSlot([](EffectSlot& slot) { slot.hold = 0; });
        return 1;
    }
    const int32_t row = g_selection.loaded;
    const SelectionEffectRow& r = kSelectionRows[row];
    const int n = StartEffect(r.id, 1, 0.0f, 0.0f, 0.0f, 1, kSelectionEffectGroup, 0, -1, 0, nullptr, 1.0f, 255, 255,
                              255, 255);
    if (EffectSlot* slot = GetEffectSlot(n)) {
        slot->hold = 1;
        SetEffectFrame(n, 0);
        SetEffectLoopStart(n, r.loopStart);
        SetEffectFrameLimit(n, r.frameLimit);
    }
    // A row that could not start is stored as -1 and still counted, so one failure does not stall
    // the loading.
    g_selection.slots[static_cast<std::size_t>(row)] = GetEffectSlot(n) != nullptr ? n : -1;
    ++g_selection.loaded;
    return 0;
}

void DrawSelectionEffects() {
    for (int32_t row = 0; row < kSelectionEffectRows; ++row) {
        // The loop flag alone: the rows' frame limits stay.
        if (EffectSlot* slot = GetEffectSlot(g_selection.slots[static_cast<std::size_t>(row)])) {
            slot->loop = RowLoops(row) ? 1 : 0;
        }
    }
    if (g_selection.switchState != 0 && !SwitchRowPlays()) {
        g_selection.selection = g_selection.nextSelection;
        g_selection.switchState = 0;
    }
    const int switchFrame = GetEffectFrame(g_selection.slots[kSwitchRow]);
    // The new choice is taken at switch frame 45 and the switch ends at frame 70. The loop flags
    // were set above, so they follow a changed selection on the next call.
    if (g_selection.switchState == 1 && switchFrame > kSwitchTakesChoiceAfter) {
        g_selection.selection = g_selection.nextSelection;
        g_selection.switchState = 2;
    } else if (g_selection.switchState == 2 && switchFrame > kSwitchSettledAfter) {
        g_selection.switchState = 0;
    }
    UpdateEffectSlots(kSelectionEffectGroup);
}

// The visible choice stays until DrawSelectionEffects takes over nextSelection. A call during a
// running switch replaces the target and restarts the switch effect from frame 0.
void SwitchEffectSelection(int32_t k) {
    if (!IsChoice(k)) return;
    g_selection.nextSelection = k;
    g_selection.switchState = 1;
    SetEffectFrame(g_selection.slots[kSwitchRow], 0);
}

bool IsEffectSwitchIdle() { return g_selection.switchState == 0; }

// Clearing the loop flags lets the rows run towards their ends during the countdown.
void BeginReleaseSelectionEffects() {
    g_selection.releaseCountdown = kReleaseFrames;
    ForEachSlot([](EffectSlot& slot) { slot.loop = 0; });
}

int32_t ReleaseSelectionEffectStep() {
    if (g_selection.releaseCountdown == 0) return 1;
    // From 5, four calls return 0 and the fifth stops the remaining effects and returns 1.
    if (--g_selection.releaseCountdown != 0) return 0;
    for (int32_t& n : g_selection.slots) {
        if (GetEffectSlot(n) != nullptr) StopEffectSlot(n, 0);
        n = -1;
    }
    return 1;
}
