// The status screen over demo units: opening on a page, paging between units and pages, the lock and the passive
// preview, the results it answers, the help overlay's way in and out, the battle weapon view and the squad-unit
// mark.
#include "unitdev/status/status_screen.h"

#include "battle/prep/weapon_list.h"
#include "rules/effects/effect_fixture.h"
#include "rules/effects/effect_params.h"
#include "rules/tables/ability_table.h"
#include "unitdev/status/status_encyclopedia.h"
#include "unitdev/status/status_fixture.h"
#include "unitdev/weapons/weapon_list_panel.h"

#include <gmock/gmock.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using testing::ElementsAre;
using statustest::StatusScreenTest;
using vela::mt::Coordinator;

// The cases run on one screen without a reset between them, so each opening must also hide the
// windows and the header that the case before it left shown.
TEST_F(StatusScreenTest, OpenersPickThePageFromModeAndFlagsAndShowItsWindowsAndHeader) {
    struct Case {
        int32_t mode;
        uint32_t flags;
        int32_t page;
        std::vector<int32_t> windows;
        int32_t current;
        int32_t header;
        int32_t tabPane;
    };
    // Out-of-range modes do not share a fallback: -1 lands on page 3 and 4 on page 0. The flags
    // 0x1000, 0x2000 and 0x4000 each lead to page 3 whatever the mode; 0x1000 brings header 14,
    // 0x4000 header 13, and 0x2000 keeps header 12.
    const Case cases[] = {
        {0, 0, 0, {0}, 0, 12, 3},
        {1, 0, 1, {2, 3}, 2, 12, 5},
        {2, 0, 2, {5, 6}, 5, 12, 7},
        {3, 0, 3, {8, 9, 11}, 8, 12, 1},
        {-1, 0, 3, {8, 9, 11}, 8, 12, 1},
        {4, 0, 0, {0}, 0, 12, 3},
        {1, 0x1000, 3, {8, 9, 11}, 8, 14, 1},
        {0, 0x4000, 3, {8, 9, 11}, 8, 13, 1},
        {2, 0x2000, 3, {8, 9, 11}, 8, 12, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << std::hex << c.flags);
        ASSERT_EQ(OpenStatusForUnit(c.mode, &list, units[1], c.flags), 0);
        EXPECT_EQ(GetStatusScreenMode(), c.page);
        EXPECT_EQ(ShownPages(), c.windows);
        EXPECT_EQ(W().Current(), c.current);
        // ShownPages leaves the header windows out, so they are checked here: exactly one of the
        // three may be shown.
        for (int32_t header : {12, 13, 14}) EXPECT_EQ(W().IsShown(header), header == c.header) << header;
        const PaneTable tabs = GetStatusWindow(statuswin::kTabBar).panes;
        // Just one of the panes 1 to 8 may have the tab drawer, and it moves with the page: pages
        // 0, 1, 2 and 3 use panes 3, 5, 7 and 1.
        for (int32_t pane = 1; pane <= 8; ++pane) {
            EXPECT_EQ(tabs[pane] == DrawStatusTab, pane == c.tabPane) << pane;
        }
        EXPECT_EQ(S().chosen, units[1]);
        EXPECT_EQ(S().flags, c.flags);
    }
}

TEST_F(StatusScreenTest, OpenersRefuseWhatDoesNotExistAndMarkAMissingList) {
    EXPECT_EQ(OpenStatusForUnit(0, &list, nullptr, 0), -1);
    // The list holds three units, so index 3 is the first one past its end.
    EXPECT_EQ(OpenStatusForListEntry(0, &list, 3, 0), -1);
    EXPECT_EQ(OpenStatusForListEntry(0, nullptr, 0, 0), -1);
    // A refused opening must not leave a half-set screen behind: after three refusals there is
    // still no chosen unit.
    EXPECT_EQ(S().chosen, nullptr);
    ASSERT_EQ(OpenStatusForListEntry(2, &list, 2, 0), 0);
    EXPECT_EQ(S().chosen, units[2]);
    EXPECT_EQ(GetStatusScreenMode(), 2);
    ASSERT_EQ(OpenStatusWithOptions(0, nullptr, units[0], 0x0008, true, true), 0);
    // The caller's 0x0008 is kept and three more bits are added for an opening without a list and
    // with both options on, 0x001B in all. The 0x0008 bit is the one that locks the page.
    EXPECT_EQ(S().flags, 0x0008u | 0x0002u | 0x0010u | 0x0001u);
    EXPECT_TRUE(IsStatusModeLocked());
    EXPECT_FALSE(IsStatusPilotMissing());
    EXPECT_FALSE(IsStatusRobotMissing());
}

TEST_F(StatusScreenTest, NextAndPreviousWrapThroughTheCallerListAndAOneUnitListRefuses) {
    // Starts on the last unit, so the first Next already has to wrap to units[0]; the two Previous
    // steps then go back over the end to units[2] and on to units[1].
    ASSERT_EQ(OpenStatusForUnit(0, &list, units[2], 0), 0);
    EXPECT_EQ(Frame(kActionNext), kStatusStayOpen);
    EXPECT_EQ(S().chosen, units[0]);
    EXPECT_THAT(Cues(), ElementsAre(5));
    Frame(kActionPrevious);
    EXPECT_EQ(S().chosen, units[2]);
    Frame(kActionPrevious);
    EXPECT_EQ(S().chosen, units[1]);
    // Cues() also empties the record of requests. Without this look the paging sounds above would
    // turn up in the check for the refusal below.
    Cues();

    ASSERT_TRUE(single.Append(units[1]));
    ASSERT_EQ(OpenStatusForUnit(1, &single, units[1], 0), 0);
    EXPECT_EQ(Frame(kActionNext), kStatusStayOpen);
    EXPECT_EQ(S().chosen, units[1]);
    // Paging in a list of one is a refusal with sound 6, unlike paging without a list, which is
    // silent.
    EXPECT_THAT(Cues(), ElementsAre(6));

    // Without a list Previous and Next do nothing at all.
    ASSERT_EQ(OpenStatusForUnit(0, nullptr, units[1], 0), 0);
    EXPECT_EQ(Frame(kActionNext), kStatusStayOpen);
    EXPECT_EQ(S().chosen, units[1]);
    EXPECT_TRUE(Cues().empty());
}

TEST_F(StatusScreenTest, RelatedUnitPagingActsOnlyOnTheUnitAndPilotPagesWithoutKeepChosen) {
    // The related list is empty: where the paging acts it refuses with sound 6, elsewhere nothing is heard.
    struct Case {
        int32_t mode;
        bool keepChosen;
        std::vector<int> cues;
    };
    // The robot page and keepChosen each silence the paging on their own: mode 2 is tried without
    // keepChosen, and keepChosen on the unit page, which does react without it.
    const Case cases[] = {{0, false, {6}}, {1, false, {6}}, {2, false, {}}, {0, true, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_EQ(OpenStatusWithOptions(c.mode, &list, units[0], 0, c.keepChosen, false), 0);
        // Drops whatever was requested up to here, so that the cues compared below come from the
        // one frame that follows.
        Cues();
        EXPECT_EQ(Frame(kActionNextCatPage), kStatusStayOpen);
        EXPECT_EQ(Cues(), c.cues);
        EXPECT_EQ(S().chosen, units[0]);
        EXPECT_EQ(GetStatusScreenMode(), c.mode);
    }
}

TEST_F(StatusScreenTest, LeftAndRightWrapThroughThePagesAndSetTheWeaponPage) {
    // 13 weapons split into 6 + 6 + 1, which is why the last page, index 2, has a single row.
    GiveWeapons(units[0], 13);  // pages of 6: 3 pages
    ASSERT_EQ(OpenStatusForUnit(0, &list, units[0], 0), 0);
    ASSERT_EQ(S().pageCount, 3);
    EXPECT_EQ(Frame(kActionLeft), kStatusStayOpen);
    EXPECT_EQ(GetStatusScreenMode(), 3);
    EXPECT_EQ(S().page, 2) << "from the unit page onto the weapon page's last page";
    EXPECT_EQ(S().rowsOnPage, 1);
    EXPECT_THAT(Cues(), ElementsAre(5));
    // The weapon page stands on its last page of rows here, so this Right leaves it and wraps to
    // the unit page.
    Frame(kActionRight);
    EXPECT_EQ(GetStatusScreenMode(), 0);
    Frame(kActionRight);
    Frame(kActionRight);
    EXPECT_EQ(GetStatusScreenMode(), 2);
    Frame(kActionRight);
    EXPECT_EQ(GetStatusScreenMode(), 3);
    EXPECT_EQ(S().page, 0) << "from the robot page onto the first page";
    EXPECT_EQ(S().rowsOnPage, 6);

    // The wheel steps too: up is Left.
    ClearInput();
    // The frame is built by hand because Frame() and Point() clear the wheel before they step the
    // screen.
    GetMouseState().enabled = 1;
    GetMouseState().wheel = 1;
    GetInputManager().enabled = 1;
    StepStatusScreen();
    EXPECT_EQ(GetStatusScreenMode(), 2);
    ClearInput();
}

TEST_F(StatusScreenTest, TabClicksSelectThePageUnderThePointer) {
    ASSERT_EQ(OpenStatusForUnit(0, &list, units[0], 0), 0);
    // Screen positions run from -1 to 1 over 1920 by 1080 pixels, so a position p becomes (p + 1)
    // * 960 across and (p + 1) * 540 down. This y is position -0.92, about 43 pixels from the top.
    const float y = 0.08f * 540.0f;
    // From the unit page, tab 2 lies right of it from -0.46; from the robot page, tab 0 lies left of it from -0.96.
    Click((-0.46f + 0.07f + 1.0f) * 960.0f, y);
    EXPECT_EQ(GetStatusScreenMode(), 2);
    Click((-0.96f + 0.07f + 1.0f) * 960.0f, y);
    EXPECT_EQ(GetStatusScreenMode(), 0);
    Click((-0.96f + 0.07f + 1.0f) * 960.0f, 0.3f * 540.0f);  // below the tab bar
    EXPECT_EQ(GetStatusScreenMode(), 0);
    Click((-0.82f + 0.07f + 1.0f) * 960.0f, y);  // the current tab's place on the left: no tab of the unit page
    EXPECT_EQ(GetStatusScreenMode(), 0);
}

TEST_F(StatusScreenTest, TheLockBuzzesAndThePassivePreviewReactsToNothing) {
    // Flag 0x0008 locks the page: Left is answered with the refusal sound 6 and the pilot page
    // stays.
    ASSERT_EQ(OpenStatusForUnit(1, &list, units[0], 0x0008), 0);
    Frame(kActionLeft);
    EXPECT_EQ(GetStatusScreenMode(), 1);
    EXPECT_THAT(Cues(), ElementsAre(6));

    // The last argument asks for the passive preview. It differs from the lock in that even a
    // refused action makes no sound.
    ASSERT_EQ(OpenStatusWithOptions(0, &list, units[0], 0, false, true), 0);
    for (int action : {kActionCancel, kActionLeft, kActionNext, kActionHelp, kActionSpecial1, kActionSpecial2}) {
        EXPECT_EQ(Frame(action), kStatusStayOpen) << action;
    }
    EXPECT_EQ(GetStatusScreenMode(), 0);
    EXPECT_EQ(S().chosen, units[0]);
    EXPECT_EQ(ShownPages(), (std::vector<int32_t>{0}));
    // Nothing has emptied the cues since the lock's check, so this covers the opening and all six
    // actions together.
    EXPECT_TRUE(Cues().empty());
}

TEST_F(StatusScreenTest, CancelAnswersThePositionInTheCallerListOrMinusTwoWithoutOne) {
    ASSERT_EQ(OpenStatusForUnit(0, &list, units[1], 0), 0);
    // The answer is the unit's index in the caller list: units[1] was appended second, so Cancel
    // gives 1. Results of zero and up are therefore positions, and the named results must stay
    // apart from them.
    EXPECT_EQ(Frame(kActionCancel), 1);
    EXPECT_THAT(Cues(), ElementsAre(7));
    ASSERT_EQ(OpenStatusForUnit(2, nullptr, units[1], 0), 0);
    EXPECT_EQ(Frame(kActionCancel), kStatusNoList);
    ASSERT_EQ(OpenStatusForUnit(1, &list, units[2], 0), 0);
    EXPECT_EQ(Frame(kActionSpecial1), kStatusSpecial1);
    // Frame() has cleared the input, so this step sees no action and the screen stays open.
    EXPECT_EQ(StepStatusScreenOverBackground(), kStatusStayOpen);
}

// On the unit page the second panel, window 1, is added beside window 0. On the pilot and robot
// pages it takes the place of the first one: 4 for 3, and 7 for 6.
TEST_F(StatusScreenTest, Special2SwitchesEachPagesSecondPanel) {
    ASSERT_EQ(OpenStatusForUnit(0, &list, units[0], 0), 0);
    Frame(kActionSpecial2);
    EXPECT_EQ(ShownPages(), (std::vector<int32_t>{0, 1}));
    EXPECT_THAT(Cues(), ElementsAre(18));
    Frame(kActionSpecial2);
    EXPECT_EQ(ShownPages(), (std::vector<int32_t>{0}));
    ASSERT_EQ(OpenStatusForUnit(1, &list, units[0], 0), 0);
    Frame(kActionSpecial2);
    EXPECT_EQ(ShownPages(), (std::vector<int32_t>{2, 4}));
    Frame(kActionSpecial2);
    EXPECT_EQ(ShownPages(), (std::vector<int32_t>{2, 3}));
    ASSERT_EQ(OpenStatusForUnit(2, &list, units[0], 0), 0);
    Frame(kActionSpecial2);
    EXPECT_EQ(ShownPages(), (std::vector<int32_t>{5, 7}));
    // Switching the panel does not move the current window, which stays the page's first.
    EXPECT_EQ(W().Current(), 5);
    // Four presses have been made since the last look, yet 18 is listed once: a repeated cue does
    // not show up again, so this list cannot be used to count presses.
    EXPECT_THAT(Cues(), ElementsAre(18));
}

// An encyclopedia that starts when told to and ends on its second step.
struct FakeEncyclopedia {
    // The callbacks below capture nothing, so what they share with the tests has to be static. It
    // outlives a single test, and Install() must therefore set it back first.
    static inline bool startAnswer = true;
    static inline std::vector<std::string> calls;
    static inline int steps = 0;
    static void Install() {
        calls.clear();
        steps = 0;
        startAnswer = true;
        // Each callback writes its name to the log, which lets a test compare the order of the
        // calls as well as their number. A start is logged before it answers, so refused starts
        // appear too.
        SetStatusEncyclopediaCalls({
            [](int kind, int type, int argument) {
                calls.push_back("start " + std::to_string(kind) + " " + std::to_string(type) + " " +
                                std::to_string(argument));
                return startAnswer;
            },
            [] {
                calls.push_back("step");
                // The first step answers false and the second true. The count is not set back by a
                // new start, only by Install().
                return ++steps >= 2;
            },
            [] { calls.push_back("close"); },
            [] { calls.push_back("reset frame"); },
        });
    }
};

TEST_F(StatusScreenTest, TheEncyclopediaIsRefusedWithoutItsSubjectInABonusScenarioOrWhenItDoesNotStart) {
    FakeEncyclopedia::Install();
    struct Case {
        const char* scenario;
        int32_t mode;
        bool starts;
        std::vector<std::string> calls;
    };
    const std::string robot = std::to_string(contentkit::kDemoRaiderRobotId);
    const std::string pilot = std::to_string(contentkit::kDemoRaiderPilotId);
    // In scenario 301 the request is refused before any call is made. In 101 it reaches the start,
    // which fails and is still followed by a close; the pilot page also resets the frame before
    // the start, the robot page does not.
    const Case cases[] = {
        {"301", 1, true, {}},
        {"301", 2, true, {}},
        {"101", 2, false, {"start 2 2 " + robot, "close"}},
        {"101", 1, false, {"reset frame", "start 2 1 " + pilot, "close"}},
        {"101", 1, true, {}},  // a unit without a pilot (below)
        {"101", 2, true, {}},  // nor a robot
    };
    Coordinator bare;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scenario << " " << c.mode);
        // The copy below brings three characters without a terminator, so the field is zeroed
        // first to end the name and to remove the previous case's.
        std::memset(GetGameProgress().currentScenario, 0, sizeof GetGameProgress().currentScenario);
        std::memcpy(GetGameProgress().currentScenario, c.scenario, 3);
        // The cases from index 4 on use the bare unit, told by their place in the array. A new
        // case that needs units[0] must go before them.
        const bool missing = &c >= &cases[4];
        ASSERT_EQ(OpenStatusForUnit(c.mode, nullptr, missing ? &bare : units[0], 0), 0);
        EXPECT_EQ(IsStatusPilotMissing(), missing);
        EXPECT_EQ(IsStatusRobotMissing(), missing);
        // Taken after the opening and before the request, since a refusal must leave both the
        // current window and the shown windows as they were.
        const int32_t page = W().Current();
        const std::vector<int32_t> shown = ShownPages();
        // The log is emptied after the opening, so it holds just what the Ok frame causes.
        FakeEncyclopedia::calls.clear();
        FakeEncyclopedia::startAnswer = c.starts;
        Cues();
        EXPECT_EQ(Frame(kActionOk), kStatusStayOpen);
        EXPECT_THAT(Cues(), ElementsAre(6));
        EXPECT_EQ(FakeEncyclopedia::calls, c.calls);
        EXPECT_EQ(W().Current(), page);
        EXPECT_EQ(ShownPages(), shown);
    }
    // Takes the fake out again, since the installed calls would otherwise stay in place for later
    // tests.
    SetStatusEncyclopediaCalls({});
}

TEST_F(StatusScreenTest, TheEncyclopediaRunsFromTheShownPanelAndReopensThePageWhenItEnds) {
    FakeEncyclopedia::Install();
    ASSERT_EQ(OpenStatusForUnit(1, &list, units[0], 0), 0);
    // Starting from the second panel shows that the choice of panel survives: the page comes back
    // with windows 2 and 4, not with its first panel, window 3.
    Frame(kActionSpecial2);  // the second panel, window 4
    Cues();
    EXPECT_EQ(Frame(kActionOk), kStatusStayOpen);
    EXPECT_THAT(Cues(), ElementsAre(18));
    EXPECT_EQ(W().Current(), 4);
    // The page's windows and the tab bar are hidden while the encyclopedia runs, but window 4
    // stays the current one until the page is reopened.
    EXPECT_TRUE(ShownPages().empty());
    EXPECT_FALSE(W().IsShown(statuswin::kTabBar));
    // This frame makes the first step, which answers false, and its Cancel is not acted on. The
    // next frame makes the second step, which ends the encyclopedia, closes it and reopens the
    // page.
    EXPECT_EQ(Frame(kActionCancel), kStatusStayOpen) << "the page takes no input while the encyclopedia runs";
    EXPECT_EQ(W().Current(), 4);
    EXPECT_EQ(Frame(), kStatusStayOpen);
    EXPECT_EQ(W().Current(), 2);
    EXPECT_EQ(ShownPages(), (std::vector<int32_t>{2, 4}));
    EXPECT_TRUE(W().IsShown(statuswin::kTabBar));
    const std::string pilot = std::to_string(contentkit::kDemoRaiderPilotId);
    EXPECT_EQ(FakeEncyclopedia::calls,
              (std::vector<std::string>{"reset frame", "start 2 1 " + pilot, "step", "step", "close"}));
    SetStatusEncyclopediaCalls({});
}

TEST_F(StatusScreenTest, HelpOpensThePagesHelpWindowAndCancelRestoresThePage) {
    struct Case {
        int32_t mode;
        bool secondPanel;
        int32_t help;
        std::vector<int32_t> after;
    };
    // The pilot page has a help window for each panel, 20 and 21. The unit page uses 18 and the
    // robot page 22 whichever panel is shown, so the panel to restore cannot be told from the help
    // window there.
    const Case cases[] = {
        {0, false, 18, {0}}, {0, true, 18, {0, 1}}, {1, false, 20, {2, 3}},
        {1, true, 21, {2, 4}}, {2, false, 22, {5, 6}}, {2, true, 22, {5, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.secondPanel);
        ASSERT_EQ(OpenStatusForUnit(c.mode, &list, units[0], 0), 0);
        if (c.secondPanel) Frame(kActionSpecial2);
        // Removes the cue 18 of the panel switch, which would otherwise hide whether entering the
        // help asks for its own.
        Cues();
        Frame(kActionHelp);
        EXPECT_EQ(ShownPages(), (std::vector<int32_t>{c.help}));
        EXPECT_EQ(W().Current(), c.help);
        EXPECT_EQ(S().helpCursor.Column(), 0);
        EXPECT_EQ(S().helpCursor.Row(), 0);
        // Inside the help Cancel leaves the help alone: it answers stay open, where on the page
        // itself it answers the list position and ends the screen's turn.
        EXPECT_EQ(Frame(kActionCancel), kStatusStayOpen);
        EXPECT_EQ(ShownPages(), c.after);
        // The first window of the page becomes current again, also when the second panel was
        // shown.
        EXPECT_EQ(W().Current(), c.after[0]);
        EXPECT_TRUE(W().IsShown(statuswin::kTabBar));
        EXPECT_THAT(Cues(), ElementsAre(18, 7));
    }
}

TEST_F(StatusScreenTest, EachBattleWeaponViewShowsItsOwnUnitWithItsValues) {
    GiveWeapons(units[0], 13);
    GiveWeapons(units[1], 4);
    ASSERT_EQ(OpenStatusForUnit(1, &list, units[2], 0), 0);
    FollowUpRecord first{};
    first.unit = units[0];
    first.chosenSlot = 8;
    // Each slot gets values of its own, so a row that took another slot's values would be noticed:
    // slot 12 must show 100 + 12 = 112 and 12 << 4 = 192.
    for (int slot = 0; slot < kWeaponSlotCount; ++slot) {
        first.states[slot] = 100 + slot;
        first.reasons[slot] = static_cast<uint32_t>(slot) << 4;
    }
    OpenBattleWeaponStatus(&first);
    // The panel holds the address of the caller's record, not a copy, so the record has to live as
    // long as the view uses it.
    EXPECT_EQ(WeaponListPanel::BattleWeaponRecord(), &first);
    EXPECT_EQ(S().chosen, units[0]);
    // 0x440A is 0x4000 + 0x0400 + 0x0008 + 0x0002. Of these, 0x4000 picks the weapon page and
    // 0x0008 locks it, as the opening and lock tests show.
    EXPECT_EQ(S().flags, 0x440Au);
    EXPECT_EQ(S().weaponRows[12].battleValueA, 112);
    EXPECT_EQ(S().weaponRows[12].battleValueB, 12 << 4);
    EXPECT_EQ(S().page, 1) << "slot 8 is position 8: page 8 / 6";
    // The row within the page is the remainder: 8 - 1 * 6 = 2.
    EXPECT_EQ(S().row, 2);
    EXPECT_EQ(S().CurrentWeaponRow()->slot, 8);
    // The view that was open before is kept with its unit and its list, so that it can be told
    // apart from the battle view that replaced it.
    EXPECT_EQ(S().savedView.chosen, units[2]);
    EXPECT_EQ(S().savedView.callerList, &list);

    // The copy keeps the first record's values and changes the unit and the slot. With 4 weapons
    // there is one page, so slot 3 is also row 3.
    FollowUpRecord second = first;
    second.unit = units[1];
    second.chosenSlot = 3;
    OpenBattleWeaponStatus(&second);
    EXPECT_EQ(WeaponListPanel::BattleWeaponRecord(), &second);
    EXPECT_EQ(S().chosen, units[1]) << "the second view shows its own unit";
    EXPECT_EQ(S().pageCount, 1);
    EXPECT_EQ(S().row, 3);
    // A second battle view opened over the first must not save the first one, or the view from
    // before the battle would be lost.
    EXPECT_EQ(S().savedView.chosen, units[2]) << "the first replaced view stays saved";

    ResetStatusScreen();
    EXPECT_EQ(S().savedView.held, 0);
    // After the reset a null record opens nothing and also drops the address of the local record
    // held by the panel.
    OpenBattleWeaponStatus(nullptr);
    EXPECT_EQ(WeaponListPanel::BattleWeaponRecord(), nullptr);
    EXPECT_EQ(S().chosen, nullptr);
}

// The battle preparation's support selection hands its candidate's action record to the weapon list before it opens
// the weapon select (SetWeaponListEvaluation): the battle weapon view takes the candidate and the record's values.
TEST_F(StatusScreenTest, TheSupportSelectionsRecordOpensTheBattleWeaponView) {
    GiveWeapons(units[1], 4);
    // Must come before the record is handed over: the test never opens the view itself, so the
    // registered panel is what turns SetWeaponListEvaluation into an opening.
    RegisterWeaponListPanel();  // as the game's start-up does
    FollowUpRecord record{};
    record.unit = units[1];
    record.chosenSlot = 2;
    // Slot 3 differs from all the others, which shows that the states are matched to the rows by
    // slot.
    for (int slot = 0; slot < kWeaponSlotCount; ++slot) record.states[slot] = slot == 3 ? 0 : 1;
    SetWeaponListEvaluation(&record);
    EXPECT_EQ(WeaponListPanel::BattleWeaponRecord(), &record);
    EXPECT_EQ(S().chosen, units[1]);
    EXPECT_EQ(S().flags, 0x440Au);
    ASSERT_NE(S().CurrentWeaponRow(), nullptr);
    EXPECT_EQ(S().CurrentWeaponRow()->slot, 2);
    EXPECT_EQ(S().weaponRows[3].battleValueA, 0) << "slot 3 is not usable in the exchange";
    // The service and the record's address are both global and the record is local to this test,
    // so both are taken back before it ends.
    RegisterWeaponListService(WeaponListService{});
    WeaponListPanel::SetBattleWeaponRecord(nullptr);
}

TEST_F(StatusScreenTest, TheSquadUnitMarkShowsAFlaggedAuraOnTheUnitOfADeployedSquad) {
    // A neighbour's pilot ability: an aura (+5 aura SP) that reaches the unit, with or without the mark flag (bit 1).
    const std::vector<EffectCondition> always = {ruletest::Condition(0, 0)};
    // The third argument sets the mark flag, value 2; the plain effect is otherwise the same, so a
    // difference in the mark can come from the flag alone.
    const std::vector<EffectRecord> flagged = {ruletest::Effect(142, 5, 2)};
    const std::vector<EffectRecord> plain = {ruletest::Effect(142, 5)};
    const std::vector<EffectClause> flaggedClauses = {ruletest::ClauseOf(always, flagged)};
    const std::vector<EffectClause> plainClauses = {ruletest::ClauseOf(always, plain)};
    // The entries point into the clause vectors without owning them, so the vectors must stay
    // alive and unchanged while an entry is in the index.
    const AbilityEntry flaggedAura{kAbilityPilot, 0, 0, 1, flaggedClauses.data(), {}};
    const AbilityEntry plainAura{kAbilityPilot, 0, 0, 1, plainClauses.data(), {}};
    BuildAbilityIndex();  // the index the entry goes into
    Coordinator* unit = units[0];
    Coordinator* neighbour = units[1];
    rask::mt::TagDun* squad = world.PutInSquad(unit, 1, 0);
    rask::mt::TagDun* source = world.PutInSquad(neighbour, 1, 1);
    ASSERT_NE(squad, nullptr);
    ASSERT_NE(source, nullptr);
    // The neighbour's squad stays on the map in all three cases; what the cases vary is the
    // ability and the state of the unit's own squad.
    source->State().stateFlags |= 4u;  // on the map
    // Ability number 1 is the index entry that each case replaces below.
    neighbour->pilot->data->pilotAbility = 1;
    const struct {
        const AbilityEntry* ability;
        bool deployed;
        int mark;
    } cases[] = {{&flaggedAura, true, 1}, {&plainAura, true, 0}, {&flaggedAura, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.ability == &flaggedAura ? "flagged" : "plain") << " " << c.deployed);
        SetAbilityIndexEntry(kAbilityPilot, 1, c.ability);
        if (c.deployed) {
            squad->State().stateFlags |= 4u;
        } else {
            // The earlier cases have set this bit, so it has to be cleared here for the undeployed
            // case to mean anything.
            squad->State().stateFlags &= ~4u;
        }
        ClearEffectCaches();  // the aura sources are gathered anew
        ASSERT_EQ(OpenStatusForUnit(0, &list, unit, 0), 0);
        // The squad is found whether or not it is deployed, so the missing mark of the third case
        // does not come from a missing squad.
        EXPECT_EQ(S().squad, squad);
        EXPECT_EQ(S().squadUnitMark, c.mark);
    }
    // Rebuilding removes the entry that points to this test's local ability, and clearing the
    // caches drops what was gathered from it, before the locals go away.
    BuildAbilityIndex();
    ClearEffectCaches();
}

}  // namespace
