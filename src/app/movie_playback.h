// The movie player as the frame loop and the window procedure reach it.
#pragma once
#include <cstdint>

// 1 paused, 0 running; applied by the next playing update. Window deactivation pauses, activation resumes.
void SetMoviePaused(int32_t paused);
// Releases whatever a movie holds and puts every field back to its start (start-up, the soft reset, tests).
void ResetMovieState();
