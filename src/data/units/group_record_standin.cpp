// Stand-in: a unit's share of its group record is dropped (count - 1, field cleared); nothing else is reset.
#include "data/coordinator.h"

namespace vela::mt {

void Coordinator::ReleaseGroupRecord() {
    if (group == nullptr) return;
    if (group->referenceCount > 0) --group->referenceCount;
    group = nullptr;
}

}  // namespace vela::mt
