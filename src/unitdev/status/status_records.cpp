// What the status pages read of the shown unit: the two display records, the spirit-command and part-slot items,
// the robot features and the eight feature icons.
#include "rules/robots/robot_ability_texts.h"
#include "unitdev/display/pilot_display_record.h"
#include "unitdev/display/robot_display_record.h"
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

// Icon 3, for example, gives the jammer text here and slot 9 from RobotFeatureIconSlot; both read
// the same table row, so picture and help cannot drift apart.
const char* RobotFeatureIconHelpKey(int32_t icon) {
    if (icon < 0 || icon >= kRobotFeatureIconCount) return nullptr;
    return kRobotFeatureIcons[static_cast<std::size_t>(icon)].helpKey;
}

int32_t RobotFeatureIconSlot(int32_t icon) {
    // HasRobotFeatureSlot answers false for -1, so an icon out of range reads as a feature the
    // robot lacks.
    if (icon < 0 || icon >= kRobotFeatureIconCount) return -1;
    return kRobotFeatureIcons[static_cast<std::size_t>(icon)].slot;
}

void ClearStatusDisplayRecords(StatusScreenState& state) {
    state.pilotRecord.Clear();
    state.robotRecord.Clear();
}

// The pilot record follows `chosen` and the robot record follows `shown`. When the two differ, the
// records describe different units.
void BuildStatusDisplayRecords(StatusScreenState& state) {
    BuildPilotDisplayRecord(state.pilotRecord, state.chosen, state.squad);
    state.robotRecord.Build(state.shown);
}

bool StatusRobotHasFeatures(const StatusScreenState& state) { return state.robotRecord.features.listedCount > 0; }

const RobotObject* StatusRobot(const StatusScreenState& state) { return state.robotRecord.robot; }

const PilotObject* StatusPilot(const StatusScreenState& state) { return state.pilotRecord.pilot; }

// The pointer leads into the state's own record, so its contents change with the next build or
// clear.
const SlotTextRecord* StatusSpiritItem(const StatusScreenState& state, int32_t row) {
    if (row < 0 || row >= kSpiritSlotViewCount) return nullptr;
    return &state.pilotRecord.spirits[static_cast<std::size_t>(row)];
}

// The item's third text is its description.
const char* StatusPartSlotHelpText(const StatusScreenState& state, int32_t row) {
    // A row out of range gets the first bar text instead of null, so the result can go straight to
    // the help line.
    if (row < 0 || row >= kPartSlotViewCount) return state.barTexts[0];
    return state.robotRecord.parts[static_cast<std::size_t>(row)].fourth.c_str();
}

void SetStatusFeatureHelpText(int32_t row) {
    const StatusScreenState& state = GetStatusScreenState();
    const RobotAbilityList& features = state.robotRecord.features;
    // Both upper limits are needed: the listed count says how many entries are filled, the maximum
    // keeps the index inside the part of the list that may be read.
    if (row < 0 || row >= features.listedCount || row >= kRobotAbilityListedMax) {
        SetStatusHelpText(state.barTexts[0]);
        return;
    }
    // The entry's name record also selects its description, so name and help text stay paired.
    SetStatusHelpText(GetRobotAbilityDescriptionRecord(features.entries[row].nameRecord));
}
