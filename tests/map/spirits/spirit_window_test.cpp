// The spirit command window over real squads: the input of each layout in its test order, the pointer zones, the
// marks (Cancel asks, Ok executes them all), the six-pilot crew grid and the preselection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/input/input_actions.h"
#include "map/spirit_window.h"
#include "map/spirits/map_list_cache.h"
#include "map/spirits/spirit_others_confirm.h"
#include "map/spirits/spirit_window_world.h"
#include "map/windows/map_anim_waits.h"
#include "rules/spirits/spirit_kinds.h"
#include "ui/dialogs/confirm_dialogs.h"

namespace {

using rask::mt::TagDun;
using namespace spirittest;

constexpr int kResultList = 28;

struct InputCase {
    const char* name;
    std::vector<int> pressed;
    int32_t row;
    int32_t focus;
    int32_t layout;
    bool marked;
    std::vector<int> cues;
    int openedKind;  // a child task of that kind is listed afterwards (0: none)
};

class SpiritWindowTest : public SpiritWindowWorld {
protected:
    // The squad with three self commands, and a pilot elsewhere whose ally command would heal it (others list).
    TagDun* ThreeCommands(bool withOthers) {
        TagDun* tag = Squad(0, 2, 2, withOthers);
        GiveSlots(tag, 50, {{kFervor, 10}, {kSoul, 10}, {kPhaseStep, 10}});
        if (withOthers) GiveSlots(Squad(1, 8, 8), 50, {{kPatch, 20}});
        return tag;
    }
    void RunCases(const std::vector<InputCase>& cases, TagDun* tag, int32_t layout, int32_t focus, int32_t row) {
        for (const InputCase& c : cases) {
            SCOPED_TRACE(c.name);
            CloseAllUITasks();
            KZT_UIT_Com_Spirit* window = OpenWindow(tag, layout);
            ASSERT_NE(window, nullptr);
            Frame();  // opened this frame: it first runs in the next
            window->focusArea = focus;
            window->row = row;
            InputManager& input = GetInputManager();
            for (int action : c.pressed) {
                input.triggered |= uint64_t{1} << action;
                input.repeated |= uint64_t{1} << action;
            }
            Frame();
            EXPECT_EQ(window->row, c.row);
            EXPECT_EQ(window->focusArea, c.focus);
            EXPECT_EQ(window->layoutMode, c.layout);
            EXPECT_EQ(HasSpiritMarks(), c.marked);
            EXPECT_EQ(Cues(), c.cues);
            if (c.openedKind != 0) {
                EXPECT_NE(Listed(c.openedKind), nullptr);
                EXPECT_TRUE(window->IsSuspended());
            } else {
                EXPECT_FALSE(window->IsSuspended());
            }
        }
    }
};

TEST_F(SpiritWindowTest, SingleLayoutCommandListServesTheFirstActionInItsOrder) {
    TagDun* tag = ThreeCommands(false);
    const std::vector<InputCase> cases = {
        {"Special1 before Up", {kActionSpecial1, kActionUp}, 0, 0, 0, true, {kDecide}, 0},
        {"Up before Down: wraps", {kActionDown, kActionUp}, 2, 0, 0, false, {kCursor}, 0},
        {"Down before Left", {kActionLeft, kActionDown}, 1, 0, 0, false, {kCursor}, 0},
        {"Left without others stays", {kActionStart, kActionLeft}, 0, 0, 0, false, {kCursor}, 0},
        {"Next with one pilot: no page", {kActionNext}, 0, 0, 0, false, {}, 0},
        {"Start before Ok", {kActionOk, kActionStart}, 0, 0, 1, false, {kCursor}, 0},
        {"Ok executes the command", {kActionHelp, kActionOk}, 0, 0, 0, false, {}, kTagAnimationWaitTask},
    };
    RunCases(cases, tag, kSpiritLayoutSingle, 0, 0);
}

TEST_F(SpiritWindowTest, SingleLayoutOthersListServesTheFirstActionInItsOrder) {
    TagDun* tag = ThreeCommands(true);
    const std::vector<InputCase> cases = {
        {"Up with one code", {kActionUp, kActionOk}, 0, 1, 0, false, {kCursor}, 0},
        {"Right back to the command list", {kActionRight, kActionOk}, 0, 0, 0, false, {kCursor}, 0},
        {"Ok before Start: the casters", {kActionStart, kActionOk}, 0, 1, 0, false, {kDecide}, kResultList},
        {"Start", {kActionStart, kActionHelp}, 0, 1, 1, false, {kCursor}, 0},
        {"Special1 is not served here", {kActionSpecial1}, 0, 1, 0, false, {}, 0},
    };
    RunCases(cases, tag, kSpiritLayoutSingle, 1, 0);
    // From the command list "Left" enters the others list while no mark exists.
    const std::vector<InputCase> enter = {
        {"Left enters the others list", {kActionLeft}, 0, 1, 0, false, {kCursor}, 0},
    };
    RunCases(enter, tag, kSpiritLayoutSingle, 0, 2);
}

TEST_F(SpiritWindowTest, CrewGridServesTheFirstActionInItsOrder) {
    TagDun* tag = ThreeCommands(false);
    const std::vector<InputCase> cases = {
        {"Up before Down", {kActionDown, kActionUp}, 2, 0, 1, false, {kCursor}, 0},
        {"Left before Special1: wraps to the last pilot", {kActionSpecial1, kActionLeft}, 0, 0, 1, false, {kCursor},
         0},
        {"Special1 before Start", {kActionStart, kActionSpecial1}, 0, 0, 1, true, {kDecide}, 0},
        {"Start before Ok", {kActionOk, kActionStart}, 0, 0, 0, false, {kCursor}, 0},
        {"Help does nothing", {kActionHelp}, 0, 0, 1, false, {}, 0},
    };
    RunCases(cases, tag, kSpiritLayoutCrewGrid, 0, 0);
}

// The casters layout (opened from the others list over one caster's command for a receiving squad): "Cancel" is
// served before "Ok" and goes back; "Ok", or a click inside the cursor row's zone, asks the others confirmation over
// the receiving squad; a caster who can no longer pay is refused; a click outside the row does nothing.
TEST_F(SpiritWindowTest, CastersLayoutServesCancelBeforeOkAndItsRowZone) {
    TagDun* receiver = Squad(0, 2, 2, true);
    TagDun* healer = Squad(1, 8, 8);
    KZT_TagCoordSet target;
    target.tag = receiver;
    struct Case {
        const char* name;
        std::vector<int> pressed;
        float x = -1, y = -1;  // a click there (the 1920 x 1080 frame) when x >= 0
        int16_t sp = 50;
        std::vector<int> cues;
        bool confirmAsked = false;
        bool windowLeft = true;
    };
    const Case cases[] = {
        {"Cancel before Ok: back", {kActionOk, kActionCancel}, -1, -1, 50, {kCancelCue}, false, false},
        {"Ok asks the confirmation", {kActionOk}, -1, -1, 50, {kDecide}, true},
        {"Ok from a caster short of SP", {kActionOk}, -1, -1, 10, {kRefuse}, false},
        {"a click on the row (u 1.04, v -0.17)", {}, 1000, 450, 50, {kDecide}, true},
        {"a click below the row (v -0.04)", {}, 1000, 520, 50, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CloseAllUITasks();
        GiveSlots(healer, c.sp, {{kPatch, 20}});
        SpiritWindowParams params;
        params.link.tag = healer;
        params.pilot = healer->Unit()->pilot;
        params.target = kPatch;
        params.option = kSpiritLayoutOthersCaster;
        params.targetLink = &target;
        SpiritWindowParams::SetContextFlags(&params, 1);
        auto* window = static_cast<KZT_UIT_Com_Spirit*>(
            OpenUITask(GetMapTaskMng(), kSpiritWindowTask, &params, &params.link));
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(window->layoutMode, kSpiritLayoutOthersCaster);
        Frame();
        Cues();
        if (c.x >= 0) {
            PointerFrame(c.x, c.y, true);
        } else {
            InputManager& input = GetInputManager();
            for (int action : c.pressed) {
                input.triggered |= uint64_t{1} << action;
                input.repeated |= uint64_t{1} << action;
            }
            Frame();
        }
        EXPECT_EQ(Cues(), c.cues);
        EXPECT_EQ(Listed(kSpiritOthersConfirmTask) != nullptr, c.confirmAsked);
        const bool listed = Listed(kSpiritWindowTask) != nullptr;  // "Cancel" ends it within the frame
        EXPECT_EQ(listed, c.windowLeft);
        if (listed) {
            EXPECT_EQ(window->IsSuspended(), c.confirmAsked);
        }
        EXPECT_EQ(healer->Unit()->pilot->data->sp, c.sp) << "nothing is paid before the confirmation";
    }
}

TEST_F(SpiritWindowTest, PointerZonesOfTheSingleLayout) {
    TagDun* tag = ThreeCommands(true);
    KZT_UIT_Com_Spirit* window = OpenWindow(tag);
    Frame();
    // Over command row 1 (u 1.1, v -0.08): the row follows.
    PointerFrame(1056, 497, false);
    EXPECT_EQ(window->row, 1);
    EXPECT_EQ(Cues(), std::vector<int>{kCursor});
    // A key this frame keeps the pointer out.
    GetInputManager().triggered = uint64_t{1} << kActionUp;
    GetInputManager().repeated = uint64_t{1} << kActionUp;
    PointerFrame(1056, 540, false);
    EXPECT_EQ(window->row, 0);
    Cues();
    // Over the others list (u 1.5): focus area 1 and its row 0.
    PointerFrame(1440, 239, false);
    EXPECT_EQ(window->focusArea, 1);
    // A click on command row 2 (v 0.0) brings the focus back and confirms that row.
    PointerFrame(1056, 540, true);
    EXPECT_EQ(window->focusArea, 0);
    EXPECT_EQ(window->row, 2);
    EXPECT_NE(Listed(kTagAnimationWaitTask), nullptr);
    EXPECT_EQ(GetCastCode(0), kPhaseStep);
}

TEST_F(SpiritWindowTest, PointerOnTheSixPilotCrewGrid) {
    // Six pilots in one robot: the grid has rows of four, so pilots 4 and 5 sit in the second row.
    std::vector<vela::mt::Coordinator*> crew;
    for (int n = 0; n < 6; ++n) {
        crew.push_back(MakeUnit(kPilots[n], contentkit::kDemoCrewRobotId, 4, 4));
        ASSERT_NE(crew.back(), nullptr);
        GiveSlots(crew.back()->pilot, 50, {{kFervor, 10}, {kSoul, 10}});
    }
    auto* relations = vela::mt::PilotRelationInfo::Instance();
    ASSERT_NE(relations->AddEntry(crew[0]), nullptr);
    for (int n = 1; n < 6; ++n) ASSERT_TRUE(relations->AddSubUnit(crew[0], crew[n]));
    TagDun* tag = world_.PutInSquad(crew[0], 1, 30);
    tag->SetMapXY(4, 4);
    tag->State().stateFlags |= 0xCu;
    KZT_UIT_Com_Spirit* window = OpenWindow(tag, kSpiritLayoutCrewGrid);
    ASSERT_EQ(GetCrewCount(0), 6);
    EXPECT_EQ(SpiritCrewGridCell(3).column, 3);
    EXPECT_EQ(SpiritCrewGridCell(4).row, 1);
    EXPECT_EQ(SpiritCrewGridCell(5).column, 1);
    window->smallCell[0] = 0.3f;  // the crew cell of the skin
    window->smallCell[1] = 0.6f;
    Frame();
    struct Case {
        float x, y;
        int32_t page;
    };
    // u = x / 960 - 1: column c spans (0.3 c - 0.95, 0.3 (c + 1) - 0.95); v = y / 540 - 1: row r from 0.6 r - 0.82.
    const Case cases[] = {{480, 270, 1}, {480, 540, 5}, {200, 540, 4}, {1000, 270, 3}, {200, 270, 0}};
    for (const Case& c : cases) {
        PointerFrame(c.x, c.y, false);
        EXPECT_EQ(window->crewPage, c.page) << c.x << ", " << c.y;
    }
    // "Right" from the last pilot wraps to the first (no others).
    window->crewPage = 5;
    Frame({kActionRight});
    EXPECT_EQ(window->crewPage, 0);
    Frame({kActionLeft});
    EXPECT_EQ(window->crewPage, 5);
    EXPECT_EQ(GetSpiritEntryCode(0, 5, 1), kSoul);
}

TEST_F(SpiritWindowTest, WithMarksCancelAsksAndOkExecutesEveryMark) {
    TagDun* tag = ThreeCommands(true);
    PilotObject* pilot = tag->Unit()->pilot;
    KZT_UIT_Com_Spirit* window = OpenWindow(tag);
    Frame();
    Frame({kActionSpecial1});
    ASSERT_TRUE(HasSpiritMarks());
    Cues();
    // The others list cannot be entered while a mark exists.
    Frame({kActionLeft});
    EXPECT_EQ(window->focusArea, 0);
    EXPECT_EQ(Cues(), std::vector<int>{kCursor});
    // Cancel asks first; the window and its marks stay.
    Frame({kActionCancel});
    auto* dialog = static_cast<KZT_UIT_ConfirmDialog*>(Listed(kConfirmDialogTask));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->yes, &OnSpiritWindowClearConfirmed);
    EXPECT_EQ(dialog->parent, window);
    EXPECT_EQ(Cues(), std::vector<int>{kCancelCue});
    EXPECT_TRUE(HasSpiritMarks());
    EXPECT_NE(window->stateFlags & kTaskInputOff, 0);
    // "No": the dialog goes, the window takes input again with its mark.
    KZT_UITask::NotifyParent(dialog, kTaskCloseToFocus);
    dialog->AddStateFlags(kTaskCloseRequest);
    Frame();
    EXPECT_TRUE(HasSpiritMarks());
    // Ok on another row executes the mark, not the row.
    window->row = 2;
    Frame({kActionOk});
    ASSERT_NE(Listed(kTagAnimationWaitTask), nullptr);
    ASSERT_EQ(GetCastCount(), 1);
    EXPECT_EQ(GetCastCode(0), kFervor);
    EXPECT_TRUE(RunUntilGone(kTagAnimationWaitTask));
    EXPECT_EQ(pilot->data->sp, 40);
    EXPECT_TRUE(TestSpiritFlag(pilot->data->activeSpiritFlags, kFervor));
    EXPECT_FALSE(TestSpiritFlag(pilot->data->activeSpiritFlags, kPhaseStep));
}

TEST_F(SpiritWindowTest, YesToTheClearQuestionDropsTheMarksAndCloses) {
    TagDun* tag = ThreeCommands(false);
    KZT_UIT_Com_Spirit* window = OpenWindow(tag);
    Frame();
    Frame({kActionSpecial1});
    ASSERT_EQ(GetCrewPlanSp(0, 0), 40);
    Frame({kActionCancel});
    KZT_UITask* dialog = Listed(kConfirmDialogTask);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(OnSpiritWindowClearConfirmed(dialog), 1);
    EXPECT_FALSE(HasSpiritMarks());
    EXPECT_EQ(GetCrewPlanSp(0, 0), 50);
    EXPECT_NE(window->stateFlags & kTaskCloseRequest, 0);
    Frame();
    Frame();
    EXPECT_EQ(Listed(kSpiritWindowTask), nullptr);
}

TEST_F(SpiritWindowTest, PreselectionPlacesTheCursorOnThePilotAndItsCode) {
    TagDun* tag = CrewSquad(20, 3, 3);
    GiveSlots(tag->Unit()->pilot, 50, {{kFervor, 10}});
    GiveSlots(crewSub_->pilot, 50, {{kFervor, 10}, {kSoul, 10}, {kPhaseStep, 10}});
    struct Case {
        PilotObject* pilot;
        int32_t code;
        int32_t page;
        int32_t row;
    };
    const Case cases[] = {
        {crewSub_->pilot, kPhaseStep, 1, 2},
        {crewSub_->pilot, kTrueAim, 1, 0},  // a code the pilot lacks leaves the row at 0
        {tag->Unit()->pilot, kFervor, 0, 0},
        {nullptr, kSoul, 0, 0},
    };
    for (const Case& c : cases) {
        CloseAllUITasks();
        KZT_UIT_Com_Spirit* window = OpenWindow(tag, kSpiritLayoutSingle, c.pilot, c.code);
        EXPECT_EQ(window->crewPage, c.page) << c.code;
        EXPECT_EQ(window->row, c.row) << c.code;
    }
}

TEST_F(SpiritWindowTest, ContextFlagsFromTheOpenWindows) {
    TagDun* tag = Squad(0, 2, 2);
    SpiritWindowParams params;
    params.link.tag = tag;
    SpiritWindowParams::SetContextFlags(&params, 1);
    EXPECT_EQ(params.contextFlags, kSpiritContextOnMap);
    tag->State().stateFlags &= ~0x18u;  // no action left
    SpiritWindowParams::SetContextFlags(&params, 0);
    EXPECT_EQ(params.contextFlags, kSpiritContextNotActed);
    SpiritWindowParams::SetContextFlags(nullptr, 1);
}

}  // namespace
