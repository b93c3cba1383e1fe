// A robot's part slots and upgrade levels: the slot count with its bonuses, the level nibbles and their copy to
// linked units, putting parts in and taking them out with the stock kept in step, finding a slot by kind and pool,
// and the small unit tests the unit screens share.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "app/progress/game_progress.h"
#include "contentkit/demo_master_data.h"
#include "data/game_manager.h"
#include "data/director/director_of_coordinator.h"
#include "data/units/container_of_coordinator.h"
#include "rules/parts/parts_stock.h"
#include "rules/status/unit_checks.h"
#include "support/world_fixture.h"
#include "data/windows/name_join.h"
#include "rules/parts/part_equip.h"
#include "rules/parts/part_slots.h"
#include "unitdev/rules/unit_checks.h"
#include "rules/robots/upgrade_levels.h"

namespace {

using vela::mt::Coordinator;

constexpr int32_t kPartA = contentkit::kDemoWillPart;
constexpr int32_t kPartB = contentkit::kDemoTerrainPart;

// A robot of its own (no data model): definition and runtime record.
struct LoneRobot {
    RobotDefinition definition{};
    RobotData data{};
    RobotObject robot{&definition, &data, nullptr};
    Coordinator unit;
    LoneRobot() { unit.robot = &robot; }
};

TEST(PartSlotCountTest, BaseCountWithTheFullCustomAndTheFamilyBonusCappedAtFour) {
    struct Case {
        uint8_t base;
        uint8_t fullCustom;    // low nibble of byte 132
        uint8_t robotAbility;  // byte 99, the custom bonus
        int32_t robotId;
        int32_t expected;
    };
    const Case cases[] = {
        {3, 8, 1, 0x27900005, 4},  // both bonuses on 3 slots: 4, not 5
        {2, 8, 1, 0x32000001, 4},  // the last family of the table
        {2, 0, 1, 0x31F00001, 3},  // the family slot alone
        {2, 0, 0, 0x33700001, 2},  // a family robot without its custom bonus
        {2, 0, 1, 0x12340001, 2},  // the custom bonus of a robot outside the families
        {2, 0, 1, 0x00002790, 2},  // the family code is the upper half of the id
        {2, 8, 0, 0x12340001, 3},  // full custom bonus 8
        {2, 7, 0, 0x12340001, 2},  // another full custom bonus
        {0, 0, 0, 0x12340001, 0},
    };
    for (const Case& c : cases) {
        LoneRobot r;
        r.definition.basePartSlots = c.base;
        r.definition.robotId = c.robotId;
        r.data.upgrades[3] = static_cast<uint8_t>(0xF0 | c.fullCustom);
        r.data.robotAbility = c.robotAbility;
        SCOPED_TRACE(testing::Message() << std::hex << c.robotId << " base " << int{c.base});
        EXPECT_EQ(CountUnitPartSlots(&r.robot), c.expected);
        EXPECT_EQ(GetRobotPartSlotCount(&r.robot), c.expected);
        EXPECT_EQ(GetUnitPartSlotCount(&r.unit), c.expected);
    }
    LoneRobot noDefinition;
    noDefinition.robot.definition = nullptr;
    EXPECT_EQ(CountUnitPartSlots(&noDefinition.robot), 0);
    EXPECT_EQ(GetUnitPartSlotCount(&noDefinition.unit), 0);
    EXPECT_EQ(GetUnitPartSlotCount(nullptr), 0);
    // Without a runtime record only the definition counts.
    LoneRobot noData;
    noData.definition.basePartSlots = 2;
    noData.robot.data = nullptr;
    EXPECT_EQ(GetRobotPartSlotCount(&noData.robot), 2);
}

TEST(PartSlotFindTest, FindsByKindAndPoolFromEitherEndOverAllFourSlots) {
    LoneRobot r;
    r.definition.basePartSlots = 1;  // the search also covers slots beyond the count
    r.data.parts[0] = {kPartA, 0, 0, 0};
    r.data.parts[1] = {kPartA, 1, 1, 0};
    r.data.parts[2] = {kPartB, 0, 0, 0};
    r.data.parts[3] = {kPartA, 0, 0, 0};
    struct Case {
        int32_t kind, pool;
        bool fromLast;
        int32_t expected;
    };
    const Case cases[] = {
        {kPartA, kPartPoolNormal, false, 0}, {kPartA, kPartPoolNormal, true, 3}, {kPartA, kPartPoolBonus, false, 1},
        {kPartA, kPartPoolBonus, true, 1},   {kPartA, kPartPoolAny, false, 0},   {kPartA, kPartPoolAny, true, 3},
        {kPartB, kPartPoolBonus, false, -1}, {kPartB, 7, true, 2},                {kPartA + 1, kPartPoolAny, false, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindPartSlot(&r.robot, c.kind, c.pool, c.fromLast), c.expected)
            << c.kind << " pool " << c.pool << " fromLast " << c.fromLast;
    }
    EXPECT_EQ(FindUnitPartSlot(&r.unit, kPartA, kPartPoolBonus, false), 1);
    EXPECT_EQ(FindPartSlot(nullptr, kPartA, kPartPoolAny, false), -1);
    EXPECT_EQ(FindUnitPartSlot(nullptr, kPartA, kPartPoolAny, false), -1);

    // The used and bonus flags of slots 0..3; nothing beyond.
    EXPECT_TRUE(IsPartSlotUsed(&r.robot, 1));
    EXPECT_TRUE(IsPartSlotBonus(&r.robot, 1));
    EXPECT_FALSE(IsPartSlotUsed(&r.robot, 0));
    EXPECT_FALSE(IsPartSlotBonus(&r.robot, 0));
    r.data.parts[3] = {kPartA, 1, 1, 0};
    EXPECT_TRUE(IsPartSlotBonus(&r.robot, 3));
    EXPECT_FALSE(IsPartSlotUsed(&r.robot, 4));
    EXPECT_FALSE(IsPartSlotBonus(&r.robot, -1));
    EXPECT_FALSE(IsPartSlotUsed(nullptr, 1));
}

TEST(UnitChecksTest, HpPercentFamilyPilotChangeAndEn) {
    LoneRobot r;
    r.data.maxHp = 999;
    r.data.en = -3;
    // 999 x 50 / 100 truncates to 499.
    for (const auto& [hp, percent, expected] : {std::tuple{499, 50, true}, std::tuple{500, 50, false},
                                               std::tuple{999, 100, true}, std::tuple{0, 0, true}}) {
        r.data.hp = hp;
        EXPECT_EQ(IsUnitHpAtOrBelowPercent(&r.unit, percent), expected) << hp << " at " << percent << " %";
    }
    EXPECT_FALSE(IsUnitHpAtOrBelowPercent(nullptr, 100));
    EXPECT_EQ(GetRobotCurrentEn(&r.robot), -3);
    EXPECT_EQ(GetRobotCurrentEn(nullptr), 0);

    LoneRobot other;
    r.definition.robotId = 0x27900001;
    other.definition.robotId = 0x27900203;
    EXPECT_TRUE(IsSameRobotFamily(&r.unit, &other.unit));
    other.definition.robotId = 0x27910001;
    EXPECT_FALSE(IsSameRobotFamily(&r.unit, &other.unit));
    other.robot.definition = nullptr;  // no robot: id -1
    EXPECT_FALSE(IsSameRobotFamily(&r.unit, &other.unit));
    EXPECT_FALSE(IsSameRobotFamily(nullptr, nullptr));

    EXPECT_FALSE(CanChangePilot(&r.unit));
    r.definition.robotClass = 3;
    EXPECT_TRUE(CanChangePilot(&r.unit));
    EXPECT_FALSE(CanChangePilot(nullptr));
    // A unit without pilot counts as linked; a null unit does not.
    EXPECT_TRUE(IsUnitPilotRelationLinked(&r.unit));
    EXPECT_FALSE(IsUnitPilotRelationLinked(nullptr));
}

TEST(NameJoinRuleTest, EachLanguageOrdersThePartsAndPicksItsSeparator) {
    struct Case {
        int32_t language, order;
        const char* first;
        const char* separator;
    };
    const Case cases[] = {
        {0, 1, "A", nullptr}, {0, 0, "B", "Com_NameBullet"}, {3, 1, "A", nullptr}, {3, 2, "B", "Com_NameBullet"},
        {4, 0, "B", "Com_NameBullet"}, {1, 1, "A", "Com_Blank"}, {1, 0, "B", "Com_Blank"}, {2, 0, "B", "Com_Blank"},
        {5, 0, "B", "Com_NameBullet"}, {-1, 1, "A", nullptr},  // outside 0..4: the rule of 0
    };
    for (const Case& c : cases) {
        const NameJoin join = GetNameJoinRule(c.language)(c.order, "A", "B");
        SCOPED_TRACE(testing::Message() << "language " << c.language << " order " << c.order);
        EXPECT_STREQ(join.first, c.first);
        EXPECT_STREQ(join.second, std::string(c.first) == "A" ? "B" : "A");
        if (c.separator == nullptr) {
            EXPECT_EQ(join.separatorKey, nullptr);
        } else {
            EXPECT_STREQ(join.separatorKey, c.separator);
        }
    }
}

// Units of the demo world with the stock as a new game leaves it (every kind never obtained).
class PartEquipTest : public testing::Test {
protected:
    void SetUp() override {
        GetGameProgress() = GameProgress{};
        for (ProgressRuleEntry& entry : GetGameProgress().ruleEntries) entry = ProgressRuleEntry{255, {}};
    }
    void TearDown() override { GetGameProgress() = GameProgress{}; }

    Coordinator* Unit(uint8_t slots) {
        Coordinator* unit = world.MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
        EXPECT_NE(unit, nullptr);
        if (unit == nullptr) return nullptr;
        unit->robot->definition->basePartSlots = slots;
        unit->robot->data->upgrades[3] = 0;
        unit->robot->data->robotAbility = 0;
        return unit;
    }
    static const PartSlot& Slot(const Coordinator* unit, int32_t slot) { return unit->robot->data->parts[slot]; }
    // Normal and bonus copies equipped of a kind.
    static std::pair<int32_t, int32_t> InUse(int32_t kind) {
        return {GetPartStockCount(kind) - GetTemporaryPartCount(kind) - GetFreePermanentPartCount(kind),
                GetEquippedTemporaryPartCount(kind)};
    }

    testsupport::World world;
};

TEST_F(PartEquipTest, AnOccupiedSlotGivesItsPartBackToItsOwnPoolFirst) {
    Coordinator* unit = Unit(2);
    ASSERT_NE(unit, nullptr);
    AddPartStockBoth(kPartA, 1);  // one bonus copy of A
    AddPartStock(kPartB, 1);
    EquipPartInSlot(unit, 0, kPartA);
    ASSERT_EQ(Slot(unit, 0).kind, kPartA);
    ASSERT_EQ(Slot(unit, 0).pool, 1);
    ASSERT_EQ(InUse(kPartA), std::make_pair(0, 1));
    unit->robot->data->parts[0].used = 1;

    // A normal copy of A becomes free meanwhile; the bonus copy still goes back to the bonus pool.
    AddPartStock(kPartA, 1);
    EquipPartInSlot(unit, 0, kPartB);
    EXPECT_EQ(InUse(kPartA), std::make_pair(0, 0));
    EXPECT_EQ(InUse(kPartB), std::make_pair(1, 0));
    EXPECT_EQ(Slot(unit, 0).kind, kPartB);
    EXPECT_EQ(Slot(unit, 0).pool, 0);
    EXPECT_EQ(Slot(unit, 0).used, 0);

    // The same kind again: given back first, so its only copy can be taken again.
    EquipPartInSlot(unit, 0, kPartB);
    EXPECT_EQ(Slot(unit, 0).kind, kPartB);
    EXPECT_EQ(InUse(kPartB), std::make_pair(1, 0));
    // A normal copy is taken before a bonus copy.
    EquipPartInSlot(unit, 1, kPartA);
    EXPECT_EQ(Slot(unit, 1).pool, 0);
    EXPECT_EQ(InUse(kPartA), std::make_pair(1, 0));
}

TEST_F(PartEquipTest, EquipRefusesSlotsOutsideTheCountAndLeavesTheSlotEmptyWithoutACopy) {
    Coordinator* unit = Unit(2);
    ASSERT_NE(unit, nullptr);
    AddPartStock(kPartA, 1);
    for (int32_t slot : {-1, 2, 3, 4}) {
        EquipPartInSlot(unit, slot, kPartA);
        EXPECT_EQ(InUse(kPartA), std::make_pair(0, 0)) << slot;
    }
    EXPECT_EQ(Slot(unit, 2).kind, 0);
    EXPECT_EQ(Slot(unit, 3).kind, 0);

    // B was never obtained; the only copy of A is in slot 0 already: slot 1 stays empty either way.
    EquipPartInSlot(unit, 0, kPartA);
    EquipPartInSlot(unit, 1, kPartB);
    EXPECT_EQ(Slot(unit, 1).kind, 0);
    EXPECT_FALSE(IsPartObtained(kPartB));
    EquipPartInSlot(unit, 1, kPartA);
    EXPECT_EQ(Slot(unit, 1).kind, 0);
    EXPECT_EQ(Slot(unit, 1).pool, 0);
    EXPECT_EQ(InUse(kPartA), std::make_pair(1, 0));
    // Putting B into slot 0 gives A back, and B's missing copy leaves the slot empty.
    EquipPartInSlot(unit, 0, kPartB);
    EXPECT_EQ(Slot(unit, 0).kind, 0);
    EXPECT_EQ(InUse(kPartA), std::make_pair(0, 0));

    // A slot record with a kind outside 1..86 (from save data) reads as empty: nothing is given back for it.
    unit->robot->data->parts[1] = {200, 1, 1, 0};
    EquipPartInSlot(unit, 1, kPartA);
    EXPECT_EQ(Slot(unit, 1).kind, kPartA);
    EXPECT_EQ(InUse(kPartA), std::make_pair(1, 0));
    unit->robot->data->parts[0] = {87, 0, 0, 0};
    RemovePartFromSlot(unit, 0);
    EXPECT_EQ(Slot(unit, 0).kind, 87);
    EXPECT_EQ(GetPartStockCount(kPartA), 1);
    EquipPartInSlot(nullptr, 0, kPartA);
}

TEST_F(PartEquipTest, RemovalsGiveEachPartBackAndRestoreOnlyWhenAPartCameOut) {
    Coordinator* unit = Unit(3);
    ASSERT_NE(unit, nullptr);
    AddPartStock(kPartA, 2);
    AddPartStockBoth(kPartA, 1);
    AddPartStock(kPartB, 1);
    EquipPartInSlot(unit, 0, kPartA);
    EquipPartInSlot(unit, 1, kPartA);
    EquipPartInSlot(unit, 2, kPartA);  // the bonus copy
    ASSERT_EQ(Slot(unit, 2).pool, 1);
    unit->robot->data->parts[3] = {static_cast<uint8_t>(kPartB), 0, 0, 0};  // beyond the count
    ASSERT_EQ(ClaimPartForEquip(kPartB), kPartClaimedPermanent);
    RobotData& data = *unit->robot->data;
    const int32_t maxHp = data.maxHp;
    ASSERT_GT(maxHp, 1);

    // The bonus copy from the end; then the first normal copy.
    data.hp = 1;
    EXPECT_TRUE(RemovePartOfKind(unit, kPartA, kPartPoolBonus, true));
    EXPECT_EQ(Slot(unit, 2).kind, 0);
    EXPECT_EQ(InUse(kPartA), std::make_pair(2, 0));
    EXPECT_EQ(data.hp, maxHp);  // restored
    EXPECT_FALSE(RemovePartOfKind(unit, kPartA, kPartPoolBonus, false));
    RemoveNormalPartOfKind(unit, kPartA);
    EXPECT_EQ(Slot(unit, 0).kind, 0);
    EXPECT_EQ(Slot(unit, 1).kind, kPartA);

    // An empty slot: left alone, nothing restored.
    data.hp = 1;
    RemovePartFromSlot(unit, 0);
    RemoveNormalPartOfKind(unit, kPartB + 1);
    EXPECT_EQ(data.hp, 1);
    // A slot beyond the count can be emptied by index, and its copy goes back.
    RemovePartFromSlot(unit, 3);
    EXPECT_EQ(Slot(unit, 3).kind, 0);
    EXPECT_EQ(InUse(kPartB), std::make_pair(0, 0));

    // All parts: only the usable slots; with none left, no restore.
    unit->robot->data->parts[3] = {static_cast<uint8_t>(kPartB), 0, 0, 0};
    ASSERT_EQ(ClaimPartForEquip(kPartB), kPartClaimedPermanent);
    RemoveAllParts(unit);
    EXPECT_EQ(Slot(unit, 1).kind, 0);
    EXPECT_EQ(InUse(kPartA), std::make_pair(0, 0));
    EXPECT_EQ(data.hp, maxHp);
    EXPECT_EQ(Slot(unit, 3).kind, kPartB);
    data.hp = 1;
    RemoveAllParts(unit);
    EXPECT_EQ(data.hp, 1);
    RemoveAllParts(nullptr);
}

TEST_F(PartEquipTest, TheSixLevelsRoundTripAndReachTheLinkedRobotButNotItsOwnNibbles) {
    // Two units the demo's relation table links (a combination group).
    Coordinator* first = world.MakeUnit(0x15500114, static_cast<int32_t>(0x9b900311u));
    Coordinator* second = world.MakeUnit(0x15500214, static_cast<int32_t>(0x9ba00112u));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    vela::mt::ContainerOfCoordinator* container = GameManager::Instance().GetDirector()->GetContainer();
    ASSERT_TRUE(container->PlaceInList1(first));
    ASSERT_TRUE(container->PlaceInList1(second));
    RobotData& a = *first->robot->data;
    RobotData& b = *second->robot->data;
    a.upgrades[0] = 0xF5;
    a.upgrades[3] = 0x38;
    b.upgrades[0] = 0x0A;
    b.upgrades[3] = 0x62;
    const int32_t maxHp = a.maxHp;

    const std::array<uint8_t, 6> levels = {1, 2, 3, 4, 5, 15};
    SetUnitUpgradeLevels(first, levels);
    // HP high nibble of 129, EN low / sight high of 130, armour high / mobility low of 131, weapons byte 45.
    EXPECT_EQ(a.upgrades[0], 0x15);
    EXPECT_EQ(a.upgrades[1], 0x52);
    EXPECT_EQ(a.upgrades[2], 0x34);
    EXPECT_EQ(a.upgrades[3], 0x38);
    EXPECT_EQ(a.weaponUpgradeLevel, 15);
    for (int32_t kind = 0; kind < 6; ++kind) EXPECT_EQ(GetUnitUpgradeLevel(first, kind), levels[kind]) << kind;
    EXPECT_EQ(GetUnitUpgradeLevel(first, 6), 0);
    EXPECT_EQ(GetUnitUpgradeLevel(nullptr, 0), 0);
    EXPECT_EQ(a.maxHp, maxHp);  // nothing recomputed

    EXPECT_EQ(b.upgrades[0], 0x1A);
    EXPECT_EQ(b.upgrades[1], 0x52);
    EXPECT_EQ(b.upgrades[2], 0x34);
    EXPECT_EQ(b.upgrades[3], 0x62);
    EXPECT_EQ(b.weaponUpgradeLevel, 15);
}

TEST_F(PartEquipTest, AnyPartInStockCountsEveryKindFromZeroTo86) {
    EXPECT_FALSE(HasAnyPartInStock());
    for (int32_t kind : {0, 86}) {
        SetUp();
        AddPartStock(kind, 1);
        EXPECT_TRUE(HasAnyPartInStock()) << kind;
    }
    SetUp();
    AddPartStock(kPartA, 0);  // obtained, none owned
    EXPECT_FALSE(HasAnyPartInStock());
}

}  // namespace
