/*
 * Tests the table that records which form of a shape-changing robot is in use and which pilot
 * flies it. An entry pairs a robot id with a pilot id; registering a unit creates it, changes move
 * it to another form, and taking the unit off removes it. The later tests drive the same table
 * through request records and through a saved image. The table is a singleton, so each test starts
 * from a new one.
 */
#include "data/forms/shape_change.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/lists/unit_fixture.h"

using namespace vela::mt;

namespace {

class ShapeChangeHolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Destroying the instance invalidates earlier pointers to it, so holder is fetched again
        // afterwards.
        ShapeChangeStateHolder::DestroyInstance();
        holder = ShapeChangeStateHolder::Instance();
    }
    void TearDown() override { ShapeChangeStateHolder::DestroyInstance(); }

    unittest::UnitWorld world;
    ShapeChangeStateHolder* holder = nullptr;
};

// Register answers 3 for a new entry, 1 when the same unit is already entered, 2 when another
// member of its group holds the entry, and 4 when it cannot register. After a 2 the first unit
// stays current.
TEST_F(ShapeChangeHolderTest, RegisterByGroupAndKey) {
    Coordinator* base = world.Make(0x23f00403, 7);
    Coordinator* second = world.Make(0x23f00803, 7);
    EXPECT_EQ(holder->Register(base), 3);
    EXPECT_EQ(holder->Register(base), 1);
    EXPECT_EQ(holder->CountKeys(), 1);
    EXPECT_EQ(holder->Register(second), 2);
    EXPECT_EQ(holder->Register(nullptr), 4);
    EXPECT_TRUE(holder->IsCurrentUnit(base));
    EXPECT_FALSE(holder->IsCurrentUnit(second));
    EXPECT_EQ(holder->GetEntry(43), nullptr);
}

TEST_F(ShapeChangeHolderTest, FullTableAnswersFour) {
    std::vector<Coordinator*> units;
    for (int32_t i = 0; i < ShapeChangeStateHolder::kEntryCount; ++i) {
        // Each id is different, so each call takes an entry of its own until the table is full.
        ASSERT_EQ(holder->Register(world.Make(0x100 + i, 1)), 3);
    }
    EXPECT_EQ(holder->Register(world.Make(0x0820000e, 1)), 4);
}

TEST_F(ShapeChangeHolderTest, RecordChangeNeedsAKey) {
    Coordinator* base = world.Make(0x0820000e, 5);
    Coordinator* form = world.Make(0x0820010e, 5);
    EXPECT_FALSE(holder->RecordChange(base, form));
    ASSERT_EQ(holder->Register(base), 3);
    EXPECT_FALSE(holder->RecordChange(base, nullptr));
    ASSERT_TRUE(holder->RecordChange(base, form));
    // The change moves the entry instead of adding one: the base id is gone and the form is
    // current.
    EXPECT_FALSE(holder->HasId(0x0820000e));
    EXPECT_TRUE(holder->IsCurrentUnit(form));
    EXPECT_FALSE(holder->RecordPairChange(form, base));
}

TEST_F(ShapeChangeHolderTest, TakeOffParksNoGroupedSecondMember) {
    // Every pair-set-1 pair is also a group, so no take-off parks an id.
    Coordinator* second = world.Make(0x15500214, 5);
    ASSERT_EQ(holder->Register(second), 3);
    EXPECT_TRUE(holder->TakeOff(second));
    EXPECT_FALSE(holder->TakeOff(second));
    EXPECT_FALSE(holder->IsParked(0x15500214));
    EXPECT_EQ(holder->CountKeys(), 0);
}

TEST_F(ShapeChangeHolderTest, ValidateFindsTwoFormsOutAndMissingUnits) {
    Coordinator* a = world.Make(0x03000002, 5);
    Coordinator* b = world.Make(0x03000102, 6);
    Coordinator* c = world.Make(0x05b0000b, 6);
    CoordinatorListMng all;
    unittest::Fill(all, {a, b, c});
    ASSERT_EQ(holder->Register(a), 3);
    ASSERT_EQ(holder->Register(c), 3);
    EXPECT_TRUE(holder->Validate(all));
    // Register accepts b although a, another form of the same robot, is already entered. These
    // forms are in no group, so the conflict only shows in Validate.
    ASSERT_EQ(holder->Register(b), 3);
    EXPECT_FALSE(holder->Validate(all));

    // Taking b off removes the first conflict, so the next failure can only come from c, which has
    // an entry but no unit in the list.
    holder->TakeOff(b);
    CoordinatorListMng withoutC;
    unittest::Fill(withoutC, {a, b});
    EXPECT_FALSE(holder->Validate(withoutC));
}

TEST_F(ShapeChangeHolderTest, PilotsOfEntries) {
    Coordinator* a = world.Make(0x0820000e, 5);
    Coordinator* b = world.Make(0x03000002, 5);
    ASSERT_EQ(holder->Register(a), 3);
    ASSERT_EQ(holder->Register(b), 3);
    EXPECT_EQ(holder->ReplacePilot(5, 9), 2);
    // Removing a pilot keeps the entries and frees them, which is why pilot 4 can be set below.
    // The value -1 means no pilot and cannot be removed.
    EXPECT_TRUE(holder->RemovePilot(9));
    EXPECT_FALSE(holder->RemovePilot(-1));
    EXPECT_TRUE(holder->SetPilotIfFree(0x0820000e, 4));
    EXPECT_FALSE(holder->SetPilotIfFree(0x0820000e, 3));
    // True does not prove that a pilot was stored: 0x0820010e has no entry here.
    EXPECT_TRUE(holder->SetPilotIfFree(0x0820010e, 3));
    holder->ClearPilotOfEntry(0x0820000e, 4);
    EXPECT_EQ(holder->GetEntry(0)->pilotId, -1);
}

TEST_F(ShapeChangeHolderTest, NoPilotMatchesNoPilot) {
    Coordinator* pilotless = world.Make(0x03000002, -1);
    ASSERT_EQ(holder->Register(pilotless), 3);
    ASSERT_EQ(holder->GetEntry(0)->pilotId, -1);
    // Two missing pilots do not count as equal, so even the unit just registered is not current.
    EXPECT_FALSE(holder->IsCurrentUnit(pilotless));
    EXPECT_EQ(holder->ReplacePilot(-1, 9), 0);
    EXPECT_FALSE(holder->SetPilotOfEntry({0x03000002, -1}, 9));
    EXPECT_EQ(holder->GetEntry(0)->pilotId, -1);

    // A robot change without a first pilot: the new unit's pilot goes to its own entry only.
    Coordinator* second = world.Make(0x0820000e, 7);
    CoordinatorListMng units;
    unittest::Fill(units, {pilotless, second});
    // The fields are robot, pilot, second robot, second pilot and kind. If -1 matched the
    // pilotless entry 0, pilot 7 would end up there too.
    ASSERT_TRUE(holder->OnRequest({0x05b0000b, -1, 0x0820000e, 7, 4}, units));
    EXPECT_EQ(holder->GetEntry(0)->pilotId, -1);
    ASSERT_NE(holder->GetEntry(1), nullptr);
    EXPECT_EQ(holder->GetEntry(1)->robotId, 0x0820000e);
    EXPECT_EQ(holder->GetEntry(1)->pilotId, 7);
}

TEST_F(ShapeChangeHolderTest, RequestsRegisterAndRelease) {
    Coordinator* base = world.Make(0x0820000e, 5);
    Coordinator* form = world.Make(0x0820010e, 5);
    CoordinatorListMng units;
    unittest::Fill(units, {base, form});
    ASSERT_TRUE(holder->OnRequest({0x0820010e, 5, -1, -1, 0}, units));
    EXPECT_EQ(holder->CountKeys(), 0);  // not a base form
    ASSERT_TRUE(holder->OnRequest({0x0820000e, 5, -1, -1, 0}, units));
    EXPECT_TRUE(holder->IsCurrentUnit(base));
    // Kind 4 without a second robot only swaps the pilot, 5 to 8, though no unit in the list is
    // flown by 8. The kind 10 request below then names pilot 8 to release the entry.
    ASSERT_TRUE(holder->OnRequest({0x0820000e, 5, -1, 8, 4}, units));
    EXPECT_EQ(holder->GetEntry(0)->pilotId, 8);
    ASSERT_TRUE(holder->OnRequest({0x0820000e, 8, -1, -1, 10}, units));
    EXPECT_EQ(holder->CountKeys(), 0);
}

TEST_F(ShapeChangeHolderTest, SaveAndLoad) {
    std::vector<uint8_t> image(ShapeChangeStateHolder::kImageSize);
    // SaveTo answers 1 for an empty table, 3 for a buffer that is too short and 2 when the image
    // is written.
    EXPECT_EQ(holder->SaveTo(image), 1);
    ASSERT_EQ(holder->Register(world.Make(0x0820000e, 5)), 3);
    EXPECT_EQ(holder->SaveTo(std::span(image).first(10)), 3);
    ASSERT_EQ(holder->SaveTo(image), 2);
    ShapeChangeStateHolder::DestroyInstance();
    holder = ShapeChangeStateHolder::Instance();
    // These ten bytes come from a valid image, so 13 is about the length. LoadFrom answers 12 on
    // success.
    EXPECT_EQ(holder->LoadFrom(std::span(image).first(10)), 13);
    ASSERT_EQ(holder->LoadFrom(image), 12);
    EXPECT_TRUE(holder->HasId(0x0820000e));
    EXPECT_EQ(holder->GetEntry(0)->pilotId, 5);
}

TEST_F(ShapeChangeHolderTest, NoUnitCanElementChange) {
    Coordinator* unit = world.Make(0x0820000e, 5);
    ElementChangeInfo info;
    // A marker value: the refused call must still reset the record to -1.
    info.firstRobotId = 3;
    EXPECT_FALSE(CanElementChange(unit));
    EXPECT_FALSE(PrepareElementChange(unit, info));
    EXPECT_EQ(info.firstRobotId, -1);
}

}  // namespace
