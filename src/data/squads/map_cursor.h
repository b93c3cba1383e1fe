// The map cursor's cell, as the squad queries read it.
#pragma once
#include <cstdint>

void GetMapCursorCell(int32_t& x, int32_t& y);
