// Squads on an open map for the preparation state's tests, with the live state reset, made current and its window
// state cleared around each test. Fighter() gives a pilot with stats 1..3 at 100, 4..6 at 0 and Will 100, a robot
// without armour, and a weapon of power 1000 with rank 1 on every terrain in slot 0: one attack's raw damage is 1000.
#pragma once
#include <gtest/gtest.h>

#include "battle/calc/battle_calc.h"
#include "battle/prep/battle_prep.h"
#include "data/squads/tag_dun.h"
#include "rules/spirits/spirit_kinds.h"
#include "rules/squads/squad_fixture.h"
#include "rules/tables/skill_tables.h"

namespace preptest {

inline constexpr int kSpiritSureHit = 7;    // the attacker hits for 400
inline constexpr int kSpiritSureEvade = 3;  // the attack misses (0)

class PrepWorld : public ruletest::SquadWorld {
protected:
    void SetUp() override {
        SquadWorld::SetUp();
        SetBlankParts();
        ResetStates();
    }
    void TearDown() override {
        ResetStates();
        SquadWorld::TearDown();
    }
    static void ResetStates() {
        // Both preparation states, the current one and the battle calculations' result records, whose entries point
        // at the units of the squad world that goes with the test.
        CreateBattleObjects();
        GetBattlePrepWindowState() = BattlePrepWindowState{};
    }

    static BattlePrepState& Prep() { return GetBattlePrepState(); }
    static BattlePrepData& Data() { return GetBattlePrepState().Data(); }

    // A squad of the side at (x, y) whose unit carries a plain weapon in slot 0.
    rask::mt::TagDun* Armed(int side, int16_t x, int16_t y, const ruletest::WeaponShape& shape = {}) {
        vela::mt::Coordinator* unit = Make();
        Arm(unit, 0, shape);
        return Place(unit, side, x, y);
    }
    rask::mt::TagDun* Fighter(int side, int16_t x, int16_t y, bool armed = true) {
        vela::mt::Coordinator* unit = Make();
        if (armed) {
            WeaponRecord& weapon = Arm(unit, 0, {.power = 1000, .maxRange = 3});
            for (uint8_t& rank : weapon.terrainRanks) rank = 1;
        }
        constexpr int kSlot[6] = {0, 1, 4, 5, 2, 3};
        for (int n = 0; n < 6; ++n) unit->pilot->data->stats[kSlot[n]] = n < 3 ? 100 : 0;
        unit->pilot->data->will = 100;
        return Place(unit, side, x, y);
    }
    // An unarmed neighbour that may defend for others once.
    rask::mt::TagDun* Guard(int side, int16_t x, int16_t y) {
        rask::mt::TagDun* tag = Fighter(side, x, y, false);
        GiveSkill(tag->Unit(), 0, SkillLevelTable[static_cast<size_t>(FindFirstSkillRowOfGroup(4))].id);
        tag->Unit()->pilot->data->supportDefenceCount = 1;
        return tag;
    }
    static void GiveSpirit(rask::mt::TagDun* tag, int index) {
        tag->Unit()->pilot->data->activeSpiritFlags |= SpiritFlagMask(index);
    }
};

}  // namespace preptest
