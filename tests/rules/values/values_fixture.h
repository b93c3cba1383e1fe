// The effect-engine world of ruletest::EffectWorld plus what pilot and robot values read: master growth and part
// tables set straight into the database, crews in the relation table, and the stand-ins' observations reset (no
// special motion ready).
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/progress/game_progress.h"
#include "data/crews/pilot_relation.h"
#include "data/master/runtime_build.h"
#include "data/records/data_model_state.h"
#include "rules/effects/effect_fixture.h"
#include "support/motion_ready.h"
#include "data/unlock_tracking.h"
#include "unitdev/rules/tac_customise.h"
#include "data/records/pilot_stat_order.h"

namespace ruletest {

// One robot id for crews (sub units share it) and three pilot ids.
inline constexpr int32_t kCrewRobot = 0x00300000;
inline constexpr int32_t kPilotA = static_cast<int32_t>(0x80010000u);
inline constexpr int32_t kPilotB = static_cast<int32_t>(0x80020000u);
inline constexpr int32_t kPilotC = static_cast<int32_t>(0x80030000u);

class ValuesWorld : public EffectWorld {
protected:
    void SetUp() override {
        EffectWorld::SetUp();
        rask::mt::DataOfRuntimeBuild::Destroy();
        vela::mt::PilotRelationInfo::DestroyInstance();
        ResetUnlockContext();
        ClearMotionStates();
        GetGameProgress() = GameProgress{};
        GetDataModelState().gameStateFlags = 0;
    }
    void TearDown() override {
        EffectWorld::TearDown();
        rask::mt::DataOfRuntimeBuild::Destroy();
        vela::mt::PilotRelationInfo::DestroyInstance();
        ClearMotionStates();
        GetGameProgress() = GameProgress{};
        GetDataModelState().gameStateFlags = 0;
    }

    static void SetGrowth(const std::vector<uint8_t>& index, const std::vector<GrowRow>& rows) {
        auto* db = rask::mt::DataOfRuntimeBuild::Instance();
        ASSERT_TRUE(db->SetTable(rask::mt::MasterTable::kGrowIndex, index.data(), index.size()));
        ASSERT_TRUE(db->SetTable(rask::mt::MasterTable::kGrow, reinterpret_cast<const uint8_t*>(rows.data()),
                                 rows.size()));
    }

    // Part rows 0..86, all blank; a test edits them through Part() before equipping.
    void SetBlankParts() {
        parts_.assign(87, BoostPartRow{});
        LoadParts();
    }
    void LoadParts() {
        ASSERT_TRUE(rask::mt::DataOfRuntimeBuild::Instance()->SetTable(
            rask::mt::MasterTable::kBoostPart, reinterpret_cast<const uint8_t*>(parts_.data()), parts_.size()));
    }
    // The loaded row of a kind (the database holds a copy).
    static BoostPartRow& Part(int kind) {
        BoostPartRow* begin = nullptr;
        BoostPartRow* end = nullptr;
        rask::mt::DataOfRuntimeBuild::Instance()->GetBoostPartTable(begin, end);
        return begin[kind];
    }
    // Four part slots on the robot, `kind` in slot `slot`.
    static void Equip(vela::mt::Coordinator* unit, int slot, uint8_t kind) {
        unit->robot->definition->basePartSlots = 4;
        unit->robot->data->parts[slot].kind = kind;
    }

    // Sub pilots' units share the main unit's robot id; the relation table chains their pilots.
    void MakeCrew(vela::mt::Coordinator* main, const std::vector<vela::mt::Coordinator*>& subs) {
        auto* relations = vela::mt::PilotRelationInfo::Instance();
        ASSERT_NE(relations->AddEntry(main), nullptr);
        for (vela::mt::Coordinator* sub : subs) ASSERT_TRUE(relations->AddSubUnit(main, sub));
    }

    // The stats 1..6 in stat order into the record's stored order.
    static void SetStats(vela::mt::Coordinator* unit, const std::array<int16_t, 6>& stats) {
        for (int32_t n = 1; n <= 6; ++n) unit->pilot->data->stats[PilotStatSlot(n)] = stats[static_cast<size_t>(n - 1)];
    }

    std::vector<BoostPartRow> parts_;
};

}  // namespace ruletest
