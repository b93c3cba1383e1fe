// Stand-in: no crew keeps achievement counters yet; the reports are noted.
#include "rules/units/battle_outcome_reports.h"

#include "rules/units/battle_outcome_reports_standin.h"

namespace {

constexpr int32_t kOutcomeReportCapacity = 256;
standin::BattleOutcomeReport g_outcomeReports[kOutcomeReportCapacity] = {};
int32_t g_outcomeReportCount = 0;

void NoteOutcomeReport(const void* subject, bool squad, int32_t kind) {
    // Once 256 reports are held, later ones are dropped silently and the earliest stay. The count
    // therefore never passes the array's end, which the range copy in BattleOutcomeReports relies
    // on.
    if (g_outcomeReportCount < kOutcomeReportCapacity) g_outcomeReports[g_outcomeReportCount++] = {subject, squad, kind};
}

}  // namespace

void ReportTagBattleOutcome(rask::mt::TagDun* tag, int32_t kind) { NoteOutcomeReport(tag, true, kind); }
void ReportUnitBattleOutcome(vela::mt::Coordinator* unit, int32_t kind) { NoteOutcomeReport(unit, false, kind); }

namespace standin {

std::vector<BattleOutcomeReport> BattleOutcomeReports() {
    return {g_outcomeReports, g_outcomeReports + g_outcomeReportCount};
}

// Old entries stay in the array but are no longer returned; vectors handed out earlier are copies
// and keep theirs.
void ResetBattleOutcomeReports() { g_outcomeReportCount = 0; }

}  // namespace standin
