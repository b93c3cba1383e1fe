// Units, squads and ability entries for effect-engine tests, without master data: each unit owns its pilot and
// robot records; squads come from the squads' manager and are registered in play. A test may put an entry of its
// own behind a pilot-ability number (SetAbilityIndexEntry; the fixture resolves the index again when it ends).
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "rules/providers/battle_side.h"
#include "data/coordinator.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "rules/providers/im_flags.h"
#include "rules/providers/text_table.h"
#include "map/map_phase_context.h"
#include "rules/effects/effect_merge.h"
#include "rules/effects/effect_params.h"
#include "rules/tables/ability_table.h"
#include "rules/providers/side_relations.h"
#include "support/motion_ready.h"

namespace ruletest {

class EffectWorld : public ::testing::Test {
protected:
    void SetUp() override {
        rask::mt::TagManagerDun::DestroyInstance();
        rask::mt::ResetGlobalTagListsKeepingNodes();
        InitUnitListNodePool();
        ClearEffectCaches();
        BuildAbilityIndex();
        ResetMapPhaseContext();
        ResetSideRelations();
        ClearMotionStates();
        ClearAllImFlags();
        TextTable::Clear();
    }
    void TearDown() override {
        ClearEffectCaches();
        rask::mt::ResetGlobalTagListsKeepingNodes();
        rask::mt::TagManagerDun::DestroyInstance();
        BuildAbilityIndex();
    }

    // A unit with pilot and robot runtime records: level 1, Will 100, SP 20 of 50, HP 1000 of 1000, EN 100 of 200.
    vela::mt::Coordinator* Make(int32_t pilotId = static_cast<int32_t>(0x80010000u), int32_t robotId = 0x00300000) {
        PilotDefinition& pilotDefinition = pilotDefinitions_.emplace_back();
        pilotDefinition.pilotId = pilotId;
        pilotDefinition.baseStats[0] = 100;
        PilotData& pilotData = pilotData_.emplace_back();
        pilotData.level = 1;
        pilotData.will = 100;
        pilotData.sp = 20;
        pilotData.maxSp = 50;
        RobotDefinition& robotDefinition = robotDefinitions_.emplace_back();
        robotDefinition.robotId = robotId;
        RobotData& robotData = robotData_.emplace_back();
        robotData.hp = 1000;
        robotData.maxHp = 1000;
        robotData.en = 100;
        robotData.maxEn = 200;
        WeaponTable& table = weaponTables_.emplace_back();
        table.robotId = robotId;
        vela::mt::Coordinator& unit = units_.emplace_back();
        unit.pilot = &pilots_.emplace_back(PilotObject{&pilotDefinition, &pilotData});
        unit.robot = &robots_.emplace_back(RobotObject{&robotDefinition, &robotData, &table});
        return &unit;
    }

    // The unit in a new squad of the side at (x, y), in play; on the map (state bit 2) unless said otherwise.
    rask::mt::TagDun* Place(vela::mt::Coordinator* unit, int32_t side, int16_t x, int16_t y, bool onMap = true) {
        rask::mt::TagDun* tag = rask::mt::TagManagerDun::Instance()->Allocate();
        EXPECT_NE(tag, nullptr);
        tag->AddUnit(unit);
        unit->SetOwnerTag(tag);
        tag->State().side = static_cast<uint8_t>(side);
        tag->SetMapXY(x, y);
        if (onMap) tag->State().stateFlags |= 0x4u;
        rask::mt::RegisterTagInPlay(tag);
        return tag;
    }

    // A battle side whose participant 0 is the unit.
    static BattleSide SideOf(rask::mt::TagDun* tag, vela::mt::Coordinator* unit) {
        BattleSide side;
        side.tag = tag;
        side.units[0] = unit;
        return side;
    }

    static void GiveSkill(vela::mt::Coordinator* unit, int32_t slot, int32_t skillId, int32_t level = 1) {
        unit->pilot->data->effectiveSkills[slot] = SkillEntry{static_cast<uint8_t>(skillId), 0,
                                                              static_cast<uint8_t>(level), 0};
    }

    // Puts `entry` behind pilot-ability number `number` and gives it to the unit's pilot.
    static void GivePilotAbility(vela::mt::Coordinator* unit, const AbilityEntry& entry, int32_t number = 1) {
        SetAbilityIndexEntry(kAbilityPilot, number, &entry);
        unit->pilot->data->pilotAbility = static_cast<uint8_t>(number);
    }

    static AbilityEntry EntryOf(const std::vector<EffectClause>& clauses) {
        return AbilityEntry{kAbilityPilot, 0, 0, static_cast<int32_t>(clauses.size()), clauses.data(), {}};
    }

    // A blank context of a subject against a second subject.
    static UnitEffectParams BlankContext(rask::mt::TagDun* tag, vela::mt::Coordinator* unit,
                                         EffectSubject other = {}) {
        UnitEffectParams context;
        context.Reset(EffectSubject{tag, unit}, other);
        return context;
    }

    std::deque<PilotDefinition> pilotDefinitions_;
    std::deque<PilotData> pilotData_;
    std::deque<RobotDefinition> robotDefinitions_;
    std::deque<RobotData> robotData_;
    std::deque<WeaponTable> weaponTables_;
    std::deque<PilotObject> pilots_;
    std::deque<RobotObject> robots_;
    std::deque<vela::mt::Coordinator> units_;
};

inline EffectRecord Effect(int16_t type, int32_t value, uint8_t flags = 0, int32_t selector = 0, int32_t param = 0) {
    return EffectRecord{type, value, flags, selector, param};
}

inline EffectCondition Condition(int32_t kind, int32_t value, uint32_t a = 0, uint32_t b = 0, int16_t r = 0) {
    return EffectCondition{kind, value, a, b, r};
}

inline EffectClause ClauseOf(const std::vector<EffectCondition>& conditions, const std::vector<EffectRecord>& effects) {
    return EffectClause{static_cast<int16_t>(conditions.size()), static_cast<int16_t>(effects.size()), 0,
                        conditions.empty() ? nullptr : conditions.data(), effects.empty() ? nullptr : effects.data()};
}

}  // namespace ruletest
