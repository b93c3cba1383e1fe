// The follow-up rule operations of roster changes, run by the roster wrapper's notifications after the registration
// manager carried a change out. Each marks the unit lists dirty first; the change record gives the levels, kills,
// career, flag word and part kinds.
#pragma once

class CoordinatorListMng;

namespace vela::mt {
class Coordinator;
struct ChangeRecord;
}  // namespace vela::mt

// A unit joined: its robot built at the record's levels, its pilot joined; unless flag 0x10 or the one-shot switch,
// its BGMs are unlocked, its robot marked seen and its candidate pilots shown (else hidden).
bool JoinUnitRequest(const vela::mt::ChangeRecord& record, vela::mt::Coordinator* unit);
bool UpgradeRobotRequest(const vela::mt::ChangeRecord& record, CoordinatorListMng* list);
bool GrantToListRequest(const vela::mt::ChangeRecord& record, CoordinatorListMng* list);
bool RefreshListRequest(const vela::mt::ChangeRecord& record, CoordinatorListMng* list);
// Runtime data moves from the first unit to the second.
bool TransferUnitRequest(const vela::mt::ChangeRecord& record, vela::mt::Coordinator* from, vela::mt::Coordinator* to);
bool ReleaseRobotRequest(const vela::mt::ChangeRecord& record, vela::mt::Coordinator* unit);
bool RefreshLinkedRequest(const vela::mt::ChangeRecord& record, vela::mt::Coordinator* unit);
bool MoveRobotRequest(const vela::mt::ChangeRecord& record, vela::mt::Coordinator* from, vela::mt::Coordinator* to);
bool MovePilotRequest(const vela::mt::ChangeRecord& record, vela::mt::Coordinator* from, vela::mt::Coordinator* to);
bool MarkRobotRequest(const vela::mt::ChangeRecord& record, CoordinatorListMng* list);
bool AddPartsRequest(const vela::mt::ChangeRecord& record);
bool CleanRobotRequest(const vela::mt::ChangeRecord& record, vela::mt::Coordinator* unit);

// The one-shot switch of the join request: while set, the next join unlocks nothing and hides its candidate pilots
// as flag 0x10 would, and clears the switch. Scripts set it (SuppressNextJoinUnlock).
void SetJoinUnlockSuppressed(bool suppressed);
bool IsJoinUnlockSuppressed();
