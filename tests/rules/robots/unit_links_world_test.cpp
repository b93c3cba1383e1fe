// Linked units collected through the relation lookup over the director's first unit list (demo master data).
#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "data/director/director_of_coordinator.h"
#include "data/game_manager.h"
#include "data/squads/linked_units.h"
#include "data/squads/tag_dun.h"
#include "data/units/container_of_coordinator.h"
#include "data/onmap/map_grid.h"
#include "rules/robots/unit_links.h"
#include "support/world_fixture.h"

namespace {

using vela::mt::Coordinator;

std::vector<std::pair<Coordinator*, int32_t>> Collect(Coordinator* unit, uint32_t mask) {
    std::array<LinkedUnitEntry, kLinkedUnitCapacity> entries{};
    const int32_t count = vela::mt::CollectLinkedUnits(unit, entries, mask, 0);
    std::vector<std::pair<Coordinator*, int32_t>> out;
    for (int32_t i = 0; i < count; ++i) out.emplace_back(entries[static_cast<size_t>(i)].unit, entries[static_cast<size_t>(i)].kind);
    return out;
}

TEST(UnitLinksWorld, CollectsByKindThroughTheRelationLookup) {
    testsupport::World world;
    ResetMapCellGrid(10, 10);
    Coordinator* first = world.MakeUnit(0x15500114, static_cast<int32_t>(0x9b900311u));
    Coordinator* second = world.MakeUnit(0x15500214, static_cast<int32_t>(0x9ba00112u));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    vela::mt::ContainerOfCoordinator* container = GameManager::Instance().GetDirector()->GetContainer();
    ASSERT_TRUE(container->PlaceInList1(first));
    ASSERT_TRUE(container->PlaceInList1(second));

    // The relation lookup reports the second unit with link kinds 5, 2 and 3.
    using Entries = std::vector<std::pair<Coordinator*, int32_t>>;
    EXPECT_EQ(Collect(first, kLinkMaskAllWithSelf), (Entries{{first, 0}, {second, 5}, {second, 2}, {second, 3}}));
    EXPECT_EQ(Collect(first, kLinkMaskAllKinds), (Entries{{second, 5}, {second, 2}, {second, 3}}));
    EXPECT_EQ(Collect(first, kLinkMaskSeparate), (Entries{{second, 2}}));
    EXPECT_EQ(Collect(first, kLinkMaskTransformWithSelf), (Entries{{first, 0}}));
    EXPECT_FALSE(vela::mt::HasLinkedForm(first));

    // The data layer's list form: the unit first, then every linked unit.
    CoordinatorListMng list;
    EXPECT_EQ(CollectLinkedUnits(first, list, 0), 4);
    EXPECT_EQ(list.First(), first);

    // A change of the first unit reaches the second by each of its kinds: half of its HP is half of the other's.
    RobotData& from = *first->robot->data;
    from.hp = from.maxHp / 2 * 2 == from.maxHp ? from.maxHp / 2 : from.maxHp;
    from.stateWord = 0x1000;
    // The five upgrade levels follow (HP 1; EN 2, sight 3; mobility 4, armour 5); the low nibble of byte 0 is no
    // level and stays the second unit's own.
    from.upgrades[0] = 0x1A;
    from.upgrades[1] = 0x32;
    from.upgrades[2] = 0x54;
    second->robot->data->upgrades[0] = 0x07;
    EXPECT_EQ(ApplyToLinkedUnits(first, 1, 0), 3);
    const RobotData& to = *second->robot->data;
    EXPECT_EQ(to.hp, from.hp == from.maxHp ? to.maxHp : to.maxHp / 2);
    EXPECT_EQ(to.stateWord, 0x1000u);
    EXPECT_EQ(to.upgrades[0], 0x17);
    EXPECT_EQ(to.upgrades[1], 0x32);
    EXPECT_EQ(to.upgrades[2], 0x54);

    // A separated form stands wherever its layers allow: on plain land always, on a cliff only when it flies.
    rask::mt::TagDun* tag = world.PutInSquad(first, 1, 0);
    ASSERT_NE(tag, nullptr);
    tag->SetMapXY(4, 4);
    EXPECT_TRUE(CanSeparateInPlace(tag, first));
    EXPECT_FALSE(CanTransformInPlace(tag, first));
    GetMapGrid().At(4, 4)->terrainType = 27;  // cliff, special land row 23
    GetMapGrid().At(4, 4)->terrainRow = 23;
    const bool flies = (second->robot->data->movementCaps & 1) != 0;
    EXPECT_EQ(CanSeparateInPlace(tag, first), flies);
    ResetMapCellGrid(0, 0);
}

}  // namespace
