// CPU cost of the AI's thinking in an enemy phase: 40 enemy units on a 32 x 32 map crossed by walls, each thinking
// its turn through the AI facade toward the one player unit on the far side (the default decision: a move cell at its
// weapon's range, else the path plan's move toward the target; one target, since choosing among several is the
// think routines' work). Every unit reaches the cells within five steps of
// its own (the movement layer's place is taken by the AI's move-range cells). Counters:
// x_frame_budget_per_unit: one unit's whole thinking (all its steps) against the 16.67 ms frame;
// x_frame_budget_longest_step: the longest single AiStep of the phase against the same frame;
// moved_units: how many of the 40 decided a move (the phase did move them).
#include "ai/ai_facade.h"
#include "ai/ai_services.h"
#include "ai/move_range_standin.h"
#include "data/ai/ai_bridge.h"
#include "data/coordinator.h"
#include "data/onmap/unit_list_on_map.h"
#include "data/records/master_rows.h"
#include "data/records/pilot_data.h"
#include "data/records/robot_data.h"
#include "data/squads/tag_dun.h"
#include "map/map_grid.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <vector>

namespace {

constexpr int kMapSide = 32;
constexpr int kEnemies = 40;
constexpr int kReach = 5;
constexpr int kStepLimit = 200;
constexpr double kFrameSeconds = 1.0 / 60.0;

class PhaseWorld {
public:
    PhaseWorld() {
        InitUnitListNodePool();
        vela::mt::UnitListOnMap::Instance()->GetList().Clear();
        ResetMapCellGrid(kMapSide, kMapSide);
        // Three walls across the map with gaps, between the enemies (right) and the players (left).
        for (int y = 0; y < kMapSide; ++y) {
            if (y % 8 != 3) SetCellMarked(12, y, true);
            if (y % 10 != 6) SetCellMarked(16, y, true);
            if (y % 6 != 1) SetCellMarked(20, y, true);
        }
        Unit(2, 16, 0);
        for (int i = 0; i < kEnemies; ++i) enemies.push_back(Unit(24 + i % 8, 1 + i / 8 * 6, 4)->owner);
    }
    ~PhaseWorld() {
        AiShutdown();
        standin::ClearMoveRangeCells();
        ResetAiMapCells();
        vela::mt::UnitListOnMap::Instance()->GetList().Clear();
        rask::mt::TagManagerDun::DestroyInstance();
    }
    PhaseWorld(const PhaseWorld&) = delete;
    PhaseWorld& operator=(const PhaseWorld&) = delete;

    // The cells within kReach steps of the unit's cell, not marked: its move cells for the turn.
    void GiveMoveCells(int x, int y) {
        std::vector<standin::MoveRangeCell> cells;
        for (int cy = 0; cy < kMapSide; ++cy) {
            for (int cx = 0; cx < kMapSide; ++cx) {
                SetCellFollowingByte(cx, cy, 0);
                if (std::abs(cx - x) + std::abs(cy - y) > kReach || IsCellMarked(cx, cy)) continue;
                cells.push_back({static_cast<uint16_t>(cx), static_cast<uint16_t>(cy)});
                SetCellFollowingByte(cx, cy, 1);
            }
        }
        standin::SetMoveRangeCells(cells);
    }

    std::vector<rask::mt::TagDun*> enemies;

private:
    vela::mt::Coordinator* Unit(int x, int y, uint8_t side) {
        RobotDefinition& robotDefinition = robotDefinitions_.emplace_back();
        robotDefinition.robotId = 0x01100000 + static_cast<int32_t>(robotDefinitions_.size());
        RobotData& robotData = robotData_.emplace_back();
        robotData.hp = robotData.maxHp = 1000;
        robotData.en = 100;
        WeaponTable& table = tables_.emplace_back();
        WeaponRecord& weapon = weapons_.emplace_back();
        weapon.basePower = 1000;
        weapon.slotNumber = 0;
        weapon.minRange = 1;
        weapon.maxRange = 3;
        weapon.attributes = 0x20;  // usable after moving
        table.weapons[0] = &weapon;
        table.gauges[0] = &gauge_;
        RobotObject& robot = robots_.emplace_back(RobotObject{&robotDefinition, &robotData, &table});
        PilotDefinition& pilotDefinition = pilotDefinitions_.emplace_back();
        pilotDefinition.pilotId = static_cast<int32_t>(0x80100000u + pilotDefinitions_.size());
        PilotData& pilotData = pilotData_.emplace_back();
        pilotData.stats[0] = 100;
        pilotData.will = 100;
        PilotObject& pilot = pilots_.emplace_back(PilotObject{&pilotDefinition, &pilotData});
        RobotGroupRecord& record = records_.emplace_back();
        record.stateWord = 0x8;
        record.active = 1;
        record.cellX = static_cast<uint16_t>(x);
        record.cellY = static_cast<uint16_t>(y);
        record.carrierLink = -1;
        record.aiValue1 = -1;
        record.aiResult = 0xFFFF;
        vela::mt::Coordinator& unit = units_.emplace_back();
        unit.robot = &robot;
        unit.pilot = &pilot;
        unit.group = &record;
        rask::mt::TagDun& squad = squads_.emplace_back();
        squad.AddUnit(&unit);
        unit.SetOwnerTag(&squad);
        squad.State().x = static_cast<int16_t>(x);
        squad.State().y = static_cast<int16_t>(y);
        squad.State().side = side;
        squad.State().carrierLink = -1;
        squad.State().stateFlags = 0x4;
        vela::mt::UnitListOnMap::Instance()->GetList().Append(&unit);
        return &unit;
    }

    std::deque<RobotDefinition> robotDefinitions_;
    std::deque<RobotData> robotData_;
    std::deque<WeaponTable> tables_;
    std::deque<WeaponRecord> weapons_;
    std::deque<RobotObject> robots_;
    std::deque<PilotDefinition> pilotDefinitions_;
    std::deque<PilotData> pilotData_;
    std::deque<PilotObject> pilots_;
    std::deque<RobotGroupRecord> records_;
    std::deque<vela::mt::Coordinator> units_;
    std::deque<rask::mt::TagDun> squads_;
    uint16_t gauge_ = 36;
};

void BM_EnemyPhase(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    double thinking = 0.0;
    double longest = 0.0;
    int64_t unitsThought = 0;
    int64_t moved = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            PhaseWorld world;
            state.ResumeTiming();
            for (rask::mt::TagDun* squad : world.enemies) {
                state.PauseTiming();
                world.GiveMoveCells(squad->State().x, squad->State().y);
                state.ResumeTiming();
                const Clock::time_point start = Clock::now();
                mt::AiStartThinkForSquad(squad, 4);
                bool movedThisTurn = false;
                for (int step = 0; step < kStepLimit; ++step) {
                    const Clock::time_point before = Clock::now();
                    const int32_t finished = mt::AiStepSquad(squad);
                    longest = std::max(longest, std::chrono::duration<double>(Clock::now() - before).count());
                    movedThisTurn = movedThisTurn || mt::GetAiBridgeState().moveDecided != 0;
                    if (finished == 1) break;
                }
                if (movedThisTurn) ++moved;
                AiEndPhase();
                thinking += std::chrono::duration<double>(Clock::now() - start).count();
                ++unitsThought;
            }
            // The world's teardown is not the phase's cost.
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    const double units = static_cast<double>(std::max<int64_t>(unitsThought, 1));
    state.counters["x_frame_budget_per_unit"] = thinking / units / kFrameSeconds;
    state.counters["x_frame_budget_longest_step"] = longest / kFrameSeconds;
    state.counters["moved_units"] = static_cast<double>(moved) / (units / kEnemies);
}
BENCHMARK(BM_EnemyPhase)->Unit(benchmark::kMillisecond);

}  // namespace
