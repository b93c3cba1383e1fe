#include "rules/roster/unit_change_requests.h"

#include "data/coordinator.h"
#include "data/onmap/unit_list_on_map.h"
#include "data/roster/change_record.h"

using vela::mt::ChangeRecord;
using vela::mt::Coordinator;

bool JoinUnitRequest(const ChangeRecord&, Coordinator*) {
    vela::mt::MarkUnitListsDirty();
    return true;
}
bool UpgradeRobotRequest(const ChangeRecord&, CoordinatorListMng*) {
    vela::mt::MarkUnitListsDirty();
    return true;
}
bool GrantToListRequest(const ChangeRecord&, CoordinatorListMng*) {
    vela::mt::MarkUnitListsDirty();
    return true;
}
bool RefreshListRequest(const ChangeRecord&, CoordinatorListMng*) {
    vela::mt::MarkUnitListsDirty();
    return true;
}
bool TransferUnitRequest(const ChangeRecord&, Coordinator*, Coordinator*) {
    vela::mt::MarkUnitListsDirty();
    return true;
}
bool ReleaseRobotRequest(const ChangeRecord&, Coordinator*) {
    vela::mt::MarkUnitListsDirty();
    return true;
}
bool RefreshLinkedRequest(const ChangeRecord&, Coordinator*) {
    vela::mt::MarkUnitListsDirty();
    return true;
}
bool MoveRobotRequest(const ChangeRecord&, Coordinator*, Coordinator*) {
    vela::mt::MarkUnitListsDirty();
    return true;
}
bool MovePilotRequest(const ChangeRecord&, Coordinator*, Coordinator*) {
    vela::mt::MarkUnitListsDirty();
    return true;
}
bool MarkRobotRequest(const ChangeRecord&, CoordinatorListMng*) {
    vela::mt::MarkUnitListsDirty();
    return true;
}
bool AddPartsRequest(const ChangeRecord&) {
    vela::mt::MarkUnitListsDirty();
    return true;
}
bool CleanRobotRequest(const ChangeRecord&, Coordinator*) {
    vela::mt::MarkUnitListsDirty();
    return true;
}
