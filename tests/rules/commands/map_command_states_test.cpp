// The command states of the map's unit command menu, one case per menu context; the EX orders and command 18.
#include <gtest/gtest.h>

#include <deque>

#include "data/tag_crew.h"
#include "rules/command_availability.h"
#include "rules/commands/candidate_marks.h"
#include "rules/commands/map_command_states.h"
#include "rules/spirits/spirit_kinds.h"
#include "rules/spirits/spirit_slots.h"
#include "rules/squads/squad_fixture.h"
#include "rules/providers/persuasion.h"
#include "data/providers/tag_map_ops.h"
#include "support/motion_ready.h"
#include "data/providers/command_menu_row.h"

namespace {

using rask::mt::TagDun;
using vela::mt::Coordinator;

constexpr uint32_t kStatesOneActionLeft = 0x4 | 0x8;
constexpr uint32_t kAttackLock = 1u << 17;
constexpr uint32_t kAllLocks = 1u << 12;  // every command of the squad locked

class MapCommandStatesTest : public ruletest::SquadWorld {
protected:
    void TearDown() override {
        ResetMapCommandStates();
        SquadWorld::TearDown();
    }

    // A player squad at (x, y) with one action left and a weapon of range 1..3 usable after moving.
    TagDun* Armed(int16_t x, int16_t y) {
        Coordinator* unit = Make();
        WeaponRecord& weapon = weapons_.emplace_back();
        weapon.basePower = 1000;
        weapon.minRange = 1;
        weapon.maxRange = 3;
        weapon.attributes = 0x20;
        unit->robot->weapons->weapons[0] = &weapon;
        unit->robot->weapons->gauges[0] = &gauges_.emplace_back(uint16_t{0});
        TagDun* tag = Place(unit, 0, x, y);
        tag->State().stateFlags = kStatesOneActionLeft;
        return tag;
    }

    static std::vector<int32_t> Offered(const MapCommandStates& record) {
        std::vector<int32_t> commands;
        for (int32_t i = 0; i < kMapCommandCount; ++i) {
            if (record.states[i] != 0) commands.push_back(i);
        }
        return commands;
    }

    std::deque<WeaponRecord> weapons_;
    std::deque<uint16_t> gauges_;
};

TEST_F(MapCommandStatesTest, OneCasePerContext) {
    TagDun* tag = Armed(5, 5);
    MapCommandStates record{};

    // Context 1 without a target: attack hidden, not greyed; spirit and ability always offered.
    BuildMapCommandStates(tag, kMenuBeforeMove, record, nullptr);
    EXPECT_EQ(record.states[kCommandAttack], 0);
    EXPECT_EQ(record.states[kCommandMove], 1);
    EXPECT_EQ(record.states[kCommandSpirit], 1);
    EXPECT_EQ(record.states[kCommandAbility], 1);
    EXPECT_EQ(record.states[kCommandWait], 0);

    // A target in reach, then the attack locked: greyed.
    TagDun* enemy = Place(Make(), 4, 5, 7);
    BuildMapCommandStates(tag, kMenuBeforeMove, record, nullptr);
    EXPECT_EQ(record.states[kCommandAttack], 1);
    tag->State().stateFlags |= kAttackLock;
    BuildMapCommandStates(tag, kMenuBeforeMove, record, nullptr);
    EXPECT_EQ(record.states[kCommandAttack], -1);
    EXPECT_EQ(GetMapCommandStates().states[kCommandAttack], -1);  // the shared record follows the last build
    tag->State().stateFlags &= ~kAttackLock;

    // Context 1 without an action left: only take-off, EX action, EX order, parts, spirit and ability remain.
    tag->State().stateFlags = 0x4;
    BuildMapCommandStates(tag, kMenuBeforeMove, record, nullptr);
    EXPECT_EQ(Offered(record), (std::vector<int32_t>{kCommandExAction, kCommandExOrder, kCommandSpirit,
                                                     kCommandAbility}));
    tag->State().stateFlags = kStatesOneActionLeft;

    // Context 2: attack after moving and wait; next to a carrier, boarding is the only choice.
    BuildMapCommandStates(tag, kMenuAfterMove, record, nullptr);
    EXPECT_EQ(Offered(record), (std::vector<int32_t>{kCommandAttack, kCommandWait}));
    TagDun* carrier = Place(Make(), 0, 5, 4);
    BuildMapCommandStates(tag, kMenuAfterMove, record, carrier);
    EXPECT_EQ(Offered(record), (std::vector<int32_t>{kCommandLoad}));
    EXPECT_EQ(record.states[kCommandLoad], 1);
    EXPECT_EQ(record.exOrders[0], kExOrderNoTarget);  // presets back
    tag->State().stateFlags |= 1u << 14;                // boarding locked: greyed, and then not the only choice
    BuildMapCommandStates(tag, kMenuAfterMove, record, carrier);
    EXPECT_EQ(record.states[kCommandLoad], -1);
    EXPECT_EQ(record.states[kCommandWait], 1);
    tag->State().stateFlags &= ~(1u << 14);

    // Context 3: move, spirit, wait.
    BuildMapCommandStates(tag, kMenuMoveOnly, record, nullptr);
    EXPECT_EQ(Offered(record), (std::vector<int32_t>{kCommandMove, kCommandSpirit, kCommandWait}));

    // Context 7: separation never; no attack.
    BuildMapCommandStates(tag, kMenuSpecial, record, nullptr);
    EXPECT_EQ(record.states[kCommandSeparate], 0);
    EXPECT_EQ(record.states[kCommandAttack], 0);
    EXPECT_EQ(record.states[kCommandMove], 1);
    EXPECT_EQ(record.states[kCommandExAction], 1);

    // Context 8: boarding the carrier at the destination, else wait.
    BuildMapCommandStates(tag, kMenuOntoCarrier, record, carrier);
    EXPECT_EQ(Offered(record), (std::vector<int32_t>{kCommandLoad}));
    BuildMapCommandStates(tag, kMenuOntoCarrier, record, nullptr);
    EXPECT_EQ(Offered(record), (std::vector<int32_t>{kCommandWait}));

    // An AI-controlled squad: everything hidden, in every context.
    tag->State().aiBits |= 1;
    for (int32_t context : {kMenuBeforeMove, kMenuAfterMove, kMenuMoveOnly, kMenuSpecial, kMenuOntoCarrier}) {
        BuildMapCommandStates(tag, context, record, carrier);
        EXPECT_TRUE(Offered(record).empty()) << context;
        EXPECT_EQ(record.presetOne[0], 1);
        EXPECT_EQ(record.values[24], -1);
    }
    (void)enemy;
}

// The free cursor's menu after the squad's action has ended the way the game ends it: with no action left, no move
// (the after-move menu would give the squad a second attack); EX action, spirit and ability stay. A squad that had
// two actions keeps the move after its first.
TEST_F(MapCommandStatesTest, TheFreeCursorMenuOffersNoMoveOnceTheSquadHasNoActionLeft) {
    struct Case {
        uint32_t actions;  // before the action ends
        int32_t move;
    };
    const Case cases[] = {{1, 0}, {2, 1}};
    int16_t x = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.actions);
        TagDun* tag = Armed(x, 2);
        x += 4;
        tag->State().stateFlags = 0x4 | c.actions << 3;
        int32_t record[kAvailabilityWords] = {};
        QueryCommandAvailability(tag, kFreeCursorMenuRow, record, nullptr);
        EXPECT_EQ(record[kCommandMove], 1) << "before acting";
        UpdateTagActionBits(tag);
        QueryCommandAvailability(tag, kFreeCursorMenuRow, record, nullptr);
        EXPECT_EQ(record[kCommandMove], c.move);
        EXPECT_EQ(record[kCommandExAction], 1);
        EXPECT_EQ(record[kCommandSpirit], 1);
        EXPECT_EQ(record[kCommandAbility], 1);
    }
    SetCurrentScriptTag(nullptr);
}

// Persuasion: offered when a squad of the persuasion table's target pilots stands next to the squad, greyed under
// the squad's lock.
TEST_F(MapCommandStatesTest, PersuasionNeedsAListedSquadNextToIt) {
    constexpr int32_t kListedPilot = static_cast<int32_t>(0x80020000u);
    constexpr int32_t kFarPilot = static_cast<int32_t>(0x80030000u);
    TagDun* tag = Armed(5, 5);
    Place(Make(kListedPilot), 4, 5, 6);
    Place(Make(kFarPilot), 4, 9, 9);
    const int32_t pilot = vela::mt::Coordinator::GetPilotId(tag->Unit());
    const PersuadeEntry far{.event = 1, .persuaderPilotId = pilot, .targetPilotId = kFarPilot};
    const PersuadeEntry listed{.event = 2, .persuaderPilotId = pilot, .targetPilotId = kListedPilot};
    MapCommandStates record{};
    BuildMapCommandStates(tag, kMenuBeforeMove, record, nullptr);
    EXPECT_EQ(record.states[kCommandPersuade], 0) << "no persuasion table";
    SetPersuadeEntries(std::span(&far, 1));
    BuildMapCommandStates(tag, kMenuBeforeMove, record, nullptr);
    EXPECT_EQ(record.states[kCommandPersuade], 0) << "the listed squad is not on a neighbour cell";
    const PersuadeEntry both[] = {far, listed};
    SetPersuadeEntries(both);
    BuildMapCommandStates(tag, kMenuBeforeMove, record, nullptr);
    EXPECT_EQ(record.states[kCommandPersuade], 1);
    tag->State().stateFlags |= kAllLocks;
    BuildMapCommandStates(tag, kMenuBeforeMove, record, nullptr);
    EXPECT_EQ(record.states[kCommandPersuade], -1);
    SetPersuadeEntries({});
}

TEST_F(MapCommandStatesTest, SpecialCommandsFromTheReadyMotions) {
    TagDun* tag = Armed(5, 5);
    tag->Unit()->robot->definition->motionField = 1;
    MapCommandStates record{};
    BuildMapCommandStates(tag, kMenuSpecial, record, nullptr);
    for (int32_t command : {kCommandSpecial15, kCommandSpecial16, kCommandSpecial19, kCommandSpecial20}) {
        EXPECT_EQ(record.states[command], 0) << command;
    }
    EXPECT_EQ(GetMapIconSpecialCommandKind(0), 0);

    // Every motion ready: the robot's number decides whose list holds it. Motion 3 lists robot 5 (command 15),
    // motion 5 robot 22 and motion 6 robot 27 (the variants of command 16), motions 14 and 15 robots 48 and 49
    // (commands 19 and 20).
    for (int32_t motion = 0; motion < kMotionCount; ++motion) testsupport::MakeMotionReady(motion);
    struct Case {
        uint16_t robotNumber;
        int32_t command15, command16, variant, command19, command20;
    };
    const Case cases[] = {
        {5, 1, 0, 0, 0, 0}, {22, 0, 1, 5, 0, 0}, {27, 0, 1, 6, 0, 0}, {48, 0, 0, 0, 1, 0}, {49, 0, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        tag->Unit()->robot->definition->robotNumber = c.robotNumber;
        record = MapCommandStates{};
        BuildMapCommandStates(tag, kMenuSpecial, record, nullptr);
        EXPECT_EQ(record.states[kCommandSpecial15], c.command15) << c.robotNumber;
        EXPECT_EQ(record.states[kCommandSpecial16], c.command16) << c.robotNumber;
        EXPECT_EQ(record.secondary[kCommandSpecial16], c.command16) << c.robotNumber;
        EXPECT_EQ(record.special16Variant, c.variant) << c.robotNumber;
        EXPECT_EQ(record.states[kCommandSpecial19], c.command19) << c.robotNumber;
        EXPECT_EQ(record.states[kCommandSpecial20], c.command20) << c.robotNumber;
    }
    // The map icon set reads the shared record: slot 0's kind is the variant, the state command 16's.
    tag->Unit()->robot->definition->robotNumber = 22;
    BuildMapCommandStates(tag, kMenuSpecial, record, nullptr);
    EXPECT_EQ(GetMapIconSpecialCommandKind(0), 5);
    EXPECT_EQ(GetMapIconSpecialCommandKind(1), 0);
    EXPECT_EQ(GetMapIconSpecialCommandState(), 1);
    // A motion with turns (motion 3 lasts two) is ready only while it has turns left.
    tag->Unit()->robot->definition->robotNumber = 5;
    GetMotionState(3)->levelSet = 1;
    GetMotionState(3)->level = 0;
    BuildMapCommandStates(tag, kMenuSpecial, record, nullptr);
    EXPECT_EQ(record.states[kCommandSpecial15], 0);
    GetMotionState(3)->level = 1;
    BuildMapCommandStates(tag, kMenuSpecial, record, nullptr);
    EXPECT_EQ(record.states[kCommandSpecial15], 1);
    tag->Unit()->robot->definition->robotNumber = 22;

    tag->State().stateFlags |= 1u << 12;  // every command locked: greyed, motions 19 and 20 still offered
    BuildMapCommandStates(tag, kMenuSpecial, record, nullptr);
    EXPECT_EQ(record.states[kCommandSpecial16], -1);
    EXPECT_EQ(record.secondary[kCommandSpecial16], -1);
    EXPECT_EQ(GetMapIconSpecialCommandState(), -1);
    tag->Unit()->robot->definition->robotNumber = 5;
    BuildMapCommandStates(tag, kMenuSpecial, record, nullptr);
    EXPECT_EQ(record.states[kCommandSpecial15], -1);
    tag->Unit()->robot->definition->robotNumber = 48;
    BuildMapCommandStates(tag, kMenuSpecial, record, nullptr);
    EXPECT_EQ(record.states[kCommandSpecial19], 1);
}

TEST_F(MapCommandStatesTest, ExOrdersByTensionTargetsAndLock) {
    TagDun* tag = Armed(5, 5);
    tag->State().tensionGauge = 2;
    MapCommandStates record{};
    record.Reset();

    // No ally in reach: the affordable orders have no target.
    EXPECT_EQ(GetExOrderStates(tag, record), 1);
    EXPECT_EQ(record.exOrders[0], kExOrderNoTarget);
    EXPECT_EQ(record.exOrders[2], kExOrderUnaffordable);
    EXPECT_EQ(record.exOrders[3], kExOrderUnaffordable);

    // An ally three cells away without full Will: orders 0 and 1 have a target.
    TagDun* ally = Place(Make(), 0, 5, 8);
    EXPECT_EQ(GetExOrderStates(tag, record), 1);
    EXPECT_EQ(record.exOrders[0], kExOrderReady);
    EXPECT_EQ(record.exOrders[1], kExOrderReady);
    EXPECT_EQ(record.exOrders[2], kExOrderUnaffordable);
    TagDun* out[4] = {};
    EXPECT_EQ(ListExOrderTargets(tag, 0, out, false), 1);
    EXPECT_EQ(out[0], ally);
    EXPECT_TRUE(HasCandidateMark(ally));
    EXPECT_FALSE(HasCandidateMark(tag));  // order 0 never takes the issuer

    // Order 2 takes the issuer itself; order 3 the issuer and allies without an action left.
    tag->State().tensionGauge = 10;
    ally->State().tensionGauge = 10;
    ally->State().stateFlags = 0x4 | 0x8;
    EXPECT_EQ(ListExOrderTargets(tag, 2, out, false), 1);
    EXPECT_EQ(out[0], tag);
    ally->State().stateFlags = 0x4;
    EXPECT_EQ(ListExOrderTargets(tag, 3, out, false), 2);

    tag->State().stateFlags |= 1u << 12;  // every command locked
    EXPECT_EQ(GetExOrderStates(tag, record), -1);
    for (int32_t state : record.exOrders) EXPECT_EQ(state, kExOrderLocked);

    tag->State().aiBits |= 1;  // not an active player squad
    EXPECT_EQ(GetExOrderStates(tag, record), 0);
}

TEST_F(MapCommandStatesTest, Command18TargetsSkipCrewsHoldingBothEffects) {
    TagDun* tag = Armed(1, 1);
    EXPECT_EQ(HasCommand18Target(tag), 0);  // no hostile squad
    TagDun* enemies[2] = {Place(Make(), 4, 10, 10), Place(Make(), 4, 12, 12)};
    for (TagDun* enemy : enemies) {
        SetSpiritFlag(enemy->Unit()->pilot, 31);
        SetSpiritFlag(enemy->Unit()->pilot, 24);
    }
    EXPECT_EQ(HasCommand18Target(tag), -1);
    ClearSpiritFlag(enemies[1]->Unit()->pilot, 24);
    EXPECT_EQ(HasCommand18Target(tag), 1);
    TagListMng list;
    EXPECT_EQ(CountCommand18Targets(tag, &list), 1);
    EXPECT_EQ(list.First(), enemies[1]);
    int32_t total = 0;
    int32_t count = 0;
    ListCommand18Targets(tag, false, &total, &count, nullptr);
    EXPECT_EQ(total, 2);
    EXPECT_EQ(count, 1);
}

}  // namespace
