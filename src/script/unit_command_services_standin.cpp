// Stand-in: growth copies, event flags, linked units and the crew state are counted only.
#include "script/unit_command_services.h"
#include "script/unit_command_services_standin.h"

#include <map>
#include <string>

#include "data/squads/tag_membership.h"
#include "data/squads/tag_registry.h"

namespace {

struct UnitServiceNotes {
    std::map<std::string, int32_t> calls;
};

UnitServiceNotes& ServiceNotes() {
    static UnitServiceNotes notes;
    return notes;
}

void CountServiceCall(const char* service) { ++ServiceNotes().calls[service]; }

}  // namespace

namespace standin {
int32_t CountUnitServiceCalls(const char* service) {
    const auto found = ServiceNotes().calls.find(service);
    return found == ServiceNotes().calls.end() ? 0 : found->second;
}
void ResetUnitCommandServices() {
    ServiceNotes() = UnitServiceNotes{};
}
}  // namespace standin

void CopyPilotGrowth(vela::mt::Coordinator* /*from*/, vela::mt::Coordinator* /*to*/) {
    CountServiceCall("CopyPilotGrowth");
}

void SetPilotEventFlag(vela::mt::Coordinator* /*unit*/, bool /*on*/) { CountServiceCall("SetPilotEventFlag"); }

void SetRobotEventFlag(vela::mt::Coordinator* /*unit*/, bool /*on*/) { CountServiceCall("SetRobotEventFlag"); }

void AttachLinkedUnits(vela::mt::Coordinator* /*unit*/, uint32_t /*flags*/) { CountServiceCall("AttachLinkedUnits"); }

void RefreshCrewState(vela::mt::Coordinator* /*unit*/, int32_t /*on*/) { CountServiceCall("RefreshCrewState"); }
