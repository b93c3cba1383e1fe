// Stand-in: no maximum-Will bonus yet; the full-upgrade refresh only notes its call.
#include "rules/robots/upgrade_accessors.h"

#include "rules/rule_calls_standin.h"

int32_t GetMaxWillBonus(const EffectSubject&) { return 0; }

void RefreshFullUpgradeAbility(vela::mt::Coordinator*) { standin::NoteRuleCall("RefreshFullUpgradeAbility"); }
