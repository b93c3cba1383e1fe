/*
 * Holds one program-wide count, changed only by a capped add and a clear.
 */
#include "map/overlays/operation_counter.h"

#include <algorithm>

namespace {

uint16_t g_operationCounter = 0;

}  // namespace

uint16_t GetOperationCounter() { return g_operationCounter; }

void AddOperationCounter(int32_t n) {
    // 9990 plus 20 gives 10010, stored as 9999.
    const auto sum = static_cast<uint16_t>(g_operationCounter + n);
    g_operationCounter = std::min(sum, kOperationCounterMax);
}

void ClearOperationCounter() { g_operationCounter = 0; }
