/*
 * Runs a choice as a small per-frame state machine over the shared g_choice. SetupChoice copies
 * the rows from a layout, then ChoiceStep is called once a frame and either advances a running
 * highlight move, advances a running confirmation, or reads input that may start one of them.
 * Moves and confirmations count calls, not time, and no input is read while they run. The cursor
 * changes only when a move ends, and every rectangle goes through DrawRect, which draws nothing
 * without a widget while the state still advances.
 */
#include "dialogue/engine/choice.h"

#include <cmath>

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "dialogue/sound/message_sound.h"
#include "dialogue/widgets/widget_factory.h"

namespace {

constexpr int32_t kCursorSound = 5;
constexpr int32_t kConfirmSound = 18;
constexpr int32_t kLeftButton = 0;
// The blink of a confirmation stops once its counter passes this.
constexpr int32_t kBlinkFrames = 28;

// Per move step: the top and bottom edges move by vertical step x A and x B, the sides by width step x W x 0.5.
struct MoveStep {
    int32_t top;
    int32_t bottom;
};
constexpr MoveStep kMoveSteps[kChoiceMoveSteps] = {{1, 2}, {2, 7}, {4, 5}, {4, -1}, {1, -3}, {-4, 1}, {-1, -4}};
constexpr int32_t kMoveWiden[kChoiceMoveSteps - 1] = {-1, -4, -7, -6, -4, -2};

ChoiceState g_choice;

// Replaces the top byte and keeps the rest: 0xC0691CC8 with alpha 96 becomes 0x60691CC8.
uint32_t WithAlpha(uint32_t colour, int32_t alpha) {
    return (colour & 0x00FFFFFFu) | (static_cast<uint32_t>(alpha & 0xFF) << 24);
}
int32_t AlphaOf(uint32_t colour) { return static_cast<int32_t>(colour >> 24); }

void DrawRect(float x0, float y0, float x1, float y1, uint32_t colour) {
    if (vela::mt::Widget* widget = vela::mt::WidgetFactory::Instance()->GetChoiceHighlightWidget()) {
        widget->DrawRectColoured(x0, y0, x1, y1, colour);
    }
}

// All four edges are exclusive, so a point exactly on the border between two touching rows hits
// neither.
bool IsOverRow(const TextLayoutRecord::Row& row, float height, float x, float y) {
    return row.x < x && x < row.right && row.y < y && y < row.y + height;
}

// The row under a left press this frame, -1 when none.
int32_t PressedRow() {
    const MouseState& mouse = GetMouseState();
    if (mouse.enabled == 0 || (mouse.buttonsPressed & (1u << kLeftButton)) == 0) return -1;
    for (int32_t i = 0; i < g_choice.optionCount; ++i) {
        if (IsOverRow(g_choice.rows[static_cast<std::size_t>(i)], g_choice.rowHeight, static_cast<float>(mouse.posX),
                      static_cast<float>(mouse.posY))) {
            return i;
        }
    }
    return -1;
}

// Called first in the frame of the press, then once a frame: calls 1 to 58 give -1 and call 59
// gives the cursor. The options stay set up afterwards, so a further ChoiceStep reads input again.
int32_t StepConfirmation() {
    ChoiceState& c = g_choice;
    const int32_t alpha = AlphaOf(c.colour);
    if (c.confirmFrame == 0) {
        c.confirmRow = c.rows[static_cast<std::size_t>(c.cursor)];
        c.blinkValue = alpha;
        c.blinking = true;
        c.blinkFrame = 0;
    } else if (c.blinking) {
        const int32_t n = ++c.blinkFrame;
        // Alpha halves at counts 2, 6, 10 and doubles back at 4, 8, 12, so 192 alternates with 96
        // every two frames. Halving an odd alpha loses its last bit, which is why the exact value
        // is restored when the blink stops.
        if (n > kBlinkFrames) {
            c.blinkValue = alpha;
            c.blinking = false;
        } else if (n % 4 == 0) {
            c.blinkValue *= 2;
        } else if (n % 2 == 0) {
            c.blinkValue /= 2;
        }
    }
    DrawRect(c.confirmRow.x, c.confirmRow.y, c.confirmRow.right, c.confirmRow.y + c.rowHeight,
             WithAlpha(c.colour, c.blinkValue));
    if (++c.confirmFrame < kChoiceConfirmFrames) return -1;
    c.confirming = false;
    c.confirmFrame = 0;
    c.blinkFrame = 0;
    c.blinking = false;
    return c.cursor;
}

void StepMove() {
    ChoiceState& c = g_choice;
    const int32_t k = c.moveStep;
    const TextLayoutRecord::Row& from = c.rows[static_cast<std::size_t>(c.from)];
    // The first step fixes direction, step sizes and alpha for the whole move, and clears the
    // offsets that later steps add to.
    if (k == 0) {
        c.down = c.from < c.to;
        // A tenth of the distance, in row heights. From row 0 to row 1 with height 40 it is 4, so
        // the top edge is offset by 4, 12, 28, 44, 48 and 32 and the bottom edge by 8, 36, 56, 52,
        // 40 and 44 before the target row is drawn.
        c.verticalStep = static_cast<float>(std::abs(c.to - c.from)) * c.rowHeight * 0.1f;
        const TextLayoutRecord::Row& first = c.rows[0];
        c.widthStep = std::fabs(first.x - first.right) * 0.1f;
        c.topOffset = 0.0f;
        c.bottomOffset = 0.0f;
        c.widen = 0.0f;
        c.moveAlpha = AlphaOf(c.colour) / 3;
    }
    // The last step draws the target row itself in full colour instead of an offset rectangle, so
    // rounding in the summed offsets cannot leave the highlight misplaced.
    if (k == kChoiceMoveSteps - 1) {
        DrawChoiceHighlight(c.to);
        c.cursor = c.to;
        c.moving = false;
        c.moveStep = 0;
        c.topOffset = c.bottomOffset = c.widen = 0.0f;
        return;
    }
    const float sign = c.down ? 1.0f : -1.0f;
    c.topOffset += sign * c.verticalStep * static_cast<float>(kMoveSteps[k].top);
    c.bottomOffset += sign * c.verticalStep * static_cast<float>(kMoveSteps[k].bottom);
    c.widen += c.widthStep * static_cast<float>(kMoveWiden[k]) * 0.5f;
    DrawRect(from.x - c.widen, from.y + c.topOffset, from.right + c.widen, from.y + c.rowHeight + c.bottomOffset,
             WithAlpha(c.colour, c.moveAlpha));
    ++c.moveStep;
}

void StartMove(int32_t to) {
    g_choice.moving = true;
    g_choice.from = g_choice.cursor;
    g_choice.to = to;
    g_choice.moveStep = 0;
}

}  // namespace

const ChoiceState& GetChoiceState() { return g_choice; }

void ResetChoice() {
    g_choice.blinking = false;
    g_choice.blinkFrame = 0;
    g_choice.confirming = false;
    g_choice.confirmFrame = 0;
    g_choice.moving = false;
    g_choice.moveStep = 0;
    g_choice.optionCount = 0;
    g_choice.cursor = 0;
}

bool SetupChoice(const TextLayoutRecord& layout) {
    if (layout.optionCount < 1 || layout.optionCount > 3) return false;
    // Must come before the copying, as it sets optionCount to 0. It also drops a move or
    // confirmation still running from an earlier choice.
    ResetChoice();
    g_choice.optionCount = layout.optionCount;
    g_choice.rows = layout.rows;
    g_choice.rowHeight = layout.rowHeight;
    g_choice.wrap = layout.wrap;
    g_choice.colour = layout.highlightColour;
    return true;
}

void DrawChoiceHighlight(int32_t row) {
    if (row < 0 || row >= g_choice.optionCount) return;
    const TextLayoutRecord::Row& r = g_choice.rows[static_cast<std::size_t>(row)];
    DrawRect(r.x, r.y, r.right, r.y + g_choice.rowHeight, g_choice.colour);
}

int32_t ChoiceStep(const vela::mt::PersonDrawContext*, bool noInput) {
    ChoiceState& c = g_choice;
    if (c.optionCount == 0) return -1;
    // Tested before noInput, so a move or confirmation already started runs to its end even while
    // input is held off.
    if (c.moving) {
        StepMove();
        return -1;
    }
    if (c.confirming) return StepConfirmation();
    if (noInput) {
        DrawChoiceHighlight(c.cursor);
        return -1;
    }

    InputManager& input = GetInputManager();
    int32_t to = -1;
    bool confirm = false;
    // One action is taken per frame, in the order Up, Down, Ok, mouse press.
    if (input.IsTriggered(kActionUp)) {
        PlaySeIfEnabled(kCursorSound);
        to = c.cursor - 1;
        // With three options, Up on row 0 goes to row 2 when wrapping and otherwise stays at 0.
        if (to < 0) to = c.wrap != 0 ? c.optionCount - 1 : 0;
    } else if (input.IsTriggered(kActionDown)) {
        PlaySeIfEnabled(kCursorSound);
        to = c.cursor + 1;
        if (to >= c.optionCount) to = c.wrap != 0 ? 0 : c.optionCount - 1;
    } else if (input.IsTriggered(kActionOk)) {
        PlaySeIfEnabled(kConfirmSound);
        confirm = true;
    } else if (const int32_t row = PressedRow(); row >= 0) {
        if (row == c.cursor) {
            PlaySeIfEnabled(kConfirmSound);
            confirm = true;
        } else {
            PlaySeIfEnabled(kCursorSound);
            to = row;
        }
    }

    if (confirm && c.cursor >= 0 && c.cursor < c.optionCount) {
        c.confirming = true;
        c.confirmFrame = 0;
        return StepConfirmation();
    }
    // The old row is still drawn in the frame that starts a move; the first moving rectangle
    // appears on the next call.
    DrawChoiceHighlight(c.cursor);
    if (to < 0 || c.optionCount == 1) return -1;
    StartMove(to);
    return -1;
}
