// Tests that place their own hints start from a table of blank rows: the placeholder title, id 0, BGM 0, no weight
// and conditions that never hold (flag 0 equal to 2), so only the rows a test sets can be drawn or played.
#pragma once
#include "data/hints/hint_table.h"

namespace testsupport {

inline void BlankHintRows() {
    const HintRecord blank{kHintTitlePlaceholder, 0, 0, {{0, 2}, {0, 2}}, {}};
    for (int32_t n = 0; n < kHintCount; ++n) SetHintRecord(n, blank);
}

}  // namespace testsupport
