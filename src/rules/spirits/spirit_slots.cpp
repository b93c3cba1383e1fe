/*
 * Keeps a pilot's spirit data current: slot costs, the learned mask, the active flag word and the
 * SP spent on a command. The refresh writes the costs that the payment later reads, so a change of
 * level or effects reaches the price only after a refresh.
 */
#include "rules/spirits/spirit_slots.h"

#include "rules/effects/effect_unit_helpers.h"
#include "rules/pilots/pilot_skills.h"
#include "rules/pilots/pilot_subject.h"
#include "rules/pilots/pilot_values.h"
#include "rules/spirits/spirit_kinds.h"

void RefreshSpiritSlots(PilotObject* pilot) {
    if (pilot == nullptr || pilot->data == nullptr || pilot->definition == nullptr) return;
    PilotData& data = *pilot->data;
    uint8_t learned = 0;
    for (int32_t i = 0; i < kSpiritSlots; ++i) {
        const SpiritSlot& base = pilot->definition->spirits[i];
        // Restarting from the base cost keeps the percent applied at the end from compounding over
        // repeated refreshes.
        data.spirits[i].cost = base.cost;
        // The kind comes from the pilot's data, the level needed from the definition. With slots 0
        // and 2 learned the mask is 1 | 4 = 5.
        if (data.spirits[i].kind != 0 && data.level >= base.learningLevel) learned |= static_cast<uint8_t>(1u << i);
    }
    data.learnedSpiritMask = learned;
    // The effects are those of the unit that carries the pilot (on the map, else among the director's units); a
    // pilot outside every unit has none.
    EffectSubject subject = FindPilotSubjectInPlay(pilot, false);
    if (subject.IsNull()) {
        CoordinatorListMng units;
        CollectDirectorUnits(units);
        if (FindUnitOfPilotInList(pilot, units, subject) == nullptr) return;
    }
    ApplySpiritCostPercent(subject, &data);
}

void SetSpiritFlag(PilotObject* pilot, int32_t index) {
    if (pilot == nullptr || pilot->data == nullptr) return;
    pilot->data->activeSpiritFlags |= SpiritFlagMask(index);
}

void ClearSpiritFlag(PilotObject* pilot, int32_t index) {
    if (pilot == nullptr || pilot->data == nullptr) return;
    pilot->data->activeSpiritFlags = WithoutSpiritFlag(pilot->data->activeSpiritFlags, index);
}

void PaySpiritCost(PilotObject* pilot, int32_t kind) {
    if (pilot == nullptr || pilot->data == nullptr || kind == 0) return;
    for (const SpiritSlot& slot : pilot->data->spirits) {
        if (slot.kind != kind) continue;
        AddPilotSp(pilot, static_cast<int16_t>(-slot.cost));
        // Stopping at the first match charges a kind held in two slots once.
        return;
    }
}
