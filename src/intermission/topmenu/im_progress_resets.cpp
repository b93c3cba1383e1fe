#include "intermission/scenekit/im_flags.h"
#include "intermission/seams/im_game_state.h"

namespace {
ImSlotRecords g_slotRecords = [] {
    ImSlotRecords r;
    r.slots.fill(-1);
    return r;
}();
constexpr int32_t kVisitFlags[] = {197, 198, 199, 196, 205, 206, 209, 208, 207};
}  // namespace

void ResetImNewGameFlags() {
    for (int32_t flag = 200; flag <= 204; ++flag) ClearImFlag(flag);
}

void ResetImSlotRecords() {
    g_slotRecords.slots.fill(-1);
    g_slotRecords.bytes.fill(0);
}

void ClearImVisitFlags() {
    for (int32_t flag : kVisitFlags) ClearImFlag(flag);
}

const ImSlotRecords& GetImSlotRecords() { return g_slotRecords; }
