// Stand-in until the sound manager exists: its SE gain table, 0.1 per level from 1 to 10, 0 for level 0.
#include "app/se_volume_gain.h"

#include <algorithm>

float GetSeVolumeForLevel(int32_t level) {
    if (level <= 0) return 0.0f;
    return 0.1f * static_cast<float>(std::min(level, 10));
}
