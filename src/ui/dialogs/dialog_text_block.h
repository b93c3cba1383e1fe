// The texts of a general, confirm or report dialog: up to nine lines, how many there are and the answer.
#pragma once
#include <cstdint>

inline constexpr int kDialogLineCount = 9;
inline constexpr int kDialogLineBytes = 256;

struct DialogTextBlock {
    char lines[kDialogLineCount][kDialogLineBytes] = {};
    char workText[2304] = {};  // the caller texts joined before they are split again
    int32_t lineCount = 0;     // for the grouped clear reports: the number of three-line groups
    int32_t groupFillCount = 0;
    // 0 confirm / yes, 1 cancel / no; a confirm dialog's first cursor, a report dialog's display frames.
    int32_t choice = 0;
    uint8_t flags[3] = {};
};
