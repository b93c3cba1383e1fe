// Stand-in: no squad holds any unit.
#include "data/tag_crew.h"

int32_t GetTagCrewSlot(const rask::mt::TagDun*, const vela::mt::Coordinator*) { return 0; }
int32_t GetTagSlotCount(const rask::mt::TagDun*) { return 0; }
vela::mt::Coordinator* GetTagSlotUnit(const rask::mt::TagDun*, int32_t) { return nullptr; }
