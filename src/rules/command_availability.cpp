// The availability record of the map's unit command menus, answered by the map command states of the squad.
#include "rules/command_availability.h"

#include "data/lists/unit_list_mng.h"
#include "rules/commands/map_command_states.h"
#include "rules/squads/squad_phases.h"

namespace {

static_assert(kAvailabilityItems == kMapCommandCount);

// The unit menu rows whose number is a menu context of the command states.
bool IsUnitMenuRow(int32_t row) {
    switch (row) {
        case kMenuBeforeMove:
        case kMenuAfterMove:
        case kMenuMoveOnly:
        case kMenuSpecial:
        case kMenuOntoCarrier: return true;
        default: return false;
    }
}

// The carrier squad at the destination: the first squad of the after-move menus' carrier list.
rask::mt::TagDun* CarrierOf(int32_t row, void* openingParameter) {
    if ((row != kMenuAfterMove && row != kMenuOntoCarrier) || openingParameter == nullptr) return nullptr;
    return static_cast<TagListMng*>(openingParameter)->First();
}

}  // namespace

void QueryCommandAvailability(rask::mt::TagDun* tag, int32_t menuRow, int32_t* record, void* openingParameter) {
    MapCommandStates states{};
    if (IsUnitMenuRow(menuRow)) {
        BuildMapCommandStates(tag, menuRow, states, CarrierOf(menuRow, openingParameter));
    } else {
        states.Reset();  // no unit menu: every command hidden, the shared record left as it was
    }
    if (record == nullptr) return;
    for (int32_t word = 0; word < kAvailabilityWords; ++word) record[word] = 0;
    for (int32_t item = 0; item < kAvailabilityItems; ++item) {
        record[item] = states.states[item];
        record[kAvailabilityValues + item] = states.secondary[item];
    }
    record[kSystemCommandUsedWord] = IsCommand18Used() ? 1 : 0;
}
