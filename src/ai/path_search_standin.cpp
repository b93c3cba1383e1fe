// Stand-in: no path search. Its result cell is the one a test sets (none by default), and so is the direction it
// finds between cells (none by default).
#include "ai/ai_facade.h"
#include "ai/path_search_standin.h"

namespace {
bool g_hasResultCell = false;
int32_t g_resultX = -1;
int32_t g_resultY = -1;
uint8_t g_direction = 255;
}  // namespace

namespace standin {

void SetPathResultCell(int32_t x, int32_t y) {
    g_hasResultCell = true;
    g_resultX = x;
    g_resultY = y;
}

void ClearPathResultCell() {
    g_hasResultCell = false;
    g_resultX = g_resultY = -1;
    g_direction = 255;
}

void SetPathDirection(uint8_t direction) { g_direction = direction; }

}  // namespace standin

bool GetAiDestinationCell(int32_t& x, int32_t& y) {
    if (!g_hasResultCell) return false;
    x = g_resultX;
    y = g_resultY;
    return true;
}

uint8_t GetDirectionBetweenCells(int32_t, int32_t, int32_t, int32_t) { return g_direction; }
