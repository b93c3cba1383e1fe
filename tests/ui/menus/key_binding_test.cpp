// The key binding windows with synthetic keyboard and mouse states: what the capture dialog takes, confirm and
// cancel, the list's resets, its pointer paging and the save on leaving.
#include "ui/menus/key_binding.h"

#include "app/input/input_actions.h"
#include "app/input/keyboard_device.h"
#include "ui/providers/save_operations.h"
#include "support/save_slots.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/menus/menu_fixture.h"
#include "support/worker_wait.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <thread>
#include <vector>

namespace menutest {
namespace {

using namespace dialoginput;

// Drives the capture dialog, the action list and its paging cursor by writing into the global
// keyboard and mouse states, then running one update at a time. SetUp resets those states, the
// bindings and the save storage, because they outlive a test, and opens a suspended parent task. A
// test opens a window, sets the input for one frame and calls Step, which updates the window and
// then wipes the input. Results are read from the window, the input manager's bindings and the
// parent's flags and events.
class KeyBindingTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        ResetKeyboard();
        GetInputManager().actions = kDefaultInputActions;
        testsupport::UseEmptySaveStorage();
        parent = TaskFixture::Open("P");
        // Suspended from the start, so that a cleared flag later proves the closing window resumed
        // its parent.
        parent->AddStateFlags(kTaskSuspended);
    }
    // Bindings and storage are put back here too, since the tests rebind actions and one writes a
    // key file.
    void TearDown() override {
        ResetKeyboard();
        GetInputManager().actions = kDefaultInputActions;
        GetMouseState().wheel = 0;
        GetMouseState().buttonsHeld = 0;
        testsupport::UseEmptySaveStorage();
        MenuFixture::TearDown();
    }
    static void ResetKeyboard() {
        KeyboardDevice& keyboard = GetKeyboardDevice();
        keyboard.keyHeld.fill(0);
        keyboard.keyPressed.fill(0);
        keyboard.anyKeyPressed = 0;
    }
    // Keys held this frame, the last of them pressed now.
    static void Keys(std::initializer_list<int> codes) {
        KeyboardDevice& keyboard = GetKeyboardDevice();
        int last = 0;
        // The comma keeps both assignments in the loop body, so `last` follows the list: {119,
        // 124} holds both codes but presses only 124. An empty list would press code 0.
        for (const int code : codes) keyboard.keyHeld[static_cast<std::size_t>(code)] = 1, last = code;
        keyboard.keyPressed[static_cast<std::size_t>(last)] = 1;
        keyboard.anyKeyPressed = 1;
    }
    KZT_UIT_KeyBinding* OpenCapture(int32_t action) {
        auto* window = static_cast<KZT_UIT_KeyBinding*>(OpenUITask(manager, kKeyBindingTask, &action, nullptr));
        // The parent is attached only after the open call, so code running during opening can't
        // rely on this link.
        if (window != nullptr) window->parent = parent;
        return window;
    }
    KZT_UIT_KeybindManager* OpenList() {
        auto* list = static_cast<KZT_UIT_KeybindManager*>(OpenUITask(manager, kKeybindManagerTask, nullptr, nullptr));
        if (list != nullptr) list->parent = parent;
        return list;
    }
    template <typename Window>
    int Step(Window* window) {
        const int result = window->Update(0);
        ResetKeyboard();
        ClearInput();
        GetMouseState().wheel = 0;
        GetMouseState().buttonsHeld = 0;
        return result;
    }

    uitasktest::ScriptedTask* parent = nullptr;
};

TEST_F(KeyBindingTest, TheCaptureTakesModifiersFirstAndNeverTheExcludedKeys) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        int wheel;
        int32_t first, second;
    };
    const Case cases[] = {
        {"left Shift with Tab", {120, 81}, 0, 120, 0},
        {"Tab alone", {81}, 0, 81, 0},
        {"left Ctrl with right Alt", {119, 124}, 0, 119, 124},
        {"right Shift with A", {123, 30}, 0, 123, 30},
        {"F12 and Pause", {78, 138}, 0, 0, 0},
        {"left Ctrl, A and a wheel step down", {119, 30}, -1, 119, 28},
        {"a wheel step up alone", {}, 1, 29, 0},
    };
    // One window serves all the cases, so each must replace the last capture: F12 with Pause has
    // to turn 123, 30 back into 0, 0.
    KZT_UIT_KeyBinding* window = OpenCapture(kActionMarker);
    ASSERT_NE(window, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The codes are only held, not marked as pressed, so the capture must work from the held
        // keys. With Ctrl, A and the wheel together, the modifier takes the first slot and the
        // wheel's 28 wins the second over A's 30.
        for (const int code : c.keys) GetKeyboardDevice().keyHeld[static_cast<std::size_t>(code)] = 1;
        if (!c.keys.empty()) GetKeyboardDevice().anyKeyPressed = 1;
        GetMouseState().wheel = c.wheel;
        EXPECT_EQ(Step(window), 0);
        EXPECT_EQ(window->captured[0], c.first);
        EXPECT_EQ(window->captured[1], c.second);
    }
    // A held middle button is taken as a mouse code; the left one never is.
    GetMouseState().buttonsPressed = 0b11;
    GetMouseState().buttonsHeld = 0b11;
    Step(window);
    EXPECT_EQ(window->captured[0], 12);
}

TEST_F(KeyBindingTest, ReturnConfirmsTheCapturedPairAndEscapeKeepsTheBinding) {
    KZT_UIT_KeyBinding* window = OpenCapture(kActionMarker);
    int32_t key = -1, modifier = -1;
    GetInputManager().GetKeyboardBinding(kActionMarker, key, modifier);
    // Before any input the dialog shows the action's present binding.
    EXPECT_EQ(window->captured[0], key);
    EXPECT_EQ(window->captured[1], modifier);
    Keys({119, 124});
    Step(window);
    // Step has already released the pair, so Enter arrives alone and must confirm what the earlier
    // frame captured.
    Keys({kInputCodeEnter});
    EXPECT_EQ(Step(window), 1);
    GetInputManager().GetKeyboardBinding(kActionMarker, key, modifier);
    EXPECT_EQ(key, 119);
    EXPECT_EQ(modifier, 124);
    EXPECT_EQ(parent->stateFlags & kTaskSuspended, 0);
    // Escape: no change, though a pair was captured.
    parent->AddStateFlags(kTaskSuspended);
    // A fresh window for the same action; the pair confirmed above is now the binding that Escape
    // has to preserve.
    window = OpenCapture(kActionMarker);
    Keys({30});
    Step(window);
    EXPECT_EQ(window->captured[0], 30);
    Keys({kInputCodeEscape});
    EXPECT_EQ(Step(window), 1);
    GetInputManager().GetKeyboardBinding(kActionMarker, key, modifier);
    EXPECT_EQ(key, 119);
    EXPECT_EQ(parent->stateFlags & kTaskSuspended, 0);
}

TEST_F(KeyBindingTest, TheListHidesFourActionsAndResetsOneOrAllToTheirDefaults) {
    EXPECT_EQ(ListedKeyActionCount(), 43);
    EXPECT_EQ(ListedKeyAction(0), 1);    // "Ok" is hidden
    EXPECT_EQ(ListedKeyAction(27), 29);  // the second "Help" too
    // Index 42 gives action 44, so two hidden actions lie below it and the other two above.
    EXPECT_EQ(ListedKeyAction(42), 44);
    EXPECT_EQ(ListedKeyAction(43), -1);
    KZT_UIT_KeybindManager* list = OpenList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->cursor.pageCount, 5);
    InputManager& input = GetInputManager();
    // Rows 0 and 46 are changed although the list doesn't show them, to prove that the full reset
    // reaches hidden actions as well.
    for (const int row : {0, 1, 2, 46}) input.SetKeyboardBinding(row, 200, 0);
    list->cursor.SetIndex(1);  // action 2
    Press(kSpecial1);
    Step(list);
    int32_t key = 0, modifier = 0;
    input.GetKeyboardBinding(2, key, modifier);
    EXPECT_EQ(key, static_cast<int32_t>(kDefaultInputActions[2].keys[0][0]));
    // Action 1 still holds 200, so the single reset touched only the row under the cursor.
    input.GetKeyboardBinding(1, key, modifier);
    EXPECT_EQ(key, 200);
    Press(kActionSpecial2);
    Step(list);
    for (const int row : {0, 1, 46}) {
        input.GetKeyboardBinding(row, key, modifier);
        EXPECT_EQ(key, static_cast<int32_t>(kDefaultInputActions[row].keys[0][0])) << row;
    }
}

TEST_F(KeyBindingTest, DecideOpensTheCaptureForTheListedActionUnderTheCursor) {
    KZT_UIT_KeybindManager* list = OpenList();
    list->cursor.SetIndex(12);
    Press(kOk);
    Step(list);
    auto* capture = static_cast<KZT_UIT_KeyBinding*>(manager.FindTaskByKind(kKeyBindingTask));
    ASSERT_NE(capture, nullptr);
    // The capture must receive the action number, not the list index, as the two differ once
    // hidden actions are skipped.
    EXPECT_EQ(capture->actionRow, ListedKeyAction(12));
    EXPECT_EQ(capture->parent, list);
    EXPECT_EQ(list->stateFlags & kTaskSuspended, kTaskSuspended);
}

TEST_F(KeyBindingTest, AClickBelowTheRowsOfAShortLastPageSelectsNothing) {
    PagedListCursor cursor{};
    cursor.Init(0, 43, 10, 0, 4);  // the last page holds three rows
    const auto point = [](float x, float y) {
        // Turns -1..1 coordinates into pixels of a 1920 x 1080 screen, one pixel further in to
        // stay off the edge: x = 0 gives 961.
        Point((x + 1.0f) * 960.0f + 1.0f, (y + 1.0f) * 540.0f + 1.0f, true);
    };
    point(0.0f, -0.55f + 5 * 0.132f + 0.01f);
    EXPECT_EQ(cursor.HandlePointer(-0.77f, -0.55f, 1.54f, 0.132f, true, 2), 0);
    EXPECT_EQ(cursor.row, 0);
    point(0.0f, -0.55f + 2 * 0.132f + 0.01f);
    EXPECT_EQ(cursor.HandlePointer(-0.77f, -0.55f, 1.54f, 0.132f, true, 2), 1);
    EXPECT_EQ(cursor.row, 2);
    // The previous-page arrow of kind 2 pages back, keeping the row; no arrow past the first page.
    point(0.58f, -0.66f);
    // Paging returns 0 like a miss; only a click on a filled row returns 1.
    EXPECT_EQ(cursor.HandlePointer(-0.77f, -0.55f, 1.54f, 0.132f, true, 2), 0);
    EXPECT_EQ(cursor.page, 3);
    EXPECT_EQ(cursor.row, 2);
    // The wheel pages down, but the row stays inside the list.
    ClearInput();
    // Row 7 fits a full page of ten, but the last page ends at index 42, which is row 2.
    cursor.row = 7;
    GetMouseState().wheel = -1;
    cursor.HandlePointer(-0.77f, -0.55f, 1.54f, 0.132f, true, 2);
    GetMouseState().wheel = 0;
    EXPECT_EQ(cursor.page, 4);
    EXPECT_EQ(cursor.row, 2);
}

TEST_F(KeyBindingTest, LeavingSavesAndTheListClosesWhenTheSaveEnds) {
    KZT_UIT_KeybindManager* list = OpenList();
    Press(kCancel);
    // Cancel only starts the save; the list stays open and returns 0 while it runs.
    EXPECT_EQ(Step(list), 0);
    EXPECT_TRUE(IsSaveOperationRunning());
    uitasktest::Events().clear();
    int result = 0;
    // The lambda keeps the last result, so the value that ended the wait can be checked
    // afterwards.
    testsupport::StepUntil([&] { return (result = Step(list)) != 0; });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(PollSaveOperation(), 1);
    EXPECT_THAT(uitasktest::Events(), testing::Contains("P message 0 35 0"));
    EXPECT_EQ(parent->stateFlags & kTaskSuspended, 0);
    // The storage root now holds the key file: entry 0 names action 0.
    std::ifstream in(testsupport::SaveSlotFolder("") + "/KEYS.BIN", std::ios::binary);
    // Braces make this a variable; with parentheses the line could be parsed as a function
    // declaration.
    const std::vector<char> keys{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Stops the test on a wrong size, before the fixed indexes below read past the end.
    ASSERT_EQ(keys.size(), 1024u);
    EXPECT_EQ(keys[3], 0);
    EXPECT_EQ(keys[6], 1);
}

}  // namespace
}  // namespace menutest
