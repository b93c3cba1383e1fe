/*
 * Decides whether a spirit kind would change a unit and carries the command out.
 * ExecuteUnitCommandOnTarget picks the squads by target class and hands them down to
 * ApplySpiritToUnit, which tests the effect, records amounts and then performs the immediate part.
 * HP, EN and SP gains just wait in the UnitCommandRecord until the caller runs Apply, while flags,
 * will, cures and ammo change at once. A record-only run stops before that immediate part, which
 * lets the same path serve a preview.
 */
#include "rules/spirits/unit_commands.h"

#include <algorithm>

#include "data/squads/tag_dun.h"
#include "rules/effects/effect_conditions.h"
#include "rules/pilots/pilot_values.h"
#include "rules/robots/robot_values.h"
#include "rules/robots/unit_links.h"
#include "rules/robots/weapon_gauges.h"
#include "rules/spirits/spirit_kinds.h"
#include "rules/spirits/spirit_slots.h"
#include "rules/spirits/spirit_targets.h"
#include "rules/squads/squad_phases.h"
#include "rules/status/ailments.h"
#include "rules/unit_rule_values.h"
#include "rules/weapons/weapon_values.h"
#include "data/unit_dev_rules.h"

using rask::mt::TagDun;
using vela::mt::Coordinator;

namespace {

// Robot and pilot ailments that kind 35 cures.
constexpr int32_t kCuredRobotAilments[] = {2, 4, 7};
constexpr int32_t kCuredPilotAilments[] = {5, 8};

// A unit at full HP gives 0, which Apply skips because it adds positive amounts only.
int32_t MissingHp(const Coordinator* unit) { return GetMaxHp(unit) - GetHp(unit); }

// The remaining action count: bits 3-4 of the squad's state flags.
uint32_t RemainingActions(const TagDun* tag) { return tag->State().stateFlags >> 3 & 3u; }

bool HasCuredAilment(const Coordinator* unit) {
    for (int32_t kind : kCuredRobotAilments) {
        if (GetRobotAilmentLevel(unit->robot, kind) != 0) return true;
    }
    bool afflicted = false;
    ForEachCrewMember(unit, [&](const PilotObject* member) {
        // The crew walk cannot be left early, so the flag stays true once set and the remaining
        // lookups are skipped.
        for (int32_t kind : kCuredPilotAilments) afflicted = afflicted || GetPilotAilmentLevel(member, kind) != 0;
    });
    return afflicted;
}

// Uses the same two kind lists as HasCuredAilment, so an ailment added to a list is both detected
// and cured. Levels are set to 0 without looking at them first.
void CureAilments(Coordinator* unit) {
    ForEachCrewMember(unit, [](PilotObject* member) {
        for (int32_t kind : kCuredPilotAilments) SetPilotAilmentLevel(member, kind, 0);
    });
    if (unit->robot != nullptr && unit->robot->data != nullptr) {
        for (int32_t kind : kCuredRobotAilments) SetRobotAilmentLevel(unit->robot->data, kind, 0);
    }
}

void SetFlags(PilotObject* pilot, std::initializer_list<int32_t> indices) {
    for (int32_t index : indices) SetSpiritFlag(pilot, index);
}

// The list entry of the squad, appended when absent; null when the list is full.
UnitCommandRecord::Listed* ListedEntryOf(UnitCommandRecord& record, TagDun* tag) {
    // Looking for the squad first keeps one entry per squad, so Apply cannot heal it twice.
    for (int32_t i = 0; i < record.listedCount; ++i) {
        if (record.listed[i].tag == tag) return &record.listed[i];
    }
    if (record.listedCount >= kMaxCollectedSquads) return nullptr;
    UnitCommandRecord::Listed& entry = record.listed[record.listedCount++];
    // An amount of -1 means nothing recorded, and Apply passes over it.
    entry = {tag, -1};
    return &entry;
}

// Writes the amount of a recorded kind (nothing for the others).
void RecordAmount(int32_t kind, UnitCommandRecord& record, TagDun* tag, Coordinator* unit, PilotObject* pilot) {
    const int32_t maxHp = GetMaxHp(unit);
    switch (kind) {
        // Multiplying before dividing keeps the precision of whole numbers. With 5500 maximum HP
        // and 1000 missing, 30 percent is 1650 and the record gets 1000; with 3000 missing it gets
        // 1650.
        case 12: record.hp = std::min(maxHp * 3 / 10, MissingHp(unit)); break;
        case 13: record.hp = MissingHp(unit); break;
        case 14:
            // The area heal lists every squad it reaches, like the heal of all allies.
            if (UnitCommandRecord::Listed* entry = ListedEntryOf(record, tag)) {
                entry->hp = std::min(3000, MissingHp(unit));
            }
            break;
        case 15: record.hp = std::min(6000, MissingHp(unit)); break;
        // Fills EN to the maximum. The ammo part of this kind is done in PerformKind and does not
        // wait for Apply.
        case 16: record.en = GetMaxEn(unit) - GetEn(unit); break;
        case 32:
            if (UnitCommandRecord::Listed* entry = ListedEntryOf(record, tag)) {
                entry->hp = std::min(5000, MissingHp(unit));
            }
            break;
        case 33:
            // Restores at most 30 SP: 60 of 80 records 20, 40 of 80 records 30. Apply gives entry
            // 0 to the first pilot that ListCrew returns.
            if (pilot != nullptr) record.sp[0] = std::min(30, GetPilotMaxSp(pilot) - GetPilotSp(pilot));
            break;
        case 35: record.hp = std::min(maxHp * 5 / 10, MissingHp(unit)); break;
        default: break;
    }
}

// What a kind does at once, beyond its recorded amount.
void PerformKind(int32_t kind, TagDun* tag, Coordinator* unit, PilotObject* target) {
    // The pilot of the squad's own unit, which can differ from the target pilot: a self-targeted
    // kind passes the pilot who used it. The combined kinds below split their flags between the
    // two.
    PilotObject* squadPilot = tag->Unit() != nullptr ? tag->Unit()->pilot : nullptr;
    switch (kind) {
        case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 10:
        case 20: case 21: case 22: case 24: case 27: case 28: case 29: case 30: case 31: case 34:
            SetSpiritFlag(target, kind);
            break;
        // A combined kind: it sets the flags of kinds 7 and 3 and none of its own, and the effect
        // test looks at the same two.
        case 9: SetFlags(target, {7, 3}); break;
        case 11:
            // With the phase running and no action left, the squad gets one action now: bits 3-4
            // are cleared and bit 3 set, so state flags 0x05 become 0x0D. In other cases the flag
            // is set on the target pilot instead.
            if (IsTagPhaseActive(tag) && RemainingActions(tag) == 0) {
                tag->State().stateFlags = (tag->State().stateFlags & ~0x18u) | (1u << 3);
            } else {
                SetSpiritFlag(target, 11);
            }
            break;
        case 16:
            // The refill comes first, so the linked units are refreshed from the filled gauges.
            RefillLinkedWeaponGauges(unit, false);
            ApplyToLinkedUnits(unit, 0, 0);
            break;
        case 17: case 19: AddCrewWill(unit, 10); break;
        case 18: AddCrewWill(unit, 30); break;
        case 23: LowerCrewWill(unit); break;
        case 25:
            SetFlags(target, {7, 3, 2});
            AddCrewWill(unit, 20);
            SetFlags(squadPilot, {29, 27, 10});
            break;
        case 26:
            SetFlags(target, {7, 4, 2});
            AddCrewWill(unit, 20);
            SetFlags(squadPilot, {22, 10});
            break;
        case 35:
            SetFlags(squadPilot, {29, 27});
            // The HP share of this kind sits in the record; the cure happens here, so it takes
            // place even if the caller never applies the amounts.
            CureAilments(unit);
            ApplyToLinkedUnits(unit, 0, 0);
            break;
        default: break;
    }
}

}  // namespace

void UnitCommandRecord::Reset() { *this = UnitCommandRecord{}; }

// Nothing in the record is cleared, so a second call adds the same amounts again. Area and
// all-units commands leave the target squad null and rely on the listed entries.
int32_t UnitCommandRecord::Apply() {
    if (userTag == nullptr || userUnit == nullptr) return -1;
    if (targetTag == nullptr && listedCount == 0) return -1;
    if (Coordinator* unit = targetTag != nullptr ? targetTag->Unit() : nullptr) {
        if (hp > 0) AddHp(unit, hp);
        if (en > 0) AddUnitEn(unit, en);
        PilotObject* crew[kCrewCapacity] = {};
        const int32_t count = ListCrew(unit, crew, true);
        // Bounded by the crew size and by the six SP entries, since the crew array may hold more
        // pilots than the record has amounts.
        for (int32_t i = 0; i < count && i < kCommandCrewEntries; ++i) {
            if (sp[i] > 0) AddPilotSp(crew[i], static_cast<int16_t>(sp[i]));
        }
        // Runs after the HP, EN and SP additions so that the linked units are refreshed from the
        // new values.
        ApplyToLinkedUnits(unit, 0, 0);
    }
    for (int32_t i = 0; i < listedCount; ++i) {
        Coordinator* unit = listed[i].tag != nullptr ? listed[i].tag->Unit() : nullptr;
        if (unit == nullptr) continue;
        if (listed[i].hp > 0) AddHp(unit, listed[i].hp);
        ApplyToLinkedUnits(unit, 0, 0);
    }
    return 0;
}

bool SpiritWouldHaveEffect(int32_t kind, TagDun*, Coordinator* unit) {
    if (unit == nullptr || kind < 1 || kind > kSpiritKindCount) return false;
    const uint32_t crew = GetCrewSpiritFlags(unit);
    // True as soon as one of the given flags is absent from the crew's flags. Kind 9 is therefore
    // refused only when flags 7 and 3 are both present.
    const auto missing = [crew](std::initializer_list<int32_t> indices) {
        return std::any_of(indices.begin(), indices.end(), [crew](int32_t i) { return !TestSpiritFlag(crew, i); });
    };
    const bool hurt = GetHp(unit) < GetMaxHp(unit);
    switch (kind) {
        // Judged by the flag of another kind, as are 28, 30 and 34: a crew that already has flag 7
        // refuses kind 8.
        case 8: return missing({7});
        case 9: return missing({7, 3});
        case 11: return missing({11});
        case 12: case 13: case 14: case 15: case 32: return hurt;
        case 16: return GetEn(unit) < GetMaxEn(unit) || NeedsAmmoRefill(unit);
        case 17: case 18: case 19: return !IsCrewWillFull(unit);
        case 23: return CanLowerCrewWill(unit);
        case 25: return missing({10, 7, 3, 1}) || !IsCrewWillFull(unit) || missing({29, 27});
        case 26: return missing({10, 7, 4, 1}) || !IsCrewWillFull(unit) || missing({22});
        case 28: return missing({27});
        case 30: return missing({29});
        // Looks at the unit's main pilot alone; spent SP of other crew members does not make the
        // kind useful.
        case 33: return !IsPilotSpFull(unit->pilot);
        case 34: return missing({3});
        case 35: return hurt || missing({27, 29}) || HasCuredAilment(unit);
        default: return missing({kind});  // 1-7, 10, 20-22, 24, 27, 29, 31
    }
}

// Covers just the flags a kind puts on the squad's pilot, leaving out HP, EN and will. Kind 25
// counts while flag 10, 29 or 27 is absent; kinds not named here answer false.
bool SpiritWouldHaveSquadEffect(int32_t kind, TagDun*, Coordinator* unit) {
    if (unit == nullptr) return false;
    const uint32_t crew = GetCrewSpiritFlags(unit);
    switch (kind) {
        case 10: case 26: return !TestSpiritFlag(crew, 10);
        case 11: case 20: case 27: case 29: return !TestSpiritFlag(crew, kind);
        case 25:
            if (!TestSpiritFlag(crew, 10) || !TestSpiritFlag(crew, 29)) return true;
            return !TestSpiritFlag(crew, 27);
        default: return false;
    }
}

int32_t ApplySpiritToUnit(Coordinator*, PilotObject*, int32_t kind, UnitCommandRecord& record, TagDun* targetTag,
                          Coordinator* targetUnit, PilotObject* targetPilot, bool recordOnly) {
    if (IndexOfUnit(targetTag, targetUnit) < 0) return kCommandNotSlotZero;
    // Has to precede PerformKind: the flags set there would make the same test fail.
    if (!SpiritWouldHaveEffect(kind, targetTag, targetUnit)) return kCommandNoEffect;
    RecordAmount(kind, record, targetTag, targetUnit, targetPilot);
    // Everything above only fills the record. From here on the unit changes, and a result of
    // kCommandDone still leaves the recorded amounts for the caller to apply.
    if (recordOnly) return kCommandDone;
    PerformKind(kind, targetTag, targetUnit, targetPilot);
    NotifySpiritCommandUsed(kind, targetTag, targetUnit);
    return kCommandDone;
}

int32_t ApplySpiritToSquad(Coordinator* userUnit, PilotObject* userPilot, int32_t kind, UnitCommandRecord& record,
                           TagDun* targetTag, bool recordOnly) {
    Coordinator* unit = targetTag != nullptr ? targetTag->Unit() : nullptr;
    if (unit == nullptr) return kCommandNoEffect;
    const int32_t result =
        ApplySpiritToUnit(userUnit, userPilot, kind, record, targetTag, unit, unit->pilot, recordOnly);
    // Folds the finer failure codes into one, so a unit missing from its squad also reports
    // kCommandNoEffect.
    return result == kCommandDone ? kCommandDone : kCommandNoEffect;
}

int32_t ApplySpiritToSquadList(Coordinator* userUnit, PilotObject* userPilot, int32_t kind, UnitCommandRecord& record,
                               TagDun* const* tags, int32_t count, bool recordOnly) {
    if (count == 0) return kCommandNoCandidate;
    if (count < 0 || tags == nullptr) return kCommandNoEffect;
    bool accepted = false;
    for (int32_t i = 0; i < count; ++i) {
        Coordinator* unit = tags[i] != nullptr ? tags[i]->Unit() : nullptr;
        if (unit == nullptr) continue;
        // Each call writes into the same record. Kinds 14 and 32 keep one listed amount per squad;
        // a kind using the single hp or en field would overwrite the previous squad's value.
        if (ApplySpiritToUnit(userUnit, userPilot, kind, record, tags[i], unit, unit->pilot, recordOnly) ==
            kCommandDone) {
            accepted = true;
        }
    }
    return accepted ? kCommandDone : kCommandNoEffect;
}

int32_t ExecuteUnitCommandOnTarget(TagDun* userTag, Coordinator* userUnit, PilotObject* userPilot, int32_t kind,
                                   UnitCommandRecord& record, TagDun* targetTag, Coordinator* targetUnit,
                                   bool recordOnly) {
    // Reset before any check, so a rejected command cannot leave amounts from an earlier one for
    // Apply to add.
    record.Reset();
    if (kind == 0) return kCommandNoKind;
    const int32_t targetClass = GetSpiritTargetClass(kind);
    const bool squadTarget = targetClass == 3 || targetClass == 4 || targetClass == 6 || targetClass == 7;
    if (squadTarget && targetTag == nullptr) return kCommandNoTargetSquad;
    // These two classes read the pilot of the target unit below, so a null unit must stop here.
    if ((targetClass == 3 || targetClass == 6) && targetUnit == nullptr) return kCommandNoTargetUnit;
    record.userTag = userTag;
    record.userUnit = userUnit;
    switch (targetClass) {
        case 0:
            record.targetTag = userTag;
            // The pilot using the command is the target pilot here, whereas class 1 goes through
            // the squad and takes the pilot of its unit.
            return ApplySpiritToUnit(userUnit, userPilot, kind, record, userTag, userUnit, userPilot, recordOnly);
        case 1:
            record.targetTag = userTag;
            return ApplySpiritToSquad(userUnit, userPilot, kind, record, userTag, recordOnly);
        case 4:
        case 7:
            record.targetTag = targetTag;
            return ApplySpiritToSquad(userUnit, userPilot, kind, record, targetTag, recordOnly);
        case 3:
        case 6:
            record.targetTag = targetTag;
            return ApplySpiritToUnit(userUnit, userPilot, kind, record, targetTag, targetUnit, targetUnit->pilot,
                                     recordOnly);
        case 2:
        case 5:
        case 8: {
            TagListMng list;
            // The targets are gathered in full before the first is changed, so effects on one
            // squad cannot alter who else is chosen. The search also replaces the target marks,
            // even in a record-only run.
            ListSpiritTargets(userTag, kind, &list, nullptr, false);
            TagDun* tags[kMaxCollectedSquads] = {};
            int32_t count = 0;
            list.Begin(nullptr);
            for (TagDun* tag = list.Next(); tag != nullptr && count < kMaxCollectedSquads; tag = list.Next()) {
                tags[count++] = tag;
            }
            // An empty search gives count 0 and so kCommandNoCandidate. The record's target squad
            // stays null, so Apply reaches these squads through the listed entries.
            return ApplySpiritToSquadList(userUnit, userPilot, kind, record, tags, count, recordOnly);
        }
        default: return kCommandNoKind;
    }
}

int32_t ExecuteUnitCommandOnSelf(Coordinator* unit, PilotObject* pilot, TagDun* tag, int32_t kind) {
    UnitCommandRecord scratch;
    // The scratch record is dropped on return: will and flags take effect, but a healing kind such
    // as 13 restores no HP this way.
    return ExecuteUnitCommandOnTarget(tag, unit, pilot, kind, scratch, tag, unit, false);
}
