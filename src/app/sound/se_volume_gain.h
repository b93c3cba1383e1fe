// The sound manager's gain table of the sound-effect volume levels, which the movie player also applies to movie
// sound.
#pragma once
#include <cstdint>

// The linear SE gain of a volume level (0 for level 0).
float GetSeVolumeForLevel(int32_t level);
