// What a unit's crew receives on map entry, at the start of a phase and on a full reset.
#include <algorithm>

#include "data/squads/tag_dun.h"
#include "rules/pilots/pilot_skills.h"
#include "rules/tables/ability_texts.h"
#include "rules/pilots/pilot_values.h"
#include "rules/robots/part_bonus.h"
#include "rules/robots/robot_values.h"
#include "rules/robots/unit_links.h"
#include "rules/spirits/spirit_slots.h"
#include "rules/squad_queries.h"
#include "rules/spirits/unit_commands.h"
#include "rules/status/ailments.h"
#include "script/motions/special_motions.h"
#include "unitdev/rules/tac_customise.h"

namespace {

constexpr int32_t kPartSpiritEffect = 7;
// Bit 5 of lockFlags. While it is set, the will from effects and from the tac bonus is withheld at
// the start of a phase; the will from parts is still added.
constexpr uint32_t kPhaseWillLock = 1u << 5;

// The unit of the squad whose own pilot is the member; null when none.
vela::mt::Coordinator* FindUnitOfPilotInSquad(rask::mt::TagDun* tag, const PilotObject* pilot) {
    if (tag == nullptr) return nullptr;
    for (int32_t slot = 0; slot < tag->SlotCount(); ++slot) {
        vela::mt::Coordinator* unit = tag->SlotAt(slot);
        if (unit != nullptr && unit->pilot == pilot) return unit;
    }
    return nullptr;
}

UnitEffectParams* MemberContext(rask::mt::TagDun* tag, const PilotObject* member) {
    // A member who is not the own pilot of a unit in this squad has no context of their own, so
    // callers must expect null and then count no gain from it.
    vela::mt::Coordinator* memberUnit = FindUnitOfPilotInSquad(tag, member);
    return memberUnit != nullptr ? GetEffectParams(memberUnit, tag) : nullptr;
}

// SP from the own pilot's parts: 10 per part of byte 115 = 3, 15 per part of byte 115 = 4.
void AddOwnPartSp(PilotObject* own, const PartBonusTotals& parts) {
    // Both kinds add up: two parts of value 3 and one of value 4 give 20 and then 15, 35 SP in
    // all.
    if (parts.counts115[3] > 0) AddPilotSp(own, static_cast<int16_t>(10 * parts.counts115[3]));
    if (parts.counts115[4] > 0) AddPilotSp(own, static_cast<int16_t>(15 * parts.counts115[4]));
}

void SetPartSpiritEffect(vela::mt::Coordinator* unit, PilotObject* own) {
    PartBonusTotals parts;
    SumPartBonuses(unit, parts);
    if (parts.counts115[12] != 0) SetSpiritFlag(own, kPartSpiritEffect);
}

void CountDownLockTimers(PilotData& data) {
    // Three timers of two bits each sit at bits 12, 14 and 16. A timer of 3 at bit 14 goes from
    // 0xC000 to 0x8000, and the bits around it stay as they are.
    for (int shift = 12; shift <= 16; shift += 2) {
        const uint32_t timer = data.lockFlags >> shift & 3;
        // A timer at 0 must be skipped: subtracting 1 from the unsigned zero would wrap and set
        // the bits of the timers above it.
        if (timer != 0) data.lockFlags = (data.lockFlags & ~(3u << shift)) | (timer - 1) << shift;
    }
}

}  // namespace

void OnSortie(vela::mt::Coordinator* unit, rask::mt::TagDun* tag) {
    ForEachCrewMember(unit, [&](PilotObject* member) {
        if (member->data == nullptr) return;
        const bool own = member == unit->pilot;
        PartBonusTotals parts;
        SumPartBonuses(unit, parts);
        if (own) {
            AddOwnPartSp(member, parts);
            // Sets SP to the maximum whatever the parts added just before; SP from effects is
            // still added after it.
            if (parts.counts113[1] != 0) member->data->sp = member->data->maxSp;
            if (parts.counts115[1] > 0) AddPilotWill(member, static_cast<int16_t>(3 * parts.counts115[1]));
        }
        // This part sum goes to each crew member with data, while the counted part bonuses above
        // go to the own pilot alone.
        if (parts.summed112 > 0) AddPilotWill(member, static_cast<int16_t>(parts.summed112));
        if (UnitEffectParams* context = GetEffectParams(unit, tag)) {
            int32_t sp = 0;
            int32_t will = 0;
            if (own) {
                sp = context->GetEntrySpGain();
                will = context->GetEntryWillGain();
            } else {
                // Another member gets the crew SP of this unit plus the entry gain of the squad
                // unit they pilot themselves, if there is one: 10 and 5 make 15. Their will comes
                // from that second source only.
                sp = context->GetCrewEntrySpGain();
                if (UnitEffectParams* memberContext = MemberContext(tag, member)) {
                    sp += memberContext->GetEntrySpGain();
                    will = memberContext->GetEntryWillGain();
                }
            }
            // Sums of zero or less are dropped on entry, whereas the will at the start of a phase
            // may also be negative.
            if (sp > 0) AddPilotSp(member, static_cast<int16_t>(sp));
            if (will > 0) AddPilotWill(member, static_cast<int16_t>(will));
        }
        if (own) SetPartSpiritEffect(unit, member);
    });
}

void RunSortieCommands(vela::mt::Coordinator* unit, rask::mt::TagDun* tag) {
    if (unit == nullptr || unit->pilot == nullptr || unit->robot == nullptr || unit->robot->data == nullptr) return;
    // Bit 7 of startupCommand switches the commands on. They then run on the unit itself in the
    // order 3, 10, 22.
    if ((unit->robot->data->startupCommand & 0x80) == 0) return;
    for (int32_t kind : {3, 10, 22}) ExecuteUnitCommandOnSelf(unit, unit->pilot, tag, kind);
}

void StartPhaseRegeneration(vela::mt::Coordinator* unit, rask::mt::TagDun* tag) {
    if (unit == nullptr) return;
    PartBonusTotals parts;
    SumPartBonuses(unit, parts);
    UnitEffectParams* squadContext = GetEffectParams(unit, tag);
    // Each crew member with data starts from 5 SP and no will. The tac bonuses are added only for
    // the active player's squad, so other squads keep the plain values.
    int32_t sp = 5;
    int32_t will = 0;
    if (IsActivePlayerTag(tag)) {
        sp = 5 + GetTacSpRegenBonus();
        will = GetTacWillRegenBonus();
    }
    ForEachCrewMember(unit, [&](PilotObject* member) {
        if (member->data == nullptr) return;
        const bool own = member == unit->pilot;
        member->data->killCount3 = 0;
        AddPilotSp(member, static_cast<int16_t>(sp));
        UnitEffectParams* memberContext = MemberContext(tag, member);
        const int32_t g = memberContext != nullptr ? memberContext->GetPhaseSpGain() : 0;
        // g is taken from the unit the member pilots, h from the unit being handled, where members
        // other than the own pilot draw the aura gain. Someone who pilots no unit in the squad has
        // g = 0 and gets h alone.
        const int32_t h = squadContext == nullptr ? 0
                          : own                   ? squadContext->GetPhaseSpGain()
                                                  : squadContext->GetAuraSpGain();
        if (g + h > 0) AddPilotSp(member, static_cast<int16_t>(g + h));
        if (own) AddOwnPartSp(member, parts);
        const int32_t will2 = will + (memberContext != nullptr ? memberContext->GetPhaseWillGain() : 0) +
                              (squadContext != nullptr ? squadContext->GetPhaseWillGain() : 0);
        if (will2 != 0 && (member->data->lockFlags & kPhaseWillLock) == 0) {
            AddPilotWill(member, static_cast<int16_t>(will2));
        }
        if (own && parts.counts115[1] != 0) AddPilotWill(member, static_cast<int16_t>(3 * parts.counts115[1]));
    });
    SetPartSpiritEffect(unit, unit->pilot);
}

void StartPhaseAilmentDecay(vela::mt::Coordinator* unit, rask::mt::TagDun*, int32_t phaseKind) {
    // Ailments and lock timers move only in phase kinds 0 and 2; calls for other kinds change
    // nothing. Each accepted call takes one step per ailment kind, counted from 1, and one per
    // timer.
    if (phaseKind != 0 && phaseKind != 2) return;
    ForEachCrewMember(unit, [](PilotObject* member) {
        if (member->data == nullptr) return;
        for (int32_t kind = 1; kind <= kAilmentKindCount; ++kind) StepDownPilotAilment(member, kind);
        CountDownLockTimers(*member->data);
    });
}

void FullResetCrew(vela::mt::Coordinator* unit) {
    if (unit == nullptr) return;
    if (PilotObject* pilot = unit->pilot; pilot != nullptr && pilot->data != nullptr) {
        // Only the unit's own pilot is reset here, not the other crew members. The sync to the
        // unit comes last so that it sees the skills, kill rank, level, SP and support counts set
        // before it.
        RebuildPilotSkillSlots(pilot);
        RecomputeUnitKillRank(unit);
        SetPilotLevelFromExp(pilot);
        SetPilotSpToStartValue(pilot);
        RefreshSupportAttackCount(pilot);
        RefreshSupportDefenceCount(pilot);
        SyncUnitPilotData(unit);
    }
    if (unit->robot != nullptr) {
        // The parameters are recomputed before HP and EN are restored, so the restore works with
        // the new values. A unit without a pilot still gets this part.
        RecomputeParameters(unit, kRecomputeAll);
        RestoreUnitHpEn(unit);
        ApplyToLinkedUnits(unit, 1, 0);
    }
}

void RefreshMotionEffects(vela::mt::Coordinator* unit) {
    if (unit != nullptr && unit->robot != nullptr) SyncUnitPilotData(unit);
}

void RefreshMotionEffectsB(vela::mt::Coordinator* unit) { RefreshMotionEffects(unit); }
