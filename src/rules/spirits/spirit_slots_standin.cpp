// Stand-in: the slot refresh is only noted; the flag is set as the spirit rules set it.
#include "rules/spirits/spirit_slots.h"

#include "rules/rule_calls_standin.h"

void RefreshSpiritSlots(PilotObject*) { standin::NoteRuleCall("RefreshSpiritSlots"); }

void SetSpiritFlag(PilotObject* pilot, int32_t index) {
    if (pilot == nullptr || pilot->data == nullptr || index < 1 || index > 32) return;
    pilot->data->activeSpiritFlags |= 1u << (index - 1);
}
