/*
 * Answers small spirit-related queries for the map windows from the spirit rows, the pilot's
 * runtime data and the unit lists, keeping no state of its own.
 */
#include "map/spirit_slot_queries.h"

#include "data/onmap/unit_list_on_map.h"
#include "data/records/master_rows.h"
#include "data/records/pilot_data.h"
#include "data/records/unit_objects.h"
#include "data/spirit_info_helper.h"
#include "data/squads/carriers.h"
#include "data/windows/unit_states.h"

namespace {

constexpr uint8_t kSpiritRowPlayerUsable = 0x2;
constexpr int32_t kSpiritSlotCount = 6;
constexpr uint8_t kSlotDisplayStateMask = 0x0F;
constexpr uint8_t kSlotShownUsableAbove = 5;

enum : int32_t { kSpiritUnavailable = 0, kSpiritHeldNotReady = 1, kSpiritReady = 2 };

}  // namespace

int32_t GetSpiritSlotAvailability(int32_t index, const PilotObject* pilot) {
    // The row is checked before the pilot, so a command not open to players is unavailable whoever
    // asks.
    const SpiritRow* row = GetSpiritRow(index);
    if (row == nullptr || (row->flags & kSpiritRowPlayerUsable) == 0) return kSpiritUnavailable;
    if (pilot == nullptr) return kSpiritReady;
    const PilotData* data = pilot->data;
    if (data == nullptr) return kSpiritHeldNotReady;
    for (int32_t slot = 0; slot < kSpiritSlotCount; ++slot) {
        // A slot counts only with its learned bit set; a matching kind in an unlearned slot is
        // skipped and the search goes on.
        if ((data->learnedSpiritMask >> slot & 1) == 0 || data->spirits[slot].kind != index) continue;
        // Only the low four bits count: 0x16 gives 6, above 5, so ready; 0x15 gives 5, held but
        // not ready.
        const uint8_t state = data->spiritDisplayStates[slot] & kSlotDisplayStateMask;
        return state > kSlotShownUsableAbove ? kSpiritReady : kSpiritHeldNotReady;
    }
    return kSpiritHeldNotReady;
}

bool RestoreUnitTagOnMapFlag(vela::mt::Coordinator* unit) {
    if (unit == nullptr) return false;
    SetUnitTagOnMapFlag(unit, rask::mt::IsUnitAboard(unit) ? 0 : 1);
    return false;
}

void RebuildUnitListOnMap(CoordinatorListMng* list) {
    if (list == nullptr) {
        vela::mt::GetUnitListOnMap();
        return;
    }
    list->SetCursor(-1);
    while (list->Next() != nullptr) {
    }
}
