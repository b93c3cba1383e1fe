/*
 * Rewrites the current or next scenario id when the pair matches a table row whose conditions
 * hold, then carries out what follows over several calls. FindTransitionRule arms the shared
 * runner with the row, and StepTransitionRule is called until it returns false. A row without an
 * entry number changes the ids and requests music; a row with one also loads the transition
 * stage's script and runs its entry event.
 */
#include "script/flow/transition_rules.h"

#include <array>
#include <cstring>

#include "app/boot/system_message.h"
#include "app/progress/game_progress.h"
#include "script/addons/content_checks.h"
#include "data/event_manager.h"
#include "script/flow/progression_services.h"
#include "script/flow/scenario_ids.h"
#include "data/lua/tagged_value.h"
#include "map/providers/script_bgm.h"
#include "app/files/stage_package.h"

namespace {

enum class RuleCondition : uint8_t {
    Always,
    BenefitSet,    // B+: the benefit flag is non-zero
    BenefitClear,  // B-: it is zero
    // Overlaps with BenefitSet: a flag of 1 satisfies both, a flag of 2 satisfies BenefitSet but
    // not this.
    BenefitOne,    // B1: it equals 1
    Flag67Set,
    Flag67Clear,
    Flag615Set,
    Flag615Clear,
};

struct TransitionRule {
    const char* currentId;
    const char* nextId;
    RuleCondition condition1;
    RuleCondition condition2;
    const char* newCurrentId;  // null: unchanged
    const char* newNextId;
    int32_t entryNumber;  // -1: none
};

using C = RuleCondition;
// With "001b" and "004a" and a non-zero benefit flag, row 0 keeps the current id, makes "003" the
// next id and asks for entry 1. The resulting pair matches row 2, but that row needs a zero flag,
// so the two do not undo each other while the flag holds. The pairs listed twice have opposite
// flag conditions, so row order does not decide between them.
constexpr std::array<TransitionRule, 15> kTransitionRules{{
    {"001b", "004a", C::BenefitSet, C::Always, nullptr, "003", 1},
    {"002b", "004a", C::BenefitSet, C::Always, nullptr, "003", 1},
    {"001b", "003", C::BenefitClear, C::Always, nullptr, "004a", 2},
    {"002b", "003", C::BenefitClear, C::Always, nullptr, "004a", 2},
    {"003", "004a", C::BenefitClear, C::Flag67Set, "001b", nullptr, -1},
    {"003", "004a", C::BenefitClear, C::Flag67Clear, "002b", nullptr, -1},
    {"057", "230", C::BenefitSet, C::Always, nullptr, "058", 11},
    {"057", "058", C::BenefitClear, C::Always, nullptr, "230", 12},
    {"058", "230", C::BenefitClear, C::Always, "057", nullptr, -1},
    {"065b", "068b", C::BenefitClear, C::Always, nullptr, "067a", 21},
    {"066", "068b", C::BenefitClear, C::Always, nullptr, "067a", 21},
    {"065b", "067a", C::BenefitOne, C::Always, nullptr, "068b", 22},
    {"066", "067a", C::BenefitOne, C::Always, nullptr, "068b", 22},
    {"067b", "068a", C::BenefitOne, C::Flag615Clear, "065b", nullptr, -1},
    {"067b", "068a", C::BenefitOne, C::Flag615Set, "066", nullptr, -1},
}};

constexpr int32_t kRuleBgmTrack = -2;
constexpr int kRunnerDone = 7;

// The defaults are the idle runner: no row and the done state, so a step taken before any match
// returns false.
struct RuleRunner {
    int index = -1;
    int state = kRunnerDone;
};
RuleRunner g_runner;

bool ConditionHolds(RuleCondition condition) {
    switch (condition) {
    case C::Always: return true;
    case C::BenefitSet: return GetBenefitFlag() != 0;
    case C::BenefitClear: return GetBenefitFlag() == 0;
    case C::BenefitOne: return GetBenefitFlag() == 1;
    case C::Flag67Set: return GameFlagGet(67) != 0;
    case C::Flag67Clear: return GameFlagGet(67) == 0;
    case C::Flag615Set: return GameFlagGet(615) != 0;
    case C::Flag615Clear: return GameFlagGet(615) == 0;
    }
    return false;
}

void RequestRuleBgm() { RequestScriptBgm(kRuleBgmTrack, -1, 0); }

bool StartRuleEntryScript(int32_t entryNumber) {
    TaggedValue argument;
    argument.type = kTaggedNumber;
    argument.value.number = entryNumber;
    return StartNamedEvent(kTransitionEntryEvent, &argument, 1, 1, false);
}

}  // namespace

bool FindTransitionRule(const char* currentId, const char* nextId) {
    // The previous row is dropped before the search. If nothing matches, the next step sees -1 and
    // goes to done, even when an earlier run was cut off midway.
    g_runner.index = -1;
    if (currentId == nullptr || nextId == nullptr) return false;
    for (std::size_t i = 0; i < kTransitionRules.size(); ++i) {
        const TransitionRule& rule = kTransitionRules[i];
        if (std::strcmp(rule.currentId, currentId) != 0 || std::strcmp(rule.nextId, nextId) != 0) continue;
        if (!ConditionHolds(rule.condition1) || !ConditionHolds(rule.condition2)) continue;
        g_runner.index = static_cast<int>(i);
        g_runner.state = 0;
        return true;
    }
    return false;
}

bool StepTransitionRule() {
    RuleRunner& r = g_runner;
    if (r.index < 0) r.state = kRunnerDone;
    switch (r.state) {
    case 0: {
        const TransitionRule& rule = kTransitionRules[static_cast<std::size_t>(r.index)];
        // A null id in the row leaves that field alone, so a row can change one id without knowing
        // the other.
        SetScenarioIds(rule.newCurrentId, rule.newNextId);
        if (rule.entryNumber < 0) {
            RequestRuleBgm();
            r.state = 6;
        } else {
            InitEventManagerPreset(kTransitionStageId);
            r.state = 1;
        }
        return true;
    }
    case 1: {
        uint8_t ran = 0;
        // While the poll returns true the load is still going. Once it returns false, the value in
        // ran decides between the entry script and the failure message.
        if (PollPresetScriptLoad(&ran)) return true;
        if (ran == 0) {
            PostStageLoadFailedMessage(kTransitionStageId);
            r.state = 5;
        } else {
            r.state = 2;
        }
        return true;
    }
    case 2:
        RequestRuleBgm();
        r.state = 3;
        return true;
    case 3:
        // A non-zero result keeps the runner here; zero lets the entry event start.
        if (IsBgmRequestDone() != 0) return true;
        // If the event does not start, state 7 ends the run at the next step.
        r.state = StartRuleEntryScript(kTransitionRules[static_cast<std::size_t>(r.index)].entryNumber) ? 4 : 7;
        return true;
    case 4:
        if (IsEventLayerBusy()) return true;
        DestroyEventManager();
        // This call still returns true; the default case reports the end on the next one.
        r.state = kRunnerDone;
        return true;
    case 5:
        if (UpdateSystemMessage()) return true;
        // After the failure message closes, a soft reset is requested and false is returned at
        // once, unlike the other endings.
        if (const ProgressionServices& services = GetProgressionServices(); services.requestSoftReset != nullptr) {
            services.requestSoftReset(1);
        }
        r.state = kRunnerDone;
        return false;
    case 6:
        if (IsBgmRequestDone() != 0) return true;
        r.state = kRunnerDone;
        return true;
    default:
        return false;
    }
}

int GetTransitionRuleIndex() { return g_runner.index; }
int GetTransitionRuleState() { return g_runner.state; }
void ResetTransitionRules() { g_runner = RuleRunner{}; }
