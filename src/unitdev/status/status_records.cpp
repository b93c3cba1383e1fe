// What the status pages read of the shown unit: the pilot and robot, the spirit-command and part-slot items, the
// robot features and the eight feature icons.
#include "data/coordinator.h"
#include "intermission/scenekit/text_table.h"
#include "unitdev/status/status_pages.h"

#include <array>

namespace {

struct FeatureIcon {
    int32_t slot;
    const char* helpKey;
};
// Icon k shows feature slot `slot` of the robot feature record.
constexpr std::array<FeatureIcon, kRobotFeatureIconCount> kRobotFeatureIcons = {{
    {2, "StatusHelp_Icon_Shield"},
    {10, "StatusHelp_Icon_EvasionDevice"},
    {0, "StatusHelp_Icon_Barrier"},
    {9, "StatusHelp_Icon_Jammer"},
    {5, "StatusHelp_Icon_RepairUnit"},
    {4, "StatusHelp_Icon_ResupplyUnit"},
    {6, "StatusHelp_Icon_Transform"},
    {8, "StatusHelp_Icon_Divide"},
}};

}  // namespace

const char* RobotFeatureIconHelpKey(int32_t icon) {
    if (icon < 0 || icon >= kRobotFeatureIconCount) return nullptr;
    return kRobotFeatureIcons[static_cast<std::size_t>(icon)].helpKey;
}

int32_t RobotFeatureIconSlot(int32_t icon) {
    if (icon < 0 || icon >= kRobotFeatureIconCount) return -1;
    return kRobotFeatureIcons[static_cast<std::size_t>(icon)].slot;
}

void ClearStatusDisplayRecords(StatusScreenState&) {}

void BuildStatusDisplayRecords(StatusScreenState&) {}

bool StatusRobotHasFeatures(const StatusScreenState&) { return false; }

const RobotObject* StatusRobot(const StatusScreenState& state) {
    return state.shown != nullptr ? state.shown->robot : nullptr;
}

const PilotObject* StatusPilot(const StatusScreenState& state) {
    return state.chosen != nullptr ? state.chosen->pilot : nullptr;
}

const DisplayItem* StatusSpiritItem(const StatusScreenState&, int32_t) { return nullptr; }

const char* StatusPartSlotHelpText(const StatusScreenState& state, int32_t) { return state.barTexts[0]; }

void SetStatusFeatureHelpText(int32_t) { SetStatusHelpText(GetStatusScreenState().barTexts[0]); }
