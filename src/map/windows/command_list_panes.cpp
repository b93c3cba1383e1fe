#include "map/windows/command_list_panes.h"

#include "data/roster/servicers.h"
#include "data/window_queries.h"

ListDialogDefinition CommandListDefinition(int32_t id, const char* layout, const SkinCallback* panes,
                                           ListInputCallback input, int32_t rows, ListFillCallback fill,
                                           ListItemCallback decide, ListItemCallback cancel) {
    ListDialogDefinition d;
    d.id = id;
    d.layoutKey = layout;
    d.panes = panes;
    d.input = input;
    d.itemCount = rows;
    d.fill = fill;
    d.decide = decide;
    d.cancel = cancel;
    return d;
}

SkinRecord CommandPaneTarget(KZT_Skin* skin, SkinRecord subPart) {
    if (skin == nullptr || subPart == nullptr || subPart[14] != skinfmt::kTablePartGroup) return nullptr;
    return skin->GetSubPartTarget(subPart);
}

KZT_UIT_ListDialog* CommandPaneList(const DrawParam* param) {
    auto* window = param != nullptr ? static_cast<KZT_UIT_MultiLineSelectDlg*>(param->userData) : nullptr;
    return dynamic_cast<KZT_UIT_ListDialog*>(window);
}

void FillPilotRow(PilotRingEntry& entry, PilotObject* pilot, vela::mt::Coordinator* carrier) {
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
    focus = 0;
    relayout = false;
    InitDrawParam(dimmed);
    dimmed.brightness = 128;
    dimmed.flags |= drawflag::kBrightness;
}

void KZT_UIT_TwoPaneCommand::SetFocus(int32_t pane) {
    focus = pane != 0 ? 1 : 0;
    relayout = true;
    if (focus == 1) startDelay = 1;
}

int KZT_UIT_TwoPaneCommand::Update(int argument) {
    constexpr uint16_t kCloseRequest = 0x80;
    if ((stateFlags & kCloseRequest) != 0) {
        if (parent != nullptr) NotifyParent(this, kTaskCloseToFocus);
        return 1;
    }
    if ((stateFlags & kTaskDrawOff) != 0) return 0;
    if (relayout) {
        relayout = false;
        ApplyItemLayout(definitionCopy.layoutKey);
        embedded.ApplyItemLayout(embedded.definitionCopy.layoutKey);
    }
    BeforePanes();
    // The embedded pane first: dimmed and without input while the own pane has the focus.
    const bool own = focus == 1;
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
    const int ownResult = KZT_UIT_ListDialog::Update(argument);
    const int result = embeddedResult != 0 ? embeddedResult : ownResult;
    if (result != 1) return result;
    if (parent != nullptr) NotifyParent(this, kTaskCloseToFocus);
    return 1;
}
