// Stand-in: every squad answers the runtime flag the test set (0); upgrades refund 0; growth copies, event flags,
// linked units and the crew state are counted only.
#include "script/unit_command_services.h"
#include "script/unit_command_services_standin.h"

#include <map>
#include <string>

#include "data/squads/tag_membership.h"
#include "data/squads/tag_registry.h"

namespace {

struct UnitServiceNotes {
    std::map<std::string, int32_t> calls;
    int32_t runtimeFlag = 0;
    std::vector<int32_t> runtimeFlagKinds;
};

UnitServiceNotes& ServiceNotes() {
    static UnitServiceNotes notes;
    return notes;
}

void CountServiceCall(const char* service) { ++ServiceNotes().calls[service]; }

}  // namespace

namespace standin {
void SetTagRuntimeFlagAnswer(int32_t answer) { ServiceNotes().runtimeFlag = answer; }
const std::vector<int32_t>& TagRuntimeFlagKinds() { return ServiceNotes().runtimeFlagKinds; }
int32_t CountUnitServiceCalls(const char* service) {
    const auto found = ServiceNotes().calls.find(service);
    return found == ServiceNotes().calls.end() ? 0 : found->second;
}
void ResetUnitCommandServices() {
    ServiceNotes() = UnitServiceNotes{};
}
}  // namespace standin

int32_t TestTagRuntimeFlag(rask::mt::TagDun* /*tag*/, int32_t kind) {
    ServiceNotes().runtimeFlagKinds.push_back(kind);
    return ServiceNotes().runtimeFlag;
}

int32_t RefundRobotUpgrades(RobotObject* /*robot*/, int32_t /*keepLevels*/) { return 0; }

void CopyPilotGrowth(vela::mt::Coordinator* /*from*/, vela::mt::Coordinator* /*to*/) {
    CountServiceCall("CopyPilotGrowth");
}

void SetPilotEventFlag(vela::mt::Coordinator* /*unit*/, bool /*on*/) { CountServiceCall("SetPilotEventFlag"); }

void SetRobotEventFlag(vela::mt::Coordinator* /*unit*/, bool /*on*/) { CountServiceCall("SetRobotEventFlag"); }

void AttachLinkedUnits(vela::mt::Coordinator* /*unit*/, uint32_t /*flags*/) { CountServiceCall("AttachLinkedUnits"); }

void RefreshCrewState(vela::mt::Coordinator* /*unit*/, int32_t /*on*/) { CountServiceCall("RefreshCrewState"); }
