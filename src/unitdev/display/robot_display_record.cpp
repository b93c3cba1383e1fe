// The robot display record: every value a robot page shows, taken from the rules' getters and slot views.
#include "unitdev/display/robot_display_record.h"

#include "data/coordinator.h"
#include "data/master/runtime_build.h"
#include "data/records/master_rows.h"
#include "data/window_queries.h"
#include "intermission/pictures/status_pictures.h"
#include "rules/robots/robot_values.h"
#include "rules/robots/upgrade_accessors.h"
#include "rules/unit_rule_values.h"
#include "data/providers/sys_text.h"

#include <algorithm>

namespace {

using vela::mt::Coordinator;

// Never returns null: a missing system text becomes "", so the result can be assigned to a
// std::string.
const char* NoRobotText() {
    const char* text = GetSysText("BTKW_DISPNAME_NOROBOT", 0);
    return text != nullptr ? text : "";
}

// A name text of the definition, or the no-robot text when it has none.
void CopyName(std::string& out, const RobotDefinition* definition, TextRef RobotDefinition::*field) {
    // The member pointer lets one function serve both name fields. A null definition and a null
    // text take the same fallback, while an empty but non-null text is kept as it is.
    const char* text = definition != nullptr ? MasterText(definition->*field) : nullptr;
    out = text != nullptr ? text : NoRobotText();
}

}  // namespace

void RobotDisplayRecord::Clear() {
    robot = nullptr;
    name.clear();
    secondName.clear();
    maxHp = hp = maxEn = en = 0;
    std::fill(std::begin(combatStats), std::end(combatStats), int16_t{0});
    upgradePercent = movement = baseValue = definitionByte108 = 0;
    for (SlotTextRecord& item : parts) item.Clear();
    features = RobotAbilityList{};
    upgradeLevels.fill(0);
    terrainRanks.fill(0);
}

void RobotDisplayRecord::Build(Coordinator* unit) {
    // Done before the null checks, so that a unit without a robot shows an empty record rather
    // than the previous robot.
    Clear();
    if (unit == nullptr || unit->robot == nullptr) return;
    robot = unit->robot;
    // May be null from here on; the name copies and the fixed test below allow for that.
    const RobotDefinition* definition = robot->definition;

    CopyName(name, definition, &RobotDefinition::name);
    CopyName(secondName, definition, &RobotDefinition::text2);
    maxHp = GetMaxHp(unit);
    hp = GetHp(unit);
    maxEn = GetMaxEn(unit);
    en = GetEn(unit);
    GetCombatStatsWithTrend(unit, combatStats);
    BuildPartSlotViews(unit, parts);
    BuildAbilityListWithUsability(robot, features);
    upgradePercent = GetUpgradePercent(robot);
    movement = GetUnitMovement(unit);
    // Without a definition the robot counts as not fixed, so both getters below are still asked.
    const bool fixed = definition != nullptr && (definition->flags & kRobotFixed) != 0;
    baseValue = fixed ? 0 : GetRobotBaseValue(robot);
    definitionByte108 = fixed ? 0 : GetRobotDefinitionByte108(robot);
    vela::mt::GetTerrainRanks(unit, terrainRanks);

    // Called for its side effect of starting the load; the answer is not needed here.
    IsRobotPictureLoading(robot);

    for (int32_t kind = 0; kind < kRobotUpgradeKinds; ++kind) {
        // The kind is also the index, so the order of kinds must match the order given at the
        // field. Levels are narrowed to one byte, so 255 is the largest that survives.
        upgradeLevels[static_cast<size_t>(kind)] = static_cast<uint8_t>(GetUpgradeLevelOfKind(robot, kind));
    }
}
