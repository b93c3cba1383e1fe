// The panes of the sub-order scene's windows: the top and single-run texts with the counts, the item cursor, the
// remaining-count elements, the pilot list with the kind's five slots, the row and slot cursors, and the run dialog
// with what each pilot's reward brings.
#include "unitdev/topmenu/sub_order_panes.h"

#include <algorithm>

#include "base/design_screen.h"
#include "data/window_queries.h"
#include "intermission/scenekit/pane_draw_context.h"
#include "rules/providers/text_table.h"
#include "rules/pilots/pilot_values.h"
#include "unitdev/topmenu/sub_order.h"

namespace {

constexpr float kItemPitch = 232.0f;
constexpr float kRowCursorPitch = 58.86f;   // 0.109 of the half height
constexpr float kSlotPitch = 97.2f;   // 0.18 of the half height
constexpr int32_t kKillsCap = 9999;
constexpr int32_t kMoneyCap = 99999999;
constexpr uint16_t kRewardedAlpha = 127;

constexpr const char* kKindTitles[kSubOrderKinds] = {"SubOrder_T_Run", "SubOrder_P_Run", "SubOrder_S_Run",
                                                     "SubOrder_F_Run"};
constexpr const char* kKindNotices[kSubOrderKinds] = {"SubOrder_T_Notice", "SubOrder_P_Notice", "SubOrder_S_Notice",
                                                      "SubOrder_F_Notice"};
constexpr const char* kKindGets[kSubOrderKinds] = {"SubOrder_T_Get", "SubOrder_P_Get", "SubOrder_S_Get",
                                                   "SubOrder_F_Get"};
// The fixed user data of the remaining-count and fixed panes' elements.
int32_t g_remainingDataA[4] = {1, 1, 27, 1};
int32_t g_remainingDataB[4] = {1, 1, 12, 1};
int32_t g_fixedData[4] = {1, 1, 1, 1};

float Pixels(float pixels) { return 2.0f * pixels / static_cast<float>(kDesignHeight); }
const SubOrderSlot& Slot(int32_t kind, int32_t slot) {
    return GetSubOrderState().slots[static_cast<std::size_t>(kind)][static_cast<std::size_t>(slot)];
}
bool Rewarded(const SubOrderSlot& slot) { return slot.byte != nullptr && (*slot.byte & kSubOrderRewarded) != 0; }
int32_t FreeSlots(int32_t kind) {
    int32_t free = 0;
    for (int32_t s = 0; s < kSubOrderSlots; ++s) free += Slot(kind, s).byte == nullptr ? 1 : 0;
    return free;
}
bool EveryKindRewarded() {
    for (int32_t kind = 0; kind < kSubOrderKinds; ++kind) {
        if (FirstUnrewardedSubOrderSlot(kind) >= 0) return false;
    }
    return true;
}
const char* PilotNameOf(const vela::mt::Coordinator* unit) {
    const PilotObject* pilot = unit != nullptr ? unit->pilot : nullptr;
    return pilot != nullptr ? GetPilotName(pilot) : nullptr;
}
int32_t PilotLevelOf(const vela::mt::Coordinator* unit) {
    const PilotData* data = vela::mt::PilotRecordOf(unit);
    return data != nullptr ? data->level : 0;
}

// Text 0: the window's text; numbers 0..2: pilots, the 20 assignments, remaining.
void DrawCounts(PaneDrawContext& ctx) {
    const SubOrderState& s = GetSubOrderState();
    ctx.DrawNumberRecordValue(s.unitCount, 0);
    ctx.DrawNumberRecordValue(kSubOrderMaxAssignments, 1);
    ctx.DrawNumberRecordValue(s.remaining, 2);
}
const char* RunItemText() { return GetSubOrderState().runMode ? "SubOrder_Text_02" : "SubOrder_Text_01"; }

// Image sub-parts of the top windows: 0..3 the kind tabs (state 1 selected), 4 the run item's state (1 run mode),
// 15 and 16 the remaining-count frames; element k x 5 + s the portrait of kind k's slot s.
constexpr int kKindTabImage = 0;
constexpr int kRunItemImage = 4;
constexpr int kRemainingImageA = 15;
constexpr int kRemainingImageB = 16;
constexpr uint16_t kOtherKindAlpha = 128;
constexpr uint16_t kOtherKindRewardedAlpha = 64;
constexpr uint16_t kDimmedBrightness = 128;
// Image sub-parts of the list: 0..2 the sort-key tabs (state 1 the current key), 3 a row's assignment mark (state =
// the kind + 1 the pilot fills, dimmed for another kind); text 18 the reward column's "Com_Plus". The run dialog's
// image sub-part s: slot s's ace marks (state = marks - 1).
constexpr int kSortTabImage = 0;
constexpr int kSortTabs = 3;
constexpr int kAssignmentImage = 3;
constexpr int kAceMarkImage = 0;

uint16_t FullAlpha() { return 255; }

// The five portraits of every kind: a slot's pilot at `alpha(kind, rewarded)`.
template <typename Alpha>
void DrawSlotPortraits(PaneDrawContext& ctx, Alpha alpha) {
    DrawParam* param = ctx.Param();
    const uint16_t saved = param->alpha;
    const uint32_t flags = param->flags;
    for (int32_t kind = 0; kind < kSubOrderKinds; ++kind) {
        for (int32_t slot = 0; slot < kSubOrderSlots; ++slot) {
            const SubOrderSlot& entry = Slot(kind, slot);
            if (entry.byte == nullptr) continue;
            param->alpha = alpha(kind, Rewarded(entry));
            param->flags |= drawflag::kAlpha;
            ctx.DrawUnitPilotIdElement(entry.unit, 0, kind * kSubOrderSlots + slot);
        }
    }
    param->alpha = saved;
    param->flags = flags;
}

// The kind tabs, the current one selected (or, with `brightness`, at full brightness and the others at half).
void DrawKindTabs(PaneDrawContext& ctx, int32_t current, bool brightness) {
    for (int32_t kind = 0; kind < kSubOrderKinds; ++kind) {
        const bool selected = kind == current;
        if (brightness && !selected) ctx.BeginDim();
        ctx.DrawImage(brightness || !selected ? 0 : 1, kKindTabImage + kind, false);
        if (brightness && !selected) ctx.EndDim();
    }
}

// Images 15 and 16 at brightness 256, or 128 when nothing remains to assign.
void DrawRemainingImages(PaneDrawContext& ctx) {
    DrawParam* param = ctx.Param();
    const DrawParam saved = *param;
    param->flags |= drawflag::kBrightness;
    param->brightness = GetSubOrderState().remaining == 0 ? kDimmedBrightness : 256;
    ctx.DrawImage(0, kRemainingImageA, false);
    ctx.DrawImage(0, kRemainingImageB, false);
    *param = saved;
}

}  // namespace

void DrawSubOrderTopPane(SkinRecord sub, DrawParam* param) {
    PaneDrawContext ctx(sub, param);
    const SubOrderState& s = GetSubOrderState();
    if (EveryKindRewarded()) {
        ctx.DrawText("SubOrder_Text_03", 0, 0, true);
    } else if (s.unitCount == 0) {
        ctx.DrawText("SubOrder_Text_04", 0, 0, true);
    } else if (s.kind == kSubOrderRunItem) {
        ctx.DrawText(RunItemText(), 0, 0, true);
    } else if (IsSubOrderKind(s.kind)) {
        ctx.DrawFormatted(kKindNotices[s.kind], static_cast<uint32_t>(GetSubOrderReward(s.kind + 1)), 0, 0, true);
    }
    DrawKindTabs(ctx, s.kind, false);
    ctx.DrawImage(s.runMode ? 1 : 0, kRunItemImage, false);
    DrawSlotPortraits(ctx, [](int32_t, bool rewarded) { return rewarded ? kRewardedAlpha : FullAlpha(); });
    DrawCounts(ctx);
    DrawRemainingImages(ctx);
}

void DrawSubOrderKindPane(SkinRecord sub, DrawParam* param) {
    PaneDrawContext ctx(sub, param);
    const int32_t kind = GetSubOrderState().kind;
    ctx.DrawText(IsSubOrderKind(kind) ? kKindTitles[kind] : RunItemText(), 0, 0, true);
    DrawKindTabs(ctx, kind, true);
    DrawSlotPortraits(ctx, [kind](int32_t owner, bool rewarded) {
        if (owner == kind) return rewarded ? kRewardedAlpha : FullAlpha();
        return rewarded ? kOtherKindRewardedAlpha : kOtherKindAlpha;
    });
    DrawCounts(ctx);
    DrawRemainingImages(ctx);
}

void DrawSubOrderItemCursorPane(SkinRecord sub, DrawParam* param) {
    const int32_t kind = GetSubOrderState().kind;
    if (!IsSubOrderKind(kind)) return;
    PaneDrawContext ctx(sub, param);
    ctx.DrawShiftedImage(kind, Pixels(kItemPitch));
}

void DrawSubOrderRemainingPane(SkinRecord sub, DrawParam* param) {
    PaneDrawContext ctx(sub, param);
    if (GetSubOrderState().remaining == 0) ctx.BeginDim();
    ctx.DrawElementWithData(g_remainingDataA, 0, 0);
    ctx.DrawElementWithData(g_remainingDataB, 0, 1);
}

void DrawSubOrderFixedPane(SkinRecord sub, DrawParam* param) {
    PaneDrawContext ctx(sub, param);
    ctx.DrawElementWithData(g_fixedData, 0, 0);
    ctx.DrawElementWithData(g_fixedData, 0, 1);
}

// Text 0 the header; texts 1..5 the slots and numbers 0..4 their levels; number 5 the page, 6 the reward; texts
// 6..17 the rows and numbers 7..18 their levels (kills for kind 1).
void DrawSubOrderListPane(SkinRecord sub, DrawParam* param) {
    PaneDrawContext ctx(sub, param);
    const SubOrderState& s = GetSubOrderState();
    if (!IsSubOrderKind(s.kind)) return;
    const int32_t free = FreeSlots(s.kind);
    if (GetSubOrderWindows().IsCurrent(kSubOrderWinSlot)) {
        ctx.DrawText("SubOrder_Text_06", 0, 0, true);
    } else if (free == 0) {
        ctx.DrawText("SubOrder_Text_05", 0, 0, true);
    } else {
        ctx.DrawFormatted("SubOrder_Num_01", static_cast<uint32_t>(free), 0, 0, true);
    }
    const uint16_t alpha = param->alpha;
    for (int32_t slot = 0; slot < kSubOrderSlots; ++slot) {
        const SubOrderSlot& entry = Slot(s.kind, slot);
        param->alpha = Rewarded(entry) ? kRewardedAlpha : alpha;
        const char* name = PilotNameOf(entry.unit);
        if (entry.byte == nullptr) {
            ctx.DrawText("Com_Bar5", 1 + slot, 0, true);
        } else {
            ctx.DrawText(name != nullptr ? name : "", 1 + slot, 0, false);
            ctx.DrawNumberRecordValue(PilotLevelOf(entry.unit), slot);
        }
    }
    param->alpha = alpha;
    ctx.DrawNumberRecordValue(s.page + 1, 5);
    ctx.DrawNumberRecordValue(GetSubOrderReward(s.kind + 1), 6);
    ctx.DrawText("Com_Plus", 18, 0, true);
    for (int32_t tab = 0; tab < kSortTabs; ++tab) ctx.DrawImage(tab == s.sortIndex ? 1 : 0, kSortTabImage + tab, false);
    for (int32_t row = 0; row < kSubOrderRowsPerPage; ++row) {
        const int32_t index = s.page * kSubOrderRowsPerPage + row;
        if (s.pilots == nullptr || index >= s.pilots->Count()) break;
        const auto* unit = static_cast<const vela::mt::Coordinator*>(s.pilots->GetAt(index));
        const char* name = PilotNameOf(unit);
        ctx.DrawText(name != nullptr ? name : "", 6 + row, 0, false);
        const PilotData* data = vela::mt::PilotRecordOf(unit);
        const int32_t value = s.kind == 1 && data != nullptr ? data->killCount : PilotLevelOf(unit);
        ctx.DrawNumberRecordValue(value, 7 + row);
        // The assignment mark: the kind the pilot fills, dimmed unless it is the current one.
        const int32_t assigned = data != nullptr ? (data->subOrder & 0x7) - 1 : -1;
        if (!IsSubOrderKind(assigned)) continue;
        const DrawParam saved = *param;
        param->y += Pixels(kRowCursorPitch) * static_cast<float>(row);
        if (assigned != s.kind) ctx.BeginDim();
        ctx.DrawImage(assigned + 1, kAssignmentImage, false);
        *param = saved;
    }
}

void DrawSubOrderRowCursorPane(SkinRecord sub, DrawParam* param) {
    PaneDrawContext ctx(sub, param);
    ctx.DrawShiftedImage(GetSubOrderState().row, Pixels(kRowCursorPitch));
}

void DrawSubOrderSlotCursorPane(SkinRecord sub, DrawParam* param) {
    PaneDrawContext ctx(sub, param);
    ctx.DrawShiftedImage(GetSubOrderState().slotCursor, Pixels(kSlotPitch));
}

// Text 0 the kind's get text; texts 1..5 the slots' pilots and numbers 0..4 what the reward brings; number 5 the sum.
void DrawSubOrderRunPane(SkinRecord sub, DrawParam* param) {
    PaneDrawContext ctx(sub, param);
    const int32_t kind = GetSubOrderState().kind;
    if (!IsSubOrderKind(kind)) return;
    const int32_t reward = GetSubOrderReward(kind + 1);
    int32_t sum = 0;
    const uint16_t alpha = param->alpha;
    for (int32_t slot = 0; slot < kSubOrderSlots; ++slot) {
        const SubOrderSlot& entry = Slot(kind, slot);
        if (entry.byte == nullptr) break;
        param->alpha = Rewarded(entry) ? kRewardedAlpha : alpha;
        const char* name = PilotNameOf(entry.unit);
        ctx.DrawText(name != nullptr ? name : "", 1 + slot, 0, false);
        const PilotData* data = vela::mt::PilotRecordOf(entry.unit);
        int32_t value = reward;
        if (kind == 1 && data != nullptr) {
            value = std::min(data->killCount + reward, kKillsCap);
            // The ace marks of the kill-rank thresholds the kills reach.
            int32_t thresholds[2] = {0, 0};
            GetUnitKillRankThresholds(const_cast<vela::mt::Coordinator*>(entry.unit), thresholds);
            int32_t marks = 0;
            for (int32_t threshold : thresholds) marks += threshold > 0 && value >= threshold ? 1 : 0;
            if (marks > 0) ctx.DrawImage(marks - 1, kAceMarkImage + slot, false);
        }
        if (kind == 2 && data != nullptr) value = std::min(data->experience + reward, kExpMax);
        ctx.DrawNumberRecordValue(value, slot);
        if (!Rewarded(entry)) sum += reward;
    }
    param->alpha = alpha;
    const bool summed = kind == 0 || kind == 3;
    if (summed) ctx.DrawNumberRecordValue(std::min(sum, kMoneyCap), 5);
    ctx.DrawFormatted(kKindGets[kind], static_cast<uint32_t>(summed ? std::min(sum, kMoneyCap) : reward), 0, 0, true);
}

void DrawSubOrderRunImagePane(SkinRecord sub, DrawParam* param) {
    const int32_t kind = GetSubOrderState().kind;
    if (!IsSubOrderKind(kind)) return;
    PaneDrawContext ctx(sub, param);
    ctx.DrawImage(kind, 0, false);
}

const SkinCallback kSubOrderTopPanes[4] = {nullptr, DrawSubOrderTopPane, DrawSubOrderItemCursorPane,
                                           DrawSubOrderRemainingPane};
const SkinCallback kSubOrderSinglePanes[4] = {nullptr, DrawSubOrderKindPane, DrawSubOrderItemCursorPane,
                                              DrawSubOrderRemainingPane};
const SkinCallback kSubOrderRunPanes[3] = {nullptr, DrawSubOrderRunPane, DrawSubOrderRunImagePane};
const SkinCallback kSubOrderListPanes[5] = {nullptr, DrawSubOrderRowCursorPane, DrawSubOrderListPane, NoOpPane,
                                            DrawSubOrderFixedPane};
const SkinCallback kSubOrderSlotPanes[5] = {nullptr, NoOpPane, DrawSubOrderListPane, DrawSubOrderSlotCursorPane,
                                            DrawSubOrderFixedPane};
