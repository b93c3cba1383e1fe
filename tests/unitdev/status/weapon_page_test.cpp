// The status screen's weapon page over a demo unit given hand-made weapons: the rows' order, paging and values, the
// detail of the row under the cursor, the page's input (pages, rows, arrows, panels) and the help overlay.
#include "unitdev/status/weapon_page.h"

#include "base/memory.h"
#include "data/records/robot_data.h"
#include "rules/pilots/pilot_skills.h"
#include "support/scene_texts.h"
#include "unitdev/status/status_fixture.h"

#include <gmock/gmock.h>

#include <deque>
#include <string>
#include <vector>

namespace {

using testing::ElementsAre;
using statustest::StatusScreenTest;
using vela::mt::Coordinator;

// The two overloads meet in the expectations: a key gives the text SetUp installed under it, while
// the address of a text pointer gives the string behind it, with a null turned into "(null)"
// instead of a crash.
std::string Text(const char* key) { return std::string("text of ") + key; }
std::string Text(const char* const* text) { return text != nullptr && *text != nullptr ? *text : "(null)"; }

// A test first calls SetWeapons, then OpenWeaponPage, and then drives the open page with frames,
// clicks or direct writes to its state. Weapons and gauges belong to the fixture; the unit's table
// only points at them.
class WeaponPageTest : public StatusScreenTest {
protected:
    void SetUp() override {
        StatusScreenTest::SetUp();
        std::vector<contentkit::TextBlockEntry> texts = {{"Com_Bar11", {"-----"}, {}}, {"Com_Blank", {"blank"}, {}}};
        // Each of these keys gets a text of its own, distinct from the "-----" and "blank"
        // fillers, so a comparison shows which key was looked up and not merely that something
        // was.
        for (const char* key : {"WeaponEffect_SPDown", "WeaponEffect_WillDown", "WeaponEffect_BarrierPenetrate",
                                "WeaponEffect_SizeGapIgnore", "WepSpHelp_SPDown", "WepSpHelp_WillDown",
                                "WepSpHelp_Penetration"}) {
            texts.push_back({key, {std::string("text of ") + key}, {}});
        }
        testsupport::SetSceneTexts(texts);
    }
    void TearDown() override {
        testsupport::SetSceneTexts({});
        StatusScreenTest::TearDown();
    }
    // The unit's weapons: slot i gets a copy of the unit's first weapon with power powers[i] and a full gauge of
    // two shots; every other slot is emptied.
    std::vector<WeaponRecord*> SetWeapons(Coordinator* unit, const std::vector<uint16_t>& powers) {
        WeaponTable* table = unit->GetWeaponTable();
        // The model is looked up only once. A call empties or refills the whole table, and after a
        // call with no powers, such as the first paging case, there would be no weapon left to
        // copy.
        if (model == nullptr) {
            for (WeaponRecord* w : table->weapons) model = model != nullptr ? model : w;
        }
        EXPECT_NE(model, nullptr);
        std::vector<WeaponRecord*> made;
        for (int slot = 0; slot < kWeaponSlotCount; ++slot) {
            // The slot is cleared before the size check, so a shorter list than in the last call
            // leaves none of the earlier weapons behind.
            table->weapons[slot] = nullptr;
            if (slot >= static_cast<int>(powers.size())) continue;
            // The deque keeps its elements in place as it grows, so the pointers in the table and
            // in the returned vector stay valid. A test may therefore edit a weapon through them
            // before it opens the page.
            WeaponRecord& w = weapons.emplace_back(*model);
            w.basePower = powers[static_cast<std::size_t>(slot)];
            w.slotNumber = static_cast<uint8_t>(slot);
            w.attributes = 0;
            w.ailmentKind = 0;
            w.requirementKind = 0;
            w.requiredWill = 0;
            w.minRange = 1;
            w.maxRange = 1;
            w.baseAmmo = 2;
            w.upgradeClass = 0;
            table->weapons[slot] = &w;
            table->gauges[slot] = &gauges.emplace_back(static_cast<uint16_t>(2 * 36));
            made.push_back(&w);
        }
        return made;
    }
    // The slot numbers of the current page's rows from top to bottom, which makes the sort order
    // comparable as one vector.
    std::vector<int32_t> PageSlots() {
        std::vector<int32_t> slots;
        for (int32_t i = 0; i < S().rowsOnPage; ++i) slots.push_back(S().WeaponRowAt(i)->slot);
        return slots;
    }
    // Mode 3 is the weapon page, the same number GetStatusScreenMode reports. A failed ASSERT here
    // leaves only this helper, and the calling test runs on.
    void OpenWeaponPage(uint32_t flags = 0) { ASSERT_EQ(OpenStatusForUnit(3, &list, units[0], flags), 0); }

    const WeaponRecord* model = nullptr;  // the demo weapon every made weapon copies
    std::deque<WeaponRecord> weapons;
    std::deque<uint16_t> gauges;
};

TEST_F(WeaponPageTest, RowsArePagedSevenOnASinglePageElseSixAPage) {
    struct Case {
        int count;
        int32_t pages;
        std::vector<int32_t> rowsPerPage;
    };
    // Seven rows still fit one page, but the eighth brings the limit down to six: 8 rows split
    // into 6 and 2, 13 into 6, 6 and 1. A unit without weapons still has one page, with no rows.
    const Case cases[] = {
        {0, 1, {0}}, {7, 1, {7}}, {8, 2, {6, 2}}, {12, 2, {6, 6}}, {13, 3, {6, 6, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        SetWeapons(units[0], std::vector<uint16_t>(static_cast<std::size_t>(c.count), 500));
        OpenWeaponPage();
        EXPECT_EQ(S().weaponRowCount, c.count);
        ASSERT_EQ(S().pageCount, c.pages);
        for (int32_t page = 0; page < c.pages; ++page) {
            // Writing the page number alone does not change the rows, so the page is filled again
            // before they are read.
            S().page = page;
            S().FillWeaponPage();
            EXPECT_EQ(S().rowsOnPage, c.rowsPerPage[static_cast<std::size_t>(page)]) << "page " << page;
            if (c.count > 0) {
                // With all powers equal, each page begins at the slot six times its number: the
                // third page of 13 weapons starts with slot 12.
                EXPECT_EQ(S().WeaponRowAt(0)->slot, page * 6) << "equal powers keep slot order";
            }
        }
        // Index 7 lies past even the fullest page, whose last row is 6, so both calls must give
        // null whatever the count.
        EXPECT_EQ(S().WeaponRowAt(7), nullptr);
        EXPECT_EQ(S().WeaponRowAt(-1), nullptr);
    }
}

TEST_F(WeaponPageTest, RowsRunByPowerThenSlotWithTheNormalViewsBattleValues) {
    SetWeapons(units[0], {900, 300, 600, 300, 100});
    OpenWeaponPage();
    // Ascending power puts slot 4 (100) first and slot 0 (900) last; slots 1 and 3 share 300 and
    // stay in slot order.
    EXPECT_EQ(PageSlots(), (std::vector<int32_t>{4, 1, 3, 2, 0}));
    for (int32_t i = 0; i < S().rowsOnPage; ++i) {
        EXPECT_EQ(S().WeaponRowAt(i)->battleValueA, 1);
        EXPECT_EQ(S().WeaponRowAt(i)->battleValueB, 0);
    }
    const WeaponStatusRow& row = *S().WeaponRowAt(0);
    EXPECT_EQ(row.ammunition, 2) << "72 gauge units are two shots";
    EXPECT_EQ(row.maximumAmmunition, 2);
    EXPECT_EQ(row.requiredPilot, -1);
    EXPECT_EQ(row.combination, 0);
    EXPECT_EQ(row.mapWeapon, 0);
}

TEST_F(WeaponPageTest, TheBattleViewKeepsEachSlotsUsableValueAndReasons) {
    SetWeapons(units[0], {200, 100});
    OpenWeaponPage(statusflag::kBattleView);
    // The loop below dereferences two rows, and WeaponRowAt returns null for a row that is not
    // there, so a wrong count has to end the test here.
    ASSERT_EQ(S().weaponRowCount, 2);
    EXPECT_EQ(PageSlots(), (std::vector<int32_t>{1, 0}));
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(S().WeaponRowAt(i)->battleValueA, 0) << "a unit without squad reaches no target";
        EXPECT_NE(S().WeaponRowAt(i)->battleValueB, 0) << "so each row carries its reasons";
    }
}

TEST_F(WeaponPageTest, TheRangeBonusPreviewWidensTheRowsAndLeavesTheRobotsBonusAlone) {
    std::vector<WeaponRecord*> w = SetWeapons(units[0], {100});
    w[0]->maxRange = 3;
    RobotData* data = units[0]->robot->data;
    data->upgrades[3] = 0x52;  // bonus kind 2, the high nibble another upgrade
    OpenWeaponPage();
    EXPECT_EQ(S().WeaponRowAt(0)->maximumRange, 3);
    OpenWeaponPage(statusflag::kRangeBonus);
    EXPECT_EQ(S().WeaponRowAt(0)->maximumRange, 4);
    // The whole byte is compared: the preview may raise the row's range from 3 to 4, but neither
    // nibble of the stored upgrades may change.
    EXPECT_EQ(data->upgrades[3], 0x52);
}

TEST_F(WeaponPageTest, TheDetailNamesTheRowsEffectsAndItsSkillNote) {
    // Rising powers make row i show slot i, so the rows in the cases below match the indexes of w.
    std::vector<WeaponRecord*> w = SetWeapons(units[0], {100, 200, 300});
    // Ailment kind 3 gives the will-down effect, attribute 0x80 the barrier effect and 0x100 the
    // size-gap effect. The ailment is listed first, and places left over show the bar.
    w[0]->ailmentKind = 3;
    w[0]->attributes = 0x80 | 0x100;
    w[1]->attributes = 0x100;
    w[2]->requirementKind = 1;
    w[2]->requiredSkillLevel = 2;
    OpenWeaponPage();
    struct Case {
        int32_t row;
        std::vector<std::string> effects;
    };
    const std::string bar = "-----";
    const Case cases[] = {
        {0, {Text("WeaponEffect_WillDown"), Text("WeaponEffect_BarrierPenetrate"), Text("WeaponEffect_SizeGapIgnore")}},
        {1, {Text("WeaponEffect_SizeGapIgnore"), bar, bar}},
        {2, {bar, bar, bar}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        S().row = c.row;
        // The row is set directly, so the detail texts must be refreshed by this call before they
        // are read.
        S().SelectWeaponRow();
        std::vector<std::string> effects;
        for (const char* t : S().effectTexts) effects.push_back(Text(&t));
        EXPECT_EQ(effects, c.effects);
    }
    // The last case left row 2 selected, so the note belongs to the weapon with the skill
    // requirement. Row 0 has none and shows the blank text.
    const char* skillName = GetSkillIdNameText(92);  // skill row 90 + the required level
    EXPECT_EQ(Text(&S().noteText), Text(&skillName));
    S().row = 0;
    S().SelectWeaponRow();
    EXPECT_EQ(Text(&S().noteText), "blank");
    EXPECT_EQ(S().combination.count, 0);

    S().row = 9;
    S().SelectWeaponRow();
    EXPECT_EQ(S().row, 2) << "the cursor is kept within the page";
}

TEST_F(WeaponPageTest, LeftAndRightStepThroughTheRowPagesAndPastThemToTheNeighbouringPages) {
    // Eight weapons make two row pages, so one Right stays in mode 3 and only the second leaves
    // it.
    SetWeapons(units[0], std::vector<uint16_t>(8, 100));
    OpenWeaponPage();
    // The cues of opening the page are drained here, so the next check sees only those of the key
    // press.
    Cues();
    Frame(kActionRight);
    EXPECT_EQ(GetStatusScreenMode(), 3);
    EXPECT_EQ(S().page, 1);
    EXPECT_EQ(S().rowsOnPage, 2);
    EXPECT_THAT(Cues(), ElementsAre(5));
    Frame(kActionRight);
    EXPECT_EQ(GetStatusScreenMode(), 0) << "past the last page: the unit page";
    Frame(kActionLeft);
    EXPECT_EQ(GetStatusScreenMode(), 3);
    EXPECT_EQ(S().page, 1) << "back onto the last page";
    Frame(kActionLeft);
    EXPECT_EQ(S().page, 0);
    Frame(kActionLeft);
    EXPECT_EQ(GetStatusScreenMode(), 2) << "before the first page: the robot page";
    // Coming from the robot page lands on the first row page, whereas coming back from the unit
    // page landed on the last.
    Frame(kActionRight);
    EXPECT_EQ(GetStatusScreenMode(), 3);
    EXPECT_EQ(S().page, 0);
}

TEST_F(WeaponPageTest, ALockedSinglePageBuzzesAndStays) {
    // Two weapons fit one page, so Left has no row page to turn, and the lock keeps it from moving
    // to the robot page.
    SetWeapons(units[0], {100, 200});
    OpenWeaponPage(statusflag::kLocked);
    Cues();
    EXPECT_EQ(Frame(kActionLeft), kStatusStayOpen);
    EXPECT_EQ(GetStatusScreenMode(), 3);
    EXPECT_EQ(S().rowsOnPage, 2);
    EXPECT_THAT(Cues(), ElementsAre(6));
}

TEST_F(WeaponPageTest, UpDownAndThePointerMoveTheRowCursor) {
    SetWeapons(units[0], {100, 200, 300});
    OpenWeaponPage();
    Cues();
    Frame(kActionUp);
    EXPECT_EQ(S().row, 2) << "Up from the top wraps";
    EXPECT_THAT(Cues(), ElementsAre(5));
    Frame(kActionDown);
    EXPECT_EQ(S().row, 0);
    EXPECT_THAT(Cues(), ElementsAre(5));
    // Row 1 spans y / 540 - 1 in (-0.418, -0.316).
    Point(100, 540 * (1 - 0.36f), false);
    EXPECT_EQ(S().row, 1);
    Point(100, 540 * (1 - 0.36f), false);
    EXPECT_THAT(Cues(), ElementsAre(5)) << "the same row again is no move";
    // Rows are 0.102 high, so this point at -0.144 falls where a fourth row would be, from -0.214
    // to -0.112. The page has three rows and the cursor keeps its place.
    Point(100, 540 * (1 - 0.45f + 0.102f * 3), false);
    EXPECT_EQ(S().row, 1) << "below the last row nothing is hit";
}

TEST_F(WeaponPageTest, ThePageArrowsTurnTheFirstAndLastPage) {
    // Thirteen rows give three pages, the fewest that include one which is neither first nor last.
    SetWeapons(units[0], std::vector<uint16_t>(13, 100));
    OpenWeaponPage();
    Click(960 * 1.04f, 540 * 1.18f);
    EXPECT_EQ(S().page, 1) << "the right arrow of the first page";
    Click(960 * 1.04f, 540 * 1.18f);
    EXPECT_EQ(S().page, 1) << "the arrows act only on the first and last page";
    S().page = 2;
    Click(960 * 0.96f, 540 * 1.18f);
    EXPECT_EQ(S().page, 1) << "the left arrow of the last page";
    EXPECT_EQ(GetStatusScreenMode(), 3);
}

TEST_F(WeaponPageTest, Special2SwapsTheDetailPanelsAndHelpReturnsToTheShownOne) {
    SetWeapons(units[0], {100});
    OpenWeaponPage();
    EXPECT_TRUE(W().IsShown(statuswin::kWeaponA));
    Cues();
    Frame(kActionSpecial2);
    EXPECT_FALSE(W().IsShown(statuswin::kWeaponA));
    EXPECT_TRUE(W().IsShown(statuswin::kWeaponB));
    EXPECT_THAT(Cues(), ElementsAre(18));
    Frame(kActionHelp);
    EXPECT_EQ(ShownPages(), (std::vector<int32_t>{statuswin::kHelpWeapon}));
    Frame(kActionCancel);
    EXPECT_TRUE(W().IsShown(statuswin::kWeapon));
    EXPECT_TRUE(W().IsShown(statuswin::kWeaponB));
    EXPECT_FALSE(W().IsShown(statuswin::kWeaponA));
    // The cue of the panel swap was taken above, so this pair comes from opening the help and
    // cancelling it.
    EXPECT_THAT(Cues(), ElementsAre(18, 7));
    EXPECT_EQ(Frame(kActionSpecial1), kStatusSpecial1);
    // Cancel inside the help only went back to the weapon page; pressed on the page itself it
    // makes the frame return 0.
    EXPECT_EQ(Frame(kActionCancel), 0);
}

TEST_F(WeaponPageTest, TheHelpListsTheEffectsFoundAmongAllRowsInIndexOrder) {
    std::vector<WeaponRecord*> w = SetWeapons(units[0], std::vector<uint16_t>(9, 100));
    w[0]->ailmentKind = 3;
    w[8]->ailmentKind = 1;  // on the second page: the help reads every row
    w[4]->attributes = 0x80;
    w[5]->requirementKind = 1;
    OpenWeaponPage();
    Frame(kActionHelp);
    const WeaponHelpRecord& help = S().weaponHelp;
    EXPECT_EQ(help.skillKeySet, 33);
    std::vector<std::string> keys(help.helpKeys.begin(), help.helpKeys.end());
    // The first key comes from slot 8 and the second from slot 0, so the list follows the effects'
    // own order and not the weapons'. Unused places up to six hold the blank key.
    EXPECT_EQ(keys, (std::vector<std::string>{"WepSpHelp_SPDown", "WepSpHelp_WillDown", "WepSpHelp_Penetration",
                                              "Com_Blank", "Com_Blank", "Com_Blank"}));
    EXPECT_EQ(Text(&help.effectNames[2]), Text("WeaponEffect_BarrierPenetrate"));
    EXPECT_EQ(Text(&help.effectNames[3]), "blank");

    // Column 1 explains the effect of its row; Left and Right wrap the column, Up and Down the row within it.
    Frame(kActionRight);
    EXPECT_EQ(S().helpCursor.Column(), 1);
    EXPECT_EQ(S().helpCursor.label, Text("WepSpHelp_SPDown"));
    // Up from row 0 wraps to row 5, so the blank rows count too; the two Downs then pass through
    // row 0 to row 1.
    Frame(kActionUp);
    EXPECT_EQ(S().helpCursor.Row(), 5);
    Frame(kActionDown);
    Frame(kActionDown);
    EXPECT_EQ(S().helpCursor.Row(), 1);
    EXPECT_EQ(S().helpCursor.label, Text("WepSpHelp_WillDown"));
    Frame(kActionLeft);
    EXPECT_EQ(S().helpCursor.Column(), 0);
    EXPECT_EQ(S().helpCursor.Row(), 0);
    Frame(kActionDown);
    EXPECT_EQ(S().helpCursor.Row(), 0) << "column 0 has one row";
    // The pointer: column 1 from x = 0.1, rows of 0.115 from y = -0.47.
    Point(960 * 1.3f, 540 * (1 - 0.47f + 0.115f * 2.5f), false);
    // The pointer is two and a half rows below the top edge, the middle of row 2, and must move
    // both column and row from 0, 0.
    EXPECT_EQ(S().helpCursor.Column(), 1);
    EXPECT_EQ(S().helpCursor.Row(), 2);
    EXPECT_EQ(S().helpCursor.label, Text("WepSpHelp_Penetration"));
}

TEST_F(WeaponPageTest, WithoutEffectsTheHelpListsSixBlanks) {
    SetWeapons(units[0], {100, 200});
    OpenWeaponPage();
    Frame(kActionHelp);
    const WeaponHelpRecord& help = S().weaponHelp;
    EXPECT_EQ(help.skillKeySet, 0);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_STREQ(help.helpKeys[i], "Com_Blank");
        EXPECT_EQ(Text(&help.effectNames[i]), "blank");
    }
}

TEST_F(WeaponPageTest, SteadyFramesOfThePageAndItsHelpAllocateNothing) {
    // Three pages leave room for the two Rights below; with fewer, the second would leave the
    // weapon page and its frames would no longer be the ones measured.
    std::vector<WeaponRecord*> w = SetWeapons(units[0], std::vector<uint16_t>(13, 100));
    w[2]->ailmentKind = 1;
    OpenWeaponPage();
    // One frame runs before the count is taken, so work done only on the first frame is not
    // charged to the steady ones.
    Frame();
    uint64_t before = CountHeapAllocations();
    for (const int action :
         std::initializer_list<int>{kActionDown, kActionRight, kActionUp, kActionRight, -1, kActionSpecial2}) {
        Frame(action);
    }
    EXPECT_EQ(GetStatusScreenMode(), 3);
    EXPECT_EQ(CountHeapAllocations(), before) << "rows, pages and panels";
    Frame(kActionHelp);
    Frame(kActionRight);
    // The count is taken anew because opening the help and its first move are not part of the
    // steady frames.
    before = CountHeapAllocations();
    for (const int action : std::initializer_list<int>{kActionDown, kActionLeft, kActionRight, kActionUp, -1}) {
        Frame(action);
    }
    EXPECT_EQ(CountHeapAllocations(), before) << "help frames, the cursor moving";
}

}  // namespace
