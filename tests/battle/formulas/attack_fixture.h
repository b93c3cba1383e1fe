// Two units on a plain map for the attack formulas' tests: each in a squad of its own, standing in layer 3 (the
// terrain adaptation is 100 there and the weapon's terrain rank is skipped), pilot stats 1..3 at 100 and 4..6 at
// 0, Will 100, no armour, mobility or sight, and a weapon of power 1000 with rank 1 on every terrain. With these,
// the raw damage is 1000 and the hit chance at distance 1 is 12. A test changes what its case needs.
#pragma once
#include <gtest/gtest.h>

#include "rules/providers/battle_side.h"
#include "platform/os/random.h"
#include "rules/spirits/spirit_slots.h"
#include "rules/squads/squad_fixture.h"
#include "rules/status/protagonist_values.h"
#include "support/fresh_progress.h"

namespace attacktest {

struct Fighter {
    vela::mt::Coordinator* unit = nullptr;
    rask::mt::TagDun* tag = nullptr;
    WeaponRecord* weapon = nullptr;
    BattleSide side;

    PilotData& Pilot() const { return *unit->pilot->data; }
    RobotData& Robot() const { return *unit->robot->data; }
    // Stats 1..6 as the game stores them.
    void SetStat(int32_t n, int16_t value) const {
        constexpr int kSlot[6] = {0, 1, 4, 5, 2, 3};
        Pilot().stats[kSlot[n - 1]] = value;
    }
    void GiveSkill(int32_t slot, uint8_t skillId, uint8_t level = 1) const {
        Pilot().effectiveSkills[slot] = SkillEntry{skillId, 0, level, 0};
    }
    void GiveSpirit(int32_t index) const { SetSpiritFlag(unit->pilot, index); }
    // The pilot made protagonist 0..3 (definitions 370..373) with the setting stored in the game's progress.
    void MakeProtagonist(int32_t index, int32_t setting) const {
        unit->pilot->definition->definitionNumber = 370 + index;
        SetProtagonistValue(index, setting);
    }
    // Robot data byte 102 bit 7 and byte 105 bit 6.
    void GiveShield() const { Robot().abilityBits.Set(23, true); }
    void GiveTenthDamage() const { Robot().abilityBits.Set(46, true); }
};

class AttackWorld : public ruletest::SquadWorld {
protected:
    void SetUp() override {
        SquadWorld::SetUp();
        SetBlankParts();
        savedRandom_ = plat::os::GameRandom().State();
        fighters_ = 0;
        attacker_ = MakeFighter(0, 5, 5, 0);
        defender_ = MakeFighter(4, 6, 5, 3);
        defender_.side.action = 3;
    }
    void TearDown() override {
        plat::os::GameRandom().Seed(savedRandom_);
        SquadWorld::TearDown();
    }

    Fighter MakeFighter(int32_t side, int16_t x, int16_t y, int32_t role) {
        Fighter f;
        f.unit = Make(kPilotIds[fighters_], kRobotIds[fighters_]);
        ++fighters_;
        f.tag = Place(f.unit, side, x, y);
        f.tag->State().layer = 3;
        for (int32_t n = 1; n <= 6; ++n) f.SetStat(n, n <= 3 ? 100 : 0);
        f.Pilot().will = 100;
        f.weapon = &Arm(f.unit, 0, {.power = 1000, .maxRange = 9});
        for (uint8_t& rank : f.weapon->terrainRanks) rank = 1;
        f.side.kind = role;
        f.side.tag = f.tag;
        f.side.units[0] = f.unit;
        f.side.weapons[0] = f.weapon;
        f.side.weaponIndex[0] = 0;
        return f;
    }

    // The game's generator from seed 1 draws 41, 67, 34, 0, 69 modulo 100.
    static void SeedRolls() { plat::os::GameRandom().Seed(1); }

    Fighter attacker_;
    Fighter defender_;

private:
    testsupport::FreshProgressRecords progress_;
    static constexpr int32_t kPilotIds[4] = {static_cast<int32_t>(0x80010000u), static_cast<int32_t>(0x80020000u),
                                             static_cast<int32_t>(0x80030000u), static_cast<int32_t>(0x80040000u)};
    static constexpr int32_t kRobotIds[4] = {0x00310000, 0x00320000, 0x00330000, 0x00340000};
    int32_t fighters_ = 0;
    uint32_t savedRandom_ = 0;
};

}  // namespace attacktest
