// The unit and pilot selection window on the map task manager with scripted input: the crew walk and the pane's row
// limit, a squad that has acted, the focus moving between the panes, and the spirit command window for a pilot.
#include <gtest/gtest.h>

#include <vector>

#include "data/squads/tag_dun.h"
#include "map/spirit_window.h"
#include "map/windows/command_window_world.h"
#include "map/windows/unit_pilot_select.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/task_manager.h"

namespace {

using mapwindowtest::Bit;
using rask::mt::TagDun;
using vela::mt::Coordinator;

class UnitPilotSelectTest : public mapwindowtest::CommandWindowWorld {
protected:
    // The window for the squad's slot-0 unit over the free cursor, past its first frame.
    KZT_UIT_UnitPilotSelect* OpenFor(TagDun* tag) {
        ListDialogOpenParams params{kSelectPilotListId, nullptr, kSelectRobotListId, 0};
        KZT_TagCoordSet link;
        link.tag = tag;
        auto* window = dynamic_cast<KZT_UIT_UnitPilotSelect*>(
            OpenUITask(GetMapTaskMng(), kUnitPilotSelectTask, &params, &link));
        EXPECT_NE(window, nullptr);
        if (window == nullptr) return nullptr;
        window->parent = Root();
        Root()->AddStateFlags(kTaskSuspended);
        Frame();
        Frame();
        Cues();
        return window;
    }

    // A squad at (2, 2) whose unit carries a main pilot and `subs` further pilots on the same robot.
    TagDun* CrewSquad(int subs) {
        Coordinator* main = Make(ruletest::kPilotA, ruletest::kCrewRobot);
        std::vector<Coordinator*> crew;
        for (int i = 0; i < subs; ++i) {
            crew.push_back(Make(static_cast<int32_t>(0x80100000u + (static_cast<uint32_t>(i) << 16)),
                                ruletest::kCrewRobot));
        }
        MakeCrew(main, crew);
        pilots_.assign(1, main->pilot);
        for (Coordinator* sub : crew) pilots_.push_back(sub->pilot);
        TagDun* tag = Place(main, 0, 2, 2);
        tag->State().stateFlags |= 0x8;
        return tag;
    }

    std::vector<PilotObject*> pilots_;
};

TEST_F(UnitPilotSelectTest, TheCrewWalkStopsAtSixteenRowsAndThePaneShowsSeven) {
    KZT_UIT_UnitPilotSelect* window = OpenFor(CrewSquad(17));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->itemCount, 7);
    void* rows[kListItemCapacity] = {};
    ASSERT_EQ(ListUnitCrewForSelect(window, rows, nullptr), 16);
    // Main pilot first, then the chain in seat order.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(static_cast<const PilotRingEntry*>(rows[i])->pilot, pilots_[static_cast<size_t>(i)]) << i;
    }
    EXPECT_EQ(window->embedded.itemCount, 1);
}

TEST_F(UnitPilotSelectTest, AShortCrewEndsWhereTheChainEnds) {
    KZT_UIT_UnitPilotSelect* window = OpenFor(CrewSquad(2));
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->itemCount, 3);
    EXPECT_EQ(static_cast<const PilotRingEntry*>(window->items[2])->pilot, pilots_[2]);
    // A unit alone lists its own pilot.
    KZT_TagCoordSet alone;
    alone.tag = Place(Make(ruletest::kPilotB, 0x00400000), 0, 5, 5);
    void* rows[kListItemCapacity] = {};
    window->link = alone;
    EXPECT_EQ(ListUnitCrewForSelect(window, rows, nullptr), 1);
}

TEST_F(UnitPilotSelectTest, ASquadThatHasActedIsShownButCannotBeChosen) {
    TagDun* tag = CrewSquad(1);
    tag->State().stateFlags |= 0x1000;
    KZT_UIT_UnitPilotSelect* window = OpenFor(tag);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->embedded.itemCount, 1);
    EXPECT_NE(window->embedded.itemFlags[0] & kListItemDisabled, 0u);
    Frame(Bit(dialoginput::kOk));
    EXPECT_EQ(Cues(), (std::vector<int>{dialoginput::kCueRefuse}));
    EXPECT_EQ(window->chosenCounter, 0);
    EXPECT_TRUE(Listed(window));
}

TEST_F(UnitPilotSelectTest, OkMovesToThePilotsAndCancelReturnsToTheRobot) {
    KZT_UIT_UnitPilotSelect* window = OpenFor(CrewSquad(1));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->embedded.drawTemplate, nullptr);
    EXPECT_NE(window->stateFlags & kTaskInputOff, 0);

    Frame(Bit(dialoginput::kOk));
    EXPECT_EQ(Cues(), (std::vector<int>{dialoginput::kCueDecide}));
    EXPECT_EQ(window->chosenCounter, 1);
    // The press that chose the robot opened nothing in the pilot pane.
    EXPECT_EQ(GetMapTaskMng().FindTaskByKind(kSpiritWindowTask), nullptr);
    Frame();
    EXPECT_EQ(window->embedded.drawTemplate, &window->dimmed);
    EXPECT_NE(window->embedded.stateFlags & kTaskInputOff, 0);
    EXPECT_EQ(window->stateFlags & kTaskInputOff, 0);

    Frame(Bit(dialoginput::kCancel));
    EXPECT_EQ(Cues(), (std::vector<int>{dialoginput::kCueCancel}));
    EXPECT_EQ(window->chosenCounter, 0);
    EXPECT_TRUE(Listed(window));
    Frame();
    EXPECT_EQ(window->embedded.stateFlags & kTaskInputOff, 0);

    // The robot pane has no cancel of its own: the list family's closes the window and wakes the free cursor.
    Frame(Bit(dialoginput::kCancel));
    Frame();
    EXPECT_FALSE(Listed(window));
    EXPECT_EQ(Root()->stateFlags & kTaskSuspended, 0);
}

TEST_F(UnitPilotSelectTest, OkOnAPilotOpensItsSpiritCommandsBehindWhichBothWait) {
    TagDun* tag = CrewSquad(2);
    KZT_UIT_UnitPilotSelect* window = OpenFor(tag);
    ASSERT_NE(window, nullptr);
    Frame(Bit(dialoginput::kOk));
    Frame(Bit(dialoginput::kDown));
    Cues();
    Frame(Bit(dialoginput::kOk));
    auto* spirit = dynamic_cast<KZT_UIT_Com_Spirit*>(GetMapTaskMng().FindTaskByKind(kSpiritWindowTask));
    ASSERT_NE(spirit, nullptr);
    EXPECT_EQ(spirit->parent, window);
    EXPECT_EQ(spirit->link.tag, tag);
    EXPECT_EQ(spirit->crewPage, 1) << "the chosen pilot's page of the crew";
    EXPECT_EQ(spirit->row, 0) << "no command preselected";
    EXPECT_EQ(spirit->contextFlags & 1, 1) << "the caller flag";
    EXPECT_EQ(window->stateFlags & kTaskSuspended, kTaskSuspended);
    EXPECT_EQ(Root()->stateFlags & kTaskSuspended, kTaskSuspended);
    EXPECT_EQ(Cues(), (std::vector<int>{dialoginput::kCueDecide}));
}

}  // namespace
