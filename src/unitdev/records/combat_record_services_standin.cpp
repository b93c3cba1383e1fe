// Stand-in: the combat record summary's builder and the factory's product list are not built. The summary stays
// invalid (every counter and the gauge not available, no names); the product list closes on its first step.
#include "unitdev/records/combat_record_services.h"

void BuildCombatRecordSummary(CombatRecordSummary& summary) { summary = CombatRecordSummary{}; }

void OpenProductList() {}
int32_t StepProductList() { return 1; }
void CloseProductList() {}
