/*
 * Answers 1 only when TestProgressBit320 is non-zero for every scenario node.
 */
#include "script/event_progress.h"

#include "app/progress/game_progress.h"

int CheckProgressFollowUp() {
    for (int n = 0; n < kScenarioNodeCount; ++n) {
        if (TestProgressBit320(n) == 0) return 0;
    }
    return 1;
}
