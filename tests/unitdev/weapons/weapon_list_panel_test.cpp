// The weapon list: paging by count, the power order, the initial cursor, navigation with its wrap rules, the
// caution, the help panel taking Ok and Cancel, the mouse rows, mode 4's committed values and the marks the help
// panel reads.
#include "unitdev/weapons/weapon_list_units.h"

#include "app/input/input_actions.h"
#include "contentkit/demo_master_data.h"
#include "data/director/director_of_coordinator.h"
#include "data/game_manager.h"
#include "data/units/container_of_coordinator.h"
#include "data/onmap/map_grid.h"
#include "rules/weapons/combo_weapons.h"
#include "rules/weapons/weapon_values.h"
#include "support/world_fixture.h"
#include "unitdev/weapons/weapon_list_panes.h"

#include <gmock/gmock.h>

namespace weaponlisttest {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Opens the weapon list on units built for the case, steps it with one action or mouse state at a
// time and checks the page, the cursor row, the returned result and the sound cues. Opening builds
// the list, its order and its marks; stepping then moves through it or hands the input to the
// caution or the help panel. The panel is one shared object, so a case opens it anew before
// relying on its contents. The last two tests check the reason lines as a plain table and the
// sorting of a combination weapon over the demo master data.
class WeaponListPanelTest : public WeaponListFixture {
protected:
    // Rows of each page, walking the pages.
    static std::vector<int> PageRows() {
        std::vector<int> rows;
        WeaponListPanel& p = Panel();
        // RowsOnPage answers for the panel's current page, so the walk writes each page into the
        // panel and puts the old one back, leaving the panel as the test had it.
        const int16_t page = p.page;
        // lastPage is itself a page. An empty list still has page 0, which gives the single entry
        // {0}.
        for (int16_t i = 0; i <= p.lastPage; ++i) {
            p.page = i;
            rows.push_back(WeaponListPanel::RowsOnPage());
        }
        p.page = page;
        return rows;
    }
};

TEST_F(WeaponListPanelTest, CountsGiveTheirPages) {
    struct Case {
        int32_t weapons;
        int32_t rowsPerPage;
        std::vector<int> rows;
    };
    // Up to seven weapons share one page of 7 rows; from eight on the pages hold 6. So 7 weapons
    // give one full page, 8 give 6 and 2, and 21 give three full pages and one of 3.
    const Case cases[] = {
        {0, 7, {0}},   {1, 7, {1}},          {7, 7, {7}},          {8, 6, {6, 2}},
        {12, 6, {6, 6}}, {13, 6, {6, 6, 1}}, {21, 6, {6, 6, 6, 3}},
    };
    for (const Case& c : cases) {
        WeaponListPanel::Open(UnitWithWeapons(c.weapons), kWeaponListView, 0, nullptr, -1, 0);
        EXPECT_EQ(Panel().count, c.weapons);
        EXPECT_EQ(Panel().rowsPerPage, c.rowsPerPage) << c.weapons;
        EXPECT_EQ(PageRows(), c.rows) << c.weapons;
    }
}

TEST_F(WeaponListPanelTest, OrderIsAscendingPowerWithEqualPowersInSlotOrder) {
    vela::mt::Coordinator* unit = MakeUnit();
    Weapon(unit, 0, 1500);
    Weapon(unit, 1, 900);
    Weapon(unit, 2, 1500);
    Weapon(unit, 4, 700);
    Weapon(unit, 5, 900);
    WeaponListPanel::Open(unit, kWeaponListView, 0, nullptr, -1, 0);
    ASSERT_EQ(Panel().count, 5);
    // One entry more than the five weapons is copied, to show the -1 that follows the last listed
    // slot. By power the slots are 4 (700), 1 and 5 (900), 0 and 2 (1500).
    const std::vector<int> order(Panel().order.begin(), Panel().order.begin() + 6);
    EXPECT_THAT(order, ElementsAre(4, 1, 5, 0, 2, -1));
    // Both weapons have 900, so the slot number decides. One direction must be false, since a sort
    // needs a strict order. The function takes slots alone, so it is called while the list is open
    // on this unit.
    EXPECT_TRUE(CompareWeaponsByPower(1, 5));
    EXPECT_FALSE(CompareWeaponsByPower(5, 1));
}

TEST_F(WeaponListPanelTest, CursorStartsOnTheGivenOrTheRecordedSlot) {
    vela::mt::Coordinator* unit = UnitWithWeapons(13);  // order = slots; pages of 6
    WeaponListPanel::Open(unit, kWeaponListView, 0, nullptr, 8, 0);
    // Slot 8 is at position 8 of the order, which is 1 x 6 + 2: page 1, row 2.
    EXPECT_EQ(Panel().page, 1);
    EXPECT_EQ(Panel().cursorRow, 2);
    EXPECT_EQ(WeaponListPanel::GetCursorWeaponSlot(), 8);

    // Mode 3 without a given slot: the record's current slot.
    record.chosenSlot = 12;
    OpenSelection(unit);
    // Position 12 is 2 x 6 + 0, the single row of the last page.
    EXPECT_EQ(Panel().page, 2);
    EXPECT_EQ(Panel().cursorRow, 0);
    // A slot that is not listed, and a view mode without a given slot: row 0 of page 0.
    OpenSelection(unit, {}, 3, 20);
    EXPECT_EQ(Panel().page, 0);
    EXPECT_EQ(Panel().cursorRow, 0);
    WeaponListPanel::Open(unit, kWeaponListView, 0, nullptr, -1, 0);
    EXPECT_EQ(WeaponListPanel::GetCursorWeaponSlot(), 0);
}

TEST_F(WeaponListPanelTest, SelectionModesListTheRecordsUsableSlotsAndModesSixAndSevenNone) {
    vela::mt::Coordinator* unit = UnitWithWeapons(5);
    record.states[3] = -1;  // present, but not listed by the record
    // The record is registered before its other states are filled in, and Open still finds them:
    // the panel reads the record through the pointer, so it must stay alive while registered.
    WeaponListPanel::SetBattleWeaponRecord(&record);
    // State 1 is a usable weapon, 0 one that is listed but cannot be used, and -1 one that is not
    // listed. Slots 0, 1, 2 and 4 therefore give a count of 4, with slot 2 unusable.
    for (int32_t slot : {0, 1, 2, 4}) record.states[slot] = slot == 2 ? 0 : 1;
    record.reasons[2] = 0x0004;
    WeaponListPanel::Open(unit, kWeaponListSupportOther, 0, nullptr, -1, 0);
    EXPECT_EQ(Panel().count, 4);
    EXPECT_EQ(Panel().usable[2], 0);
    EXPECT_EQ(Panel().usable[3], -1);
    EXPECT_EQ(Panel().reasons[2], 0x0004u);

    for (int32_t mode : {kWeaponListCombinationA, kWeaponListCombinationB}) {
        WeaponListPanel::Open(unit, mode, 0, nullptr, -1, 0);
        EXPECT_EQ(Panel().count, 0);
        // With nothing listed there is no weapon under the cursor, and the answer is -1 rather
        // than slot 0.
        EXPECT_EQ(WeaponListPanel::GetCursorWeaponSlot(), -1);
    }
    // Mode 3 with no record registered lists nothing.
    WeaponListPanel::SetBattleWeaponRecord(nullptr);
    WeaponListPanel::Open(unit, kWeaponListSupportOther, 0, nullptr, -1, 0);
    EXPECT_EQ(Panel().count, 0);
}

TEST_F(WeaponListPanelTest, RightFromRowFiveLandsOnTheLastRowOfTheShortPage) {
    OpenSelection(UnitWithWeapons(8));
    // Eight weapons give pages of 6 and 2 rows. Row 5 does not exist on the second page, so the
    // cursor must be pulled back to row 1 or it would point past the list.
    Panel().cursorRow = 5;
    EXPECT_EQ(Step(kActionRight), kWeaponListRunning);
    EXPECT_EQ(Panel().page, 1);
    EXPECT_EQ(Panel().cursorRow, 1);
    EXPECT_THAT(Cues(), ElementsAre(5));
}

TEST_F(WeaponListPanelTest, KeysWrapPagesAndRowsButTheArrowsStop) {
    OpenSelection(UnitWithWeapons(13));  // pages of 6, 6 and 1
    // Left on page 0 wraps to page 2, which has the single row 0.
    Step(kActionLeft);
    EXPECT_EQ(Panel().page, 2);
    EXPECT_EQ(Panel().cursorRow, 0);
    Step(kActionRight);
    EXPECT_EQ(Panel().page, 0);
    // Up from row 0 wraps to row 5 of the same page; rows do not run over into the neighbouring
    // page.
    Step(kActionUp);
    EXPECT_EQ(Panel().cursorRow, 5);
    Step(kActionDown);
    EXPECT_EQ(Panel().cursorRow, 0);
    // Reading the cues also empties them, so the checks below see the sounds of the clicks alone.
    Cues();

    // The arrows: previous on page 0 and next on the last page change nothing and make no sound.
    auto click = [this](int32_t x, int32_t y) {
        MouseState& mouse = GetMouseState();
        mouse.posX = x;
        mouse.posY = y;
        mouse.buttonsClicked = 1;
        return Step();
    };
    // The two points lie 40 pixels left and right of x 960, at the same height.
    constexpr int32_t kPrevX = 920, kPrevY = 630;  // x / 960 = 0.958, y / 540 = 1.167
    constexpr int32_t kNextX = 1000, kNextY = 630;
    click(kPrevX, kPrevY);
    EXPECT_EQ(Panel().page, 0);
    EXPECT_THAT(Cues(), IsEmpty());
    // Two clicks go from page 0 to page 2. The third finds the last page and does nothing, which
    // is why two cues are expected and not three.
    click(kNextX, kNextY);
    click(kNextX, kNextY);
    EXPECT_EQ(Panel().page, 2);
    click(kNextX, kNextY);
    EXPECT_EQ(Panel().page, 2);
    EXPECT_THAT(Cues(), ElementsAre(5, 5));

    // The wheel pages like Left and Right.
    GetMouseState().wheel = -1;
    Step();
    EXPECT_EQ(Panel().page, 0);
}

TEST_F(WeaponListPanelTest, ViewModesPageNothingButStillResetTheViewer) {
    WeaponListPanel::Open(UnitWithWeapons(13), kWeaponListView, 0, nullptr, -1, 0);
    for (int bit : {kActionLeft, kActionRight}) {
        // The animation starts from values other than zero, so the zeros below prove that the
        // press reset it even though the page did not change.
        Panel().viewer = WeaponViewerAnimation{7, 2, 4, 3};
        Step(bit);
        EXPECT_EQ(Panel().page, 0);
        EXPECT_EQ(Panel().viewer.rotation, 0);
        EXPECT_EQ(Panel().viewer.rotationFrames, 0);
        EXPECT_EQ(Panel().viewer.impactCell, 0);
    }
    EXPECT_THAT(Cues(), IsEmpty());
}

TEST_F(WeaponListPanelTest, AnUnusableWeaponOpensTheCautionAndTheNextOkClosesIt) {
    // The second argument names the slots to mark unusable, here slot 1.
    OpenSelection(UnitWithWeapons(3), {1});
    Step(kActionDown);
    Cues();
    // Ok on an unusable weapon keeps the list running instead of returning it as chosen; cue 6
    // goes with the caution.
    EXPECT_EQ(Step(kActionOk), kWeaponListRunning);
    EXPECT_EQ(Panel().cautionShown, 1);
    EXPECT_THAT(Cues(), ElementsAre(6));
    // While the caution is up the cursor stays.
    Step(kActionDown);
    EXPECT_EQ(Panel().cursorRow, 1);
    EXPECT_EQ(Step(kActionOk), kWeaponListRunning);
    EXPECT_EQ(Panel().cautionShown, 0);
    // The single cue 7 belongs to the closing Ok; the Down blocked by the caution made no sound.
    EXPECT_THAT(Cues(), ElementsAre(7));

    // A usable weapon is chosen; the same weapon in a view mode is always chosen.
    Step(kActionUp);
    EXPECT_EQ(Step(kActionOk), kWeaponListChosen);
    EXPECT_EQ(WeaponListPanel::GetCursorWeaponSlot(), 0);
    OpenSelection(UnitWithWeapons(3), {0});
    // The mode is changed after opening, so slot 0 is still marked unusable and the mode alone
    // explains the different result of Ok.
    Panel().mode = kWeaponListView;
    EXPECT_EQ(Step(kActionOk), kWeaponListChosen);

    // Cancel with the caution up closes it; without, it cancels the list.
    OpenSelection(UnitWithWeapons(3), {0});
    Step(kActionOk);
    Cues();
    // The first Cancel is used up by the caution, and the list sees the second one.
    EXPECT_EQ(Step(kActionCancel), kWeaponListRunning);
    EXPECT_THAT(Cues(), ElementsAre(7));
    EXPECT_EQ(Step(kActionCancel), kWeaponListCancelled);
}

TEST_F(WeaponListPanelTest, AnEmptyListChoosesNothingButCancels) {
    vela::mt::Coordinator* noRobot = MakeUnit();
    // Without a robot the unit has no weapons to list, which gives an empty list for a unit that
    // is not null.
    noRobot->robot = nullptr;
    WeaponListPanel::Open(noRobot, kWeaponListSelect, 0, nullptr, -1, 0);
    EXPECT_EQ(Panel().count, 0);
    EXPECT_EQ(Step(kActionOk), kWeaponListRunning);
    EXPECT_EQ(Step(kActionDown), kWeaponListRunning);
    EXPECT_EQ(Step(kActionCancel), kWeaponListCancelled);
    // None of the three presses made a sound, the Cancel that ended the list included.
    EXPECT_THAT(Cues(), IsEmpty());
}

TEST_F(WeaponListPanelTest, TheHelpPanelTakesOkAndCancelWhileOpen) {
    OpenSelection(UnitWithWeapons(3));
    EXPECT_EQ(Step(kActionHelp), kWeaponListRunning);
    EXPECT_EQ(GetHelpPanelState().state, kHelpPanelDataPage);
    EXPECT_EQ(GetHelpPanelRecord().helpKind, kWeaponDataHelp);
    // Navigation goes to the help panel, not to the list.
    Step(kActionDown);
    EXPECT_EQ(Panel().cursorRow, 0);
    EXPECT_EQ(GetHelpPanelRecord().row, 1);
    // Drops the cues of opening the help and moving in it, so the list below starts at the Ok.
    Cues();
    EXPECT_EQ(Step(kActionOk), kWeaponListRunning);
    EXPECT_EQ(GetHelpPanelState().state, kHelpPanelKeyHelp);
    // Cancel goes back one level at a time: from the key help to the data page, then to closed.
    // The list keeps running meanwhile, and the third Cancel is the first to reach it.
    EXPECT_EQ(Step(kActionCancel), kWeaponListRunning);
    EXPECT_EQ(GetHelpPanelState().state, kHelpPanelDataPage);
    EXPECT_EQ(GetHelpPanelState().closedThisFrame, 1);
    EXPECT_EQ(Step(kActionCancel), kWeaponListRunning);
    EXPECT_EQ(GetHelpPanelState().state, kHelpPanelClosed);
    EXPECT_THAT(Cues(), ElementsAre(18, 7, 7));
    EXPECT_EQ(Step(kActionCancel), kWeaponListCancelled);

    // Open puts the panel back into its closed state.
    Step(kActionHelp);
    // The list is opened again with the help still on its data page, so the closed state checked
    // next comes from the opening.
    OpenSelection(UnitWithWeapons(3));
    EXPECT_EQ(GetHelpPanelState().state, kHelpPanelClosed);
}

TEST_F(WeaponListPanelTest, MouseRowsEndAtTheLowerEdgeOfTheLastRow) {
    OpenSelection(UnitWithWeapons(5));  // one page of 5 rows: rows from v -0.55, 0.11 each, ending at v 0
    Step();
    struct Case {
        int32_t y;
        int32_t row;  // -1 none
    };
    // v = y x 2 / 1080 - 1.
    const Case cases[] = {{200, -1}, {250, 0}, {310, 1}, {539, 4}, {540, -1}, {900, -1}};
    for (const Case& c : cases) {
        GetMouseState().posY = c.y;
        int32_t row = -1;
        EXPECT_EQ(WeaponListPanel::HitTestRow(row), c.row >= 0) << c.y;
        // The row is compared on a hit alone, as a miss is told by the return value.
        if (c.row >= 0) {
            EXPECT_EQ(row, c.row) << c.y;
        }
    }
    // A move over a row puts the cursor there; a click on a row chooses it.
    GetMouseState().posY = 310;
    GetMouseState().moved = 1;
    Step();
    EXPECT_EQ(Panel().cursorRow, 1);
    GetMouseState().posY = 380;  // row 2
    // The click moves the cursor from row 1 to row 2 and chooses in the same step, without a move
    // first. 380 gives v -0.296, 2.3 rows below the top.
    GetMouseState().buttonsClicked = 1;
    EXPECT_EQ(Step(), kWeaponListChosen);
    EXPECT_EQ(Panel().cursorRow, 2);
}

TEST_F(WeaponListPanelTest, ModeFourTakesTheCommittedShotAndEnOff) {
    vela::mt::Coordinator* unit = MakeUnit();
    WeaponRecord* committed = Weapon(unit, 0, 1000);
    committed->baseAmmo = 6;
    committed->baseEnCost = 30;
    WeaponRecord* other = Weapon(unit, 1, 1200);
    // The gauges set below count 36 for one shot, so 5 x 36 reads as 5 shots.
    other->baseAmmo = 4;
    other->baseEnCost = 10;
    *unit->robot->weapons->gauges[0] = 5 * 36;
    *unit->robot->weapons->gauges[1] = 4 * 36;

    // The last argument is the committed slot. Its shot and its EN cost are taken off the values
    // shown, as if that attack had already been made.
    OpenSelection(unit, {}, kWeaponListSupportOwn, -1, 0);
    EXPECT_EQ(Panel().committedEnCost, 30);
    WeaponListPanel::LoadWeaponValues(0);
    EXPECT_EQ(Panel().values.maxAmmo, 6);
    // Five shots less the committed one leave 4, and 200 EN less the cost of 30 leave 170.
    EXPECT_EQ(Panel().values.ammo, 4);
    EXPECT_EQ(Panel().values.en, 170);
    EXPECT_EQ(Panel().values.enCost, 30);
    EXPECT_EQ(Panel().values.will, 110);
    WeaponListPanel::LoadWeaponValues(1);
    // Slot 1 keeps its 4 shots, as the committed shot came from slot 0; the EN belongs to the
    // whole unit, so it is lowered here too.
    EXPECT_EQ(Panel().values.ammo, 4);
    EXPECT_EQ(Panel().values.en, 170);

    // Mode 3 takes nothing off.
    OpenSelection(unit, {}, kWeaponListSupportOther, -1, 0);
    WeaponListPanel::LoadWeaponValues(0);
    EXPECT_EQ(Panel().values.ammo, 5);
    EXPECT_EQ(Panel().values.en, 200);
    // A slot without a weapon and a unit without robot give zeros.
    WeaponListPanel::LoadWeaponValues(7);
    EXPECT_EQ(Panel().values.enCost, 0);
    EXPECT_EQ(Panel().values.maxAmmo, 0);
}

TEST_F(WeaponListPanelTest, RequirementLevelsAndEffectKindsOfTheListedWeapons) {
    vela::mt::Coordinator* unit = MakeUnit();
    WeaponRecord* a = Weapon(unit, 0, 100);
    a->requirementKind = 1;
    a->requiredSkillLevel = 3;
    a->ailmentKind = 5;
    WeaponRecord* b = Weapon(unit, 1, 200);
    b->requirementKind = 1;
    b->requiredSkillLevel = 12;  // outside 0..9: not marked
    b->ailmentKind = 2;
    b->attributes = 0x80;        // ignores barriers
    WeaponRecord* c = Weapon(unit, 2, 300);
    c->requirementKind = 2;
    c->requiredSkillLevel = 4;   // another kind: not marked
    c->attributes = 0x100;       // ignores size differences
    WeaponListPanel::Open(unit, kWeaponListView, 0, nullptr, -1, 0);
    // The array is indexed by level: weapon a with level 3 sets index 3 and nothing else is
    // marked. Level 12 has no place in the ten entries and must not be written.
    EXPECT_THAT(Panel().requirementLevels, ElementsAre(0, 0, 0, 1, 0, 0, 0, 0, 0, 0));
    // Kinds 2 and 5 come from the ailments, 10 and 11 from the two attribute bits. They stand in
    // ascending order, not in slot order, with zeros filling the six places.
    EXPECT_THAT(Panel().effectKinds, ElementsAre(2, 5, 10, 11, 0, 0));

    // Seven distinct kinds keep the first six.
    for (int32_t slot = 3; slot < 8; ++slot) Weapon(unit, slot, 400)->ailmentKind = static_cast<uint8_t>(slot);
    WeaponListPanel::Open(unit, kWeaponListView, 0, nullptr, -1, 0);
    EXPECT_THAT(Panel().effectKinds, ElementsAre(2, 3, 4, 5, 6, 7));
}

TEST_F(WeaponListPanelTest, MaxRangeOverTheListedWeapons) {
    vela::mt::Coordinator* unit = MakeUnit();
    Weapon(unit, 0, 100, 3);
    WeaponRecord* map = Weapon(unit, 1, 200, 6);
    map->mapWeaponKind = 1;
    Weapon(unit, 2, 300, 5);
    WeaponListPanel::Open(unit, kWeaponListView, 0, nullptr, -1, 0);
    // The flag leaves map weapons out: with them the range is 6 from slot 1, without them 5 from
    // slot 2.
    EXPECT_EQ(WeaponListPanel::GetMaxRange(unit, false), 6);
    EXPECT_EQ(WeaponListPanel::GetMaxRange(unit, true), 5);
    EXPECT_EQ(WeaponListPanel::GetMaxRange(nullptr, false), 0);
    // This mode lists nothing, so the range is 0 although the unit still carries its weapons: the
    // listed slots count, not the unit's table.
    WeaponListPanel::Open(unit, kWeaponListCombinationA, 0, nullptr, -1, 0);
    EXPECT_EQ(WeaponListPanel::GetMaxRange(unit, false), 0);
}

TEST(WeaponReasonLines, LinesSevenAndEightTakeTheirReplacements) {
    struct Case {
        int32_t line;
        uint32_t reasons;
        bool combo;
        const char* key;
        bool highlighted;
    };
    const Case cases[] = {
        {1, 0x0001, false, "WeaponReason_Ammo", true},
        {3, 0x0001, false, "WeaponReason_Will", false},
        {6, 0x0020, false, "WeaponReason_Range", true},
        {7, 0x0000, false, "WeaponReason_Move", false},
        {7, 0x0140, false, "WeaponReason_Move", true},
        {7, 0x0100, false, "WeaponReason_SuportAtk", true},
        {7, 0x0600, false, "WeaponReason_AttackAgain", true},
        {7, 0x0400, false, "WeaponReason_Counter", true},
        {8, 0x0000, false, "WeaponReason_None", false},
        {8, 0x0000, true, "WeaponReason_Combi", false},
        {8, 0x8000, false, "WeaponReason_Pilot", true},
        {8, 0xC000, false, "WeaponReason_Other", true},
        {8, 0x4880, true, "WeaponReason_Combi", true},
        {8, 0x2000, true, "WeaponReason_None", true},
    };
    for (const Case& c : cases) {
        const WeaponReasonLine line = GetWeaponReasonLine(c.line, c.reasons, c.combo);
        // The keys are compared as text, since equal literals need not have the same address.
        EXPECT_STREQ(line.key, c.key) << c.line << " " << c.reasons;
        EXPECT_EQ(line.highlighted, c.highlighted) << c.line << " " << c.reasons;
    }
}

}  // namespace
}  // namespace weaponlisttest

namespace weaponlisttest {
namespace {

// Over the demo master data: the combination weapon of the first combination robot (slot 8) with its partner.
TEST(WeaponListDemo, ACombinationWeaponNeedsItsPartnerAndSortsByItsCombinationPower) {
    testsupport::World world;
    ResetMapCellGrid(10, 10);
    vela::mt::Coordinator* a = world.MakeUnit(contentkit::kDemoComboRobotA, contentkit::kDemoFixedPilotId);
    vela::mt::Coordinator* b = world.MakeUnit(contentkit::kDemoComboRobotB, contentkit::kDemoFirstPilotId);
    ASSERT_TRUE(a != nullptr && b != nullptr);
    WeaponTable* table = a->GetWeaponTable();
    ASSERT_NE(table->weapons[8], nullptr);
    // Searches the first count entries alone, as those behind them are not part of the list.
    auto listed = [](int8_t slot) {
        const WeaponListPanel& p = WeaponListPanel::Get();
        return std::find(p.order.begin(), p.order.begin() + p.count, slot) != p.order.begin() + p.count;
    };
    vela::mt::ContainerOfCoordinator* container = GameManager::Instance().GetDirector()->GetContainer();
    ASSERT_TRUE(container->PlaceInList1(a));
    WeaponListPanel::Open(a, kWeaponListView, 0, nullptr, -1, 0);
    EXPECT_FALSE(listed(8)) << "the partner is not among the player's units";
    ASSERT_TRUE(container->PlaceInList1(b));
    // The list is built when the panel opens, so it has to be opened again after the partner
    // joins.
    WeaponListPanel::Open(a, kWeaponListView, 0, nullptr, -1, 0);
    EXPECT_TRUE(listed(8));

    // On the map with its partner the combination power is 3100 (the members' 3200 and 3000 averaged, raised to 50);
    // a weapon of 3150 comes after it, though the weapon's own power is 3200.
    world.PutInSquad(a, 5, 0);
    world.PutInSquad(b, 5, 1);
    // Sets the partner's share of the combination: 3200 and 3000 average to 3100, already a
    // multiple of 50, so nothing is added.
    b->GetWeaponTable()->weapons[5]->basePower = 3000;
    int8_t other = -1;
    // Takes the first filled slot other than 8, whichever the demo data has, as the weapon to
    // compare with.
    for (int8_t slot = 0; slot < kWeaponSlotCount && other < 0; ++slot) {
        if (slot != 8 && table->weapons[slot] != nullptr) other = slot;
    }
    ASSERT_GE(other, 0);
    // 3150 lies between the combination power 3100 and the weapon's own 3200, so the order shows
    // which of the two was used for sorting.
    table->weapons[other]->basePower = 3150;
    ASSERT_EQ(GetWeaponPower(a, table->weapons[other], kWeaponSourceAll), 3150);
    ASSERT_EQ(GetComboWeaponPower(a, table->weapons[8], kWeaponSourceAll), 3100);
    WeaponListPanel::Open(a, kWeaponListView, 0, nullptr, -1, 0);
    const WeaponListPanel& p = WeaponListPanel::Get();
    const auto at = [&](int8_t slot) { return std::find(p.order.begin(), p.order.end(), slot) - p.order.begin(); };
    EXPECT_LT(at(8), at(other));
    // The shared panel outlives the local world, so it is opened on no unit before the units go
    // away.
    WeaponListPanel::Open(nullptr, kWeaponListView, 0, nullptr, -1, 0);
}

}  // namespace
}  // namespace weaponlisttest
