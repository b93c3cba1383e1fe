// Questions and notices that other components draw and poll themselves, frame by frame: the bonus scenario pack
// question, the clear-data notice before a new playthrough and the execution-confirmation panels of the equipment
// screen. (The language question at start-up keeps its names in ui/language_variant_choice.h.)
#pragma once
#include "draw2d/skin/skin.h"
#include "ui/providers/question_records.h"

#include <cstdint>
#include <span>

// Fills the intermission's bonus pack record (nothing when it has none); the cursor step is the height of element
// 0 of image sub-part 2 of the question's layout (0 without it).
void SetupBonusPackQuestion(const char* title, const char* const (&descriptions)[2], const char* const (&further)[2],
                            const char* const (&options)[2], int32_t cursor);
// One frame: -2 cancelled or no record, 0 or 1 decided, -1 undecided.
int PollBonusPackQuestion();
void CloseBonusPackQuestion();

// Draws the clear-data notice for one frame; `rows` is a 0-terminated list of runtime-table row indexes.
void DrawClearDataNotice(const int32_t* rows);
// Where the notice puts each named row of the list: column 0 takes the first three, column 1 the rest, each
// column from the top. Returns how many were placed.
struct RoundBonusPlace {
    int32_t row = 0;  // the runtime-table index
    int32_t column = 0;
    int32_t line = 0;
};
int32_t PlaceRoundBonusRows(const int32_t* rows, std::span<RoundBonusPlace> out);

// Draws the two execution panels with one DrawParam (the one given, or a fresh one) whose user data is the record.
void DrawExecutionPanels(ExecutionConfirmRecord* record, DrawParam* param);
