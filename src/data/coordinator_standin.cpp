// Stand-in: unit lists are plain arrays; no unit exists, so nothing fills them.
#include "data/coordinator.h"

bool CoordinatorListMng::Append(vela::mt::Coordinator* unit) {
    if (count_ >= kCapacity) return false;
    units_[count_++] = unit;
    return true;
}

vela::mt::Coordinator* CoordinatorListMng::First() const { return count_ > 0 ? units_[0] : nullptr; }

void CoordinatorListMng::Clear() { count_ = 0; }

vela::mt::Coordinator* ListCoordIterator::First() {
    position_ = 0;
    return Next();
}

vela::mt::Coordinator* ListCoordIterator::Next() {
    if (position_ >= list_.count_) return nullptr;
    return list_.units_[position_++];
}
