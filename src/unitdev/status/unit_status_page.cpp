// The status screen's unit page: its input and its help overlay over skills, spirit commands, part slots, robot
// features and their icons, with the skill list shared with the pilot page.
#include "app/input/input_actions.h"
#include "data/providers/im_resources.h"
#include "ui/dialogs/dialog_input.h"
#include "unitdev/status/status_pages.h"

#include <algorithm>

namespace {

using dialoginput::Repeated;
using dialoginput::Triggered;

constexpr const char* kUnitKeyHelp = "KHKW_STATUS_UNIT";
// Skills, spirit commands, part slots and the parts icon, robot features and the two icon rows.
constexpr int32_t kUnitHelpLastRow[4] = {7, 5, 4, 5};
// The mouse grid: columns' left edges and widths, rows and their pitch from y = -0.48.
constexpr float kUnitHelpLeft[4] = {-0.9f, -0.35f, -0.1f, 0.44f};
constexpr float kUnitHelpWidth[4] = {0.46f, 0.19f, 0.47f, 0.46f};
// Counts only the rows in the regular grid. Columns 2 and 3 go on past row 3 with icons, which
// UnitHelpCellAt tests on its own.
constexpr int32_t kUnitHelpMouseRows[4] = {8, 6, 4, 4};
// Row 2 of column 1, for example, begins at -0.48 + 2 * 0.115 = -0.25.
constexpr float kUnitHelpPitch[4] = {0.09f, 0.115f, 0.095f, 0.095f};
constexpr int32_t kIconsPerRow = 4;

pelk::scene::statusinfo::SIHelpCursor& UnitHelpCursor() { return GetStatusScreenState().helpCursor; }

// Tries the text grid, then the parts icon, then the two rows of feature icons. The icon output is
// written only for a feature icon, so in any other cell the caller's value stays.
bool UnitHelpCellAt(const StatusPointer& pointer, int32_t& column, int32_t& row, int32_t& icon) {
    if (StatusHelpGridCellAt({kUnitHelpLeft, kUnitHelpWidth, kUnitHelpMouseRows, kUnitHelpPitch, -0.48f}, pointer,
                             column, row)) {
        return true;
    }
    if (InOpenRange(pointer.x, -0.08f, 0.07f) && InOpenRange(pointer.y, -0.04f, 0.08f)) {
        column = 2;
        row = 4;
        return true;
    }
    for (int32_t k = 0; k < 2; ++k) {
        // Row 0 of the icons spans y from -0.03 to 0.10 and row 1 from 0.10 to 0.23. Icon 2 spans
        // x from 0.591 to 0.664.
        const float top = 0.13f * static_cast<float>(k) - 0.03f;
        if (!InOpenRange(pointer.y, top, top + 0.13f)) continue;
        for (int32_t j = 0; j < kIconsPerRow; ++j) {
            const float left = 0.445f + 0.073f * static_cast<float>(j);
            if (InOpenRange(pointer.x, left, left + 0.073f)) {
                column = 3;
                row = 4 + k;
                icon = j;
                return true;
            }
        }
    }
    return false;
}

// In these two rows Left and Right step through icons instead of changing the column.
bool OnIconRow(int32_t column, int32_t row) { return column == 3 && row >= 4; }

}  // namespace

void UnitStatusHelpCellText() {
    pelk::scene::statusinfo::SIHelpCursor& cursor = UnitHelpCursor();
    const StatusScreenState& s = GetStatusScreenState();
    const int32_t row = cursor.Row();
    // Only the spirit column sets an item, so the old one is dropped first; otherwise it would
    // stay set when the cursor moves on to a text cell.
    cursor.helpItem = nullptr;
    switch (cursor.Column()) {
    case 0:
        SetStatusSkillHelpText(row);
        break;
    case 1:
        cursor.helpItem = StatusSpiritItem(s, row);
        break;
    case 2:
        if (row < 4) {
            SetStatusHelpText(StatusPartSlotHelpText(s, row));
        } else {
            SetStatusHelpSceneText("StatusHelp_Icon_Parts");
        }
        break;
    default:
        if (row < 4) {
            SetStatusFeatureHelpText(row);
        } else {
            // The two icon rows form one run of eight: icon 2 in row 5 is number 2 + 4 = 6.
            SetStatusHelpSceneText(RobotFeatureIconHelpKey(cursor.iconIndex + (row == 5 ? kIconsPerRow : 0)));
        }
        break;
    }
}

int32_t UnitStatusPageInput() { return RunStatusPageInput(kStatusModeUnit); }

void PrepareUnitStatusHelp() { UnitStatusHelpCellText(); }

int32_t UnitStatusHelpInput() {
    // OK and Cancel come first and end the frame, so no cursor movement is handled after them.
    if (HandleStatusHelpOkCancel(kUnitKeyHelp)) return kStatusStayOpen;
    pelk::scene::statusinfo::SIHelpCursor& cursor = UnitHelpCursor();
    int32_t column = cursor.Column(), row = cursor.Row();
    const bool left = Repeated(kActionLeft), right = Repeated(kActionRight);
    bool columnChanged = false;
    if (OnIconRow(column, row)) {
        if (left || right) {
            PlaySe(kImSeMove);
            // Adding 3 modulo 4 is one step left, so Left on icon 0 goes to icon 3. The cursor
            // does not leave the column this way; Up or Down has to bring it off the icon rows
            // first.
            cursor.iconIndex = (cursor.iconIndex + (left ? kIconsPerRow - 1 : 1)) % kIconsPerRow;
            UnitStatusHelpCellText();
            return kStatusStayOpen;
        }
    } else if (left || right) {
        PlaySe(kImSeMove);
        column = (column + (left ? 3 : 1)) % 4;
        columnChanged = true;
        // Columns differ in length, so the row is limited to the new column's last one: Right from
        // row 7 of column 0 lands on row 5 of column 1, and Left lands on row 5 of column 3, an
        // icon row.
        row = std::min(std::max(row, 0), kUnitHelpLastRow[column]);
        cursor.SetCell(column, row);
    }
    const bool up = Repeated(kActionUp), down = Repeated(kActionDown);
    // The mouse and the switch to the skill list count only in frames where no key moved the cell.
    if (!up && !down && !columnChanged) {
        if (MoveStatusHelpToPointer(cursor, column, row, UnitHelpCellAt)) {
            UnitStatusHelpCellText();
        } else if (Triggered(kActionSpecial2)) {
            SwitchStatusHelpWindow(statuswin::kHelpUnit, statuswin::kHelpUnitBack, UnitStatusHelpCellText);
        }
        return kStatusStayOpen;
    }
    // The table holds the last row, the helper takes a row count, hence the + 1: column 0 passes
    // 8.
    if (up || down) StepStatusHelpRow(cursor, column, row, down, kUnitHelpLastRow[column] + 1);
    // Also reached after a change of column alone, so the text always matches the new cell.
    UnitStatusHelpCellText();
    return kStatusStayOpen;
}

int32_t UnitStatusSkillListInput() {
    // The skill list names its own window first and the help window second, the reverse of the
    // switch in UnitStatusHelpInput.
    return RunStatusSkillListInput(statuswin::kHelpUnitBack, statuswin::kHelpUnit, kUnitKeyHelp,
                                   UnitStatusHelpCellText);
}
