// Where an effect record changes anything: it merges into the accumulator of its type, or, for the immediate
// types, acts on the spot (spirit commands, SP, Will, robot ability bits, EN drain).
#pragma once
#include <cstdint>

#include "rules/effects/effect_params.h"

// Applies one record to the context (the gathers call it for every record that passes their type filter).
void AccumulateEffect(UnitEffectParams& context, const EffectRecord& record);
// The per-weapon types 60..74 into the weapon blocks of list 0 selected by the record's weapon selector.
void ApplyWeaponEffect(UnitEffectParams& context, const EffectRecord& record);
// The 21-bit mask of weapon slots a selector picks for the context's unit; 0 without a weapon table.
uint32_t SelectWeaponSlots(const UnitEffectParams& context, int32_t selector);

// Percent-stack arithmetic: (v + 100) x (old + 100) / 100 - 100.
float StackPercentFloat(float old, int32_t value);
int32_t StackPercentInt(int32_t old, int32_t value);
