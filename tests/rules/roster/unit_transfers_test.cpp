// Transfers and resets of runtime data on the demo world, and a kind-0 request running the join through the
// notification table.
#include <gtest/gtest.h>

#include "app/progress/game_progress.h"
#include "contentkit/demo_master_data.h"
#include "data/crews/pilot_relation.h"
#include "data/director/director_of_coordinator.h"
#include "data/forms/shape_change.h"
#include "data/game_manager.h"
#include "data/lists/coordinator_finder.h"
#include "data/records/data_model_state.h"
#include "data/roster/change_record.h"
#include "data/units/container_of_coordinator.h"
#include "data/services/seen_entries.h"
#include "rules/pilots/pilot_values.h"
#include "rules/robots/robot_values.h"
#include "rules/roster/unit_change_requests.h"
#include "rules/roster/pilot_resets.h"
#include "rules/roster/unit_transfers.h"
#include "rules/script_rules/join_unlock_switch.h"
#include "support/master_data_fixture.h"
#include "support/world_fixture.h"

namespace {

using vela::mt::Coordinator;

// Two robots and two pilots with different ids, so a transfer can have a source and a target whose
// records are told apart.
constexpr int32_t kTransferRobot = contentkit::kDemoFirstRobotId;
constexpr int32_t kTransferPilot = contentkit::kDemoFirstPilotId;
constexpr int32_t kTransferRobot2 = contentkit::kDemoFixedRobotId;
constexpr int32_t kTransferPilot2 = contentkit::kDemoFixedPilotId;

// The encyclopedia entries of the two robots: robot seen bits 3 and 10 (record bytes 0 and 1).
constexpr int32_t kTransferRobotEntry = 3;
constexpr int32_t kTransferRobot2Entry = 10;

// How many BGMs the unlock set holds.
int32_t UnlockedBgmCount() {
    // Probes ids 0 to 255 and adds 1 for each unlocked one, as the bool converts to int. The tests
    // only compare the count with zero or with at least one, so they do not depend on how many
    // BGMs a join unlocks.
    int32_t n = 0;
    for (int32_t id = 0; id < 256; ++id) n += IsBgmUnlocked(id);
    return n;
}

// Each test gets its own fixture object and so its own world, but the seen bits and the unlock set
// sit in the global system progress. They are therefore cleared both before and after each test.
class TransferTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The seen checks go through these entries: a robot joined in a test should set the bit of
        // its entry here, not one named by its id. The pilots take entries 0 and 1.
        testsupport::LoadEncyclopediaIndexes({{kTransferPilot, 0}, {kTransferPilot2, 1}},
                                             {{kTransferRobot, kTransferRobotEntry}, {kTransferRobot2, kTransferRobot2Entry}});
        ClearSeenAndUnlocks();
    }
    void TearDown() override { ClearSeenAndUnlocks(); }
    // Replaces the whole system progress with a default one. Static and free of world state, so a
    // test can also call it halfway to start a second step from nothing unlocked.
    static void ClearSeenAndUnlocks() {
        GetSystemProgress() = SystemProgress{};
    }
    testsupport::World world;
};

TEST_F(TransferTest, MovePilotDataCapsExperienceAndResetsUnlessKept) {
    // Flag 4 keeps will, ailments and lock flags in the move; without it will goes back to 100 and
    // the other two to zero. Each pass makes a new pair of units, so nothing from the first pass
    // can satisfy the second.
    for (uint32_t flags : {0u, 4u}) {
        Coordinator* from = world.MakeUnit(-1, kTransferPilot);
        Coordinator* to = world.MakeUnit(-1, kTransferPilot2);
        ASSERT_NE(from, nullptr);
        ASSERT_NE(to, nullptr);
        PilotData& source = *from->pilot->data;
        // The figures in these tests fit 500 experience a level from 0 at level 1, which puts
        // 48000 at level 97. Three more levels would make 49500, but the target stops at 49000,
        // which is level 99.
        source.experience = 48000;
        source.will = 130;
        source.ailments[0] = 0x3;
        source.lockFlags = 1u << 12;
        ASSERT_TRUE(MovePilotData(from, to, flags, 3, 0, 0)) << flags;
        const PilotData& target = *to->pilot->data;
        EXPECT_EQ(target.experience, 49000) << flags;
        EXPECT_EQ(target.level, 99) << flags;
        if (flags == 4) {
            EXPECT_EQ(target.will, 130);
            EXPECT_EQ(target.ailments[0], 0x3);
            EXPECT_EQ(target.lockFlags, 1u << 12);
        } else {
            EXPECT_EQ(target.will, 100);
            EXPECT_EQ(target.ailments[0], 0);
            EXPECT_EQ(target.lockFlags, 0u);
        }
        // The source keeps its record without the carry flag.
        EXPECT_EQ(source.experience, 48000) << flags;
    }
    // A missing source is reported by the return value, so the call must not touch the null
    // pointer.
    EXPECT_FALSE(MovePilotData(nullptr, world.MakeUnit(-1, kTransferPilot), 0, 0, 0, 0));
}

// Flag 2 is the carry flag: the carried block, the second kill count and the joined bit go over to
// the target, and the remembered pilot id follows. Flag 4 is set with it to keep the runtime
// values from being reset.
TEST_F(TransferTest, MovePilotDataCarriesTheBlockWithFlag2) {
    Coordinator* from = world.MakeUnit(-1, kTransferPilot);
    Coordinator* to = world.MakeUnit(-1, kTransferPilot2);
    from->pilot->data->carried[0] = 7;
    from->pilot->data->status = 1;  // joined
    from->pilot->data->killCount2 = 12;
    GetDataModelState().rememberedPilotId = kTransferPilot;
    ASSERT_TRUE(MovePilotData(from, to, 2 | 4, 0, 0, 0));
    EXPECT_EQ(GetDataModelState().rememberedPilotId, kTransferPilot2);
    EXPECT_EQ(to->pilot->data->carried[0], 7);
    EXPECT_EQ(to->pilot->data->killCount2, 12);
    EXPECT_EQ(to->pilot->data->status & 1, 1);
    // The block is moved and not copied: the source loses its carried values and its joined bit,
    // so only one of the two records counts as joined afterwards.
    EXPECT_EQ(from->pilot->data->carried[0], 0);
    EXPECT_EQ(from->pilot->data->status & 1, 0);
}

TEST_F(TransferTest, RememberedPilotIdFollowsOnlyItsOwnPilot) {
    // The first row matches the remembered id and replaces it. In the second another pilot is
    // replaced, so the id stays. In the third -1 stands for no remembered pilot, and a source id
    // of -1 must not count as a match, or an unrelated pilot would become the remembered one.
    const struct {
        int32_t remembered, from, to, expected;
    } cases[] = {{kTransferPilot, kTransferPilot, kTransferPilot2, kTransferPilot2},
                 {kTransferPilot, kTransferPilot2, 7, kTransferPilot},
                 {-1, -1, kTransferPilot, -1}};
    for (const auto& c : cases) {
        GetDataModelState().rememberedPilotId = c.remembered;
        ReplaceRememberedPilotId(c.from, c.to);
        EXPECT_EQ(GetDataModelState().rememberedPilotId, c.expected) << c.remembered << " " << c.from;
    }
    // Without the carry flag the pilot moves but the remembered id stays.
    GetDataModelState().rememberedPilotId = kTransferPilot;
    ASSERT_TRUE(MovePilotData(world.MakeUnit(-1, kTransferPilot), world.MakeUnit(-1, kTransferPilot2), 4, 0, 0, 0));
    EXPECT_EQ(GetDataModelState().rememberedPilotId, kTransferPilot);
    // The remembered id lives in global state, so it is put back to no pilot.
    GetDataModelState().rememberedPilotId = -1;
}

TEST_F(TransferTest, JoinPilotOnce) {
    // Joining at level n gives (n - 1) * 500 experience: level 10 gives 4500 and level 1 gives 0.
    // Level 0 also gives 0, so the formula must not go down to -500.
    const struct {
        int32_t level, experience;
    } cases[] = {{1, 0}, {10, 4500}, {0, 0}};
    for (const auto& c : cases) {
        Coordinator* unit = world.MakeUnit(-1, kTransferPilot);
        ASSERT_NE(unit, nullptr);
        JoinPilot(unit, c.level, 0);
        EXPECT_EQ(unit->pilot->data->experience, c.experience) << c.level;
        EXPECT_EQ(unit->pilot->data->status & 1, 1) << c.level;
        EXPECT_EQ(unit->pilot->data->will, 100) << c.level;
        // A second call on a joined pilot changes nothing.
        unit->pilot->data->will = 140;
        // Level 20 would mean 9500 experience, and a fresh join sets will to 100, so either check
        // would notice a join that ran twice.
        JoinPilot(unit, 20, 0);
        EXPECT_EQ(unit->pilot->data->experience, c.experience) << c.level;
        EXPECT_EQ(unit->pilot->data->will, 140) << c.level;
        unit->pilot->data->status = 0;  // the next case joins the same pilot afresh
    }
}

// The refund is the cost of all levels bought so far. With true the levels stay, with false they
// are cleared as well, so the order of the calls matters: the keeping call comes first and the
// clearing call must still find the same sum.
TEST_F(TransferTest, UpgradeRefundKeepsOrClears) {
    Coordinator* unit = world.MakeUnit(kTransferRobot, -1);
    ASSERT_NE(unit, nullptr);
    RobotData& data = *unit->robot->data;
    EXPECT_EQ(GetUpgradeRefund(unit->robot, true), 0);
    data.upgrades[0] = 0x20;  // HP level 2
    data.upgrades[1] = 0x01;  // EN level 1
    data.weaponUpgradeLevel = 1;
    // The refund is rebuilt from the cost functions, each summed from level 0 to the current
    // level, so the test holds for other cost tables too.
    const int32_t expected = GetStatUpgradeCost(kUpgradeHp, 0, 2) + GetStatUpgradeCost(kUpgradeEn, 0, 1) +
                             GetWeaponUpgradeCost(unit->robot->definition->weaponCostRow, 0, 1);
    // If the costs were all zero, the comparisons below would pass without proving anything.
    ASSERT_GT(expected, 0);
    EXPECT_EQ(GetUpgradeRefund(unit->robot, true), expected);
    EXPECT_EQ(data.upgrades[0], 0x20);
    EXPECT_EQ(GetUpgradeRefund(unit->robot, false), expected);
    // Only the high nibble of byte 0 is a level, so the low one is masked out. Byte 1 holds two
    // levels and must be zero as a whole.
    EXPECT_EQ(data.upgrades[0] & 0xF0, 0);
    EXPECT_EQ(data.upgrades[1], 0);
    EXPECT_EQ(data.weaponUpgradeLevel, 0);
    // With the levels gone a second clearing call pays nothing, so the same upgrades cannot be
    // refunded twice.
    EXPECT_EQ(GetUpgradeRefund(unit->robot, false), 0);
    EXPECT_EQ(GetUpgradeRefund(nullptr, false), 0);
}

// Each level lands in its own nibble: HP high of byte 0, EN low and sight high of byte 1, mobility low and armour
// high of byte 2. Distinct levels show a swapped pair.
TEST_F(TransferTest, UpgradeLevelsLandInTheirOwnNibbles) {
    Coordinator* unit = world.MakeUnit(kTransferRobot, -1);
    ASSERT_NE(unit, nullptr);
    RobotData& data = *unit->robot->data;
    // A rebuilt record at weapon 7, HP 1, EN 2, sight 3, mobility 4 and armour 20 (kept at 15).
    RebuildRobotRuntime(unit, 7, 1, 2, 3, 4, 20, true);
    // The high nibble is shifted up by four: sight 3 and EN 2 make 0x32, armour 15 and mobility 4
    // make 0xF4. Armour 20 is 0x14 and does not fit a nibble, so it has to be capped before
    // packing or it would spill out of its four bits.
    EXPECT_EQ(data.upgrades[0], 0x10);
    EXPECT_EQ(data.upgrades[1], 0x32);
    EXPECT_EQ(data.upgrades[2], 0xF4);
    EXPECT_EQ(data.weaponUpgradeLevel, 7);

    // An upgrade request raises every level by its step up to the cap (10 in game mode 0); the low nibble of byte 0
    // is no level and stays.
    GetGameProgress().gameMode = 0;
    data.upgrades[0] = 0x1A;  // HP 1
    data.upgrades[1] = 0x32;  // EN 2, sight 3
    data.upgrades[2] = 0x94;  // mobility 4, armour 9
    data.weaponUpgradeLevel = 1;
    vela::mt::ChangeRecord record;
    record.robotId = kTransferRobot;
    record.upgradeStep = 2;
    record.weaponLevelStep = 1;
    vela::mt::DirectorOfCoordinator* director = GameManager::Instance().GetDirector();
    // The request names the robot by id and works on a list, so the list that holds the unit is
    // looked up first.
    ASSERT_TRUE(UpgradeRobotRequest(record, director->GetContainer()->FindListOf(unit)));
    // HP goes from 1 to 3 while the low A stays. Sight 3 and EN 2 become 5 and 4. Armour 9 would
    // reach 11 but stops at 10, which is A, and mobility 4 becomes 6. The weapon level has its own
    // step of 1.
    EXPECT_EQ(data.upgrades[0], 0x3A);
    EXPECT_EQ(data.upgrades[1], 0x54);
    EXPECT_EQ(data.upgrades[2], 0xA6);
    EXPECT_EQ(data.weaponUpgradeLevel, 2);
}

TEST_F(TransferTest, MoveRobotDataKeepsTheShareOfHp) {
    Coordinator* from = world.MakeUnit(kTransferRobot, -1);
    Coordinator* to = world.MakeUnit(kTransferRobot2, -1);
    // Both robots are built without upgrades first, so that their maximum HP is filled in before a
    // share of it is taken.
    RebuildRobotRuntime(from, 0, 0, 0, 0, 0, 0, true);
    RebuildRobotRuntime(to, 0, 0, 0, 0, 0, 0, true);
    RobotData& source = *from->robot->data;
    ASSERT_GT(source.maxHp, 0);
    source.hp = source.maxHp / 2;
    source.weaponUpgradeLevel = 3;
    source.stateWord = 1u << 11;
    ASSERT_TRUE(MoveRobotData(from, to, 0));
    const RobotData& target = *to->robot->data;
    EXPECT_EQ(target.weaponUpgradeLevel, 3);
    EXPECT_EQ(target.stateWord, 1u << 11);
    // The target gets the same share of its own maximum: 2500 of 5000 on the source would be 3500
    // of 7000 here. The product is formed in 64 bits before the division, because dividing first
    // would give 0 for any damaged robot.
    EXPECT_EQ(target.hp, static_cast<int32_t>(static_cast<int64_t>(target.maxHp) * source.hp / source.maxHp));
    EXPECT_EQ(target.status & 1, 1);
    // A target unit without a robot makes the move fail.
    EXPECT_FALSE(MoveRobotData(from, world.MakeUnit(-1, kTransferPilot), 0));
}

TEST_F(TransferTest, ResetAllPilotsKeepsLocksAndSecondKills) {
    vela::mt::ChangeRecord record;
    record.robotId = kTransferRobot;
    record.pilotId = kTransferPilot;
    record.flags = 1;
    // ResetAllPilots is given no unit, so the pilot has to stand in the director's container.
    // AddUnit puts him there but returns only success or failure, hence the search by both ids.
    ASSERT_TRUE(GameManager::Instance().AddUnit(record));
    Coordinator* unit =
        vela::mt::CoordinatorFinder(GameManager::Instance().GetDirector()->GetContainer()->GetLists())
            .FindByRobotAndPilotId(kTransferRobot, kTransferPilot);
    ASSERT_NE(unit, nullptr);
    PilotData& data = *unit->pilot->data;
    // Both passes start from the same values. Lock bit 8 survives the reset and bit 5 does not.
    // The second kill count is kept only on request, while the third is cleared either way.
    for (bool keep : {false, true}) {
        data.lockFlags = (1u << 8) | (1u << 5);
        data.killCount2 = 9;
        data.killCount3 = 4;
        data.will = 150;
        ResetAllPilots(keep);
        EXPECT_EQ(data.lockFlags, 1u << 8) << keep;
        EXPECT_EQ(data.killCount2, keep ? 9 : 0) << keep;
        EXPECT_EQ(data.killCount3, 0) << keep;
        EXPECT_EQ(data.will, 100) << keep;
        EXPECT_EQ(data.refreshMark, 0) << keep;
    }
}

TEST_F(TransferTest, Kind0RequestJoinsThroughTheNotificationTable) {
    vela::mt::ChangeRecord record;
    record.robotId = kTransferRobot;
    record.pilotId = kTransferPilot;
    record.flags = 1;
    record.levelStep = 5;
    record.upgradeStep = 2;
    ASSERT_TRUE(GameManager::Instance().AddUnit(record));
    vela::mt::DirectorOfCoordinator* director = GameManager::Instance().GetDirector();
    // The unit is found again by its ids, which also shows that the request placed it in the
    // director's lists.
    Coordinator* unit = vela::mt::CoordinatorFinder(director->GetContainer()->GetLists())
                            .FindByRobotAndPilotId(kTransferRobot, kTransferPilot);
    ASSERT_NE(unit, nullptr);
    // The join handler ran: the pilot joined at level 5, the robot built with its upgrades.
    EXPECT_EQ(unit->pilot->data->status & 1, 1);
    // Level 5 is (5 - 1) * 500 = 2000 experience.
    EXPECT_EQ(unit->pilot->data->experience, 2000);
    EXPECT_EQ(unit->robot->data->status & 1, 1);
    // The HP level is the high nibble of byte 0, and the step of 2 raised it from 0.
    EXPECT_EQ(unit->robot->data->upgrades[0] >> 4, 2);
    EXPECT_EQ(unit->robot->data->hp, unit->robot->data->maxHp);
    EXPECT_TRUE(IsSeenBit784(kTransferRobotEntry)) << "the robot is marked seen";
    // Bit 23 of the lock flags marks a hidden pilot; a plain join leaves it clear.
    EXPECT_EQ(unit->pilot->data->lockFlags & (1u << 23), 0u);
    // A single unit stands in no crew, and the holder is consistent.
    EXPECT_FALSE(vela::mt::PilotRelationInfo::Instance()->HasLinkedEntry(unit));
    EXPECT_TRUE(vela::mt::ShapeChangeStateHolder::Instance()->Validate());

    // Flag 0x10 hides the candidate pilots and unlocks nothing.
    ClearSeenAndUnlocks();
    record.robotId = kTransferRobot2;
    record.pilotId = kTransferPilot2;
    record.flags = 1 | 0x10;
    ASSERT_TRUE(GameManager::Instance().AddUnit(record));
    Coordinator* hidden = vela::mt::CoordinatorFinder(director->GetContainer()->GetLists())
                              .FindByRobotAndPilotId(kTransferRobot2, kTransferPilot2);
    ASSERT_NE(hidden, nullptr);
    EXPECT_NE(hidden->pilot->data->lockFlags & (1u << 23), 0u);
    EXPECT_FALSE(IsSeenBit784(kTransferRobot2Entry));
    // The progress was cleared before this join, so BGMs unlocked by the first join are not
    // counted here.
    EXPECT_EQ(UnlockedBgmCount(), 0);
}

TEST_F(TransferTest, SuppressSwitchHoldsBackOneJoinOnly) {
    vela::mt::DirectorOfCoordinator* director = GameManager::Instance().GetDirector();
    // Uses EXPECT_TRUE because ASSERT_TRUE returns without a value and cannot stand in a lambda
    // that returns a pointer. A failed join can therefore give null, and the callers assert on the
    // result.
    const auto join = [&](int32_t robotId, int32_t pilotId, uint16_t flags) {
        vela::mt::ChangeRecord record;
        record.robotId = robotId;
        record.pilotId = pilotId;
        record.flags = static_cast<uint16_t>(1 | flags);
        EXPECT_TRUE(GameManager::Instance().AddUnit(record));
        return vela::mt::CoordinatorFinder(director->GetContainer()->GetLists())
            .FindByRobotAndPilotId(robotId, pilotId);
    };
    const auto hidden = [](const Coordinator* unit) { return (unit->pilot->data->lockFlags & (1u << 23)) != 0; };

    // The switch works once: it is set before a join, that join hides its pilot and unlocks
    // nothing, and the switch is off again afterwards.
    SuppressNextJoinUnlock();
    EXPECT_TRUE(IsJoinUnlockSuppressed());
    Coordinator* first = join(kTransferRobot, kTransferPilot, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(hidden(first));
    EXPECT_FALSE(IsSeenBit784(kTransferRobotEntry));
    EXPECT_EQ(UnlockedBgmCount(), 0);
    EXPECT_FALSE(IsJoinUnlockSuppressed());  // taken by the join

    // The next join unlocks again.
    Coordinator* second = join(kTransferRobot2, kTransferPilot2, 0);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(hidden(second));
    EXPECT_TRUE(IsSeenBit784(kTransferRobot2Entry));
    EXPECT_GE(UnlockedBgmCount(), 1);

    // A join that hides by its own flag 0x10 still takes the switch.
    SuppressNextJoinUnlock();
    // If this join left the switch set, the next ordinary join would be held back by mistake.
    Coordinator* flagged = join(contentkit::kDemoCarrierRobotId, contentkit::kDemoPairPilotId, 0x10);
    ASSERT_NE(flagged, nullptr);
    EXPECT_TRUE(hidden(flagged));
    EXPECT_FALSE(IsJoinUnlockSuppressed());
}

TEST_F(TransferTest, UnlockUnitDataHoldsBackForAPendingValue) {
    vela::mt::ChangeRecord record;
    record.robotId = kTransferRobot;
    record.pilotId = kTransferPilot;
    record.flags = 1 | 0x10;
    ASSERT_TRUE(GameManager::Instance().AddUnit(record));  // in the main list, where the robot's sharers are found
    Coordinator* unit = vela::mt::CoordinatorFinder(GameManager::Instance().GetDirector()->GetContainer()->GetLists())
                            .FindByRobotAndPilotId(kTransferRobot, kTransferPilot);
    ASSERT_NE(unit, nullptr);
    // Any value other than zero in the request holds the unlock back, whatever its sign. Without a
    // request there is no pending value and the unlock goes ahead.
    const struct {
        int16_t pending;
        const vela::mt::ChangeRecord* request;
        bool unlocks;
    } cases[] = {{0, nullptr, true}, {0, &record, true}, {1, &record, false}, {-1, &record, false}};
    for (const auto& c : cases) {
        // The unlocks of the first two cases would otherwise still be there when the later ones
        // expect none.
        ClearSeenAndUnlocks();
        // The request pointers in the table point at this same record, so setting the field here
        // is what the call sees.
        record.reserved = c.pending;
        UnlockUnitData(unit, c.request);
        EXPECT_EQ(UnlockedBgmCount() > 0, c.unlocks) << c.pending;
        EXPECT_EQ(IsSeenBit784(kTransferRobotEntry), c.unlocks) << c.pending;
    }
}

TEST_F(TransferTest, RefreshPassTouchesEachRecordOnce) {
    Coordinator* unit = world.MakeUnit(kTransferRobot, kTransferPilot);
    Coordinator* aboard = GameManager::Instance().GetDirector()->NewEmptyUnit();
    ASSERT_NE(aboard, nullptr);
    aboard->SetPilotIfFree(unit->pilot);  // the same pilot in a second unit, no robot
    CoordinatorListMng list;
    // The robot comes up twice in this list and the pilot three times, since the second unit
    // shares him.
    list.Append(unit);
    list.Append(aboard);
    list.Append(unit);
    // Values a refresh must change: SP rises from 0 and HP from 1 to the maximum.
    unit->pilot->data->sp = 0;
    unit->robot->data->hp = 1;
    RefreshUnitDataList(list);
    // The mark is set when a record is handled and makes later meetings in the same pass skip it.
    // It stays 1 after the pass ends.
    EXPECT_EQ(unit->pilot->data->listMarkRefreshPass, 1);
    EXPECT_EQ(unit->robot->data->listMarkRefreshPass, 1);
    EXPECT_GT(unit->pilot->data->sp, 0);  // the start SP of a refreshed pilot
    EXPECT_EQ(unit->robot->data->hp, unit->robot->data->maxHp);  // a refreshed robot is restored
    // The next pass clears the marks first and refreshes again.
    unit->robot->data->hp = 1;
    // If the marks of the first pass were left standing, the robot would be skipped and its HP
    // would stay at 1.
    RefreshUnitDataList(list);
    EXPECT_EQ(unit->robot->data->hp, unit->robot->data->maxHp);
}

TEST_F(TransferTest, NewGameResetTakesFlag8ForTheFullReset) {
    Coordinator* unit = world.MakeUnit(-1, kTransferPilot);
    // The same pilot is used twice, so both values are set again in each pass. Flags 0 leaves will
    // at 150 and bit 5 set; flag 8 returns them to 100 and 0.
    for (uint32_t flags : {0u, 8u}) {
        unit->pilot->data->will = 150;
        unit->pilot->data->lockFlags = 1u << 5;
        ResetPilotForNewGame(unit->pilot, flags);
        EXPECT_EQ(unit->pilot->data->will, flags == 8 ? 100 : 150) << flags;
        EXPECT_EQ(unit->pilot->data->lockFlags, flags == 8 ? 0u : 1u << 5) << flags;
    }
    // There is nothing to compare for a null pilot; the call only has to return.
    ResetPilotForNewGame(nullptr, 8);
}

}  // namespace
