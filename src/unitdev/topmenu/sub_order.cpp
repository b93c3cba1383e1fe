/*
 * Lets the player assign pilots to four kinds of sub-order, then pays each assigned pilot's reward
 * once. The lasting record is a byte in the pilot's data holding kind, slot and two flags; the
 * slot table in g_subOrder is rebuilt from those bytes and must change together with them.
 * StartSubOrder sets up the state and windows, after which the top window leads to the pilot list
 * or to a run. A run goes through ExecuteSubOrder, which pays, marks the bytes and rebuilds the
 * table, and ends in the award notices before the top window returns.
 */
#include "unitdev/topmenu/sub_order.h"

#include <algorithm>

#include "app/progress/game_progress.h"
#include "data/lists/list_sort.h"
#include "data/progress_display.h"
#include "data/scenario/scenario_table.h"
#include "data/window_queries.h"
#include "data/windows/sort_rows.h"
#include "data/providers/im_resources.h"
#include "rules/pilots/pilot_values.h"
#include "ui/dialogs/disp_dialog.h"
#include "ui/key_help.h"
#include "unitdev/progress/production_unlocks.h"
#include "data/unlock_tracking.h"
#include "unitdev/scenes/scene_input.h"
#include "unitdev/topmenu/sub_order_panes.h"

using vela::mt::Coordinator;
using namespace unitdev_scene;

namespace {

// Reward per assigned pilot, early (scenario number below 40) then late, by kind.
constexpr int32_t kSubOrderRewards[8] = {20, 2, 500, 5000, 50, 2, 500, 10000};
constexpr int32_t kLateScenarioNumber = 40;
// The sound a run of the kind starts with.
constexpr int kKindSounds[kSubOrderKinds] = {11, 58, 59, 15};
constexpr int kSeFill = 25;
constexpr int kSeRunMode = 31;

// The unit sort keys each kind offers, in cycle order (-1 ends a list).
constexpr int32_t kSortKeys[kSubOrderKinds][5] = {
    {64, 65, 60, 66, -1},
    {64, 65, 60, 66, 68},
    {64, 65, 60, 66, 27},
    {64, 65, 60, 26, -1},
};
constexpr int32_t kPilotOrderKey = 60;
constexpr int32_t kMostKillsKey = 46;
constexpr int32_t kMostExpKey = 26;
constexpr int32_t kFewestKillsKey = 68;
constexpr int32_t kLeastExpKey = 70;

// The GameProgress byte that keeps the sort index for the next opening.
constexpr int kSortMemoryRow = 0;
constexpr int kSortMemoryColumn = 0;

// Pointer rectangles, x = px / 960 and y = py / 540 - 1.
constexpr float kTopItemTops[5] = {-0.75f, -0.57f, -0.4f, -0.21f, 0.03f};
constexpr float kTopItemHeight = 0.16f;
constexpr float kTopItemRight = 0.73f;
constexpr float kSubOrderRowPitch = 0.109f;
constexpr float kSubOrderRowTop = -0.47f;
constexpr float kRowRight = 0.92f;

// Shared by every window below; the input steps pass the current kind, cursor and slot table to
// one another through it.
SubOrderState g_subOrder;
SceneWindowSet g_subOrderWindows;
SceneWindowDef g_subOrderRows[kSubOrderWindowCount] = {
    {"KZFK_SubOrder_TOP", kSubOrderTopPanes, SubOrderTopInput},
    {"KZFK_SubOrder_TOP", kSubOrderSinglePanes, SubOrderSingleInput},
    {"KZFK_DL_Hanyo_SubOrder", kSubOrderRunPanes, SubOrderRunAllInput},
    {"KZFK_DL_Hanyo_SubOrder", kSubOrderRunPanes, SubOrderRunOneInput},
    {"KZFK_SubOrder_LIST", kSubOrderListPanes, SubOrderListInput},
    {"KZFK_SubOrder_LIST", kSubOrderSlotPanes, SubOrderSlotInput},
    {"KZFK_SubOrder_TOP", nullptr, SubOrderNoticeStep},
};

// Null when the unit has no pilot record; callers take that as a unit that cannot be assigned.
uint8_t* SubOrderByteOf(const Coordinator* unit) {
    PilotData* data = vela::mt::PilotRecordOf(unit);
    return data != nullptr ? &data->subOrder : nullptr;
}
// Zero means unassigned, otherwise the kind index plus one. The slot index sits from bit 3 upward,
// so kind 2 in slot 1 is stored as 1 << 3 | 3 = 11, plus any flags.
int32_t KindCode(uint8_t byte) { return byte & kSubOrderKindBits; }
int32_t SlotIndex(uint8_t byte) { return (byte & kSubOrderSlotBits) >> 3; }
// A slot can still point at a byte whose kind bits were just cleared. It then counts as unassigned
// here, although FirstFreeSubOrderSlot does not yet see it as free.
bool IsAssigned(const SubOrderSlot& slot) { return slot.byte != nullptr && KindCode(*slot.byte) != 0; }
bool IsPending(const SubOrderSlot& slot) { return IsAssigned(slot) && (*slot.byte & kSubOrderRewarded) == 0; }
// Expects both indexes in range; callers check the kind or sanitize the byte beforehand.
SubOrderSlot& SlotAt(int32_t kind, int32_t slot) {
    return g_subOrder.slots[static_cast<std::size_t>(kind)][static_cast<std::size_t>(slot)];
}

// Rows with five keys have no -1 and stop at the bound: kinds 0 and 3 give 4, kinds 1 and 2 give
// 5.
int32_t SortKeyCount(int32_t kind) {
    int32_t count = 0;
    while (count < 5 && kSortKeys[kind][count] >= 0) ++count;
    return count;
}
// Needed whenever the kind changes: index 4 is valid for kind 1 but becomes 3 for kind 0. On the
// run item, which is no kind, row 0 sets the limit.
void ClampSortIndex() {
    const int32_t last = SortKeyCount(IsSubOrderKind(g_subOrder.kind) ? g_subOrder.kind : 0) - 1;
    g_subOrder.sortIndex = std::clamp(g_subOrder.sortIndex, 0, last);
}
void SortPilotsBy(int32_t key) {
    if (g_subOrder.pilots != nullptr) SortUnitList(*g_subOrder.pilots, &UnitSortRows[static_cast<std::size_t>(key)], nullptr, 0);
}

bool HasPending(int32_t kind) {
    for (int32_t s = 0; s < kSubOrderSlots; ++s) {
        if (IsPending(SlotAt(kind, s))) return true;
    }
    return false;
}
// Also true for a kind out of range, since the search returns -1 for it as well.
bool AllRewarded(int32_t kind) { return FirstUnrewardedSubOrderSlot(kind) < 0; }
int32_t ListCount() { return g_subOrder.pilots != nullptr ? g_subOrder.pilots->Count() : 0; }
int32_t CursorIndex() { return g_subOrder.page * kSubOrderRowsPerPage + g_subOrder.row; }
void SetCursorIndex(int32_t index) {
    g_subOrder.page = index / kSubOrderRowsPerPage;
    g_subOrder.row = index % kSubOrderRowsPerPage;
}
// lastPageRows is stored one less than the real number of rows. An empty list therefore still
// gives 1, which keeps the cursor's modulo from dividing by zero.
int32_t RowsOnPage() { return g_subOrder.page == g_subOrder.lastPage ? g_subOrder.lastPageRows + 1 : kSubOrderRowsPerPage; }

// The slot the pilot of `byte` fills, or false.
bool FindSlotOf(const uint8_t* byte, int32_t& kind, int32_t& slot) {
    // The byte's address identifies the pilot. When nothing is found, kind and slot may hold
    // values past the end, so they are meaningful only after true.
    if (byte == nullptr) return false;
    for (kind = 0; kind < kSubOrderKinds; ++kind) {
        for (slot = 0; slot < kSubOrderSlots; ++slot) {
            if (SlotAt(kind, slot).byte == byte) return true;
        }
    }
    return false;
}

void RememberSortIndex() {
    GetGameProgress().intermissionValues8[kSortMemoryRow][kSortMemoryColumn] = static_cast<uint8_t>(g_subOrder.sortIndex);
}

void CloseRunOkButton() { DestroyOkButtonWindow(g_subOrder.okButton); }

void OpenRunAll() {
    g_subOrderWindows.Open(kSubOrderWinRunAll);
    // Any earlier button is destroyed first, as the assignment below would lose its pointer.
    CloseRunOkButton();
    g_subOrder.okButton = CreateOkButtonWindow(1, 0.0f);
}

// After a run: the top window shown, the award notices current.
void ShowNotices() {
    g_subOrderWindows.Show(kSubOrderWinTop);
    g_subOrderWindows.SetCurrent(kSubOrderWinNotices);
}

// The pilot at the list cursor fills or leaves a slot of the current kind.
void ChooseCursorPilot() {
    const int32_t kind = g_subOrder.kind;
    Coordinator* unit = GetSubOrderCursorUnit();
    uint8_t* byte = SubOrderByteOf(unit);
    // Refused when there is no pilot under the cursor or when each slot of the kind has already
    // paid out.
    if (!IsSubOrderKind(kind) || byte == nullptr || AllRewarded(kind)) {
        PlaySe(kImSeRefuse);
        return;
    }
    int32_t filledKind = 0;
    int32_t filledSlot = 0;
    // Choosing a pilot who already fills a slot of this kind withdraws him: his kind bits are
    // cleared, the slot emptied, the count given back and the gap closed.
    if (FindSlotOf(byte, filledKind, filledSlot) && filledKind == kind && IsAssigned(SlotAt(kind, filledSlot))) {
        *byte = static_cast<uint8_t>(*byte & ~kSubOrderKindBits);
        SlotAt(kind, filledSlot) = {};
        ++g_subOrder.remaining;
        CompactSubOrderSlots(kind);
    } else if (const int32_t free = FirstFreeSubOrderSlot(kind); free >= 0) {
        // A pilot assigned to another kind is moved here, because AssignSubOrderSlot releases his
        // old slot.
        AssignSubOrderSlot(unit, kind, free);
    } else {
        // With no slot free, the player picks which unrewarded assignment to replace.
        g_subOrder.slotCursor = FirstUnrewardedSubOrderSlot(kind);
        g_subOrderWindows.Open(kSubOrderWinSlot);
    }
    PlaySe(kImSeConfirm);
}

bool InRect(float x, float y, float left, float right, float top, float bottom) {
    return x > left && x < right && y > top && y < bottom;
}
// Shifts the pointer's x by one so that it is measured from the left edge, as the rectangles above
// are.
float PointerPlainX() { return PointerX() + 1.0f; }

void ChangeKindInList(int32_t step) {
    // Adding the number of kinds keeps the modulo positive: from kind 0, step -1 gives (0 - 1 + 4)
    // % 4 = 3.
    g_subOrder.kind = (g_subOrder.kind + step + kSubOrderKinds) % kSubOrderKinds;
    ClampSortIndex();
    ResortSubOrderList();
    PlaySe(kImSeMove);
}

void ChangePage(int32_t step) {
    // Pages stop at the ends rather than wrap, without a sound when nothing changes. The row is
    // then pulled back if the new page is shorter.
    const int32_t page = std::clamp(g_subOrder.page + step, 0, g_subOrder.lastPage);
    if (page == g_subOrder.page) return;
    g_subOrder.page = page;
    g_subOrder.row = std::min(g_subOrder.row, RowsOnPage() - 1);
    PlaySe(kImSeMove);
}

}  // namespace

SubOrderState& GetSubOrderState() { return g_subOrder; }
SceneWindowSet& GetSubOrderWindows() { return g_subOrderWindows; }

uint8_t GetRememberedSubOrderSortIndex() {
    return GetGameProgress().intermissionValues8[kSortMemoryRow][kSortMemoryColumn];
}

uint8_t SanitizeSubOrderByte(uint8_t byte) {
    // A byte whose kind or slot lies outside the table, such as kind code 5, loses its assignment
    // but keeps both flags. Later code can then index the table directly from the byte.
    const int32_t code = KindCode(byte);
    if (code > kSubOrderKinds || SlotIndex(byte) >= kSubOrderSlots) {
        return static_cast<uint8_t>(byte & (kSubOrderRewarded | kSubOrderSortieMark));
    }
    return byte;
}

bool StartSubOrder(CoordinatorListMng* pilots) {
    // Must precede the overwrite of the state, which holds the only pointer to the button used
    // here.
    CloseRunOkButton();
    g_subOrder = SubOrderState{};
    g_subOrder.pilots = pilots;
    g_subOrder.sortIndex = IsCursorMemoryEnabled() ? GetRememberedSubOrderSortIndex() : 0;
    // The remembered index may have been saved under a kind with more sort keys.
    ClampSortIndex();
    SortPilotsBy(kPilotOrderKey);
    // Takes pilots who are rewarded or carry the sortie mark off the caller's list, and works out
    // how many assignments remain.
    RebuildSubOrderSlots(true);
    g_subOrderWindows.Init(g_subOrderRows, kSubOrderWindowCount, -1);
    g_subOrderWindows.HideAll();
    g_subOrderWindows.Open(kSubOrderWinTop);
    return true;
}

void ResetSubOrder() {
    CloseRunOkButton();
    g_subOrder = SubOrderState{};
    g_subOrderWindows.HideAll();
    g_subOrderWindows.ClearCurrent();
}

int32_t DrawSubOrder() { return g_subOrderWindows.Draw(); }

Coordinator* GetSubOrderCursorUnit() {
    // The cursor can point past the list, for instance when the list is empty; the result is then
    // null.
    const int32_t index = CursorIndex();
    if (g_subOrder.pilots == nullptr || index < 0 || index >= g_subOrder.pilots->Count()) return nullptr;
    return static_cast<Coordinator*>(g_subOrder.pilots->GetAt(index));
}

void RebuildSubOrderSlots(bool recount) {
    // Rewarded pilots left the list at an earlier rebuild: they keep their slots.
    SubOrderSlot rewarded[kSubOrderMaxAssignments];
    // The table is emptied in full, with the rewarded slots set aside. They go back first, so
    // pilots still in the list cannot claim their places.
    int32_t rewardedCount = 0;
    for (auto& kind : g_subOrder.slots) {
        for (SubOrderSlot& slot : kind) {
            if (IsAssigned(slot) && (*slot.byte & kSubOrderRewarded) != 0) rewarded[rewardedCount++] = slot;
            slot = {};
        }
    }
    int32_t pending = 0;
    int32_t done = 0;
    for (int32_t i = 0; i < rewardedCount; ++i) {
        const uint8_t byte = *rewarded[i].byte;
        SubOrderSlot& slot = SlotAt(KindCode(byte) - 1, SlotIndex(byte));
        // If two rewarded pilots name the same slot, the first keeps it and the second is not
        // counted.
        if (slot.byte != nullptr) continue;
        slot = rewarded[i];
        ++done;
    }
    CoordinatorListMng* list = g_subOrder.pilots;
    // The index advances only when a unit is kept, since removing one moves the next unit into its
    // position.
    for (int32_t i = 0; list != nullptr && i < list->Count();) {
        Coordinator* unit = static_cast<Coordinator*>(list->GetAt(i));
        uint8_t* byte = SubOrderByteOf(unit);
        bool keep = byte != nullptr;
        if (byte != nullptr) {
            *byte = SanitizeSubOrderByte(*byte);
            // Whether the unit stays in the list is decided apart from its slot: a rewarded or
            // sortie-marked pilot can still claim a slot below before being removed.
            keep = (*byte & (kSubOrderRewarded | kSubOrderSortieMark)) == 0;
            if (const int32_t code = KindCode(*byte); code != 0) {
                SubOrderSlot& slot = SlotAt(code - 1, SlotIndex(*byte));
                if (slot.byte == nullptr) {
                    slot = {unit, byte};
                    ((*byte & kSubOrderRewarded) != 0 ? done : pending) += 1;
                } else if (slot.byte != byte) {  // (its own slot: kept from the previous table)
                    // Two pilots claim one slot: the later one is not assigned.
                    *byte = static_cast<uint8_t>(*byte & (kSubOrderRewarded | kSubOrderSortieMark));
                }
            }
        }
        if (keep) {
            ++i;
        } else {
            list->Remove(unit);
        }
    }
    g_subOrder.unitCount = ListCount();
    // Both values come from the last index, not the count, so an exactly full page does not
    // produce an empty page after it.
    g_subOrder.lastPage = std::max(g_subOrder.unitCount - 1, 0) / kSubOrderRowsPerPage;
    g_subOrder.lastPageRows = std::max(g_subOrder.unitCount - 1, 0) % kSubOrderRowsPerPage;
    // Assignments left are bounded by the pilots in the list and by the slots not yet paid, less
    // those pending. With 5 pilots, nothing paid and 2 pending, 3 remain.
    if (recount) g_subOrder.remaining = std::min(g_subOrder.unitCount, kSubOrderMaxAssignments - done) - pending;
}

// Puts the unit into the slot, or empties the slot when the unit is null or has no pilot record.
// The remaining count goes up for each assignment released and down for the new one, so replacing
// a pilot with an unassigned one, or moving a pilot into a free slot of another kind, leaves it
// unchanged.
void AssignSubOrderSlot(Coordinator* unit, int32_t kind, int32_t slot) {
    if (!IsSubOrderKind(kind) || slot < 0 || slot >= kSubOrderSlots) return;
    SubOrderSlot& target = SlotAt(kind, slot);
    // The previous holder loses his kind bits before the slot is reused; otherwise the next
    // rebuild would find two pilots claiming it.
    if (IsAssigned(target)) {
        *target.byte = static_cast<uint8_t>(*target.byte & ~kSubOrderKindBits);
        ++g_subOrder.remaining;
    }
    uint8_t* byte = SubOrderByteOf(unit);
    if (unit == nullptr || byte == nullptr) {
        target = {};
        CompactSubOrderSlots(kind);
        return;
    }
    int32_t otherKind = 0;
    int32_t otherSlot = 0;
    // The pilot may hold a slot elsewhere. That slot is emptied and its kind closed up, so no
    // pilot is listed twice.
    if (FindSlotOf(byte, otherKind, otherSlot) && !(otherKind == kind && otherSlot == slot)) {
        const bool wasAssigned = KindCode(*byte) != 0;
        SlotAt(otherKind, otherSlot) = {};
        CompactSubOrderSlots(otherKind);
        if (wasAssigned) ++g_subOrder.remaining;
    }
    target = {unit, byte};
    *byte = static_cast<uint8_t>((*byte & (kSubOrderRewarded | kSubOrderSortieMark)) | slot << 3 | (kind + 1));
    --g_subOrder.remaining;
}

// Closes one gap by moving each later pilot down a slot and rewriting the slot bits in his byte to
// match. With slot 0 empty and a pilot in slot 1, he moves to 0 and slot 1 is cleared. It stops at
// the first empty slot after the gap, and a gap in the last slot must be cleared by the caller.
void CompactSubOrderSlots(int32_t kind) {
    if (!IsSubOrderKind(kind)) return;
    for (int32_t i = 0; i < kSubOrderSlots - 1; ++i) {
        SubOrderSlot& here = SlotAt(kind, i);
        if (IsAssigned(here)) continue;
        SubOrderSlot& next = SlotAt(kind, i + 1);
        if (next.byte == nullptr) break;
        here = next;
        *here.byte = static_cast<uint8_t>((*here.byte & ~kSubOrderSlotBits) | i << 3);
        next = {};
    }
}

int32_t FirstFreeSubOrderSlot(int32_t kind) {
    if (!IsSubOrderKind(kind)) return -1;
    for (int32_t s = 0; s < kSubOrderSlots; ++s) {
        if (SlotAt(kind, s).byte == nullptr) return s;
    }
    return -1;
}

// Finds the first slot that is free or still unpaid. Paid slots come before it, so the slot window
// lets the player choose from this index on. -1 means that all are paid or the kind is invalid.
int32_t FirstUnrewardedSubOrderSlot(int32_t kind) {
    if (!IsSubOrderKind(kind)) return -1;
    for (int32_t s = 0; s < kSubOrderSlots; ++s) {
        const SubOrderSlot& slot = SlotAt(kind, s);
        if (slot.byte == nullptr || (*slot.byte & kSubOrderRewarded) == 0) return s;
    }
    return -1;
}

int32_t FirstPendingSubOrderKind() {
    for (int32_t kind = 0; kind < kSubOrderKinds; ++kind) {
        if (HasPending(kind)) return kind;
    }
    return -1;
}

int32_t GetSubOrderReward(int32_t code) {
    if (code < 1 || code > kSubOrderKinds) return 0;
    // A negative scenario number counts as 0 and so gives the early rewards.
    const int32_t number = std::max(GetScenarioNumber("_now_"), 0);
    // The late half starts four entries further on: code 4 reads entry 3 (5000) at scenario 39 and
    // entry 7 (10000) at scenario 40.
    return kSubOrderRewards[(number >= kLateScenarioNumber ? kSubOrderKinds : 0) + code - 1];
}

void ExecuteSubOrder() {
    const int32_t kind = g_subOrder.kind;
    if (!IsSubOrderKind(kind)) return;
    for (int32_t s = 0; s < kSubOrderSlots; ++s) {
        const SubOrderSlot& slot = SlotAt(kind, s);
        // Slots are kept without gaps, so the first empty one ends the kind.
        if (slot.byte == nullptr) break;
        // Skips slots paid in an earlier run, so a reward is not given twice.
        if (!IsPending(slot)) continue;
        const int32_t code = KindCode(*slot.byte);
        const int32_t reward = GetSubOrderReward(code);
        PilotObject* pilot = slot.unit != nullptr ? slot.unit->pilot : nullptr;
        switch (code - 1) {
            case 0: AddChips(reward, 0); break;
            case 1: AddKillCount(pilot, static_cast<uint16_t>(reward), 0); break;
            case 2: {
                AddPilotExp(pilot, static_cast<uint16_t>(reward));
                PilotObject* crew[kCrewCapacity] = {};
                // Crew members who pass the definition check each receive the full amount; it is
                // not shared out.
                const int32_t count = ListCrew(slot.unit, crew, false);
                for (int32_t c = 0; c < count; ++c) {
                    if (IsPilotDefinitionByte45Clear(crew[c]) != 0) AddPilotExp(crew[c], static_cast<uint16_t>(reward));
                }
                break;
            }
            case 3: AddMoney(reward, 0); break;
            default: break;
        }
        *slot.byte = static_cast<uint8_t>(*slot.byte | kSubOrderRewarded);
    }
    // Runs after the rewarded flags are set, so the paid pilots leave the list but keep their
    // slots. The remaining count is not redone, because paying turns pending slots into done ones
    // and frees none.
    RebuildSubOrderSlots(false);
    NotifySubOrderForUnlocks();
}

// Fills free slots of the current kind in the list's present order, passing over pilots who hold a
// slot of any kind. A stop condition ends the whole pass at the first pilot it meets, so it relies
// on the caller having sorted by kills.
void AutoAssignSubOrders(bool stopAtRank2, bool stopBelowRank2) {
    const int32_t kind = g_subOrder.kind;
    CoordinatorListMng* list = g_subOrder.pilots;
    if (!IsSubOrderKind(kind) || list == nullptr) return;
    for (int32_t i = 0; i < list->Count(); ++i) {
        const int32_t free = FirstFreeSubOrderSlot(kind);
        if (free < 0) return;
        Coordinator* unit = static_cast<Coordinator*>(list->GetAt(i));
        uint8_t* byte = SubOrderByteOf(unit);
        int32_t filledKind = 0;
        int32_t filledSlot = 0;
        if (byte == nullptr || FindSlotOf(byte, filledKind, filledSlot)) continue;
        // A unit without a pilot counts as below rank 2.
        const bool rank2 = unit->pilot != nullptr && IsPilotKillRank2(unit->pilot);
        if ((stopAtRank2 && rank2) || (stopBelowRank2 && !rank2)) return;
        AssignSubOrderSlot(unit, kind, free);
    }
}

void FillSubOrdersAutomatically() {
    struct Pass {
        int32_t kind;
        int32_t key;
        bool stopAtRank2;
        bool stopBelowRank2;
    };
    // Order decides who gets which kind. Kinds 3 and 0 first take rank-2 pilots from the top of
    // the kills order, then fill up by experience. Kind 1 takes pilots below rank 2 from the other
    // end, kind 2 those with the least experience, and the last pass gives kind 1 whoever is left.
    constexpr Pass kPasses[] = {
        {3, kMostKillsKey, false, true}, {3, kMostExpKey, false, false},    {0, kMostKillsKey, false, true},
        {0, kMostExpKey, false, false},  {1, kFewestKillsKey, true, false}, {2, kLeastExpKey, false, false},
        {1, kFewestKillsKey, false, false},
    };
    // Each pass sets the shared kind, which AutoAssignSubOrders reads, so the player's selection
    // is saved and put back. The list stays in the last pass's order until it is sorted again.
    const int32_t kept = g_subOrder.kind;
    for (const Pass& pass : kPasses) {
        g_subOrder.kind = pass.kind;
        SortPilotsBy(pass.key);
        AutoAssignSubOrders(pass.stopAtRank2, pass.stopBelowRank2);
    }
    g_subOrder.kind = kept;
}

void ResortSubOrderList() {
    if (g_subOrder.pilots == nullptr || !IsSubOrderKind(g_subOrder.kind)) return;
    // Noted before sorting so that the cursor can follow the same pilot to his new position. If he
    // is not found, it goes to the first row.
    const void* keep = GetSubOrderCursorUnit();
    ClampSortIndex();
    SetCurrentSortIndex(g_subOrder.kind);
    SortPilotsBy(kSortKeys[g_subOrder.kind][g_subOrder.sortIndex]);
    const int32_t at = keep != nullptr ? g_subOrder.pilots->IndexOf(keep) : 0;
    SetCursorIndex(std::max(at, 0));
}

// ---- the windows ----

int32_t SubOrderTopInput() {
    // The run item exists only while something is pending. If the cursor was on it when the last
    // pending order went, it returns to the first kind.
    const int32_t items = FirstPendingSubOrderKind() >= 0 ? kSubOrderKinds + 1 : kSubOrderKinds;
    if (g_subOrder.kind >= items) g_subOrder.kind = 0;
    bool confirm = Pressed(kActionOk);
    if (Repeat(kActionUp) || Repeat(kActionDown)) {
        const int32_t step = Repeat(kActionUp) ? -1 : 1;
        g_subOrder.kind = (g_subOrder.kind + step + items) % items;
        PlaySe(kImSeMove);
        return 0;
    }
    if (Pressed(kActionSuborderFill)) {
        // The automatic fill needs both an assignment left to give and a pilot in the list.
        if (g_subOrder.remaining > 0 && ListCount() > 0) {
            PlaySe(kSeFill);
            FillSubOrdersAutomatically();
            PlaySe(kImSeConfirm);
        } else {
            PlaySe(kImSeRefuse);
        }
        return 0;
    }
    if (Pressed(kActionCancel)) {
        PlaySe(kImSeCancel);
        // Leaving by Cancel is the point where the sort index is stored for the next opening.
        RememberSortIndex();
        return -2;
    }
    if (Pressed(kActionStart)) {
        PlaySe(kSeRunMode);
        g_subOrder.runMode = !g_subOrder.runMode;
        return 0;
    }
    if (Pressed(kActionHelp)) {
        OpenHelpMessage("KHKW_IM_SUBORDER_TOP");
        return 0;
    }
    // The pointer is ignored in a frame where OK was pressed. Hovering moves the selection, and a
    // click both selects the item under the pointer and confirms it.
    if (!confirm && (Moved() || Clicked())) {
        const float x = PointerPlainX();
        const float y = PointerY();
        for (int32_t i = 0; i < items; ++i) {
            if (!InRect(x, y, 0.0f, kTopItemRight, kTopItemTops[i], kTopItemTops[i] + kTopItemHeight)) continue;
            if (i != g_subOrder.kind) {
                g_subOrder.kind = i;
                PlaySe(kImSeMove);
            }
            confirm = Clicked();
            break;
        }
    }
    if (!confirm) return 0;
    if (g_subOrder.kind == kSubOrderRunItem) {
        g_subOrderWindows.HideAll();
        // The run item is not a kind, so the first pending kind replaces it before the sound table
        // is indexed. One exists, because the item is offered only then.
        g_subOrder.kind = FirstPendingSubOrderKind();
        if (g_subOrder.runMode) {
            g_subOrderWindows.Open(kSubOrderWinSingle);
        } else {
            PlaySe(kKindSounds[g_subOrder.kind]);
            OpenRunAll();
        }
        PlaySe(kImSeConfirm);
        g_subOrder.row = g_subOrder.page = 0;
        return 0;
    }
    if (AllRewarded(g_subOrder.kind) || ListCount() == 0) {
        PlaySe(kImSeRefuse);
        return 0;
    }
    g_subOrderWindows.HideAll();
    g_subOrderWindows.Open(kSubOrderWinList);
    PlaySe(kImSeConfirm);
    ClampSortIndex();
    ResortSubOrderList();
    // Sorting keeps the cursor on its pilot, so it is reset afterwards to open the list at the
    // first row.
    g_subOrder.row = g_subOrder.page = 0;
    return 0;
}

int32_t SubOrderSingleInput() {
    if (!IsSubOrderKind(g_subOrder.kind)) g_subOrder.kind = 0;
    if (Repeat(kActionUp) || Repeat(kActionDown)) {
        const int32_t step = Repeat(kActionUp) ? -1 : 1;
        g_subOrder.kind = (g_subOrder.kind + step + kSubOrderKinds) % kSubOrderKinds;
        PlaySe(kImSeMove);
    } else if (Pressed(kActionOk)) {
        // The cursor also stops on kinds with nothing to pay; confirming one of those is refused.
        if (HasPending(g_subOrder.kind)) {
            g_subOrderWindows.HideAll();
            g_subOrderWindows.Open(kSubOrderWinRunOne);
            PlaySe(kKindSounds[g_subOrder.kind]);
        } else {
            PlaySe(kImSeRefuse);
        }
    } else if (Pressed(kActionCancel)) {
        PlaySe(kImSeCancel);
        // Puts the top window's cursor back on the item that led here.
        g_subOrder.kind = kSubOrderRunItem;
        g_subOrderWindows.ShowOnly(kSubOrderWinTop);
    } else if (Pressed(kActionHelp)) {
        OpenHelpMessage("KHKW_IM_SUBORDER_SINGLE");
    }
    return 0;
}

int32_t SubOrderRunAllInput() {
    KZT_UIT_OkButton* button = g_subOrder.okButton;
    if (button != nullptr) button->Update(0);
    const bool buttonPressed = button != nullptr && button->firstClicked != 0;
    // Cancel proceeds just like OK: once the run window is open, the kind shown is paid either
    // way.
    if (!Pressed(kActionOk) && !Pressed(kActionCancel) && !buttonPressed) return 0;
    // Clearing the click makes one press pay one kind, as the window stays open for the next
    // pending kind.
    if (button != nullptr) button->firstClicked = 0;
    ExecuteSubOrder();
    if (const int32_t next = FirstPendingSubOrderKind(); next >= 0) {
        g_subOrder.kind = next;
        PlaySe(kKindSounds[next]);
        return 0;
    }
    // With everything paid, the cursor goes to the first kind that still has a free slot, or to
    // kind 0 if there is none.
    g_subOrder.kind = 0;
    for (int32_t kind = 0; kind < kSubOrderKinds; ++kind) {
        if (FirstFreeSubOrderSlot(kind) >= 0) {
            g_subOrder.kind = kind;
            break;
        }
    }
    g_subOrderWindows.Hide(kSubOrderWinRunAll);
    ShowNotices();
    CloseRunOkButton();
    return 0;
}

int32_t SubOrderRunOneInput() {
    if (!Pressed(kActionOk) && !Pressed(kActionCancel)) return 0;
    ExecuteSubOrder();
    g_subOrderWindows.Hide(kSubOrderWinRunOne);
    // Control returns to the choice of kind while others are pending; the notices wait until the
    // last one is paid.
    if (FirstPendingSubOrderKind() < 0) {
        g_subOrder.kind = 0;
        ShowNotices();
    } else {
        g_subOrderWindows.Open(kSubOrderWinSingle);
    }
    return 0;
}

int32_t SubOrderNoticeStep() {
    if (StepAwardNotices()) g_subOrderWindows.SetCurrent(kSubOrderWinTop);
    return 0;
}

int32_t SubOrderListInput() {
    const int32_t count = ListCount();
    if (Repeat(kActionPrevCatPage) || Repeat(kActionNextCatPage)) {
        ChangeKindInList(Repeat(kActionPrevCatPage) ? -1 : 1);
        return 0;
    }
    if (Repeat(kActionPrevious) || Repeat(kActionNext)) {
        const int32_t keys = SortKeyCount(g_subOrder.kind);
        // Adding the key count lets Previous wrap from the first key to the last: with 4 keys, (0
        // - 1 + 4) % 4 = 3.
        g_subOrder.sortIndex = (g_subOrder.sortIndex + (Repeat(kActionPrevious) ? -1 : 1) + keys) % keys;
        PlaySe(kImSeMove);
        ResortSubOrderList();
        return 0;
    }
    if (Repeat(kActionLeft) || Wheel() > 0) {
        ChangePage(-1);
        return 0;
    }
    if (Repeat(kActionRight) || Wheel() < 0) {
        ChangePage(1);
        return 0;
    }
    if (Repeat(kActionUp) || Repeat(kActionDown)) {
        const int32_t rows = RowsOnPage();
        g_subOrder.row = (g_subOrder.row + (Repeat(kActionUp) ? -1 : 1) + rows) % rows;
        PlaySe(kImSeMove);
        return 0;
    }
    if (Pressed(kActionStart)) {
        PlaySe(kImSeMove);
        // Jumps to the last pilot from the first row, and to the first from anywhere else. An
        // empty list stays at 0.
        SetCursorIndex(CursorIndex() == 0 ? std::max(count - 1, 0) : 0);
        return 0;
    }
    if (Pressed(kActionOk)) {
        ChooseCursorPilot();
        return 0;
    }
    if (Pressed(kActionCancel)) {
        PlaySe(kImSeCancel);
        g_subOrderWindows.ShowOnly(kSubOrderWinTop);
        return 0;
    }
    if (Pressed(kActionSpecial2)) {
        // The -3 result is given only with a pilot under the cursor, so GetSubOrderCursorUnit is
        // not null at that point.
        if (GetSubOrderCursorUnit() == nullptr) return 0;
        PlaySe(kImSeConfirm);
        return -3;
    }
    if (Pressed(kActionHelp)) {
        OpenHelpMessage("KHKW_IM_SUBORDER_PILOT");
        return 0;
    }
    if (!Moved() && !Clicked()) return 0;
    const float x = PointerPlainX();
    const float y = PointerY();
    // Clicks in this strip belong to the two page arrows, and nothing below is tested, even when
    // the click falls between them.
    if (Clicked() && y > -0.81f && y < -0.72f) {
        if (x > 0.65f && x < 0.72f) ChangePage(-1);
        if (x > 0.87f && x < 0.94f) ChangePage(1);
        return 0;
    }
    const int32_t rows = RowsOnPage();
    // An empty list still reports one row, so the count check keeps the pointer from selecting it.
    for (int32_t i = 0; i < rows && CursorIndex() < count; ++i) {
        if (!InRect(x, y, 0.0f, kRowRight, kSubOrderRowPitch * i + kSubOrderRowTop, kSubOrderRowPitch * (i + 1) + kSubOrderRowTop)) continue;
        if (g_subOrder.page * kSubOrderRowsPerPage + i >= count) break;
        if (i != g_subOrder.row) {
            g_subOrder.row = i;
            PlaySe(kImSeMove);
        }
        // The row is set before this call, since ChooseCursorPilot acts on the cursor and not on
        // the pointer.
        if (Clicked()) ChooseCursorPilot();
        break;
    }
    return 0;
}

int32_t SubOrderSlotInput() {
    const int32_t kind = g_subOrder.kind;
    // Slots before this one are already paid and cannot be replaced, so both the cursor and the
    // pointer stay from here on.
    const int32_t first = std::max(FirstUnrewardedSubOrderSlot(kind), 0);
    const int32_t span = kSubOrderSlots - first;
    int32_t chosen = -1;
    if (Repeat(kActionUp) || Repeat(kActionDown)) {
        const int32_t step = Repeat(kActionUp) ? -1 : 1;
        // Wraps within the replaceable slots alone: with first = 1 and the cursor on 1, Up leads
        // to the last slot and not to 0.
        g_subOrder.slotCursor = first + (g_subOrder.slotCursor - first + step + span) % span;
        PlaySe(kImSeMove);
        return 0;
    }
    if (Pressed(kActionOk)) {
        chosen = g_subOrder.slotCursor;
    } else if (Pressed(kActionCancel)) {
        PlaySe(kImSeCancel);
        g_subOrderWindows.Hide(kSubOrderWinSlot);
        g_subOrderWindows.SetCurrent(kSubOrderWinList);
        return 0;
    } else if (Pressed(kActionHelp)) {
        OpenHelpMessage("KHKW_IM_SUBORDER_PILOT");
        return 0;
    } else if (Clicked()) {
        const float x = PointerPlainX();
        const float y = PointerY();
        for (int32_t j = first; j < kSubOrderSlots; ++j) {
            if (InRect(x, y, 1.12f, 1.89f, 0.18f * j - 0.14f, 0.18f * j - 0.04f)) chosen = j;
        }
    }
    // Covers the case of no choice, where chosen is still -1, as well as a cursor standing on a
    // paid slot.
    if (chosen < first) return 0;
    // The pilot replaced stays in the list without an assignment and can be chosen again.
    AssignSubOrderSlot(GetSubOrderCursorUnit(), kind, chosen);
    PlaySe(kImSeConfirm);
    g_subOrderWindows.Hide(kSubOrderWinSlot);
    g_subOrderWindows.SetCurrent(kSubOrderWinList);
    return 0;
}
