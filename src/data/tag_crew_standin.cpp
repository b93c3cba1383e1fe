// Stand-in: no squad holds any unit or stands on the map.
#include "data/tag_crew.h"

int32_t GetTagCrewSlot(const rask::mt::TagDun*, const vela::mt::Coordinator*) { return 0; }
int32_t GetTagSlotCount(const rask::mt::TagDun*) { return 0; }
vela::mt::Coordinator* GetTagSlotUnit(const rask::mt::TagDun*, int32_t) { return nullptr; }
rask::mt::TagDun* FindTagAtPosition(int16_t, int16_t) { return nullptr; }
bool GetTagMapCell(const rask::mt::TagDun*, int32_t&, int32_t&) { return false; }
void UpdateTagActionBits(rask::mt::TagDun*) {}
