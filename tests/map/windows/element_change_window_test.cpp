// The element change window on the map task manager with scripted input, over an element service the test gives
// options (the data model's has none): the candidate refill, the two lists' focus, row 0, the confirmed exchange
// with its hook, effect and menu rebuild, and the window of a unit without options.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "data/squads/tag_dun.h"
#include "map/windows/element_change_window.h"
#include "map/windows/map_anim_waits.h"
#include "map/windows/command_window_world.h"
#include "data/event_manager.h"
#include "support/running_event.h"
#include "data/providers/command_menu_row.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/exec_tasks.h"
#include "ui/task_manager.h"

namespace {

using mapwindowtest::Bit;
using rask::mt::TagDun;
using vela::mt::Coordinator;

// The options the fake service offers: the unit that may change, its two elements and their candidates.
struct ElementOptions {
    // While this is null, no unit can change, because FakeCanChange also refuses a null argument.
    Coordinator* unit = nullptr;
    Coordinator* first = nullptr;
    Coordinator* second = nullptr;
    // Appended in this order to the service's list, so index 2 here is row 2 of the window's
    // candidate list.
    std::vector<Coordinator*> firstCandidates;
    std::vector<Coordinator*> secondCandidates;
};
// Global because the service is a table of plain function pointers, which cannot carry a fixture;
// SetUp resets it for each test.
ElementOptions g_options;
std::vector<std::pair<int32_t, int32_t>> g_hookCalls;

// Matches by address, not by id. The null check matters when g_options.unit is null too: without
// it, a null unit would count as changeable.
bool FakeCanChange(const Coordinator* unit) { return unit != nullptr && unit == g_options.unit; }
// Returns false with info untouched for a unit that may not change; otherwise gives both elements,
// the robot ids 1 and 2, and the candidates in the order the test listed them.
bool FakePrepare(const Coordinator* unit, vela::mt::ElementChangeInfo& info) {
    if (!FakeCanChange(unit)) return false;
    info.first = g_options.first;
    info.second = g_options.second;
    info.firstRobotId = 1;
    info.secondRobotId = 2;
    for (Coordinator* candidate : g_options.firstCandidates) info.firstUnits.Append(candidate);
    for (Coordinator* candidate : g_options.secondCandidates) info.secondUnits.Append(candidate);
    return true;
}
// Records the arguments and reports success, so a test can tell a confirmed change from a refused
// or cancelled one by the number of calls.
bool FakeHook(int32_t element, int32_t pilotId) {
    g_hookCalls.emplace_back(element, pilotId);
    return true;
}
constexpr ElementChangeService kFakeElements{FakeCanChange, FakePrepare, FakeHook};

std::vector<int> g_elementFx;
// Records which effect was asked for and plays nothing; each start gives the same handle, 0.
int ElementFxStart(int id, int, float, float, float) {
    g_elementFx.push_back(id);
    return 0;
}
// The state is 0 for any handle and the layer is never busy, so a task waiting on the effect is
// not held up by real playback.
int ElementFxState(int) { return 0; }
bool ElementFxBusy() { return false; }
constexpr AnimWaitEffectLayer kElementFx{ElementFxStart, ElementFxState, ElementFxBusy};

// Puts the fake element service and the fake effect layer under the command window world, with one
// squad whose unit has two elements: three candidates for the first, two for the second. The
// different counts let a test see which element's list is showing.
class ElementChangeWindowTest : public mapwindowtest::CommandWindowWorld {
protected:
    void SetUp() override {
        CommandWindowWorld::SetUp();
        SetElementChangeService(&kFakeElements);
        SetAnimWaitEffectLayer(&kElementFx);
        g_hookCalls.clear();
        g_elementFx.clear();
        // The candidate vectors are filled with push_back below, so without this reset they would
        // still hold the pointers of the previous test.
        g_options = ElementOptions{};
        Coordinator* unit = Make(ruletest::kPilotA, 0x00500000);
        squad_ = Place(unit, 0, 4, 4);
        g_options.unit = unit;
        g_options.first = Make(static_cast<int32_t>(0x80200000u), 0x00510000);
        g_options.second = Make(static_cast<int32_t>(0x80210000u), 0x00520000);
        for (int i = 0; i < 3; ++i) {
            // The ids step by 0x10000: 0x80300000, 0x80310000 and 0x80320000.
            g_options.firstCandidates.push_back(
                Make(static_cast<int32_t>(0x80300000u + (static_cast<uint32_t>(i) << 16)), 0x00510000));
        }
        for (int i = 0; i < 2; ++i) {
            // Gives 0x80400000 and 0x80410000; the second is the pilot id the confirmed change
            // must hand to the hook.
            g_options.secondCandidates.push_back(
                Make(static_cast<int32_t>(0x80400000u + (static_cast<uint32_t>(i) << 16)), 0x00520000));
        }
    }
    void TearDown() override {
        // Null takes the fake out again, which puts the data model's own service back in use for
        // later tests.
        SetElementChangeService(nullptr);
        SetAnimWaitEffectLayer(nullptr);
        CommandWindowWorld::TearDown();
    }


    // No command item opens the window: it is opened directly over `parent` (the free cursor by default).
    KZT_UIT_Cmd_ElementChange* OpenWindow(KZT_UITask* parent = nullptr) {
        ListDialogOpenParams params{kElementCandidateListId, nullptr, kElementListId, 0};
        KZT_TagCoordSet link;
        link.tag = squad_;
        auto* window = dynamic_cast<KZT_UIT_Cmd_ElementChange*>(
            OpenUITask(GetMapTaskMng(), kElementChangeTask, &params, &link));
        EXPECT_NE(window, nullptr);
        if (window == nullptr) return nullptr;
        // The opener sets the parent and suspends it by hand, so that input goes to the window;
        // closing the window has to lift the flag again.
        window->parent = parent != nullptr ? parent : Root();
        window->parent->AddStateFlags(kTaskSuspended);
        // Two frames bring the window up before a test sends input, and the cues played so far are
        // dropped so that later checks see only their own.
        Frame();
        Frame();
        Cues();
        return window;
    }
    // The cast is unchecked: row must be below itemCount, and the items must be PilotRingEntry
    // objects, as they are in this window.
    static Coordinator* CandidateUnit(const KZT_UIT_Cmd_ElementChange* window, int row) {
        return static_cast<const PilotRingEntry*>(window->items[row])->unit;
    }

    TagDun* squad_ = nullptr;
};

TEST_F(ElementChangeWindowTest, MovingTheElementCursorRefillsTheCandidatesFromRowZero) {
    KZT_UIT_Cmd_ElementChange* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->embedded.itemCount, 2);
    ASSERT_EQ(window->itemCount, 3);
    EXPECT_EQ(CandidateUnit(window, 2), g_options.firstCandidates[2]);
    // Row 2 is valid among the first element's three candidates but past the end of the second's
    // two, so the refill must move the cursor back to row 0.
    window->Cursor() = 2;
    Frame(Bit(dialoginput::kDown));
    EXPECT_EQ(window->embedded.Cursor(), 1);
    ASSERT_EQ(window->itemCount, 2);
    EXPECT_EQ(CandidateUnit(window, 1), g_options.secondCandidates[1]);
    EXPECT_EQ(window->Cursor(), 0);
}

// Follows chosenCounter through both stages: OK on the element list raises it to 1 and gives the
// candidates the input, cancel there drops it to 0 with the window still open, and only a second
// cancel closes the window.
TEST_F(ElementChangeWindowTest, TheCandidatesTakeTheInputUntilCancelledAndRowZeroIsRefused) {
    testsupport::RecordingEventChecks events;
    KZT_UIT_Cmd_ElementChange* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    Frame(Bit(dialoginput::kOk));
    EXPECT_EQ(window->chosenCounter, 1);
    EXPECT_EQ(Cues(), (std::vector<int>{dialoginput::kCueDecide}));
    Frame();
    // Row 0 is the present element.
    Frame(Bit(dialoginput::kOk));
    EXPECT_EQ(Cues(), (std::vector<int>{dialoginput::kCueRefuse}));
    EXPECT_TRUE(g_hookCalls.empty());
    Frame(Bit(dialoginput::kCancel));
    EXPECT_EQ(window->chosenCounter, 0);
    EXPECT_EQ(Cues(), (std::vector<int>{dialoginput::kCueCancel}));
    EXPECT_TRUE(Listed(window));
    Frame();
    // The element list's cancel ends the command.
    Frame(Bit(dialoginput::kCancel));
    Frame();
    EXPECT_FALSE(Listed(window));
    EXPECT_TRUE(g_hookCalls.empty());
    EXPECT_EQ(GetCurrentCheckKind(), 0);  // closed without a change
}

// Goes from the key press to the woken menu: the hook is called at once, a wait task then holds
// the window while the effect runs, and after the window has closed the menu stays suspended a
// little longer.
TEST_F(ElementChangeWindowTest, AConfirmedChangeCallsTheHookPlaysEffectNineAndRebuildsTheMenu) {
    testsupport::RecordingEventChecks events;
    CommandMenuOpenParams menuParams{7, nullptr};
    KZT_TagCoordSet link;
    link.tag = squad_;
    KZT_UITask* menu = OpenUITask(GetMapTaskMng(), kCommandMenuTask, &menuParams, &link);
    ASSERT_NE(menu, nullptr);
    menu->parent = Root();
    KZT_UIT_Cmd_ElementChange* window = OpenWindow(menu);
    ASSERT_NE(window, nullptr);
    Frame(Bit(dialoginput::kDown));  // the second element
    Frame(Bit(dialoginput::kOk));
    Frame();
    // Moves to candidate row 1, since row 0 would be refused and the hook not called.
    Frame(Bit(dialoginput::kDown));
    Cues();
    Frame(Bit(dialoginput::kOk));
    ASSERT_EQ(g_hookCalls.size(), 1u);
    EXPECT_EQ(g_hookCalls[0].first, 2);
    // Row 1 of the second element's candidates: 0x80400000 + (1 << 16) = 0x80410000.
    EXPECT_EQ(g_hookCalls[0].second, static_cast<int32_t>(0x80410000u));
    EXPECT_EQ(Cues(), (std::vector<int>{kElementChangeCue}));
    auto* wait = dynamic_cast<KZT_UIT_AnimExec_EndWait*>(GetMapTaskMng().FindTaskByKind(kAnimEndWaitTask));
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->params.animation, kElementChangeEffect);
    // The wait is a child of the window, which is suspended beneath it just as the menu is
    // suspended beneath the window.
    EXPECT_EQ(wait->parent, window);
    EXPECT_EQ(window->stateFlags & kTaskSuspended, kTaskSuspended);
    EXPECT_EQ(menu->stateFlags & kTaskSuspended, kTaskSuspended);

    // The bound of ten frames turns a window that never closes into a failed check below instead
    // of an endless loop.
    for (int i = 0; i < 10 && Listed(window); ++i) Frame();
    EXPECT_EQ(g_elementFx, (std::vector<int>{kElementChangeEffect}));
    EXPECT_FALSE(Listed(window));
    // A completed change leaves this check kind behind, where the cancelled command in the test
    // above leaves 0.
    EXPECT_EQ(GetCurrentCheckKind(), kEventCheckCommandAfter);
    // Two frames on, the menu is awake again.
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_EQ(GetMapTaskMng().FindTaskByKind(kWaitExecTask), nullptr);
    EXPECT_EQ(menu->stateFlags & kTaskSuspended, 0);
}

TEST_F(ElementChangeWindowTest, AUnitWithoutOptionsClosesOnItsFirstUpdate) {
    // With no unit set, FakeCanChange refuses the squad's unit although its elements and
    // candidates are still filled in.
    g_options.unit = nullptr;
    ListDialogOpenParams params{kElementCandidateListId, nullptr, kElementListId, 0};
    KZT_TagCoordSet link;
    link.tag = squad_;
    KZT_UITask* window = OpenUITask(GetMapTaskMng(), kElementChangeTask, &params, &link);
    ASSERT_NE(window, nullptr);
    window->parent = Root();
    Root()->AddStateFlags(kTaskSuspended);
    Frame();
    Frame();
    EXPECT_FALSE(Listed(window));
    EXPECT_EQ(Root()->stateFlags & kTaskSuspended, 0);
    // The data model's own service has no options for any unit.
    SetElementChangeService(nullptr);
    // The unit is made changeable for the fake again, so a second early close can only come from
    // the service now in use.
    g_options.unit = squad_->Unit();
    KZT_UITask* again = OpenUITask(GetMapTaskMng(), kElementChangeTask, &params, &link);
    ASSERT_NE(again, nullptr);
    Frame();
    Frame();
    EXPECT_FALSE(Listed(again));
}

}  // namespace
