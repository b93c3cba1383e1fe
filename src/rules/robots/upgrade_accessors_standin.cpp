// Stand-in: the maximum-Will bonus is the effect total of types 38 and 39 alone (no tactical-customisation bonus
// yet); the full-upgrade refresh only notes its call.
#include "rules/robots/upgrade_accessors.h"

#include "rules/rule_calls_standin.h"

namespace {

// Effect slots of types 38 and 39.
constexpr int32_t kMaxWillSlots[2] = {13, 14};

}  // namespace

int32_t GetMaxWillBonus(const EffectSubject& subject) {
    if (subject.unit == nullptr) return 0;
    EffectSubject lookup = subject;
    const UnitEffectParams* context = lookup.GetEffectParams();
    if (context == nullptr) return 0;
    int32_t total = 0;
    for (int32_t slot : kMaxWillSlots) {
        for (const UnitParamList& list : context->lists) total += list.Slot(slot).value;
    }
    return total;
}

void RefreshFullUpgradeAbility(vela::mt::Coordinator*) { standin::NoteRuleCall("RefreshFullUpgradeAbility"); }
