// A battle's participants for the reward tests: robots, pilots and part rows from a master-data set loaded as the game
// loads it, units made of their resource slots (runtime records as the tests set them) in squads in play, and the
// result summary a battle settles into.
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "app/progress/game_progress.h"
#include "battle/rewards/battle_result_summary.h"
#include "battle/rewards/battle_reward_settlement.h"
#include "contentkit/master_data_set.h"
#include "data/records/robot_drops.h"
#include "data/resources/resource_tables.h"
#include "data/squads/tag_registry.h"
#include "map/overlays/operation_counter.h"
#include "rules/values/values_fixture.h"
#include "support/master_data_fixture.h"
#include "app/progress/skill_programs.h"

namespace rewardtest {

// Every enemy robot is worth 1000 money, 40 chips and 100 experience; its pilot 50 experience.
inline constexpr int32_t kEnemyBaseValue = 1000;
inline constexpr uint8_t kEnemyChipValue = 40;
inline constexpr uint16_t kEnemyRobotExperience = 100;
inline constexpr uint16_t kEnemyPilotExperience = 50;
inline constexpr int32_t kEnemyCount = 20;
// Part kinds of the set: a part of each reward kind (2, 3, 5..9) and of extra kinds 5 and 13; plain drop kinds.
inline constexpr uint8_t kRewardKindPart[10] = {0, 0, 60, 61, 0, 62, 63, 64, 65, 66};
inline constexpr uint8_t kExtraKind5Part = 67;
inline constexpr uint8_t kExtraKind13Part = 68;
inline constexpr uint8_t kDropPartA = 10;
inline constexpr uint8_t kDropPartB = 11;

inline constexpr int32_t kPlayerRobot = 0x00410000;
inline constexpr int32_t kAllyRobot = 0x00420000;
inline constexpr int32_t kEnemyRobot = 0x00430000;  // + enemy number
inline constexpr int32_t kPlayerPilot = static_cast<int32_t>(0x80410000u);
inline constexpr int32_t kSubPilot = static_cast<int32_t>(0x80440000u);
inline constexpr int32_t kAllyPilot = static_cast<int32_t>(0x80420000u);
inline constexpr int32_t kEnemyPilot = static_cast<int32_t>(0x80430000u);  // + enemy number

inline contentkit::MasterDataSet RewardMasterData() {
    contentkit::MasterDataSet set;
    set.Text("");
    set.AddRobot(kPlayerRobot, 0, "Lance");
    set.AddRobot(kAllyRobot, 0, "Pike");
    set.AddPilot(kPlayerPilot, 0, "Mara");
    set.AddPilot(kSubPilot, 0, "Oren");
    set.AddPilot(kAllyPilot, 0, "Tess");
    for (int32_t i = 0; i < kEnemyCount; ++i) {
        RobotDefinition& robot = set.AddRobot(kEnemyRobot + i, 0, "Drone");
        robot.rewardBase = kEnemyBaseValue;
        robot.chipValue = kEnemyChipValue;
        robot.experienceValue = kEnemyRobotExperience;
        set.AddPilot(kEnemyPilot + i, 0, "Raider").experienceValue = kEnemyPilotExperience;
    }
    set.boostParts.assign(87, BoostPartRow{});
    for (uint8_t kind = 2; kind <= 9; ++kind) {
        if (kRewardKindPart[kind] != 0) set.boostParts[kRewardKindPart[kind]].special114 = kind;
    }
    set.boostParts[kExtraKind5Part].special115 = 5;
    set.boostParts[kExtraKind13Part].special115 = 13;
    return set;
}

class RewardWorld : public ruletest::ValuesWorld {
protected:
    void SetUp() override {
        ValuesWorld::SetUp();
        testsupport::ResetMasterData();
        testsupport::LoadMasterDataInMemory(RewardMasterData());
        ClearOperationCounter();
        GetGameProgress().gameMode = 1;  // base values as their rows give them
        ClearResultSummary(summary);
        ClearDefeatedTargetList(GetDefeatedTargetList());
    }
    void TearDown() override {
        ValuesWorld::TearDown();
        testsupport::ResetMasterData();
        ClearOperationCounter();
    }

    // A unit of the rows' robot and pilot with fresh runtime records: the pilot at `level` (experience at the
    // level's start), the robot at HP 5000 of 5000 and EN 100 of 200; with a group record, placed in a new squad of
    // `side`.
    vela::mt::Coordinator* Unit(int32_t robotId, int32_t pilotId, int32_t level, int32_t side) {
        vela::mt::Coordinator& unit = units_.emplace_back();
        unit.robot = FindRobotSlot(robotId);
        unit.pilot = FindPilotSlot(pilotId);
        EXPECT_TRUE(unit.robot != nullptr && unit.robot->data != nullptr && unit.pilot != nullptr &&
                    unit.pilot->data != nullptr);
        PilotData& pilot = *unit.pilot->data;
        const PilotNameRecord* name = pilot.nameRecord;
        pilot = PilotData{};
        pilot.nameRecord = name;
        pilot.experience = static_cast<uint16_t>((level - 1) * 500);
        pilot.level = static_cast<uint8_t>(level);
        pilot.will = 100;
        RobotData& robot = *unit.robot->data;
        robot = RobotData{};
        robot.maxHp = robot.hp = 5000;
        robot.maxEn = 200;
        robot.en = 100;
        unit.SetGroupRecord(&groups_.emplace_back());
        squads_.push_back(Place(&unit, side, static_cast<int16_t>(squads_.size()), 0));
        return &unit;
    }
    // The next enemy robot of the rows (each once), its pilot at `level`, on side 8.
    vela::mt::Coordinator* Enemy(int32_t level = 1) {
        EXPECT_LT(nextEnemy_, kEnemyCount);
        const int32_t number = nextEnemy_++;
        return Unit(kEnemyRobot + number, kEnemyPilot + number, level, 8);
    }
    static rask::mt::TagDun* SquadOf(vela::mt::Coordinator* unit) { return rask::mt::GetUnitOwningTag(unit); }

    static void Drops(vela::mt::Coordinator* unit, const RobotDrops& drops) { WriteRobotDrops(*unit->robot->data, drops); }

    // An exchange of `actor`'s squad against the targets.
    RewardExchange& Exchange(vela::mt::Coordinator* actor, std::vector<RewardTarget> targets, int32_t role = 0,
                             bool wipedOut = false) {
        const std::vector<RewardTarget>& kept = targets_.emplace_back(std::move(targets));
        exchanges_.push_back({SquadOf(actor), role, kept, wipedOut});
        return exchanges_.back();
    }
    static RewardTarget Destroyed(vela::mt::Coordinator* unit, uint16_t outcome = kRewardTargetDestroyed) {
        return {SquadOf(unit), unit, 0x4, outcome};
    }
    static RewardTarget Hit(vela::mt::Coordinator* unit, uint32_t resultWord = 0x4) {
        return {SquadOf(unit), unit, resultWord, 0};
    }
    BattleRewardInput Input(vela::mt::Coordinator* attacker, vela::mt::Coordinator* defender,
                            BattleRewardConditions conditions = {}) {
        BattleRewardInput input;
        input.conditions = conditions;
        input.attackerSquad = SquadOf(attacker);
        input.defenderSquad = SquadOf(defender);
        input.exchanges = exchanges_;
        return input;
    }

    BattleResultSummary summary;
    std::deque<RobotGroupRecord> groups_;
    std::vector<rask::mt::TagDun*> squads_;
    std::deque<std::vector<RewardTarget>> targets_;
    std::vector<RewardExchange> exchanges_;
    int32_t nextEnemy_ = 0;
};

}  // namespace rewardtest
