// What the list windows of the unit commands share: their definitions' common fields, the pane callbacks' target
// part and list, and the pilot row record.
#pragma once
#include "draw2d/skin/skin.h"
#include "ui/dialogs/list_dialogs.h"

#include <cstdint>

// A list definition with the fields every command list gives (no row pitch or item area).
ListDialogDefinition CommandListDefinition(int32_t id, const char* layout, const SkinCallback* panes,
                                           ListInputCallback input, int32_t rows, ListFillCallback fill,
                                           ListItemCallback decide, ListItemCallback cancel);
// The part an image sub-part of a pane table refers to; null without skin or for another sub-part kind.
SkinRecord CommandPaneTarget(KZT_Skin* skin, SkinRecord subPart);
// The list dialog a pane is drawn for (the DrawParam's user data); null for another window.
KZT_UIT_ListDialog* CommandPaneList(const DrawParam* param);
// A command window of two panes: the embedded list and its own, one of them taking input while the other is drawn
// dimmed.
class KZT_UIT_TwoPaneCommand : public KZT_UIT_UserSelectCmd {
public:
    // The close request notifies the parent (3) and ends the window; a hidden window waits; then both panes (the
    // embedded one first) and a result of 1 from either ends the window the same way.
    int Update(int argument) override;
    // Gives the focus to the embedded pane (0) or the window's own (1); the own pane, updated after the embedded one
    // in the same frame, does not read the press that gave it the focus.
    void SetFocus(int32_t pane);

    int32_t focus = 0;
    bool relayout = false;
    DrawParam dimmed;  // the layout of the pane without the focus: brightness 128 on the colour channels

protected:
    // Called every frame the panes run, before them.
    virtual void BeforePanes() {}
    // The focus, the relayout flag and the dimmed layout as a window opens.
    void ResetPanes();
};

// A pilot row: the pilot, the unit carrying it and that unit's SP, zero value, HP and EN.
void FillPilotRow(PilotRingEntry& entry, PilotObject* pilot, vela::mt::Coordinator* carrier);
