// The status screen's robot page: its input and its help overlay over the part slots, the robot features and the
// eight feature icons.
#include "app/input/input_actions.h"
#include "data/providers/im_resources.h"
#include "ui/dialogs/dialog_input.h"
#include "unitdev/status/status_pages.h"

#include <algorithm>

namespace {

using dialoginput::Repeated;

constexpr const char* kRobotKeyHelp = "KHKW_STATUS_ROBOT";
// Rows 0 to 3 are the list lines of both columns. Row 4 is the parts icon in column 0 and the
// whole icon row in column 1.
constexpr int32_t kRobotHelpLastRow = 4;
constexpr int32_t kLastIcon = 7;

pelk::scene::statusinfo::SIHelpCursor& RobotHelpCursor() { return GetStatusScreenState().helpCursor; }

// The robot help's mouse grid; false when the pointer is on no cell.
bool RobotHelpCellAt(const StatusPointer& pointer, int32_t& column, int32_t& row, int32_t& icon) {
    constexpr float kLeft[2] = {-0.75f, 0.1f};
    constexpr float kWidth[2] = {0.6f, 0.6f};
    constexpr int32_t kRows[2] = {4, 4};
    constexpr float kPitch[2] = {0.14f, 0.14f};
    // Four rows of 0.14 from -0.49 end at 0.07, above the icon band, so the grid and the icon
    // tests below don't overlap.
    if (StatusHelpGridCellAt({kLeft, kWidth, kRows, kPitch, -0.49f}, pointer, column, row)) return true;
    if (InOpenRange(pointer.x, -0.7f, -0.55f) && InOpenRange(pointer.y, 0.14f, 0.26f)) {
        column = 0;
        row = 4;
        return true;
    }
    if (InOpenRange(pointer.y, 0.13f, 0.26f)) {
        for (int32_t k = 0; k <= kLastIcon; ++k) {
            // The icons stand in two groups of four, each icon 0.075 wide. Icons 0 to 3 cover 0.12
            // to 0.42 and icons 4 to 7 start at 0.455, so the gap between them hits nothing. Icon
            // 5 starts at 0.53.
            const float left = k < 4 ? 0.12f + 0.075f * static_cast<float>(k) : 0.455f + 0.075f * static_cast<float>(k - 4);
            if (InOpenRange(pointer.x, left, left + 0.075f)) {
                column = 1;
                row = 4;
                icon = k;
                return true;
            }
        }
    }
    return false;
}

}  // namespace

// Column 0: the part slots, then the parts icon; column 1: the robot features, then the icon row.
void RobotStatusHelpCellText() {
    // Reads the cell from the cursor, so the cursor must be moved before this is called. The icon
    // index counts only in column 1, row 4.
    const pelk::scene::statusinfo::SIHelpCursor& cursor = RobotHelpCursor();
    const StatusScreenState& s = GetStatusScreenState();
    if (cursor.Column() == 0) {
        if (cursor.Row() < 4) {
            SetStatusHelpText(StatusPartSlotHelpText(s, cursor.Row()));
        } else {
            SetStatusHelpSceneText("StatusHelp_Icon_Parts");
        }
    } else if (cursor.Row() < 4) {
        SetStatusFeatureHelpText(cursor.Row());
    } else {
        SetStatusHelpSceneText(RobotFeatureIconHelpKey(cursor.iconIndex));
    }
}

int32_t RobotStatusPageInput() { return RunStatusPageInput(kStatusModeRobot); }

void PrepareRobotStatusHelp() { RobotStatusHelpCellText(); }

// Handles sideways keys first, then the pointer if no key moved the cursor, then up and down. The
// text is refreshed after the move.
int32_t RobotStatusHelpInput() {
    if (HandleStatusHelpOkCancel(kRobotKeyHelp)) return kStatusStayOpen;
    pelk::scene::statusinfo::SIHelpCursor& cursor = RobotHelpCursor();
    int32_t column = cursor.Column(), row = cursor.Row();
    const bool left = Repeated(kActionLeft), right = Repeated(kActionRight);
    bool columnChanged = false;
    // In the icon row, left and right walk through the icons and leave the column only at the
    // ends. From icon 3, right goes to icon 4 and returns; from icon 7 it goes on to the parts
    // icon in column 0.
    if (column == 1 && row == kRobotHelpLastRow && (left || right)) {
        PlaySe(kImSeMove);
        const int32_t icon = cursor.iconIndex;
        if ((left && icon == 0) || (!left && icon == kLastIcon)) {
            column = 0;
            columnChanged = true;
        } else {
            cursor.iconIndex = icon + (left ? -1 : 1);
            RobotStatusHelpCellText();
            return kStatusStayOpen;
        }
    } else if (left || right) {
        PlaySe(kImSeMove);
        column = 1 - column;
        columnChanged = true;
        // Entering the icon row from the parts icon starts at the near end for the direction:
        // right at icon 0, left at icon 7. Together with the exits above this makes one ring.
        if (column == 1 && row == kRobotHelpLastRow) cursor.iconIndex = left ? kLastIcon : 0;
    }
    if (columnChanged) row = std::min(std::max(row, 0), kRobotHelpLastRow);
    cursor.SetCell(column, row);
    const bool up = Repeated(kActionUp), down = Repeated(kActionDown);
    // The pointer is asked only when no key moved the cursor, so a resting mouse can't undo a key
    // press in the same call.
    if (!up && !down && !columnChanged) {
        if (MoveStatusHelpToPointer(cursor, column, row, RobotHelpCellAt)) RobotStatusHelpCellText();
        return kStatusStayOpen;
    }
    // Column and row are already updated here, so a sideways and a vertical key in one call both
    // take effect. The last argument is a count of rows, hence the + 1.
    if (up || down) StepStatusHelpRow(cursor, column, row, down, kRobotHelpLastRow + 1);
    RobotStatusHelpCellText();
    return kStatusStayOpen;
}
