/*
 * Draws the parts scene in two layouts, the slots with the part list and the holders of a part,
 * each made of a header and a body. The scene's mode selects the layout, and a table of callbacks
 * per skin part fills in its contents. The callbacks take what they show from the shared scene
 * state and the unit records and draw through a context built on the sub-part and its param. Row
 * loops move the param's y for each row and put it back afterwards, since later drawing uses the
 * same param.
 */
#include "unitdev/scenes/parts_panes.h"

#include <algorithm>
#include <array>

#include "app/input/input_actions.h"
#include "data/coordinator.h"
#include "data/master/runtime_build.h"
#include "data/windows/unit_states.h"
#include "intermission/scenekit/pane_draw_context.h"
#include "rules/parts/parts_stock.h"
#include "rules/robots/part_bonus.h"
#include "rules/robots/robot_values.h"
#include "rules/parts/part_slots.h"
#include "unitdev/scenes/parts_scene.h"
#include "unitdev/scenes/scene_panes.h"

using vela::mt::Coordinator;

namespace partspanes {

using scenepanes::AlphaScope;
using scenepanes::DrawKeyHint;
using scenepanes::PilotNameOrNone;
using scenepanes::RobotNameOrNone;

// Distances added to the param's y from one row to the next: slot 3 lies 3 * 0.1333 = 0.3999 on
// from slot 0.
constexpr float kSlotPitch = 0.1333f;
constexpr float kListPitch = 0.0889f;
constexpr float kHolderPitch = 0.1111f;
constexpr uint16_t kInactiveAlpha = 160;
constexpr uint16_t kHintDimAlpha = 128;
// While the part list has the focus the current tab is drawn at 255 and the others at 160;
// otherwise they drop to 160 and 64, so the current tab stands out in both cases.
constexpr uint16_t kTabAlpha[2][2] = {{64, 160}, {160, 255}};  // [mode 1][current tab]
constexpr int32_t kSortKinds = 3;
// Text records of the part row: 1 the name, 5 the description, 8 the bonus pool's description.
constexpr int32_t kPartNameText = 0;
// An index into the row's texts, which count from 0 and so lie one below the record number: record
// 5 is index 4.
constexpr int32_t kPartDescriptionText = 4;
constexpr int32_t kPartBonusDescriptionText = 7;
// These values index the state's fixed texts directly, so their order has to match the order in
// which that array is filled.
enum FixedText : size_t { kFixedBar, kFixedEffectNo, kFixedEffectOn, kFixedRemove };

PartsSceneState& State() { return GetPartsSceneState(); }

// A text not yet set comes back as an empty string, so callers can pass the result on without a
// null test.
const char* Fixed(FixedText t) {
    const char* text = State().fixedTexts[t];
    return text != nullptr ? text : "";
}

// Either step can fail, a kind without master row or a row without that text, and both end in an
// empty string. The text index itself is not checked.
const char* PartText(int32_t kind, int32_t text) {
    const BoostPartRow* row = GetPartMasterRow(kind);
    const char* out = row != nullptr ? MasterText(row->texts[text]) : nullptr;
    return out != nullptr ? out : "";
}

// The icon state of a part kind: its class + 1.
int PartIcon(int32_t kind) { return GetPartClassByte(kind) + 1; }



// Numbers 0..7 the values before, 8..15 after (coloured by the comparison); image sub-parts first..first + 3 the
// ranks before, first + 4.. after; text sub-parts effectText and effectText + 1 the effect line before and after.
void DrawComparison(PaneDrawContext& ctx, const PartsSceneValues& before, const PartsSceneValues& after,
                    int firstRankImage, int effectText) {
    for (int32_t i = 0; i < kPartsValueCount; ++i) {
        const int32_t b = before.values[static_cast<size_t>(i)];
        const int32_t a = after.values[static_cast<size_t>(i)];
        DrawPaneNumber(ctx, b, i);
        // Only the value after the change is coloured. Value 2 is drawn as number 2 before and as
        // number 8 + 2 = 10 after; going from 100 to 120 it gets the higher colour.
        DrawNumberInColour(ctx, a, kPartsValueCount + i, PartsCompareColour(b, a));
    }
    for (int32_t t = 0; t < 4; ++t) {
        // With a first rank image of 1, the ranks before fill the sub-parts 1 to 4 and the ranks
        // after 5 to 8.
        ctx.DrawImage(before.terrain[static_cast<size_t>(t)], firstRankImage + t, false);
        ctx.DrawImage(after.terrain[static_cast<size_t>(t)], firstRankImage + 4 + t, false);
    }
    ctx.DrawText(Fixed(before.effectOn != 0 ? kFixedEffectOn : kFixedEffectNo), effectText, 0, false);
    ctx.DrawText(Fixed(after.effectOn != 0 ? kFixedEffectOn : kFixedEffectNo), effectText + 1, 0, false);
}

// ---- "KZFK_Jikko_KyoP_A" --------------------------------------------------------------------------------------

void DrawPartsHeader(SkinRecord subPart, DrawParam* param) {
    const PartsSceneState& s = State();
    PaneDrawContext ctx(subPart, param);
    ctx.DrawImage(0, 0, false);
    ctx.DrawImage(s.mode != kPartsModeSlots ? 1 : 0, 1, false);
    // These two images go with the form key hint, which is drawn under the same condition.
    if (HasPartsSceneForms()) {
        ctx.DrawImage(0, 2, false);
        ctx.DrawImage(0, 3, false);
    }
    // Tested only after the images, so the header keeps its frame when no unit is current.
    if (s.currentUnit == nullptr) return;
    ctx.DrawIdElement(s.currentUnit->robot, 0, 0);
    ctx.DrawText(RobotNameOrNone(s.currentUnit), 0, 0, false);
    ctx.DrawText(PilotNameOrNone(s.currentUnit), 1, 0, false);
}

void DrawPartsHints(SkinRecord subPart, DrawParam* param) {
    PaneDrawContext ctx(subPart, param);
    DrawKeyHint(ctx, kActionOk, 0);
    if (HasPartsSceneForms()) DrawKeyHint(ctx, kActionSpecial1, 1);
}

// ---- "KZFK_Jikko_KyoP_B" --------------------------------------------------------------------------------------

void DrawSlotCursor(SkinRecord subPart, DrawParam* param) {
    if (State().mode != kPartsModeSlots) return;
    PaneDrawContext ctx(subPart, param);
    // The context was built before the move but still draws at the new place, because it works
    // through this same param. The row loops below rely on that too.
    param->y += kSlotPitch * static_cast<float>(State().slotCursor);
    ctx.DrawImage(0, 0, true);
}

void DrawListCursor(SkinRecord subPart, DrawParam* param) {
    if (State().mode != kPartsModeList) return;
    PaneDrawContext ctx(subPart, param);
    // The row counts within the page, so no page offset is taken off.
    param->y += kListPitch * static_cast<float>(State().listRow);
    ctx.DrawImage(0, 0, true);
}

// Text 0 a slot's name (one a slot pitch), 1 the description, 2 and 3 the effect line; image 0 a slot's icon, 1..8
// the terrain ranks; numbers 0..15 the values.
void DrawSlotsAndValues(SkinRecord subPart, DrawParam* param) {
    const PartsSceneState& s = State();
    Coordinator* unit = s.currentUnit;
    if (unit == nullptr || unit->robot == nullptr) return;
    PaneDrawContext ctx(subPart, param);
    const int32_t slots = GetPartSlotCount(unit);
    // Each row is placed from this saved start rather than from the row before, so skipping out of
    // a row early cannot shift those that follow.
    const float y = param->y;
    for (int32_t l = 0; l < slots; ++l) {
        param->y = y + kSlotPitch * static_cast<float>(l);
        // In list mode only the slot being filled stays bright. With the cursor on slot 1, slots 0
        // and 2 are drawn at alpha 160.
        const bool dim = s.mode == kPartsModeList && l != s.slotCursor;
        // A null param leaves the alpha alone. The scope ends with each pass, also on the continue
        // below, so the dimming does not reach the next slot.
        AlphaScope alpha(dim ? param : nullptr, kInactiveAlpha);
        const int32_t kind = GetPartKind(unit, l);
        // Kind 0 is an empty slot: the bar text stands in the name's place and there is no icon.
        if (kind == 0) {
            ctx.DrawText(Fixed(kFixedBar), 0, 0, false);
            continue;
        }
        ctx.DrawImage(PartIcon(kind), 0, false);
        ctx.DrawText(PartText(kind, kPartNameText), 0, 0, false);
    }
    // Put back before the description and the values, which have fixed places in this sub-part and
    // would otherwise slide with the number of slots.
    param->y = y;
    int32_t focus = 0;
    bool bonusPool = false;
    if (s.mode == kPartsModeList) {
        // A negative selection becomes 0, which shows no description, just like the entry that
        // removes a part.
        focus = std::max(GetSelectedPartKind(), 0);
    } else {
        focus = GetPartKind(unit, s.slotCursor);
        // The pool is a property of the slot under the cursor, so only slot mode can choose the
        // bonus description; a part picked in the list gets the ordinary one.
        bonusPool = IsPartSlotBonus(unit->robot, s.slotCursor);
    }
    if (focus > 0) {
        ctx.DrawText(PartText(focus, bonusPool ? kPartBonusDescriptionText : kPartDescriptionText), 1, 0, false);
    }
    // Both sets of values come ready from the scene state; nothing is worked out while drawing.
    DrawComparison(ctx, s.baseline, s.preview, 1, 2);
}

void DrawCategoryTabs(SkinRecord subPart, DrawParam* param) {
    const PartsSceneState& s = State();
    PaneDrawContext ctx(subPart, param);
    const int listMode = s.mode == kPartsModeList ? 1 : 0;
    for (int32_t t = 0; t < kPartsTabCount; ++t) {
        const bool current = t == s.tab;
        AlphaScope alpha(param, kTabAlpha[listMode][current ? 1 : 0]);
        ctx.DrawImage(current ? 1 : 0, t, false);
    }
}

// Per row (one list pitch): image 0 the new mark, 1 the icon, text 0 the name, numbers 0 free and 1 owned.
void DrawPartListPage(SkinRecord subPart, DrawParam* param) {
    const PartsSceneState& s = State();
    PaneDrawContext ctx(subPart, param);
    // Covers the whole page, so every row is dimmed together while the focus is elsewhere.
    AlphaScope alpha(param, s.mode == kPartsModeList ? 255 : kInactiveAlpha);
    const float y = param->y;
    for (int32_t r = 0; r < kPartsListRowsPerPage; ++r) {
        const int32_t index = s.listPage * kPartsListRowsPerPage + r;
        // The first index past the shown entries ends the page, as those after it are past them
        // too. The capacity test keeps the read within the array even if the shown count is
        // larger.
        if (index >= s.partListShown || index >= kPartsListCapacity) break;
        param->y = y + kListPitch * static_cast<float>(r);
        const int32_t kind = s.partList[static_cast<size_t>(index)];
        // Kind 0 in the list is the entry that takes the part out, so it has no icon or counts.
        if (kind == 0) {
            DrawTextInColour(ctx, Fixed(kFixedRemove), 0, kPartsRemoveColour);
            continue;
        }
        // A kind not yet obtained keeps its row but shows only the bar, which hides its name and
        // counts without moving the rows below.
        if (!IsPartObtained(kind)) {
            ctx.DrawText(Fixed(kFixedBar), 0, 0, false);
            continue;
        }
        if (HasPartNewMark(kind)) ctx.DrawImage(0, 0, false);
        ctx.DrawImage(PartIcon(kind), 1, false);
        ctx.DrawText(PartText(kind, kPartNameText), 0, 0, false);
        const int32_t free = GetFreePartCount(kind);
        // Only the free count is dimmed, when no copy is left. The dimming has to be off again
        // before the owned count, which is drawn normally.
        if (free == 0) DrawParam::DimOn(param);
        DrawPaneNumber(ctx, free, 0);
        if (free == 0) DrawParam::DimOff(param);
        DrawPaneNumber(ctx, GetPartStockCount(kind), 1);
    }
    param->y = y;
}

void DrawListPageNumbers(SkinRecord subPart, DrawParam* param) {
    const PartsSceneState& s = State();
    PaneDrawContext ctx(subPart, param);
    const bool dim = s.mode != kPartsModeList;
    if (dim) DrawParam::DimOn(param);
    // Pages count from 0 inside and from 1 on screen: page 0 with last page 2 is shown as 1 and 3.
    DrawPaneNumber(ctx, s.listPage + 1, 0);
    DrawPaneNumber(ctx, s.lastListPage + 1, 1);
    if (dim) DrawParam::DimOff(param);
}

// Shared by both layouts, which differ only in the unit they pass: the current one or the holder
// under the cursor. A null unit draws no frames.
void DrawSlotFramesOf(const Coordinator* unit, SkinRecord subPart, DrawParam* param) {
    if (unit == nullptr) return;
    PaneDrawContext ctx(subPart, param);
    const int32_t slots = GetPartSlotCount(unit);
    const float y = param->y;
    for (int32_t l = 0; l < slots; ++l) {
        param->y = y + kSlotPitch * static_cast<float>(l);
        ctx.DrawImage(0, 0, false);
    }
    param->y = y;
}

void DrawSlotFrames(SkinRecord subPart, DrawParam* param) { DrawSlotFramesOf(State().currentUnit, subPart, param); }

// ---- "KZFK_Jikko_KyoP_Dasshu_A" -------------------------------------------------------------------------------

void DrawHoldersOkHint(SkinRecord subPart, DrawParam* param) {
    PaneDrawContext ctx(subPart, param);
    DrawKeyHint(ctx, kActionOk, 0);
}

void DrawHoldersMarkHint(SkinRecord subPart, DrawParam* param) {
    PaneDrawContext ctx(subPart, param);
    // A null param switches the scope off, so the hint is at full strength in marking mode and at
    // alpha 128 outside it.
    AlphaScope alpha(State().markingMode != 0 ? nullptr : param, kHintDimAlpha);
    DrawKeyHint(ctx, kActionSpecial1, 0);
}

// ---- "KZFK_Jikko_KyoP_Dasshu_B" -------------------------------------------------------------------------------

void DrawHolderCursor(SkinRecord subPart, DrawParam* param) {
    // Without holders there is no row to point at, so the cursor is left out.
    if (State().holderCount <= 0) return;
    PaneDrawContext ctx(subPart, param);
    param->y += kHolderPitch * static_cast<float>(State().holderRow);
    ctx.DrawImage(0, 0, true);
}

// Program 0 the robot image; text 0 the part kind, 1 the pilot, 2..5 the slots, 6 and 7 the effect line; image
// sub-parts 1..8 the ranks; numbers 0..15 the values before and after the part is taken out.
void DrawHolderUnit(SkinRecord subPart, DrawParam* param) {
    const PartsSceneState& s = State();
    Coordinator* holder = GetPartHolderUnderCursor();
    if (holder == nullptr || holder->robot == nullptr) return;
    PaneDrawContext ctx(subPart, param);
    ctx.DrawIdElement(holder->robot, 0, 0);
    const bool marking = s.markingMode != 0;
    // Marking mode works on whole units rather than on one part kind, so the kind's name is drawn
    // only outside it.
    if (!marking) ctx.DrawText(PartText(s.holderKind, kPartNameText), 0, 0, false);
    ctx.DrawText(PilotNameOrNone(holder), 1, 0, false);
    // The one slot the part would be taken from. A holder with the same kind in two slots still
    // gets only one of them coloured. In marking mode -1 matches no slot, since all are coloured
    // there anyway.
    const int32_t emptied = marking ? -1 : FindUnitPartSlot(holder, s.holderKind, kPartPoolAny, false);
    const int32_t slots = GetPartSlotCount(holder);
    // Capped because the names start at text 2 and text 6 already belongs to the effect line.
    for (int32_t l = 0; l < slots && l < kRobotPartSlots; ++l) {
        const int32_t kind = GetPartKind(holder, l);
        const char* name = kind != 0 ? PartText(kind, kPartNameText) : Fixed(kFixedBar);
        if (marking || l == emptied) {
            DrawTextInColour(ctx, name, 2 + l, kPartsRemoveColour);
        } else {
            ctx.DrawText(name, 2 + l, 0, false);
        }
    }
    // Read from the holder at each drawing, unlike the slot layout, whose values are kept in the
    // scene state; they therefore follow the cursor without a separate update.
    const PartsSceneValues before = ReadPartsValues(holder);
    DrawComparison(ctx, before, ComputeHolderPreview(holder), 1, 6);
}

// Per row (one holder pitch): text 0 the robot name, program 0 the squad element, 1 the robot image, image 0 the
// unit's icon state (as the list rows show it), image 1 bit 0 of the robot's runtime flags, number 0 how many slots
// hold the kind.
void DrawHolderRows(SkinRecord subPart, DrawParam* param) {
    const PartsSceneState& s = State();
    PaneDrawContext ctx(subPart, param);
    const float y = param->y;
    for (int32_t r = 0; r < kPartsHolderRowsPerPage; ++r) {
        // The row's place in the full list: the page times the rows per page, plus the row on the
        // page.
        const int32_t index = s.holderPage * kPartsHolderRowsPerPage + r;
        if (index >= s.holderCount || index >= kPartsHolderCapacity) break;
        Coordinator* unit = s.holders[static_cast<size_t>(index)];
        if (unit == nullptr) break;
        param->y = y + kHolderPitch * static_cast<float>(r);
        ctx.DrawText(RobotNameOrNone(unit), 0, 0, false);
        ctx.DrawTagElement(unit, 0, 0, 0);
        if (unit->robot != nullptr) ctx.DrawIdElement(unit->robot, 0, 1);
        ctx.DrawImage(GetUnitIconState(unit), 0, false);
        const RobotData* data = vela::mt::RobotRecordOf(unit);
        // A unit without robot record shows state 0 instead of being skipped, so its row stays
        // complete.
        ctx.DrawImage(data != nullptr ? (data->movementCaps & 1) : 0, 1, false);
        DrawPaneNumber(ctx, CountPartHolderSlots(unit, s.holderKind), 0);
    }
    param->y = y;
}

void DrawHolderPage(SkinRecord subPart, DrawParam* param) {
    const PartsSceneState& s = State();
    PaneDrawContext ctx(subPart, param);
    DrawPaneNumber(ctx, s.holderPage + 1, 0);
    ctx.DrawText("Com_Slash", 0, 0, true);
    DrawPaneNumber(ctx, s.lastHolderPage + 1, 1);
    // The two images appear only when there is more than one page to turn to.
    if (s.lastHolderPage > 0) {
        ctx.DrawImage(0, 0, false);
        ctx.DrawImage(0, 1, false);
    }
}

void DrawHolderSlotFrames(SkinRecord subPart, DrawParam* param) { DrawSlotFramesOf(GetPartHolderUnderCursor(), subPart, param); }

void DrawSortTabs(SkinRecord subPart, DrawParam* param) {
    PaneDrawContext ctx(subPart, param);
    // One tab per sort kind, each in its own sub-part; state 1 marks the one in use.
    for (int32_t k = 0; k < kSortKinds; ++k) ctx.DrawImage(k == State().sortKind ? 1 : 0, k, false);
}

// Per row: image 0 the mark (state 1 marked), program 0 the filled and empty slot marks.
void DrawHolderMarks(SkinRecord subPart, DrawParam* param) {
    const PartsSceneState& s = State();
    if (s.markingMode == 0) return;
    PaneDrawContext ctx(subPart, param);
    const float y = param->y;
    for (int32_t r = 0; r < kPartsHolderRowsPerPage; ++r) {
        const int32_t index = s.holderPage * kPartsHolderRowsPerPage + r;
        if (index >= s.holderCount || index >= kPartsHolderCapacity) break;
        Coordinator* unit = s.holders[static_cast<size_t>(index)];
        const RobotData* data = vela::mt::RobotRecordOf(unit);
        // Skipping a unit without record leaves a gap and does not move the later marks, because
        // each row's y is worked out from its number. The marks thus stay level with the holder
        // rows.
        if (data == nullptr) continue;
        param->y = y + kHolderPitch * static_cast<float>(r);
        // The mark is a bit in the robot's own record, not in the scene's list, so it stays with
        // the robot when the page or the order of the list changes.
        ctx.DrawImage((data->stateWord & kPartsHolderMark) != 0 ? 1 : 0, 0, false);
        ctx.DrawPartSlotMarks(unit, 0, 0);
    }
    param->y = y;
}

}  // namespace partspanes

// Compares by size alone: 120 to 100 gives the lower colour and equal values give 0.
uint8_t PartsCompareColour(int32_t before, int32_t after) {
    if (after < before) return kPartsLowerColour;
    if (after > before) return kPartsHigherColour;
    return 0;
}

PaneTable PartsSlotsHeaderPanes() {
    // Static, so the array outlives the call that hands it out. A callback is known to the skin by
    // its position here, so the entries must keep their order and entry 0 stays empty.
    static constexpr SkinCallback kPanes[] = {
        nullptr,
        partspanes::DrawPartsHeader,
        partspanes::DrawPartsHints,
    };
    return kPanes;
}

PaneTable PartsSlotsBodyPanes() {
    static constexpr SkinCallback kPanes[] = {
        nullptr,
        partspanes::DrawSlotCursor,
        partspanes::DrawListCursor,
        partspanes::DrawSlotsAndValues,
        partspanes::DrawCategoryTabs,
        partspanes::DrawPartListPage,
        partspanes::DrawListPageNumbers,
        partspanes::DrawSlotFrames,
    };
    return kPanes;
}

PaneTable PartsHoldersHeaderPanes() {
    static constexpr SkinCallback kPanes[] = {
        nullptr,
        partspanes::DrawHoldersOkHint,
        partspanes::DrawHoldersMarkHint,
    };
    return kPanes;
}

PaneTable PartsHoldersBodyPanes() {
    static constexpr SkinCallback kPanes[] = {
        nullptr,
        partspanes::DrawHolderCursor,
        partspanes::DrawHolderUnit,
        partspanes::DrawHolderRows,
        partspanes::DrawHolderPage,
        partspanes::DrawHolderSlotFrames,
        partspanes::DrawSortTabs,
        partspanes::DrawHolderMarks,
    };
    return kPanes;
}

void DrawPartsScene() {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr) return;
    // Read once and used for both parts, so header and body come from the same layout. Both other
    // modes share the slot layout, whose callbacks test the mode themselves.
    const bool holders = partspanes::State().mode == kPartsModeHolders;
    DrawParam param{};
    InitDrawParam(param);
    skin->DrawPartByName(holders ? "KZFK_Jikko_KyoP_Dasshu_A" : "KZFK_Jikko_KyoP_A", &param,
                         holders ? PartsHoldersHeaderPanes() : PartsSlotsHeaderPanes());
    // Set up afresh, since the callbacks of the header work on this same param and the body must
    // not start from what they left in it.
    InitDrawParam(param);
    skin->DrawPartByName(holders ? "KZFK_Jikko_KyoP_Dasshu_B" : "KZFK_Jikko_KyoP_B", &param,
                         holders ? PartsHoldersBodyPanes() : PartsSlotsBodyPanes());
}
