/*
 * Ties a squad to the unit that answers for it, and pushes the squad's state into the group
 * records of its first two slots. The copy is made when the view is built or pointed at a squad,
 * so later squad changes reach the records only through another Refresh.
 */
#include "data/ai/coordinator_for_ai.h"

#include "data/squads/tag_dun.h"

namespace mt {

struct CoordinatorForAi::Impl {
    rask::mt::TagDun* squad = nullptr;
    vela::mt::Coordinator* unit = nullptr;
    uint8_t aiState = 0;
    uint8_t aiBits6 = 0;  // 6 bits
    uint8_t aiByte = 0;
};

namespace {

void CopyIntoSlotRecords(rask::mt::TagDun* squad) {
    if (squad == nullptr) return;
    for (int32_t slot = 0; slot < 2; ++slot) {
        vela::mt::Coordinator* unit = rask::mt::TagDun::GetSlot(squad, slot);
        // Empty slots and units without a group record are skipped.
        if (unit != nullptr && unit->GetGroupRecord() != nullptr) {
            rask::mt::CopySquadStateToGroupRecord(*squad, *unit->GetGroupRecord());
        }
    }
}

}  // namespace

CoordinatorForAi::CoordinatorForAi(vela::mt::Coordinator* unit) : impl_(std::make_unique<Impl>()) {
    impl_->squad = unit != nullptr ? unit->owner : nullptr;
    // Keeps the given unit even if it is not in slot 0; Refresh would replace it with the squad's
    // first unit.
    impl_->unit = unit;
    CopyIntoSlotRecords(impl_->squad);
}

CoordinatorForAi::CoordinatorForAi(rask::mt::TagDun* squad) : impl_(std::make_unique<Impl>()) {
    impl_->squad = squad;
    Refresh();
}

CoordinatorForAi::~CoordinatorForAi() = default;

bool CoordinatorForAi::SetFromUnit(vela::mt::Coordinator* unit) {
    // On failure the view keeps its previous squad and unit.
    if (unit == nullptr || unit->owner == nullptr) return false;
    impl_->squad = unit->owner;
    Refresh();
    return true;
}

bool CoordinatorForAi::SetSquad(rask::mt::TagDun* squad) {
    if (squad == nullptr) return false;
    impl_->squad = squad;
    Refresh();
    return true;
}

void CoordinatorForAi::Refresh() {
    impl_->unit = rask::mt::TagDun::GetSlot(impl_->squad, 0);
    CopyIntoSlotRecords(impl_->squad);
}

vela::mt::Coordinator* CoordinatorForAi::GetUnit() const { return impl_->unit; }
rask::mt::TagDun* CoordinatorForAi::GetSquad() const { return impl_->squad; }

}  // namespace mt
