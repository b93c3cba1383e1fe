// The protagonist's profile: the six spirit entries of every player-named pilot's definition come from one group of
// six rows of the pilot value table ("brt-sp", 294 rows, 49 groups), chosen from the progress values.
#pragma once

inline constexpr int kPilotValueRowCount = 294;
inline constexpr int kPilotValueGroupSize = 6;

// Copies value rows n..n+5 into the spirit entries of every pilot definition flagged name-editable. False for an n
// outside 0..288 (nothing copied), without the two tables or with a value table shorter than n + 6 rows; otherwise
// true when n starts a group and at least one definition was flagged (an n inside a group still copies).
// The protagonist birthday rule gives 288, else date class x 24 + profile byte x 6.
bool SetProtagonistProfile(int n);
