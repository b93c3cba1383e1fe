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

bool PilotHelpCellAt(const StatusPointer& pointer, int32_t& column, int32_t& row) {
    for (int32_t c = 0; c < 2; ++c) {
        if (!InOpenRange(pointer.x, kPilotHelpLeft[c], kPilotHelpLeft[c] + 0.6f)) continue;
        for (int32_t r = 0; r <= kPilotHelpLastRow[c]; ++r) {
            const float top = static_cast<float>(r) * kPilotHelpPitch[c] - 0.47f;
            if (InOpenRange(pointer.y, top, top + kPilotHelpPitch[c])) {
                column = c;
                row = r;
                return true;
            }
        }
    }
    return false;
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
        const StatusPointer pointer = ReadStatusPointer();
        int32_t hitColumn = 0, hitRow = 0;
        if ((pointer.moved || pointer.click) && PilotHelpCellAt(pointer, hitColumn, hitRow) &&
            (hitColumn != column || hitRow != row)) {
            PlaySe(kImSeMove);
            cursor.SetCell(hitColumn, hitRow);
            PilotHelpCellText();
            return kStatusStayOpen;
        }
        if (Triggered(kActionSpecial2)) {
            PlaySe(kImSeConfirm);
            if (column != 0) cursor.SetCell(0, 0);
            cursor.iconIndex = 0;
            cursor.helpItem = nullptr;
            SetStatusSkillHelpText(cursor.Row());
            GetStatusWindows().Hide(statuswin::kHelpPilot);
            GetStatusWindows().Open(statuswin::kHelpPilotBack);
            return kStatusStayOpen;
        }
    }
    if (up || down) {
        PlaySe(kImSeMove);
        const int32_t rows = kPilotHelpLastRow[column] + 1;
        row = (row + (down ? 1 : rows - 1)) % rows;
        cursor.SetCell(column, row);
    }
    PilotHelpCellText();
    return kStatusStayOpen;
}

int32_t PilotStatusSkillListInput() {
    return RunStatusSkillListInput(statuswin::kHelpPilotBack, statuswin::kHelpPilot, kPilotKeyHelp, PilotHelpBackText);
}
