/*
 * Builds the list definitions, row layouts, guide texts and pilot records that the command list
 * windows draw from, and runs the frame of a window with two list panes. In that window
 * chosenCounter alone decides the focus: each frame it selects which pane gets the dimmed template
 * and the input-off flag before that pane is updated. ResetPanes must run before the first Update,
 * because it prepares the dimmed layout that Update hands out by pointer.
 */
#include "map/windows/command_list_panes.h"

#include <algorithm>

#include "data/providers/sys_text.h"
#include "data/roster/servicers.h"
#include "data/window_queries.h"
#include "draw2d/skin/image_part.h"

// Null callbacks keep the family's own, but the row count is overwritten even when it is 0.
ListDialogDefinition CommandListDefinition(int32_t id, SkinCallbacks panes, int32_t rows, ListFillCallback fill,
                                           ListItemCallback decide) {
    ListDialogDefinition d;
    if (const ListDialogDefinition* family = FindListDialogDefinition(id)) d = *family;
    d.id = id;
    if (panes != nullptr) d.panes = panes;
    d.itemCount = rows;
    if (fill != nullptr) d.fill = fill;
    if (decide != nullptr) d.decide = decide;
    return d;
}

KZT_UIT_ListDialog* CommandPaneList(const DrawParam* param) {
    // The void pointer is cast to the dialog base first, and the dynamic_cast then checks the real
    // type, giving null for a null or different window.
    auto* window = param != nullptr ? static_cast<KZT_UIT_MultiLineSelectDlg*>(param->userData) : nullptr;
    return dynamic_cast<KZT_UIT_ListDialog*>(window);
}

void DrawCommandGuide(SkinRecord record, DrawParam* param, const char* key, bool twoLines) {
    constexpr int kGuideLineLimit = 8;
    KZT_Skin* skin = GetSystemSkin();
    SkinRecord part = ImagePartOf(skin, record);
    if (part == nullptr || key == nullptr) return;
    int lines = 0;
    while (lines < kGuideLineLimit && GetSysText(key, lines) != nullptr) ++lines;
    // Three lines pass only with twoLines set. A key with no text counts as 0 lines, so the
    // one-line pane accepts it and the loop below still runs once, drawing an empty string.
    if ((lines >= 2) != twoLines) return;
    for (int i = 0; i < std::max(lines, 1); ++i) {
        const char* text = GetSysText(key, i);
        skin->DrawTextSubPart(text != nullptr ? text : "", part, i, param, 0);
    }
}

DrawParam CommandListRowParam(const DrawParam& param, const KZT_UIT_ListDialog& list, int32_t row) {
    constexpr uint16_t kDisabledRowAlpha = 96;
    DrawParam out = param;
    // With y 100 and a pitch of 24, row 3 lands at 172. The row also indexes itemFlags unchecked,
    // so it must be a valid list row.
    out.y += static_cast<float>(row) * list.rowPitch;
    if ((list.itemFlags[row] & kListItemDisabled) != 0) {
        // An alpha of 200 becomes 100, while 256 or more becomes 96.
        out.alpha = param.alpha < 256 ? static_cast<uint16_t>(param.alpha / 2) : kDisabledRowAlpha;
        out.flags |= drawflag::kAlpha;
    }
    return out;
}

void FillPilotRow(PilotRingEntry& entry, PilotObject* pilot, vela::mt::Coordinator* carrier) {
    // Clearing first keeps values of an earlier pilot out of fields not set below.
    entry = {};
    entry.pilotId = vela::mt::GetPilotIdOrNone(pilot);
    entry.unit = carrier;
    entry.pilotName = GetPilotName(pilot);
    entry.pilot = pilot;
    entry.sp = GetUnitPilotSp(carrier);
    entry.sortKey = GetUnitPilotZeroValue(carrier);
    entry.robotValues[0] = GetUnitHp(carrier);
    entry.robotValues[1] = GetUnitMaxHp(carrier);
    entry.robotValues[2] = GetUnitEn(carrier);
    entry.robotValues[3] = GetUnitMaxEn(carrier);
}

void KZT_UIT_TwoPaneCommand::ResetPanes() {
    chosenCounter = 0;
    InitDrawParam(dimmed);
    dimmed.brightness = 128;
    dimmed.flags |= drawflag::kBrightness;
}

int KZT_UIT_TwoPaneCommand::Update(int argument) {
    constexpr uint16_t kCloseRequest = 0x80;
    // Tested before the hidden check, so a hidden window can still be closed.
    if ((stateFlags & kCloseRequest) != 0) {
        if (parent != nullptr) NotifyParent(this, kTaskCloseToFocus);
        return 1;
    }
    if ((stateFlags & kTaskDrawOff) != 0) return 0;
    BeforePanes();
    // The embedded pane first: dimmed and without input while the own pane has the focus.
    const bool own = chosenCounter == 1;
    // The focus was read once, after BeforePanes, so a change made there counts this frame, while
    // one made during a pane's update waits for the next and the same press cannot reach both
    // panes.
    embedded.drawTemplate = own ? &dimmed : nullptr;
    if (own) {
        embedded.SetStateFlags(kTaskInputOff);
    } else {
        embedded.ClearStateFlags(kTaskInputOff);
    }
    const int embeddedResult = embedded.Update(argument);
    drawTemplate = own ? nullptr : &dimmed;
    if (own) {
        ClearStateFlags(kTaskInputOff);
    } else {
        SetStateFlags(kTaskInputOff);
    }
    // The class-qualified call bypasses virtual dispatch, which would lead back into this method.
    const int ownResult = KZT_UIT_ListDialog::Update(argument);
    // The embedded result wins if non-zero: with 2 there and 1 here, 2 is returned and the parent
    // is not notified.
    const int result = embeddedResult != 0 ? embeddedResult : ownResult;
    if (result != 1) return result;
    if (parent != nullptr) NotifyParent(this, kTaskCloseToFocus);
    return 1;
}
