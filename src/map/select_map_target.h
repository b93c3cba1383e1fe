// The map target selection window (task kind 12) as other windows read it.
#pragma once
#include <cstdint>

class KZT_UITask;

// The first int of the window's selection record (2: choosing a squad on the map).
int32_t GetSelectMapTargetMode(const KZT_UITask* window);
