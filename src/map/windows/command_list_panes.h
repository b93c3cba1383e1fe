// What the list windows of the unit commands share: their definitions' common fields, the pane callbacks' list, and
// the pilot row record.
#pragma once
#include "draw2d/skin/skin.h"
#include "ui/dialogs/list_dialogs.h"

#include <cstdint>

// The list family's definition of that ID (its layout, input and the family's callbacks) with the owner's row
// limit, fill, panes and decide; a definition of the ID alone when the family has none.
ListDialogDefinition CommandListDefinition(int32_t id, SkinCallbacks panes, int32_t rows, ListFillCallback fill,
                                           ListItemCallback decide);
// The list dialog a pane is drawn for (the DrawParam's user data); null for another window.
KZT_UIT_ListDialog* CommandPaneList(const DrawParam* param);
// The guide text of a key (up to eight lines) into the pane's text sub-parts, line by line: the one-line pane draws
// only a text of at most one line, the two-line pane only a text of two or more. Nothing without part or key.
void DrawCommandGuide(SkinRecord record, DrawParam* param, const char* key, bool twoLines);
// The layout of a list row: moved down by the row pitch; a disabled row drawn at alpha 96, or at half the alpha when
// the list is drawn dimmed already.
DrawParam CommandListRowParam(const DrawParam& param, const KZT_UIT_ListDialog& list, int32_t row);
// A command window of two panes: the embedded list and its own, one of them taking input while the other is drawn
// dimmed. The focus is the command family's chosen counter: 0 the embedded pane, 1 the window's own; the family's
// callbacks move it (the embedded pane's decide to 1, the own pane's cancel back to 0, each with a frame's delay).
class KZT_UIT_TwoPaneCommand : public KZT_UIT_UserSelectCmd {
public:
    // The close request notifies the parent (3) and ends the window; a hidden window waits; then both panes (the
    // embedded one first) and a result of 1 from either ends the window the same way.
    int Update(int argument) override;

    DrawParam dimmed;  // the layout of the pane without the focus: brightness 128 on the colour channels

protected:
    // Called every frame the panes run, before them.
    virtual void BeforePanes() {}
    // The focus on the embedded pane and the dimmed layout, as a window opens.
    void ResetPanes();
};

// A pilot row: the pilot, the unit carrying it and that unit's SP, zero value, HP and EN.
void FillPilotRow(PilotRingEntry& entry, PilotObject* pilot, vela::mt::Coordinator* carrier);
