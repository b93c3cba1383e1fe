// The gathers: applying ability entries with their level chains, the general and battle gathers of a subject, the
// aura-source list and the aura passes.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <limits>

#include "data/coordinator.h"
#include "data/squads/tag_registry.h"
#include "rules/effects/effect_conditions.h"
#include "rules/effects/effect_merge.h"
#include "rules/effects/effect_params.h"
#include "rules/pilots/pilot_skills.h"
#include "rules/tables/ability_table.h"
#include "rules/effects/tag_walk.h"

namespace {

constexpr int16_t kAuraTypeBoundary = 118;
constexpr int32_t kAuraSkillSlots = 8;
constexpr int32_t kSupportRangeAura = 5;
constexpr int32_t kCommanderAuraSkill = 90;  // applied for a source whose support range is 5

struct AuraSourceList {
    std::array<EffectSubject, rask::mt::kTagCount> subjects{};
    // How far each source's visit can change a receiver (SourceReach of the unit beside it), worked out at its first
    // visit after the list was built, as the list itself was from the sources' abilities then; the ability index's
    // stamp it was worked out under.
    std::array<const vela::mt::Coordinator*, rask::mt::kTagCount> reachOf{};
    std::array<int32_t, rask::mt::kTagCount> reaches{};
    uint32_t reachStamp = 0;
    int32_t count = 0;
    bool built = false;
};

AuraSourceList g_auraSources;

bool PassesFilter(EffectTypeFilter filter, int16_t type) {
    switch (filter) {
    case EffectTypeFilter::General: return type < kAuraTypeBoundary;
    case EffectTypeFilter::Battle: return true;
    case EffectTypeFilter::Aura: return type > kAuraTypeBoundary;
    }
    return false;
}

// Whether evaluating the clause can change the context: an effect passes the filter, or a condition keeps its count
// in the context (kinds 9..12). Other conditions only read, so a clause that can do neither is passed over without
// evaluating them (most clauses in the aura pass, which takes only the types above 118).
bool ClauseMatters(const EffectClause& clause, EffectTypeFilter filter) {
    for (int32_t e = 0; e < clause.effectCount; ++e) {
        if (PassesFilter(filter, clause.effects[e].type)) return true;
    }
    for (int32_t i = 0; i < clause.conditionCount; ++i) {
        if (ConditionKeepsCount(clause.conditions[i].kind)) return true;
    }
    return false;
}

bool AnyClauseMatters(const AbilityEntry& entry, EffectTypeFilter filter) {
    for (int32_t c = 0; c < entry.clauseCount; ++c) {
        if (ClauseMatters(entry.clauses[c], filter)) return true;
    }
    return false;
}

// AnyClauseMatters, worked out once per entry of the ability table and filter (the table is constant); an entry
// from elsewhere is looked at every time.
bool EntryMatters(const AbilityEntry& entry, EffectTypeFilter filter) {
    static std::array<std::array<uint8_t, kAbilityTableSize>, 3> known{};  // 0 not yet, 1 no, 2 yes
    const std::less<const AbilityEntry*> before;
    if (before(&entry, AbilityTable.data()) || !before(&entry, AbilityTable.data() + kAbilityTableSize)) {
        return AnyClauseMatters(entry, filter);
    }
    uint8_t& answer = known[static_cast<size_t>(filter)][static_cast<size_t>(&entry - AbilityTable.data())];
    if (answer == 0) answer = AnyClauseMatters(entry, filter) ? 2 : 1;
    return answer == 2;
}

void ApplyEntryClauses(UnitEffectParams& context, const AbilityEntry& entry, EffectTypeFilter filter) {
    if (!EntryMatters(entry, filter)) return;
    for (int32_t c = 0; c < entry.clauseCount; ++c) {
        const EffectClause& clause = entry.clauses[c];
        if (!ClauseMatters(clause, filter) || !EvaluateClauseConditions(context, clause)) continue;
        for (int32_t e = 0; e < clause.effectCount; ++e) {
            const EffectRecord& record = clause.effects[e];
            if (!PassesFilter(filter, record.type)) continue;
            if (filter == EffectTypeFilter::Aura) context.auraMarker = 1;
            AccumulateEffect(context, record);
        }
    }
}

PilotObject* PilotWithData(const vela::mt::Coordinator* unit) {
    return PilotRecordOf(unit) != nullptr ? unit->pilot : nullptr;
}

RobotObject* RobotWithData(const vela::mt::Coordinator* unit) {
    return unit != nullptr && unit->robot != nullptr && unit->robot->data != nullptr ? unit->robot : nullptr;
}

// Pilot ability, robot ability, then the skill slots (up to `skillSlots`, stopping at the first unused slot).
void ApplySubjectAbilities(UnitEffectParams& context, const vela::mt::Coordinator* unit, EffectTypeFilter filter,
                           int32_t skillSlots) {
    if (PilotObject* pilot = PilotWithData(unit); pilot != nullptr && pilot->data->pilotAbility != 0) {
        ApplyAbilityEntry(context, kAbilityPilot, pilot->data->pilotAbility, filter);
    }
    if (RobotObject* robot = RobotWithData(unit); robot != nullptr && robot->data->robotAbility != 0) {
        ApplyAbilityEntry(context, kAbilityRobot, robot->data->robotAbility, filter);
    }
    PilotObject* pilot = PilotWithData(unit);
    if (pilot == nullptr) return;
    for (int32_t slot = 0; slot < skillSlots; ++slot) {
        if (!IsSkillSlotUsed(pilot, slot)) break;
        const int32_t number = pilot->data->effectiveSkills[slot].id;
        if (number != 0) ApplyAbilityEntry(context, kAbilitySkill, number, filter);
    }
}

bool HasSupportRangeAura(const vela::mt::Coordinator* unit) {
    return RobotWithData(unit) != nullptr && GetSupportRange(unit) == kSupportRangeAura;
}

// Calls visit(entry) for the entry of the ability and each of its lower levels, highest first.
template <class Visit>
void ForEachAbilityLevel(int32_t category, int32_t number, Visit&& visit) {
    const AbilityEntry* entry = LookUpAbility(category, number);
    if (entry == nullptr) return;
    visit(*entry);
    for (int32_t step = 0, previous = entry->previousLevelId; previous != 0 && step < kAbilityIndexSize; ++step) {
        const AbilityEntry* lower = LookUpAbility(category, previous);
        if (lower == nullptr) break;
        visit(*lower);
        previous = lower->previousLevelId;
    }
}

// Whether applying the ability (its levels) could change the context: a clause that matters for the filter keeps a
// count, or its conditions hold. The conditions of the others only read, so asking first changes nothing.
bool AbilityCouldChange(UnitEffectParams& context, int32_t category, int32_t number, EffectTypeFilter filter) {
    bool could = false;
    ForEachAbilityLevel(category, number, [&](const AbilityEntry& entry) {
        if (could || !EntryMatters(entry, filter)) return;
        for (int32_t c = 0; c < entry.clauseCount && !could; ++c) {
            const EffectClause& clause = entry.clauses[c];
            if (!ClauseMatters(clause, filter)) continue;
            for (int32_t i = 0; i < clause.conditionCount; ++i) {
                could = could || ConditionKeepsCount(clause.conditions[i].kind);
            }
            could = could || EvaluateClauseConditions(context, clause);
        }
    });
    return could;
}

// Whether Resolve would answer true and leave the subject as it is (its squad's slot-0 unit is its unit), asked
// here first so that a visit of a complete pair makes no call.
bool IsCompleteAsIs(const EffectSubject& subject) {
    return subject.tag != nullptr && subject.unit != nullptr && subject.tag->Unit() == subject.unit;
}

// The source (subject) and receiver (second subject) of an aura visit completed; false when the visit does nothing.
bool ResolveAuraPair(UnitEffectParams& context) {
    if (!IsCompleteAsIs(context.subject) && !context.subject.Resolve() && context.subject.unit == nullptr) {
        return false;
    }
    return IsCompleteAsIs(context.other) || context.other.Resolve();
}

void ApplyAuraAbilities(UnitEffectParams& context, bool abilitiesOnly) {
    const vela::mt::Coordinator* unit = context.subject.unit;
    if (abilitiesOnly) {
        ApplySubjectAbilities(context, unit, EffectTypeFilter::Aura, 0);
        return;
    }
    ApplySubjectAbilities(context, unit, EffectTypeFilter::Aura, kAuraSkillSlots);
    // The commander aura, for a source whose support range is 5. Working out the support range costs more than
    // asking whether the aura could reach this receiver at all, so that is asked first (both only read).
    const AbilityCategoryRange& skills = AbilityCategoryRanges[kAbilitySkill];
    if (skills.last - skills.first > kCommanderAuraSkill &&
        AbilityCouldChange(context, kAbilitySkill, kCommanderAuraSkill, EffectTypeFilter::Aura) &&
        HasSupportRangeAura(unit)) {
        ApplyAbilityEntry(context, kAbilitySkill, kCommanderAuraSkill, EffectTypeFilter::Aura);
    }
}

// How far from its source an aura can change a receiver's context. Most aura clauses hold only within an area
// around the source (condition kind 30 with a fixed outer radius); the conditions before that one only read, unless
// one keeps a count in the context, which it writes even when the clause then fails. So a receiver farther from the
// source than every such radius of every clause the visit would look at is left exactly as it was, and the visit
// can be passed over. kReachNone: nothing can change; kReachAny: no bound (or none known).
constexpr int32_t kReachNone = -1;
constexpr int32_t kReachAny = std::numeric_limits<int32_t>::max();
constexpr int32_t kAreaConditionKind = 30;
constexpr int32_t kSupportRangeRadius = 1;  // the area condition's value that takes the source's support range

int32_t ClauseReach(const EffectClause& clause) {
    if (!ClauseMatters(clause, EffectTypeFilter::Aura)) return kReachNone;
    for (int32_t i = 0; i < clause.conditionCount; ++i) {
        const EffectCondition& condition = clause.conditions[i];
        if (ConditionKeepsCount(condition.kind)) return kReachAny;
        if (condition.kind == kAreaConditionKind && condition.value != kSupportRangeRadius) return condition.radius;
    }
    return kReachAny;
}

// The reach of one entry of the ability table, worked out once (the table is constant); any entry from elsewhere
// may change, so it has no bound.
int32_t EntryReach(const AbilityEntry& entry) {
    static const std::array<int32_t, kAbilityTableSize> reaches = [] {
        std::array<int32_t, kAbilityTableSize> out{};
        for (size_t i = 0; i < out.size(); ++i) {
            const AbilityEntry& tableEntry = AbilityTable[i];
            out[i] = kReachNone;
            if (!EntryMatters(tableEntry, EffectTypeFilter::Aura)) continue;
            for (int32_t c = 0; c < tableEntry.clauseCount; ++c) {
                out[i] = std::max(out[i], ClauseReach(tableEntry.clauses[c]));
            }
        }
        return out;
    }();
    const std::less<const AbilityEntry*> before;
    if (before(&entry, AbilityTable.data()) || !before(&entry, AbilityTable.data() + kAbilityTableSize)) {
        return kReachAny;
    }
    return reaches[static_cast<size_t>(&entry - AbilityTable.data())];
}

// The reach of every ability number with its lower levels, per category, worked out again whenever the ability
// index has changed.
class AbilityReaches {
public:
    // Brings the reaches up to the index; call before Of.
    void Refresh() {
        if (stamp_ != GetAbilityIndexStamp()) Build();
    }
    int32_t Of(int32_t category, int32_t number) const {
        if (category <= 0 || category >= kAbilityCategoryCount || number < 0 || number >= kAbilityIndexSize) {
            return kReachNone;
        }
        return reaches_[static_cast<size_t>(category)][static_cast<size_t>(number)];
    }

private:
    void Build() {
        for (int32_t category = 0; category < kAbilityCategoryCount; ++category) {
            for (int32_t number = 0; number < kAbilityIndexSize; ++number) {
                int32_t reach = kReachNone;
                ForEachAbilityLevel(category, number,
                                    [&](const AbilityEntry& entry) { reach = std::max(reach, EntryReach(entry)); });
                reaches_[static_cast<size_t>(category)][static_cast<size_t>(number)] = reach;
            }
        }
        stamp_ = GetAbilityIndexStamp();
    }

    std::array<std::array<int32_t, kAbilityIndexSize>, kAbilityCategoryCount> reaches_{};
    uint32_t stamp_ = 0;
};

AbilityReaches g_abilityReaches;

// The reach of everything a visit of the source could apply: its pilot ability, robot ability, the abilities in all
// its aura skill slots (used or not) and the commander aura (whatever the support range).
int32_t SourceReach(const vela::mt::Coordinator* unit) {
    g_abilityReaches.Refresh();
    int32_t reach = g_abilityReaches.Of(kAbilitySkill, kCommanderAuraSkill);
    if (const PilotData* pilot = vela::mt::PilotRecordOf(unit)) {
        reach = std::max(reach, g_abilityReaches.Of(kAbilityPilot, pilot->pilotAbility));
        for (int32_t slot = 0; slot < kAuraSkillSlots; ++slot) {
            reach = std::max(reach, g_abilityReaches.Of(kAbilitySkill, pilot->effectiveSkills[slot].id));
        }
    }
    if (const RobotData* robot = vela::mt::RobotRecordOf(unit)) {
        reach = std::max(reach, g_abilityReaches.Of(kAbilityRobot, robot->robotAbility));
    }
    return reach;
}

// Whether the receiver stands beyond the reach of the source (a squad not on a grid is beyond every area).
bool OutOfAuraReach(const UnitEffectParams& context, int32_t reach) {
    if (reach == kReachAny) return false;
    const rask::mt::TagDun* source = context.subject.tag;
    const rask::mt::TagDun* receiver = context.other.tag;
    if (source == nullptr || receiver == nullptr) return true;
    const int32_t distance = std::abs(source->State().x - receiver->State().x) +
                             std::abs(source->State().y - receiver->State().y);
    return distance > reach;
}

// SourceReach of the unit of listed source i, kept beside it in the list (the unit a visit resolved to).
int32_t ListedSourceReach(int32_t i, const vela::mt::Coordinator* unit) {
    const auto at = static_cast<size_t>(i);
    if (unit == nullptr || g_auraSources.reachOf[at] != unit) {
        g_auraSources.reaches[at] = SourceReach(unit);
        g_auraSources.reachOf[at] = unit;
    }
    return g_auraSources.reaches[at];
}

}  // namespace

void GatherAuraEffects(UnitEffectParams& context, bool abilitiesOnly) {
    if (ResolveAuraPair(context)) ApplyAuraAbilities(context, abilitiesOnly);
}

namespace {

// An entry (with its chain) makes an aura source when a clause has a condition and an effect above type 118.
bool EntryMarksAuraSource(int32_t category, int32_t number) {
    const AbilityEntry* entry = LookUpAbility(category, number);
    for (int32_t step = 0; entry != nullptr && step < kAbilityIndexSize; ++step) {
        for (int32_t c = 0; c < entry->clauseCount; ++c) {
            const EffectClause& clause = entry->clauses[c];
            if (clause.conditionCount <= 0) continue;
            for (int32_t e = 0; e < clause.effectCount; ++e) {
                if (clause.effects[e].type > kAuraTypeBoundary) return true;
            }
        }
        if (entry->previousLevelId == 0) break;
        entry = LookUpAbility(category, entry->previousLevelId);
    }
    return false;
}

bool MarkAuraSource(EffectSubject& subject, bool abilitiesOnly) {
    if (!subject.Resolve() && subject.unit == nullptr) return false;
    const vela::mt::Coordinator* unit = subject.unit;
    if (PilotObject* pilot = PilotWithData(unit); pilot != nullptr && pilot->data->pilotAbility != 0 &&
                                                  EntryMarksAuraSource(kAbilityPilot, pilot->data->pilotAbility)) {
        return true;
    }
    if (RobotObject* robot = RobotWithData(unit); robot != nullptr && robot->data->robotAbility != 0 &&
                                                  EntryMarksAuraSource(kAbilityRobot, robot->data->robotAbility)) {
        return true;
    }
    if (abilitiesOnly) return false;
    if (PilotObject* pilot = PilotWithData(unit)) {
        for (int32_t slot = 0; slot < kAuraSkillSlots; ++slot) {
            if (!IsSkillSlotUsed(pilot, slot)) break;
            const int32_t number = pilot->data->effectiveSkills[slot].id;
            if (number != 0 && EntryMarksAuraSource(kAbilitySkill, number)) return true;
        }
    }
    return unit != nullptr && unit->robot != nullptr && GetSupportRange(unit) == kSupportRangeAura;
}

void BuildSourceList(TagListMng* tags, bool abilitiesOnly) {
    g_auraSources.reachOf.fill(nullptr);
    g_auraSources.count = 0;
    g_auraSources.built = false;
    ForEachTagOf(tags != nullptr ? *tags : rask::mt::InPlayTagList(), [abilitiesOnly](rask::mt::TagDun* tag) {
        EffectSubject subject{tag, tag->Unit()};
        if (!MarkAuraSource(subject, abilitiesOnly)) return false;
        if (g_auraSources.count < static_cast<int32_t>(g_auraSources.subjects.size())) {
            g_auraSources.subjects[static_cast<size_t>(g_auraSources.count++)] = subject;
        }
        return false;
    });
    g_auraSources.built = true;
}

}  // namespace

void ApplyAbilityEntry(UnitEffectParams& context, int32_t category, int32_t number, EffectTypeFilter filter) {
    ForEachAbilityLevel(category, number,
                        [&](const AbilityEntry& entry) { ApplyEntryClauses(context, entry, filter); });
}

void GatherUnitEffects(UnitEffectParams& context) {
    if (!context.subject.Resolve() && context.subject.unit == nullptr) return;
    ApplySubjectAbilities(context, context.subject.unit, EffectTypeFilter::General, kPilotSkillSlotCount);
}

void GatherBattleEffects(UnitEffectParams& context) {
    if (!context.subject.Resolve() && context.subject.unit == nullptr) return;
    if (!context.other.Resolve()) return;
    ApplySubjectAbilities(context, context.subject.unit, EffectTypeFilter::Battle, kPilotSkillSlotCount);
}

void ApplyAuraSources(UnitEffectParams& context) {
    if (!g_auraSources.built) BuildSourceList(nullptr, false);
    g_abilityReaches.Refresh();
    if (g_auraSources.reachStamp != GetAbilityIndexStamp()) {
        g_auraSources.reachOf.fill(nullptr);
        g_auraSources.reachStamp = GetAbilityIndexStamp();
    }
    const UnitParamList savedOwn = context.lists[0];
    const EffectSubject receiver = context.subject;
    const EffectSubject opponent = context.other;
    context.other = receiver;
    for (int32_t i = 0; i < g_auraSources.count; ++i) {
        const EffectSubject& source = g_auraSources.subjects[static_cast<size_t>(i)];
        if (source.unit == opponent.unit) continue;
        context.subject = source;
        if (ResolveAuraPair(context) && !OutOfAuraReach(context, ListedSourceReach(i, context.subject.unit))) {
            ApplyAuraAbilities(context, false);
        }
        context.lists[1].Slot(92).value = 0;
        context.lists[1].Slot(92).flags = 0;
    }
    context.subject = receiver;
    context.other = opponent;
    context.lists[0] = savedOwn;
}

void ApplyAuraSourcesAbilitiesOnly(UnitEffectParams& context) {
    const UnitParamList savedOwn = context.lists[0];
    const EffectSubject receiver = context.subject;
    context.other = receiver;
    for (int32_t i = 0; i < g_auraSources.count; ++i) {
        context.subject = g_auraSources.subjects[static_cast<size_t>(i)];
        GatherAuraEffects(context, true);
    }
    context.subject = receiver;
    context.other = EffectSubject{};
    context.lists[0] = savedOwn;
}

void BuildAuraSourceList(TagListMng* tags) { BuildSourceList(tags, false); }
void BuildAuraSourceListAbilitiesOnly(TagListMng* tags) { BuildSourceList(tags, true); }

void ResetAuraSources() {
    g_auraSources.reachOf.fill(nullptr);
    g_auraSources.count = 0;
    g_auraSources.built = false;
}

bool IsAuraSourceListBuilt() { return g_auraSources.built; }
int32_t CountAuraSources() { return g_auraSources.count; }
