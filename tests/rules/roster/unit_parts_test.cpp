// Parts that go with roster changes on the demo world: taking parts off with and without the stock, putting kinds
// into free slots, moving parts between units, stripping excess slots, and the request handlers that use them.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "app/progress/game_progress.h"
#include "contentkit/demo_master_data.h"
#include "data/director/director_of_coordinator.h"
#include "data/forms/shape_change_catalogue.h"
#include "data/game_manager.h"
#include "data/lists/coordinator_finder.h"
#include "data/roster/change_record.h"
#include "rules/parts/parts_stock.h"
#include "rules/roster/unit_change_requests.h"
#include "rules/roster/unit_lists.h"
#include "rules/roster/unit_masks.h"
#include "rules/robots/unit_links.h"
#include "rules/roster/unit_parts.h"
#include "support/world_fixture.h"
#include "rules/parts/part_equip.h"

namespace {

using vela::mt::Coordinator;

constexpr int32_t kPartsRobot = contentkit::kDemoFirstRobotId;
constexpr int32_t kPartsPilot = contentkit::kDemoFirstPilotId;
constexpr int32_t kPartsRobot2 = contentkit::kDemoFixedRobotId;
constexpr int32_t kPartsPilot2 = contentkit::kDemoFixedPilotId;
constexpr int32_t kPartA = contentkit::kDemoWillPart;
constexpr int32_t kPartB = contentkit::kDemoTerrainPart;
constexpr int32_t kPartC = contentkit::kDemoFlightPart;

class UnitPartsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // As a new game leaves the stock: every kind never obtained.
        GetGameProgress() = GameProgress{};
        for (ProgressRuleEntry& entry : GetGameProgress().ruleEntries) entry = ProgressRuleEntry{255, {}};
    }
    void TearDown() override { GetGameProgress() = GameProgress{}; }

    // A unit with the given usable slot count.
    Coordinator* Robot(int32_t robotId, int32_t pilotId, uint8_t slots) {
        Coordinator* unit = world.MakeUnit(robotId, pilotId);
        EXPECT_NE(unit, nullptr);
        if (unit == nullptr) return nullptr;
        unit->robot->definition->basePartSlots = slots;
        unit->robot->data->upgrades[3] = 0;  // no custom bonus adding a slot
        return unit;
    }
    // One more copy of the kind in stock, equipped in the slot.
    static void Equip(Coordinator* unit, int32_t slot, int32_t kind) {
        AddPartStock(kind, 1);
        EquipPartInSlot(unit, slot, kind);
    }
    static int32_t Kind(const Coordinator* unit, int32_t slot) { return unit->robot->data->parts[slot].kind; }

    testsupport::World world;
};

TEST_F(UnitPartsTest, TakeOffPartsReleasesUsableSlotsAndLosesStockUnlessKept) {
    struct Case {
        bool keepStock;
        int32_t owned;  // copies in stock before equipping
        int32_t ownedAfter;
    };
    // Kept: the copy goes back; lost: the stock drops by one; a stock of 0 stays 0.
    for (const Case& c : {Case{true, 2, 2}, Case{false, 2, 1}, Case{false, 0, 0}}) {
        SetUp();
        Coordinator* unit = Robot(kPartsRobot, -1, 2);
        ASSERT_NE(unit, nullptr);
        AddPartStock(kPartA, c.owned);
        unit->robot->data->parts[0] = PartSlot{static_cast<uint8_t>(kPartA), 1, 0, 9};
        if (c.owned > 0) {
            ASSERT_EQ(ClaimPartForEquip(kPartA), kPartClaimedPermanent);
        }
        unit->robot->data->parts[3].kind = static_cast<uint8_t>(kPartB);  // beyond the usable slots
        EXPECT_TRUE(TakeOffParts(unit->robot, c.keepStock)) << c.keepStock << c.owned;
        EXPECT_EQ(GetPartStockCount(kPartA), c.ownedAfter) << c.keepStock << c.owned;
        EXPECT_EQ(GetFreePartCount(kPartA), c.ownedAfter) << c.keepStock << c.owned;  // nothing equipped
        EXPECT_EQ(HasPartNewMark(kPartA), c.keepStock) << c.keepStock << c.owned;
        EXPECT_FALSE(IsPartObtained(kPartB));  // an excess slot's part touches no stock
        for (int32_t slot = 0; slot < 4; ++slot) EXPECT_EQ(Kind(unit, slot), 0) << slot;
        EXPECT_EQ(unit->robot->data->parts[0].used, 0);
        EXPECT_EQ(unit->robot->data->parts[0].byte3, 9);
    }
    // Only an excess slot held a part: emptied, but no usable part came off.
    Coordinator* unit = Robot(kPartsRobot, -1, 1);
    unit->robot->data->parts[2].kind = static_cast<uint8_t>(kPartC);
    EXPECT_FALSE(TakeOffParts(unit->robot, false));
    EXPECT_EQ(Kind(unit, 2), 0);
    EXPECT_FALSE(TakeOffParts(nullptr, false));
}

TEST_F(UnitPartsTest, TemporaryCopiesGoBackToTheirPool) {
    Coordinator* unit = Robot(kPartsRobot, -1, 2);
    AddPartStockBoth(kPartA, 1);
    EquipPartInSlot(unit, 1, kPartA);
    ASSERT_EQ(unit->robot->data->parts[1].pool, 1);
    ASSERT_EQ(GetEquippedTemporaryPartCount(kPartA), 1);
    EXPECT_TRUE(TakeOffParts(unit->robot, true));
    EXPECT_EQ(GetEquippedTemporaryPartCount(kPartA), 0);
    EXPECT_EQ(GetFreePartCount(kPartA), 1);
    EXPECT_EQ(unit->robot->data->parts[1].pool, 0);
}

TEST_F(UnitPartsTest, PutPartInFirstFreeSlotFillsUsableSlotsInOrder) {
    Coordinator* unit = Robot(kPartsRobot, -1, 3);
    unit->robot->data->parts[0].kind = static_cast<uint8_t>(kPartA);
    int32_t slot = -1;
    EXPECT_FALSE(PutPartInFirstFreeSlot(unit->robot, 0, slot));
    EXPECT_EQ(slot, -1);
    ASSERT_TRUE(PutPartInFirstFreeSlot(unit->robot, kPartB, slot));
    EXPECT_EQ(slot, 1);
    ASSERT_TRUE(PutPartInFirstFreeSlot(unit->robot, kPartC, slot));
    EXPECT_EQ(slot, 2);
    // Slot 3 is not usable.
    slot = -1;
    EXPECT_FALSE(PutPartInFirstFreeSlot(unit->robot, kPartC, slot));
    EXPECT_EQ(slot, -1);
    EXPECT_EQ(Kind(unit, 3), 0);
    EXPECT_EQ(GetPartStockCount(kPartB), 0);  // putting claims nothing
}

TEST_F(UnitPartsTest, PutPartsInSlotsEmptiesTheUnitsSlotsFirst) {
    Coordinator* unit = Robot(kPartsRobot, -1, 2);
    unit->robot->data->parts[0].kind = static_cast<uint8_t>(kPartA);
    unit->robot->data->parts[1].kind = static_cast<uint8_t>(kPartA);
    const std::array<uint16_t, 4> kinds = {0, static_cast<uint16_t>(kPartB), static_cast<uint16_t>(kPartC),
                                           static_cast<uint16_t>(kPartA)};
    EXPECT_TRUE(PutPartsInSlots(unit, kinds));
    EXPECT_EQ(Kind(unit, 0), kPartB);
    EXPECT_EQ(Kind(unit, 1), kPartC);
    EXPECT_EQ(Kind(unit, 2), 0);  // the third kind finds no usable slot
    const std::array<uint16_t, 4> none = {};
    EXPECT_FALSE(PutPartsInSlots(unit, none));
    EXPECT_EQ(Kind(unit, 0), 0);
    EXPECT_FALSE(PutPartsInSlots(world.MakeUnit(-1, kPartsPilot), kinds));
}

TEST_F(UnitPartsTest, PutPartsInSlotsGivesTheEmptiedSlotsCopiesBack) {
    // Equipped from the stock: a permanent copy of A in slot 0, a temporary copy of B in slot 1.
    Coordinator* unit = Robot(kPartsRobot, -1, 2);
    Equip(unit, 0, kPartA);
    AddPartStockBoth(kPartB, 1);
    EquipPartInSlot(unit, 1, kPartB);
    ASSERT_EQ(GetFreePartCount(kPartA), 0);
    ASSERT_EQ(GetEquippedTemporaryPartCount(kPartB), 1);
    const std::array<uint16_t, 4> kinds = {static_cast<uint16_t>(kPartC), 0, 0, 0};
    EXPECT_TRUE(PutPartsInSlots(unit, kinds));
    EXPECT_EQ(Kind(unit, 0), kPartC);
    EXPECT_EQ(Kind(unit, 1), 0);
    // Both copies are free again, each in its own pool; the owned counts are kept.
    EXPECT_EQ(GetPartStockCount(kPartA), 1);
    EXPECT_EQ(GetFreePartCount(kPartA), 1);
    EXPECT_EQ(GetPartStockCount(kPartB), 1);
    EXPECT_EQ(GetEquippedTemporaryPartCount(kPartB), 0);
    EXPECT_EQ(GetFreePartCount(kPartB), 1);
}

TEST_F(UnitPartsTest, PutPartsInSlotsOfAShapeChangeRobotGoToItsLinkedUnit) {
    // The demo roster's form triple, placed in the main list with its relations.
    std::vector<Coordinator*> forms;
    for (size_t i = 0; i < 3; ++i) {
        const contentkit::DemoRosterUnit& member = contentkit::kDemoRoster[i];
        Coordinator* unit = world.RegisterRosterUnit(member.robotId, member.pilotId, member.crewFlags);
        ASSERT_NE(unit, nullptr);
        unit->robot->definition->basePartSlots = 4;
        unit->robot->data->upgrades[3] = 0;
        forms.push_back(unit);
    }
    Coordinator* unit = forms[0];
    ASSERT_TRUE(vela::mt::IsShapeChangeRobot(Coordinator::GetRobotId(unit)));
    std::array<LinkedUnitEntry, kLinkedUnitCapacity> linked{};
    ASSERT_GT(vela::mt::CollectLinkedUnits(unit, linked, kLinkMaskAllKinds, 0), 0);
    Coordinator* target = linked[0].unit;
    ASSERT_NE(target, unit);
    unit->robot->data->parts[0].kind = static_cast<uint8_t>(kPartA);
    target->robot->data->parts[0].kind = static_cast<uint8_t>(kPartA);
    const std::array<uint16_t, 4> kinds = {static_cast<uint16_t>(kPartB), 0, 0, 0};
    EXPECT_TRUE(PutPartsInSlots(unit, kinds));
    // The linked unit's slots are not emptied first; the unit's own stay as they were.
    EXPECT_EQ(Kind(target, 0), kPartA);
    EXPECT_EQ(Kind(target, 1), kPartB);
    EXPECT_EQ(Kind(unit, 0), kPartA);
    EXPECT_EQ(Kind(unit, 1), 0);
}

TEST_F(UnitPartsTest, MovePartsToUnitEquipsWhatFits) {
    Coordinator* from = Robot(kPartsRobot, kPartsPilot, 4);
    Coordinator* to = Robot(kPartsRobot2, kPartsPilot2, 3);
    Equip(from, 0, kPartA);
    Equip(from, 2, kPartB);
    Equip(from, 3, kPartC);
    Equip(to, 1, kPartA);
    ASSERT_EQ(GetFreePartCount(kPartA), 0);
    // Two free usable slots on the target (0 and 2): A and B move, C goes back to the stock.
    EXPECT_EQ(MovePartsToUnit(from, to), 2);
    for (int32_t slot = 0; slot < 4; ++slot) EXPECT_EQ(Kind(from, slot), 0) << slot;
    EXPECT_EQ(Kind(to, 0), kPartA);
    EXPECT_EQ(Kind(to, 1), kPartA);
    EXPECT_EQ(Kind(to, 2), kPartB);
    EXPECT_EQ(GetFreePartCount(kPartA), 0);
    EXPECT_EQ(GetFreePartCount(kPartB), 0);
    EXPECT_EQ(GetFreePartCount(kPartC), 1);
    EXPECT_EQ(GetPartStockCount(kPartC), 1);
    EXPECT_EQ(MovePartsToUnit(from, to), 0);  // nothing left to move
    EXPECT_EQ(MovePartsToUnit(nullptr, to), 0);
}

TEST_F(UnitPartsTest, StripExcessPartsRemovesSlotsBeyondTheCount) {
    vela::mt::ChangeRecord record;
    record.robotId = kPartsRobot2;  // the fixed robot and pilot pass the main list's mask
    record.pilotId = kPartsPilot2;
    record.flags = 1;
    ASSERT_TRUE(GameManager::Instance().AddUnit(record));
    Coordinator* unit =
        vela::mt::CoordinatorFinder(&GetMainUnitList()).FindByRobotAndPilotId(kPartsRobot2, kPartsPilot2);
    ASSERT_NE(unit, nullptr);
    ASSERT_TRUE(UnitMatchesMask(unit, kMainListPairMask));
    unit->robot->definition->basePartSlots = 4;
    unit->robot->data->upgrades[3] = 0;
    Equip(unit, 0, kPartA);
    Equip(unit, 2, kPartB);
    Equip(unit, 3, kPartC);
    unit->robot->definition->basePartSlots = 2;
    StripExcessParts();
    EXPECT_EQ(Kind(unit, 0), kPartA);
    EXPECT_EQ(Kind(unit, 2), 0);
    EXPECT_EQ(Kind(unit, 3), 0);
    EXPECT_EQ(GetFreePartCount(kPartA), 0);
    EXPECT_EQ(GetFreePartCount(kPartB), 1);
    EXPECT_EQ(GetFreePartCount(kPartC), 1);
}

TEST_F(UnitPartsTest, AddPartsRequestAddsOneOfEachKind) {
    vela::mt::ChangeRecord record;
    record.partIds[0] = static_cast<uint16_t>(kPartA);
    record.partIds[2] = static_cast<uint16_t>(kPartA);
    record.partIds[3] = static_cast<uint16_t>(kPartB);
    EXPECT_TRUE(AddPartsRequest(record));
    EXPECT_EQ(GetPartStockCount(kPartA), 2);
    EXPECT_EQ(GetPartStockCount(kPartB), 1);
    EXPECT_FALSE(IsPartObtained(0));
    EXPECT_TRUE(HasPartNewMark(kPartB));
}

TEST_F(UnitPartsTest, ReleaseAndCleanHandlersTakeThePartsOff) {
    struct Case {
        const char* name;
        uint16_t flags;
        bool clean;
        int32_t ownedAfter;
        bool refund;
    };
    const Case cases[] = {
        {"release", 0, false, 1, true},
        {"release losing", 0x1000, false, 0, false},
        {"clean", 0, true, 0, false},
    };
    for (const Case& c : cases) {
        SetUp();
        Coordinator* unit = Robot(kPartsRobot, kPartsPilot, 2);
        ASSERT_NE(unit, nullptr);
        unit->robot->data->status |= 1;
        unit->pilot->data->status |= 1;
        unit->robot->data->upgrades[0] = 0x20;  // HP level 2
        unit->robot->data->weaponUpgradeLevel = 1;
        Equip(unit, 1, kPartA);
        const int32_t money = GetMoney();
        vela::mt::ChangeRecord record;
        record.flags = c.flags;
        ASSERT_TRUE(c.clean ? CleanRobotRequest(record, unit) : ReleaseRobotRequest(record, unit)) << c.name;
        EXPECT_EQ(Kind(unit, 1), 0) << c.name;
        EXPECT_EQ(GetPartStockCount(kPartA), c.ownedAfter) << c.name;
        EXPECT_EQ(GetFreePartCount(kPartA), c.ownedAfter) << c.name;
        EXPECT_EQ(GetMoney() > money, c.refund) << c.name;
        EXPECT_EQ(unit->robot->data->weaponUpgradeLevel, 0) << c.name;
        EXPECT_EQ(unit->robot->data->upgrades[0] >> 4, 0) << c.name;
        EXPECT_EQ(unit->robot->data->status & 1, 0) << c.name;
        EXPECT_EQ(unit->pilot->data->status & 1, 0) << c.name;
    }
}

TEST_F(UnitPartsTest, GrantToListTakesPartsOffOnlyWithFlag20) {
    for (uint16_t flags : {uint16_t{0}, uint16_t{0x20}}) {
        SetUp();
        Coordinator* unit = Robot(kPartsRobot, kPartsPilot, 2);
        ASSERT_NE(unit, nullptr);
        Equip(unit, 0, kPartA);
        CoordinatorListMng list;
        list.Append(unit);
        list.Append(unit);  // one robot twice: taken off once
        vela::mt::ChangeRecord record;
        record.flags = flags;
        ASSERT_TRUE(GrantToListRequest(record, &list));
        EXPECT_EQ(Kind(unit, 0), flags != 0 ? 0 : kPartA) << flags;
        EXPECT_EQ(GetPartStockCount(kPartA), 1) << flags;  // kept in stock
        EXPECT_EQ(GetFreePartCount(kPartA), flags != 0 ? 1 : 0) << flags;
    }
}

}  // namespace
