// The choice of a scene: a line whose text rows are options, one to three. The player moves a highlight over the
// rows with "Up", "Down" or the mouse and confirms with "Ok" or a press on the highlighted row; a confirmation
// blinks for 59 frames before the chosen row is given. There is one choice at a time; its state is process-wide.
#pragma once
#include <array>
#include <cstdint>

namespace vela::mt {
struct PersonDrawContext;
}

// The layout of a message window's text as the engine's GetTextLayout fills it, with what a choice adds (its
// option count, wrap and highlight colour). Rows are in the 1920x1080 reference space.
struct TextLayoutRecord {
    struct Row {
        float x = 0.0f;
        float y = 0.0f;
        float right = 0.0f;
    };
    int32_t first = -1;
    float rowHeight = 0.0f;
    int32_t lineCount = 1;
    uint8_t palette = 0;
    std::array<Row, 3> rows{};
    int32_t optionCount = 0;
    uint8_t wrap = 0;
    uint32_t highlightColour = 0;  // red in bits 0-7, alpha in bits 24-31
};

// Alpha 192, red 200, green 28, blue 105.
inline constexpr uint32_t kChoiceHighlightColour = 0xC0691CC8u;
// Frames of a confirmation, from the frame it starts.
inline constexpr int32_t kChoiceConfirmFrames = 59;
inline constexpr int32_t kChoiceMoveSteps = 7;

struct ChoiceState {
    int32_t optionCount = 0;  // 0: no choice set up
    std::array<TextLayoutRecord::Row, 3> rows{};
    float rowHeight = 0.0f;
    uint8_t wrap = 0;
    uint32_t colour = 0;
    int32_t cursor = 0;

    bool moving = false;
    int32_t from = 0;
    int32_t to = 0;
    int32_t moveStep = 0;
    bool down = false;
    float verticalStep = 0.0f;
    float widthStep = 0.0f;
    float topOffset = 0.0f;
    float bottomOffset = 0.0f;
    float widen = 0.0f;
    int32_t moveAlpha = 0;

    bool confirming = false;
    int32_t confirmFrame = 0;
    int32_t blinkFrame = 0;
    int32_t blinkValue = 0;
    bool blinking = false;
    TextLayoutRecord::Row confirmRow{};
};

const ChoiceState& GetChoiceState();
// Blink restarted, confirm counters 0, no choice set up, cursor on row 0.
void ResetChoice();
// An option count of 1 to 3: the state is reset and takes the rows, row height, wrap and colour; true. False (the
// state untouched) for any other count.
bool SetupChoice(const TextLayoutRecord& layout);
// One frame of the choice: the chosen row once a confirmation has run its frames, else -1. With noInput the
// highlight is drawn but no key or mouse is read.
int32_t ChoiceStep(const vela::mt::PersonDrawContext* context, bool noInput);
// The highlight over a row; nothing for a row outside the options.
void DrawChoiceHighlight(int32_t row);
