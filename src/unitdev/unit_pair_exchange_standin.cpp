// Stand-in: no exchange happens; the calls are noted.
#include "unitdev/unit_pair_exchange.h"

#include "rules/rule_calls_standin.h"

void ExchangeUnitPair(vela::mt::Coordinator*, vela::mt::Coordinator*) { standin::NoteRuleCall("ExchangeUnitPair"); }
void RepeatUnitPairExchange() { standin::NoteRuleCall("RepeatUnitPairExchange"); }
