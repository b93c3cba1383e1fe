/*
 * Puts intermission progress back to its start values: two sets of flags, the tactical damage
 * total, the first byte of the pilot records and a file-local slot table that other code reads
 * through a const reference.
 */
#include "data/records/pilot_data.h"
#include "data/resources/resource_tables.h"
#include "rules/providers/im_flags.h"
#include "intermission/seams/im_game_state.h"
#include "intermission/seams/tac_state.h"

#include <cstring>

namespace {
// Start-up fills the slots with the same -1 that ResetImSlotRecords writes.
ImSlotRecords g_slotRecords = [] {
    ImSlotRecords r;
    r.slots.fill(-1);
    return r;
}();
constexpr int32_t kVisitFlags[] = {197, 198, 199, 196, 205, 206, 209, 208, 207};
}  // namespace

void ResetImNewGameFlags() {
    for (int32_t flag = 200; flag <= 204; ++flag) ClearImFlag(flag);
    ResetTacDamageTotal(GetTacState());
}

void ResetImSlotRecords() {
    g_slotRecords.slots.fill(-1);
    g_slotRecords.bytes.fill(0);
}

void ClearImVisitFlags() {
    for (int32_t flag : kVisitFlags) ClearImFlag(flag);
    // The first byte of every pilot record (the low byte of its sort scratch).
    PilotData* begin = nullptr;
    PilotData* end = nullptr;
    // With no record array the flags above are still cleared.
    if (GetPilotRecordArray(begin, end)) {
        for (PilotData* record = begin; record != end; ++record) std::memset(record, 0, 1);
    }
}

const ImSlotRecords& GetImSlotRecords() { return g_slotRecords; }
