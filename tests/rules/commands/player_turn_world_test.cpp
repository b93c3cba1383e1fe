// One player turn through the unit rules: the phase start, the command menu's states, the attack targets, a spirit
// command and a consumable part used on an ally, and the phase end, with the values each step leaves.
#include <gtest/gtest.h>

#include <deque>
#include <optional>

#include "rules/commands/candidate_marks.h"
#include "rules/commands/map_command_states.h"
#include "rules/parts/part_use.h"
#include "rules/ranges/target_lists.h"
#include "rules/spirits/spirit_rows.h"
#include "rules/spirits/spirit_kinds.h"
#include "rules/spirits/spirit_slots.h"
#include "rules/spirits/spirit_targets.h"
#include "rules/spirits/unit_commands.h"
#include "rules/squads/squad_fixture.h"
#include "rules/squads/squad_phases.h"

namespace {

using rask::mt::TagDun;
using vela::mt::Coordinator;

constexpr int32_t kHealAlly = 12;  // one ally, heals
constexpr int32_t kHpPart = 44;

class PlayerTurnWorldTest : public ruletest::SquadWorld {
protected:
    void SetUp() override {
        SquadWorld::SetUp();
        SetBlankParts();
        rows_.emplace(std::vector<ruletest::SpiritRowSetting>{{kHealAlly, 1, 0}});
    }
    void TearDown() override {
        rows_.reset();
        ResetMapCommandStates();
        SquadWorld::TearDown();
    }

    std::optional<ruletest::SpiritRowsScope> rows_;
    WeaponRecord weapon_{};
    uint16_t gauge_ = 0;
};

TEST_F(PlayerTurnWorldTest, PhaseCommandsSpiritPartAndPhaseEnd) {
    // The user: a weapon of range 1..3, the heal in a learned slot (cost 15), an HP part in slot 0 and the
    // part-range skill. An ally next to it with 1000 of 12000 HP, an enemy two cells away.
    Coordinator* user = Make();
    weapon_.basePower = 1000;
    weapon_.minRange = 1;
    weapon_.maxRange = 3;
    weapon_.attributes = 0x20;
    user->robot->weapons->weapons[0] = &weapon_;
    user->robot->weapons->gauges[0] = &gauge_;
    user->pilot->data->spirits[0] = SpiritSlot{kHealAlly, 1, 15, {}};
    user->pilot->data->learnedSpiritMask = 1;
    Equip(user, 0, kHpPart);
    GiveSkill(user, 0, 8);
    TagDun* userTag = Place(user, 0, 5, 5);
    Coordinator* ally = Make();
    ally->robot->data->maxHp = 12000;
    TagDun* allyTag = Place(ally, 0, 5, 6);
    TagDun* enemyTag = Place(Make(), 4, 5, 7);

    // Phase start: the effects that last until the next phase expire; the map then gives the squad its action.
    SetSpiritFlag(user->pilot, 7);
    StartPhaseForSide(kPhasePlayer);
    EXPECT_EQ(user->pilot->data->activeSpiritFlags, 0u);
    userTag->State().stateFlags |= 0x8;
    const int16_t sp = user->pilot->data->sp;
    ASSERT_GE(sp, 15);

    // The menu: attack, spirit and parts offered; the shared record holds the build.
    MapCommandStates record{};
    BuildMapCommandStates(userTag, kMenuBeforeMove, record, nullptr);
    EXPECT_EQ(record.states[kCommandAttack], 1);
    EXPECT_EQ(record.states[kCommandSpirit], 1);
    EXPECT_EQ(record.states[kCommandParts], 1);
    EXPECT_EQ(record.secondary[kCommandParts], 1);
    EXPECT_EQ(GetMapCommandStates().states[kCommandParts], 1);

    // The attack targets: the enemy only.
    TagDun* targets[kMaxCollectedSquads] = {};
    ASSERT_EQ(ListWeaponTargets(userTag, user, 0, targets, false), 1);
    EXPECT_EQ(targets[0], enemyTag);

    // The heal on the ally: usable, the ally its only target, paid from SP.
    int32_t slot = -1;
    ASSERT_EQ(CheckSpiritUsable(userTag, user, user->pilot, kHealAlly, &slot), kSpiritUsable);
    TagListMng spiritTargets;
    ASSERT_EQ(ListSpiritTargets(userTag, kHealAlly, &spiritTargets, nullptr, false), 1);
    EXPECT_EQ(spiritTargets.First(), allyTag);
    UnitCommandRecord spirit;
    ASSERT_EQ(ExecuteUnitCommandOnTarget(userTag, user, user->pilot, kHealAlly, spirit, allyTag, ally, false), 0);
    ASSERT_GT(spirit.hp, 0);
    spirit.Apply();
    PaySpiritCost(user->pilot, kHealAlly);
    const int32_t healed = 1000 + spirit.hp;
    EXPECT_EQ(ally->robot->data->hp, healed);
    EXPECT_EQ(user->pilot->data->sp, sp - 15);

    // The HP part on the ally: 6000 more, the slot used and no longer offered.
    TagListMng partTargets;
    ASSERT_EQ(ListPartTargets(userTag, user, kHpPart, &partTargets, nullptr), 1);
    EXPECT_EQ(partTargets.First(), allyTag);
    PartUseRecord part;
    ASSERT_EQ(PreparePartUse(userTag, user, kHpPart, part, allyTag, ally, nullptr), 0);
    MarkPartSlotUsed(user, 0);
    ASSERT_EQ(ApplyPartUse(part), 0);
    EXPECT_EQ(ally->robot->data->hp, std::min(12000, healed + 6000));
    BuildMapCommandStates(userTag, kMenuBeforeMove, record, nullptr);
    EXPECT_EQ(record.states[kCommandParts], 0);

    // Phase end: the squads keep their values; the enemy is untouched throughout.
    EndPhaseForSide(kPhasePlayer);
    EXPECT_EQ(ally->robot->data->hp, std::min(12000, healed + 6000));
    EXPECT_EQ(user->pilot->data->sp, sp - 15);
    EXPECT_EQ(enemyTag->Unit()->robot->data->hp, 1000);
}

}  // namespace
