// The add-on content checks' state that scenario progression reads: the first-benefits flag and the content scan
// that a bonus stage finishes before it starts.
#pragma once
#include <cstdint>

// 0 before the first benefits were handled, 1 afterwards.
uint8_t GetBenefitFlag();
// A pending re-scan of the add-on content runs to its end at once; nothing when none is pending.
void FinishPendingContentScan();
