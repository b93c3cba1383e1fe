// Stand-in: no battle calculation, so no evaluation reports a row unless a test sets some.
#include "data/windows/weapon_evaluation.h"
#include "data/windows/weapon_evaluation_standin.h"

#include <algorithm>

namespace {
// The function-local static is built on first use, so the setter, the clearer and the evaluation
// share one constructed vector whichever runs first.
std::vector<WeaponEvaluationRow>& EvaluationRows() {
    static std::vector<WeaponEvaluationRow> rows;
    return rows;
}
}  // namespace

void standin::SetWeaponEvaluationRows(const std::vector<WeaponEvaluationRow>& rows) { EvaluationRows() = rows; }
void standin::ClearWeaponEvaluationRows() { EvaluationRows().clear(); }

int32_t EvaluateWeaponOnTarget(rask::mt::TagDun*, int32_t, rask::mt::TagDun*, int32_t, int32_t,
                               std::span<WeaponEvaluationRow, kWeaponEvaluationRowCount> rows) {
    // The smaller size bounds the copy: seven set rows return 5, and two return 2 with the span's
    // other rows left unwritten.
    const size_t count = std::min(EvaluationRows().size(), rows.size());
    std::copy_n(EvaluationRows().begin(), count, rows.begin());
    return static_cast<int32_t>(count);
}
