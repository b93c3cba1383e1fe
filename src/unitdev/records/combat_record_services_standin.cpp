// Stand-in: the combat record summary's builder is not built. The summary stays invalid (every counter and the
// gauge not available, no names).
#include "unitdev/records/combat_record_services.h"

void BuildCombatRecordSummary(CombatRecordSummary& summary) { summary = CombatRecordSummary{}; }
