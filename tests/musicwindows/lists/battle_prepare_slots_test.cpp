// The battle preparation record's lookups over two squads of one demo unit each.
#include "musicwindows/lists/battle_prepare_slots.h"

#include "contentkit/demo_master_data.h"
#include "data/squads/tag_dun.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

namespace {

TEST(BattlePrepareSlotsTest, SlotsAndTheActiveUnitByMode) {
    testsupport::World world;
    // Both units are built from the same robot and pilot ids, so only their addresses tell them
    // apart; the cases below therefore compare pointers.
    vela::mt::Coordinator* first = world.MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
    vela::mt::Coordinator* second = world.MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    rask::mt::TagDun firstSquad, secondSquad;
    firstSquad.PutInSlot(0, first);
    secondSquad.PutInSlot(0, second);
    // Read from the squad instead of written as a number, so the index stays just past the end if
    // the slot count changes.
    const int32_t past = firstSquad.SlotCount();

    BattlePrepareRecord record{};
    record[0][0].tag = &firstSquad, record[0][0].slot = 0;
    record[0][1].tag = &secondSquad, record[0][1].slot = 0;
    record[0][2].tag = &firstSquad, record[0][2].slot = past;  // one past the squad's slots
    record[1][1].tag = &firstSquad, record[1][1].slot = -1;
    record[1][2].tag = &secondSquad, record[1][2].slot = 0;  // side 1's slot 0 has no squad

    struct SlotCase {
        int32_t side, slot;
        const vela::mt::Coordinator* unit;
    };
    // The last four cases leave the record's own range: slots 3 and -1, then sides 2 and -1. They
    // expect null, as do an entry without a squad and a squad slot of -1 or past the end.
    for (const SlotCase& c : {SlotCase{0, 0, first}, SlotCase{0, 1, second}, SlotCase{0, 2, nullptr},
                              SlotCase{1, 0, nullptr}, SlotCase{1, 1, nullptr}, SlotCase{1, 2, second},
                              SlotCase{0, 3, nullptr}, SlotCase{0, -1, nullptr}, SlotCase{2, 0, nullptr},
                              SlotCase{-1, 2, nullptr}}) {
        EXPECT_EQ(GetBattlePrepareSlotUnit(record, c.side, c.slot), c.unit) << c.side << "/" << c.slot;
    }

    struct ModeCase {
        int32_t side, mode;
        const vela::mt::Coordinator* unit;
    };
    // Mode 1 selects entry 1, while 0, 2 and -1 all select entry 0. Side 1 gives null in both
    // modes although its entry 2 holds a unit: the lookup does not search on.
    for (const ModeCase& c : {ModeCase{0, 0, first}, ModeCase{0, 1, second}, ModeCase{0, 2, first},
                              ModeCase{0, -1, first}, ModeCase{1, 0, nullptr}, ModeCase{1, 1, nullptr},
                              ModeCase{2, 1, nullptr}}) {
        EXPECT_EQ(GetBattlePrepareActiveUnit(record, c.side, c.mode), c.unit) << c.side << " mode " << c.mode;
    }
}

}  // namespace
