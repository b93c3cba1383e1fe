// The status screen's pilot page: its input, its help overlay over the eight skills and six spirit commands, and
// the skill list of all thirty skills.
#include "app/input/input_actions.h"
#include "data/providers/im_resources.h"
#include "ui/dialogs/dialog_input.h"
#include "unitdev/status/status_pages.h"

#include <algorithm>

namespace {

using dialoginput::Repeated;
using dialoginput::Triggered;

constexpr const char* kPilotKeyHelp = "KHKW_STATUN_PILOT";
// The last row of the help's two columns: skills 0..7, spirit commands 0..5.
constexpr int32_t kPilotHelpLastRow[2] = {7, 5};
// Mouse grid of the help: column i from its left edge over 0.6, rows of the column's pitch from -0.47.
constexpr float kPilotHelpLeft[2] = {-0.7f, 0.1f};
constexpr float kPilotHelpPitch[2] = {0.09f, 0.115f};

pelk::scene::statusinfo::SIHelpCursor& PilotHelpCursor() { return GetStatusScreenState().helpCursor; }

// The help text of the help cell: a skill slot's text, or the spirit command the pane draws.
void PilotHelpCellText() {
    pelk::scene::statusinfo::SIHelpCursor& cursor = PilotHelpCursor();
    if (cursor.Column() == 0) {
        cursor.helpItem = nullptr;
        SetStatusSkillHelpText(cursor.Row());
    } else {
        cursor.helpItem = StatusSpiritItem(GetStatusScreenState(), cursor.Row());
    }
}

void PilotHelpBackText() { PilotHelpCellText(); }

bool PilotHelpCellAt(const StatusPointer& pointer, int32_t& column, int32_t& row, int32_t& /*icon*/) {
    constexpr float kWidth[2] = {0.6f, 0.6f};
    constexpr int32_t kRows[2] = {kPilotHelpLastRow[0] + 1, kPilotHelpLastRow[1] + 1};
    return StatusHelpGridCellAt({kPilotHelpLeft, kWidth, kRows, kPilotHelpPitch, -0.47f}, pointer, column, row);
}

}  // namespace

int32_t PilotStatusPageInput() { return RunStatusPageInput(kStatusModePilot); }

void PreparePilotStatusHelp() { SetStatusSkillHelpText(0); }

int32_t PilotStatusHelpInput() {
    if (HandleStatusHelpOkCancel(kPilotKeyHelp)) return kStatusStayOpen;
    pelk::scene::statusinfo::SIHelpCursor& cursor = PilotHelpCursor();
    int32_t column = cursor.Column(), row = cursor.Row();
    bool columnChanged = false;
    if (Repeated(kActionLeft) || Repeated(kActionRight)) {
        PlaySe(kImSeMove);
        column = 1 - column;
        columnChanged = true;
        row = std::min(std::max(row, 0), kPilotHelpLastRow[column]);
        cursor.SetCell(column, row);
    }
    const bool up = Repeated(kActionUp), down = Repeated(kActionDown);
    if (!up && !down && !columnChanged) {
        if (MoveStatusHelpToPointer(cursor, column, row, PilotHelpCellAt)) {
            PilotHelpCellText();
            return kStatusStayOpen;
        }
        if (Triggered(kActionSpecial2)) {
            SwitchStatusHelpWindow(statuswin::kHelpPilot, statuswin::kHelpPilotBack, PilotHelpBackText);
            return kStatusStayOpen;
        }
    }
    if (up || down) StepStatusHelpRow(cursor, column, row, down, kPilotHelpLastRow[column] + 1);
    PilotHelpCellText();
    return kStatusStayOpen;
}

int32_t PilotStatusSkillListInput() {
    return RunStatusSkillListInput(statuswin::kHelpPilotBack, statuswin::kHelpPilot, kPilotKeyHelp, PilotHelpBackText);
}
