/*
 * Checks the table that links the units of one crew: adding and removing entries, applying
 * requests, saving and loading, moving units between entries and placing reserved seats. The
 * fixture gives its tests a fresh singleton table and three units that share a robot id but differ
 * in pilot id; BuildCrew chains them as main, sub1, sub2. In that chain next leads towards the
 * main and previous leads away from it, so a main has no next. Tests change the table through its
 * own calls and then read the outcome through CollectCrew, HasEntry and the link queries.
 */
#include "data/crews/pilot_relation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "data/forms/shape_change.h"
#include "data/lists/unit_fixture.h"

using vela::mt::Coordinator;
using vela::mt::PilotRelationEntry;
using vela::mt::PilotRelationInfo;

namespace {

class PilotRelationTest : public ::testing::Test {
protected:
    // Both singletons are dropped before the table is fetched, so entries left by an earlier test
    // cannot leak in. Make takes the robot id first and the pilot id second, while FindByIds takes
    // them the other way round.
    void SetUp() override {
        PilotRelationInfo::DestroyInstance();
        vela::mt::ShapeChangeStateHolder::DestroyInstance();
        table = PilotRelationInfo::Instance();
        main = world.Make(0x0dd00112, 0x1ba00112);
        sub1 = world.Make(0x0dd00112, 0x1ba00212);
        sub2 = world.Make(0x0dd00112, 0x1ba00312);
    }
    // Runs before the fixture's members are destroyed, so the table goes away while the units its
    // entries refer to still exist.
    void TearDown() override { PilotRelationInfo::DestroyInstance(); }

    // Both subs are added by naming the main; the second one lands behind the first. A failing
    // ASSERT here leaves this helper but not the test that called it, which then goes on with an
    // incomplete crew.
    void BuildCrew() {
        ASSERT_NE(table->AddEntry(main), nullptr);
        ASSERT_TRUE(table->AddSubUnit(main, sub1));
        ASSERT_TRUE(table->AddSubUnit(main, sub2));
    }

    unittest::UnitWorld world;
    PilotRelationInfo* table = nullptr;
    Coordinator* main = nullptr;
    Coordinator* sub1 = nullptr;
    Coordinator* sub2 = nullptr;
};

TEST_F(PilotRelationTest, MainWithTwoSubsListsTheCrewInSeatOrder) {
    BuildCrew();
    std::vector<PilotObject*> crew;
    ASSERT_TRUE(table->CollectCrew(main, crew));
    EXPECT_EQ(crew, (std::vector<PilotObject*>{main->pilot, sub1->pilot, sub2->pilot}));
    // Seat 1 is the first sub and seat 2 the second; a seat past the end of the chain gives null.
    EXPECT_EQ(table->GetCrewMember(main, 2), sub2->pilot);
    EXPECT_EQ(table->GetCrewMember(main, 3), nullptr);
    EXPECT_FALSE(table->CollectCrew(sub1, crew));
    EXPECT_TRUE(table->HasLinkedEntry(sub2));
    // From the main the related pilot is the nearest sub, but from the last sub the counterpart is
    // the main and not its neighbour sub1.
    EXPECT_EQ(table->FindRelated(main->pilot, 0x0dd00112), sub1->pilot);
    EXPECT_EQ(table->FindCounterpart(sub2->pilot), main->pilot);

    CoordinatorListMng list;
    // The main is listed last on purpose: the lookups must follow the crew links and not take the
    // first unit of the list.
    unittest::Fill(list, {sub2, sub1, main});
    EXPECT_EQ(table->FindRelatedCoordinator(sub2, list), main);
    EXPECT_EQ(table->FindMainInList(list), main);
}

TEST_F(PilotRelationTest, SingleUnitIsNeitherCrewNorSub) {
    ASSERT_NE(table->AddEntry(main), nullptr);
    // Starts with one null element so that a clear or an append by the failing call would change
    // the size.
    std::vector<PilotObject*> crew{nullptr};
    EXPECT_FALSE(table->CollectCrew(main, crew));
    EXPECT_EQ(crew.size(), 1u);  // untouched
    EXPECT_FALSE(table->HasLinkedEntry(main));
    EXPECT_TRUE(table->HasUnlinkedEntry(main));
    // A second entry for the same unit is refused.
    EXPECT_EQ(table->AddEntry(main), nullptr);
}

TEST_F(PilotRelationTest, UnlinkingAMiddleSubJoinsItsNeighbours) {
    BuildCrew();
    // RemoveUnit closes the gap, so sub2 stays in the crew and moves up behind the main. The
    // remove request of kind 5 tested further down behaves differently.
    ASSERT_TRUE(table->RemoveUnit(sub1));
    std::vector<PilotObject*> crew;
    ASSERT_TRUE(table->CollectCrew(main, crew));
    EXPECT_EQ(crew, (std::vector<PilotObject*>{main->pilot, sub2->pilot}));
    EXPECT_FALSE(table->HasEntry(sub1));
}

TEST_F(PilotRelationTest, MainLeavingWithRecordingGetsAReservedSeat) {
    BuildCrew();
    auto* holder = vela::mt::ShapeChangeStateHolder::Instance();
    // The main is registered before it leaves, so that the holder has an entry whose pilot id can
    // pass to the promoted sub.
    ASSERT_EQ(holder->Register(main), 3);
    // The recording is opened before the removal and the seats are made while it is still open,
    // giving 3. The same call after StopRecording gives 1.
    table->StartRecording();
    ASSERT_TRUE(table->RemoveUnit(main));
    EXPECT_EQ(table->CreateReservedMains(), 3);
    table->StopRecording();
    EXPECT_EQ(table->CreateReservedMains(), 1);

    // The reserved seat stands directly in front of sub1, so sub2, one place further back, does
    // not count as linked to it. No unit fills the seat, hence neither sub finds a related unit,
    // even though the former main is in the list.
    EXPECT_TRUE(table->IsLinkedToReserved(sub1));
    EXPECT_FALSE(table->IsLinkedToReserved(sub2));
    CoordinatorListMng list;
    unittest::Fill(list, {main, sub1, sub2});
    EXPECT_EQ(table->FindRelatedCoordinator(sub1, list), nullptr);
    EXPECT_EQ(table->FindRelatedCoordinator(sub2, list), nullptr);
    // The promoted sub flies the form the main flew.
    EXPECT_EQ(holder->GetEntry(0)->pilotId, 0x1ba00212);
}

TEST_F(PilotRelationTest, RemoveRequestSplitsTheChain) {
    BuildCrew();
    // A request holds robot id, pilot id, kind and a further value. Kind 5 drops the entry of sub1
    // and cuts both of its links, so main and sub2 each end as single units.
    ASSERT_TRUE(table->ApplyRequest({0x0dd00112, 0x1ba00212, 5, 0}, nullptr));
    EXPECT_FALSE(table->HasEntry(sub1));
    EXPECT_TRUE(table->HasUnlinkedEntry(main));
    EXPECT_TRUE(table->HasUnlinkedEntry(sub2));  // cut off, not joined
    EXPECT_EQ(table->GetCrewMember(main, 1), nullptr);
    // The entry is already gone, so a second removal of the same pilot reports false.
    EXPECT_FALSE(table->OnRemoveRequest(0x1ba00212));
}

TEST_F(PilotRelationTest, CreatedCrewIsChainedFromThePendingUnits) {
    CoordinatorListMng units;
    unittest::Fill(units, {main, sub1, sub2});
    // Kind 0 builds a crew over several requests, looking the units up in the list. The main waits
    // as pending head until the request carrying 0x300 completes the chain, after which the
    // pending head is null.
    ASSERT_TRUE(table->ApplyRequest({0x0dd00112, 0x1ba00112, 0, 0}, &units));
    EXPECT_EQ(table->PendingHead(), main);
    ASSERT_TRUE(table->ApplyRequest({0x0dd00112, 0x1ba00212, 0, 0x100}, &units));
    ASSERT_TRUE(table->ApplyRequest({0x0dd00112, 0x1ba00312, 0, 0x300}, &units));
    std::vector<PilotObject*> crew;
    ASSERT_TRUE(table->CollectCrew(main, crew));
    EXPECT_EQ(crew, (std::vector<PilotObject*>{main->pilot, sub1->pilot, sub2->pilot}));
    EXPECT_EQ(table->PendingHead(), nullptr);
}

TEST_F(PilotRelationTest, UnlinkRequestHonoursTheListedPilotRobots) {
    Coordinator* listed = world.Make(0x0820000e, static_cast<int32_t>(0x8f60000e));
    ASSERT_NE(table->AddEntry(listed), nullptr);
    BuildCrew();
    // Kind 2 is refused for this unit and leaves its entry in place, while the same kind removes
    // sub1 below. The pilot id is one that IsPilotOfCategoryList1 accepts in the last test.
    EXPECT_FALSE(table->ApplyRequest({0x0820000e, static_cast<int32_t>(0x8f60000e), 2, 0}, nullptr));
    EXPECT_TRUE(table->HasEntry(listed));
    EXPECT_TRUE(table->ApplyRequest({0x0dd00112, 0x1ba00212, 2, 0}, nullptr));
    EXPECT_FALSE(table->HasEntry(sub1));
}

TEST_F(PilotRelationTest, SaveRecordsRoundTripAndRefuseMissingUnits) {
    Coordinator* single = world.Make(0x0dd00012, 0x1bb00013);
    ASSERT_NE(table->AddEntry(main), nullptr);
    ASSERT_TRUE(table->AddSubUnit(main, sub1));
    // The image is filled with 0xff so that a record nobody wrote reads as -1. It has room for 127
    // records of 20 bytes.
    std::vector<uint8_t> image(PilotRelationInfo::kImageOffset + 127 * 20, 0xff);
    const std::span<uint8_t> records(image.data() + PilotRelationInfo::kImageOffset, 127 * 20);
    ASSERT_EQ(table->WriteSaveRecords(records), 2);
    // A record is five 32-bit values: pilot id, robot id, the entry's own place, the place of next
    // and the place of previous. For example, field(1, 2) reads from byte 28. The copy avoids an
    // unaligned read from the byte buffer.
    const auto field = [&](size_t r, size_t f) {
        int32_t v;
        std::memcpy(&v, records.data() + r * 20 + f * 4, 4);
        return v;
    };
    EXPECT_EQ(field(0, 0), 0x1ba00112);
    EXPECT_EQ(field(0, 3), -1);
    EXPECT_EQ(field(0, 4), field(1, 2));  // the main's previous is the sub
    EXPECT_EQ(field(1, 3), field(0, 2));  // the sub's next is the main
    // Two records were written, so the third still has -1 as its pilot id.
    EXPECT_EQ(field(2, 0), -1);

    CoordinatorListMng units;
    unittest::Fill(units, {main, sub1});
    table->ClearAll();
    // Links are saved as places in the table and units as ids, so loading needs the unit list to
    // find the objects again. It returns 12 when records were loaded, 11 when none were saved and
    // 13 when it refuses the image.
    ASSERT_EQ(table->LoadFromImage(image, units), 12);
    EXPECT_EQ(table->GetCrewMember(main, 1), sub1->pilot);

    CoordinatorListMng withoutSub;
    unittest::Fill(withoutSub, {main});
    // The record of sub1 names a unit that this list lacks, and that alone makes the load fail.
    EXPECT_EQ(table->LoadFromImage(image, withoutSub), 13);

    // Nothing saved: the table stays as it was.
    table->ClearAll();
    ASSERT_NE(table->AddEntry(single), nullptr);
    std::vector<uint8_t> empty(PilotRelationInfo::kImageOffset + 127 * 20, 0xff);
    EXPECT_EQ(table->LoadFromImage(empty, units), 11);
    EXPECT_TRUE(table->HasEntry(single));
    // A truncated image is refused.
    EXPECT_EQ(table->LoadFromImage(std::span(image).first(100), units), 13);
}

// Where an entry sits does not matter to finding it: the last place of a full table, a place a save names, and the
// first place again after the table is cleared.
TEST_F(PilotRelationTest, AUnitsEntryIsFoundWhereverItWasWritten) {
    std::vector<Coordinator*> units;
    // The pilot ids differ from one unit to the next, because a second entry for the same unit
    // would be refused and the table would not fill up.
    for (int32_t i = 0; i < PilotRelationInfo::kEntryCount; ++i) {
        units.push_back(world.Make(0x0dd00112, 0x10000 + i));
        ASSERT_NE(table->AddEntry(units.back()), nullptr);
    }
    EXPECT_TRUE(table->HasEntry(units.back()));
    EXPECT_FALSE(table->HasEntry(main));

    // A save that puts the main's entry in the last place, and nothing else.
    std::vector<uint8_t> image(PilotRelationInfo::kImageOffset + 127 * 20, 0xff);
    // This is the first record in the image, yet its third value names the last place: the entry
    // goes where that value says, not where the record stands. Both links are -1, so it is a
    // single unit.
    const int32_t record[5] = {0x1ba00112, 0x0dd00112, PilotRelationInfo::kEntryCount - 1, -1, -1};
    std::memcpy(image.data() + PilotRelationInfo::kImageOffset, record, sizeof record);
    CoordinatorListMng saved;
    unittest::Fill(saved, {main});
    table->ClearAll();
    EXPECT_FALSE(table->HasEntry(units.back()));
    ASSERT_EQ(table->LoadFromImage(image, saved), 12);
    EXPECT_TRUE(table->HasEntry(main));
    EXPECT_FALSE(table->HasEntry(sub1));

    table->ClearAll();
    EXPECT_FALSE(table->HasEntry(main));
    // Comparing addresses shows that the first entry added after a clear takes place 0 again.
    ASSERT_EQ(table->AddEntry(sub1), &table->Entry(0));
    EXPECT_TRUE(table->HasEntry(sub1));
}

TEST_F(PilotRelationTest, FullTableRefusesNewEntries) {
    std::vector<Coordinator*> units;
    for (int32_t i = 0; i < PilotRelationInfo::kEntryCount; ++i) {
        units.push_back(world.Make(0x0dd00112, 0x10000 + i));
        ASSERT_NE(table->AddEntry(units.back()), nullptr);
    }
    EXPECT_EQ(table->AddEntry(main), nullptr);
    EXPECT_FALSE(table->AddSubUnit(units[0], main));
    // AddSubUnit failed, so units[0] is still single like the rest. Dropping the unlinked entries
    // therefore makes room for main.
    EXPECT_TRUE(table->DropUnlinkedEntries());
    EXPECT_NE(table->AddEntry(main), nullptr);
}

// A pilot transfer puts the robot's unit, now flown by another pilot, into the seat of the pilot it had: the main's
// links to its subs stay.
TEST_F(PilotRelationTest, MovingAUnitToAPilotsEntryKeepsThatEntrysCrew) {
    BuildCrew();
    Coordinator* flown = world.Make(0x0dd00112, 0x1ba00712);
    ASSERT_NE(table->AddEntry(flown), nullptr);
    // The entry found by the old pilot id takes over the ids of flown and keeps its links, so
    // flown becomes the main of sub1 and sub2.
    ASSERT_TRUE(table->MoveUnitToPilotEntry(flown, 0x1ba00112));
    std::vector<PilotObject*> crew;
    ASSERT_TRUE(table->CollectCrew(flown, crew));
    EXPECT_EQ(crew, (std::vector<PilotObject*>{flown->pilot, sub1->pilot, sub2->pilot}));
    EXPECT_EQ(table->FindByPilotId(0x1ba00112), nullptr) << "the old pilot's seat is the new pilot's";
    EXPECT_EQ(table->FindByIds(0x1ba00712, 0x0dd00112)->previous, table->FindByIds(0x1ba00212, 0x0dd00112));

    // A pilot id of -1 is refused on either side: for the unit to be moved, even when the target
    // entry exists, and for the target.
    Coordinator* pilotless = world.Make(0x0dd00112, -1);
    EXPECT_FALSE(table->MoveUnitToPilotEntry(pilotless, 0x1ba00212));
    EXPECT_FALSE(table->MoveUnitToPilotEntry(flown, -1));
    EXPECT_FALSE(table->MoveUnitToPilotEntry(flown, 0x1ba00912)) << "no entry of that pilot";
}

// A unit put back into the entry of the ids it had before: its current entry is cut out of its crew first.
TEST_F(PilotRelationTest, MovingAUnitBackToTheEntryOfItsFormerIds) {
    BuildCrew();
    Coordinator* former = world.Make(0x0820000e, 0x1bb00013);
    ASSERT_NE(table->AddEntry(former), nullptr);
    // sub2 leaves the crew of main for the entry of {0x1bb00013, 0x0820000e}.
    ASSERT_TRUE(table->MoveUnitToEntry(sub2, 0x1bb00013, 0x0820000e));
    // The entry is looked up by the ids of sub2 itself, since the entry it moved into now carries
    // those. Both links are null because the target entry was single.
    PilotRelationEntry* moved = table->FindByIds(0x1ba00312, 0x0dd00112);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->next, nullptr);
    EXPECT_EQ(moved->previous, nullptr);
    std::vector<PilotObject*> crew;
    ASSERT_TRUE(table->CollectCrew(main, crew));
    EXPECT_EQ(crew, (std::vector<PilotObject*>{main->pilot, sub1->pilot}));
    EXPECT_FALSE(table->MoveUnitToEntry(sub1, 0x1bb00013, 0x0dd00112)) << "no entry with both ids";
}

// After a rule request of kind 3 (pilot category 0x9b90, robot category 0x0dd0 or 0x1560), every single unit of
// pilot category 0x9bb0 gets a reserved seat in front of it, in list order, until a unit is not single.
TEST_F(PilotRelationTest, RuleRequestGivesSinglePilotsOfTheCategoryAReservedSeat) {
    Coordinator* first = world.Make(0x0dd00212, static_cast<int32_t>(0x9bb00101));
    Coordinator* other = world.Make(0x0dd00312, 0x1ba00512);  // another category: passed over
    Coordinator* second = world.Make(0x15600112, static_cast<int32_t>(0x9bb00201));
    for (Coordinator* unit : {first, other, second}) ASSERT_NE(table->AddEntry(unit), nullptr);
    CoordinatorListMng units;
    unittest::Fill(units, {first, other, second});
    const vela::mt::RelationRequest rule{0x0dd00305, static_cast<int32_t>(0x9b900001), 3, 0};
    // Each of these differs from the accepted rule in one field: the kind, the robot category or
    // the pilot category.
    for (const vela::mt::RelationRequest& refused :
         {vela::mt::RelationRequest{0x0dd00305, static_cast<int32_t>(0x9b900001), 2, 0},
          vela::mt::RelationRequest{0x0820000e, static_cast<int32_t>(0x9b900001), 3, 0},
          vela::mt::RelationRequest{0x0dd00305, 0x1ba00112, 3, 0}}) {
        EXPECT_FALSE(table->AttachToReservedMain(refused, units));
        EXPECT_FALSE(table->IsLinkedToReserved(first));
    }
    ASSERT_TRUE(table->AttachToReservedMain(rule, units));
    EXPECT_TRUE(table->IsLinkedToReserved(first));
    EXPECT_TRUE(table->IsLinkedToReserved(second));
    EXPECT_FALSE(table->IsLinkedToReserved(other));
    // The reserved seat is reached as the next of first. It copies the robot id of the unit behind
    // it but has no pilot object.
    const PilotRelationEntry* seat = table->FindByIds(static_cast<int32_t>(0x9bb00101), 0x0dd00212)->next;
    ASSERT_NE(seat, nullptr);
    EXPECT_EQ(seat->robotId, 0x0dd00212);
    EXPECT_EQ(seat->pilotObject, nullptr);
    // Both now have a link: a second request stops at the first of them.
    EXPECT_FALSE(table->AttachToReservedMain(rule, units));
}

// The walk stops at the first unit of the category that is not single; the units after it get no seat.
TEST_F(PilotRelationTest, ReservedSeatsStopAtACrewedUnit) {
    Coordinator* crewed = world.Make(0x0dd00212, static_cast<int32_t>(0x9bb00101));
    Coordinator* single = world.Make(0x0dd00312, static_cast<int32_t>(0x9bb00201));
    ASSERT_NE(table->AddEntry(crewed), nullptr);
    ASSERT_TRUE(table->AddSubUnit(crewed, sub1));
    ASSERT_NE(table->AddEntry(single), nullptr);
    CoordinatorListMng units;
    unittest::Fill(units, {crewed, single});
    // The crewed unit comes first in the list, so the walk ends before it reaches single. No seat
    // was made, and the result is false.
    EXPECT_FALSE(table->AttachToReservedMain({0x15600305, static_cast<int32_t>(0x9b900001), 3, 0}, units));
    EXPECT_FALSE(table->IsLinkedToReserved(single));
}

TEST(PilotCategories, LowByteAndCategoryDecide) {
    struct Case {
        uint32_t id;
        bool list1;
        bool list2;
    };
    // Both parts of the id must fit: 0x8f600010 shares its category with 0x8f60000e but fails on
    // the low byte, while 0x9b90000e has the low byte 0x0e and fails on the category.
    for (const Case& c : {Case{0x8f60000e, true, false}, Case{0x95a0001a, true, false}, Case{0x8f600010, false, false},
                          Case{0x0850001a, false, true}, Case{0x9b90000e, false, false}, Case{0xffffffff, false, false}}) {
        EXPECT_EQ(vela::mt::IsPilotOfCategoryList1(static_cast<int32_t>(c.id)), c.list1) << std::hex << c.id;
        EXPECT_EQ(vela::mt::IsPilotOfCategoryList2(static_cast<int32_t>(c.id)), c.list2) << std::hex << c.id;
    }
}

}  // namespace
