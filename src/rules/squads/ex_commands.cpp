/*
 * Prices the EX actions and orders, carries out an order at once, and holds the single selection
 * that the EX-action window edits before it is committed. BeginExActionSelection has to come
 * first, because the toggle, the queries and the commit all work on the shared g_selection it
 * fills. Each toggle recomputes the budget from the starting tension, and CommitExActionSelection
 * then walks the selected entries and pays for them one by one.
 */
#include "rules/squads/ex_commands.h"

#include "data/squads/tag_dun.h"
#include "rules/pilots/pilot_values.h"
#include "rules/squad_queries.h"
#include "data/unit_dev_rules.h"

using rask::mt::TagDun;

namespace {

ExActionSelection g_selection;

bool InRange(int32_t i) { return i >= 0 && i < kExCommandCount; }

}  // namespace

int32_t GetExActionCost(int32_t i) { return InRange(i) ? ExCommandCosts[i].actionCost : 0; }
int32_t GetExOrderCost(int32_t i) { return InRange(i) ? ExCommandCosts[i].orderCost : 0; }
int32_t GetExOrderRange(int32_t i) { return InRange(i) ? ExCommandCosts[i].orderRange : 0; }

void IssueExOrder(TagDun* issuer, TagDun* target, int32_t order) {
    if (!IsActivePlayerTag(issuer)) return;
    if (target != nullptr) {
        switch (order) {
            case kExOrderFightUp:
                if (vela::mt::Coordinator* unit = target->Unit()) AddPilotWill(unit->pilot, 10);
                break;
            case kExOrderCountUp: AddTagTension(target, 2); break;
            case kExOrderActionUp: {
                uint32_t& flags = target->State().stateFlags;
                // Bits 3 and 4 hold a two-bit count, so 1 becomes 2; the mask keeps a carry out of
                // bit 5, which makes 3 wrap to 0.
                const uint32_t count = ((flags >> 3) + 1) & 3u;
                flags = (flags & ~0x18u) | count << 3;
                break;
            }
            default: break;
        }
    }
    // Payment sits outside the target check, so a null target or order 0 is charged as well; an
    // order outside 0..3 costs 0.
    PayTagTension(issuer, GetExOrderCost(order));
    NotifyCounterCommandForUnlocks(issuer, order, 0);
}

const ExActionSelection& GetExActionSelection() { return g_selection; }

void BeginExActionSelection(TagDun* tag) {
    g_selection = ExActionSelection{};
    g_selection.tag = tag;
    g_selection.startTension = g_selection.remainingTension = GetTagTension(tag);
    // Must be filled before the update below, which reads it to decide what is selectable.
    for (int32_t i = 0; i < kExCommandCount; ++i) g_selection.alreadyActive[i] = IsTagExActionActive(tag, i);
    UpdateExActionSelection();
}

void UpdateExActionSelection() {
    int32_t remaining = g_selection.startTension;
    for (int32_t i = 0; i < kExCommandCount; ++i) {
        if (g_selection.selected[i]) remaining -= GetExActionCost(i);
    }
    g_selection.remainingTension = remaining;
    for (int32_t i = 0; i < kExCommandCount; ++i) {
        // A selected action stays selectable with nothing left, or it could not be switched off
        // again. With 5 tension, selecting action 0 (cost 2) leaves 3, enough for any other;
        // adding action 1 leaves 1, which closes 2 and 3.
        g_selection.selectable[i] =
            !g_selection.alreadyActive[i] && (g_selection.selected[i] || remaining >= GetExActionCost(i));
    }
}

int32_t ToggleExActionSelection(int32_t i) {
    if (!InRange(i) || g_selection.alreadyActive[i] || !g_selection.selectable[i]) return -1;
    g_selection.selected[i] = !g_selection.selected[i];
    UpdateExActionSelection();
    return 0;
}

void CommitExActionSelection() {
    TagDun* tag = g_selection.tag;
    for (int32_t i = 0; i < kExCommandCount; ++i) {
        if (!g_selection.selected[i]) continue;
        if (IsActivePlayerTag(tag)) {
            SetTagExAction(tag, i);
            NotifyExtraActionsForUnlocks(tag, i, tag->State().exActionFlags);
        }
        PayTagTension(tag, GetExActionCost(i));
    }
}

bool IsExActionAlreadyActive(int32_t i) { return InRange(i) && g_selection.alreadyActive[i]; }
bool IsExActionSelected(int32_t i) { return InRange(i) && g_selection.selected[i]; }
bool IsExActionSelectable(int32_t i) { return InRange(i) && g_selection.selectable[i]; }

bool IsExActionUnaffordable(int32_t i) {
    return InRange(i) && !g_selection.alreadyActive[i] && !g_selection.selected[i] &&
           g_selection.remainingTension < GetExActionCost(i);
}

int32_t GetRemainingTension() { return g_selection.remainingTension; }
