// Squads on a map for the map phase's tests: the effect-engine world's units and squads, the map-phase context reset,
// a grid of the given size, and the stand-ins the map sequence calls reset.
#pragma once
#include <gtest/gtest.h>

#include <deque>

#include "ai/ai_facade.h"
#include "app/progress/game_progress.h"
#include "battle/prep/battle_prep.h"
#include "ui/providers/battle_prepare_window.h"
#include "draw2d/effect/effect_slots.h"
#include "data/ai/ai_bridge.h"
#include "data/records/data_model_state.h"
#include "map/camera/queued_camera_requests.h"
#include "map/map_phase_context.h"
#include "map/map_weapon_attack.h"
#include "rules/effects/effect_fixture.h"
#include "data/stage_rules.h"

namespace maptest {

// The computer side's decisions as a test scripts them: every step finishes with `stepFlags` and, when `hasResult`,
// the decided action `result`. Installed by MapWorld in place of the AI.
struct ScriptedAi {
    uint32_t stepFlags = 2;
    bool hasResult = false;
    AiResultHolder result{};
};

inline ScriptedAi& GetScriptedAi() {
    static ScriptedAi ai;
    return ai;
}

inline constexpr mt::AiTurnCalls kScriptedAiCalls = {
    [](int32_t) { return true; },
    [](mt::CoordinatorForAi*, bool) { return true; },
    [] { return GetScriptedAi().stepFlags; },
    []() -> AiResultHolder* { return GetScriptedAi().hasResult ? &GetScriptedAi().result : nullptr; },
    [] {},
};

class MapWorld : public ruletest::EffectWorld {
protected:
    void SetUp() override {
        ruletest::EffectWorld::SetUp();
        ResetMapPhaseContext();
        ResetMapCellGrid(24, 16);
        GetDataModelState().unitListRefresh = 0;
        GetGameProgress() = GameProgress{};
        GetMapWeaponAttack() = MapWeaponAttack{};
        mt::GetAiDecision() = mt::AiDecision{};
        mt::GetAiBridgeState() = mt::AiBridgeState{};
        ResetBattlePair();
        GetBattlePrepState().Reset(kBattlePrepAllParts);
        GetScriptedAi() = ScriptedAi{};
        mt::SetAiTurnCalls(&kScriptedAiCalls);
        for (int32_t rule = 0; rule < kStageRuleCount; ++rule) SetStageRule(rule, false);
        maptest::ReleaseCameraObjects();
        // No effect slot or package load left by an earlier test: a load nothing steps keeps the loader busy, and
        // every later effect start through the player would fail.
        ResetEffectSystem();
    }
    void TearDown() override {
        mt::SetAiTurnCalls(nullptr);
        maptest::ReleaseCameraObjects();
        // The battle pair and the preparation point at this world's units, which go with it (the battle BGM
        // choice, for one, reads the preparation's units).
        ResetBattlePair();
        GetBattlePrepState().Reset(kBattlePrepAllParts);
        ResetMapPhaseContext();
        ResetEffectSystem();
        ruletest::EffectWorld::TearDown();
    }

    // A squad of the side at (x, y) whose unit's pilot has the acting order; computer-controlled when asked.
    rask::mt::TagDun* Squad(int32_t side, int16_t x, int16_t y, bool computer = false, int16_t order = 0) {
        vela::mt::Coordinator* unit = Make();
        unit->pilot->data->actOrder = order;
        // The group record carries the unit's cell, which the AI bridge copies back into the squad.
        RobotGroupRecord& record = groupRecords_.emplace_back();
        record.cellX = static_cast<uint16_t>(x);
        record.cellY = static_cast<uint16_t>(y);
        unit->group = &record;
        rask::mt::TagDun* tag = Place(unit, side, x, y);
        tag->State().onMap = 1;
        if (computer) tag->State().aiBits |= 1;
        return tag;
    }

private:
    std::deque<RobotGroupRecord> groupRecords_;
};

}  // namespace maptest
