// The input manager over synthetic SDL events and fake pads.
#include "support/input_fixture.h"

#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using testsupport::InputFixture;
using testsupport::SetFakeXInput;

constexpr uint16_t kXA = 0x1000, kXB = 0x2000, kXY = 0x8000, kXStart = 0x10, kXLB = 0x100, kXRB = 0x200,
                   kXUp = 0x1;

class InputManagerFrames : public InputFixture {
protected:
    // Plugs XInput pad 0 in at rest and waits for the pad set's probe to find it (at most 41 frames).
    void ConnectPad() {
        SetFakeXInput(0, 0);
        for (int i = 0; i < 41 && GetXInputPadSet().pads[0]->connected == 0; ++i) Frame();
        ASSERT_EQ(GetXInputPadSet().pads[0]->connected, 1);
    }
};

TEST_F(InputManagerFrames, ChordOfAQueriedActionHidesItsKeysFromSingleKeyActions) {
    // Next_Cat_Page was queried in the previous frame: Left Shift + E is its chord and E does not fire Next.
    Frame();
    Manager().IsTriggered(kActionNextCatPage);
    Manager().IsTriggered(kActionNext);
    Key(SDL_SCANCODE_LSHIFT, true);
    Key(SDL_SCANCODE_E, true);
    Frame();
    EXPECT_TRUE(Manager().IsTriggered(kActionNextCatPage));
    EXPECT_TRUE(Manager().IsHeld(kActionNextCatPage));
    EXPECT_FALSE(Manager().IsTriggered(kActionNext));
    EXPECT_FALSE(Manager().IsHeld(kActionNext));
    EXPECT_FALSE(Manager().IsHeld(kActionNextAlly));  // unqueried single-key actions lose E as well
}

TEST_F(InputManagerFrames, ChordInTheFirstFrameOfItsQueriesAlsoFiresTheSingleKey) {
    Key(SDL_SCANCODE_LSHIFT, true);
    Key(SDL_SCANCODE_E, true);
    Frame();
    EXPECT_TRUE(Manager().IsTriggered(kActionNextCatPage));
    EXPECT_TRUE(Manager().IsTriggered(kActionNext));
    // Next frame the chord is known: E is held but Next no longer is.
    Frame();
    EXPECT_TRUE(Manager().IsHeld(kActionNextCatPage));
    EXPECT_FALSE(Manager().IsTriggered(kActionNextCatPage));
    EXPECT_FALSE(Manager().IsHeld(kActionNext));
}

TEST_F(InputManagerFrames, SecondBindingChordIsNotCollected) {
    ConnectPad();
    Frame();
    Manager().IsHeld(kActionNextEnemy);
    Manager().IsHeld(kActionNext);
    Manager().IsHeld(kActionDesc);
    SetFakeXInput(0, kXY | kXRB);
    Frame();
    ASSERT_EQ(Manager().activeFamily, InputDeviceFamily::PadXInput);
    EXPECT_TRUE(Manager().IsTriggered(kActionNextEnemy));  // binding 2: Y + RB
    EXPECT_TRUE(Manager().IsTriggered(kActionNext));       // RB
    EXPECT_TRUE(Manager().IsTriggered(kActionDesc));       // Y
    EXPECT_TRUE(Manager().IsHeld(kActionPadChord));
    EXPECT_FALSE(Manager().IsTriggered(kActionPadChord));
}

TEST_F(InputManagerFrames, HeldActionRepeatsAfterTheDelayAndThenEveryInterval) {
    constexpr double dt = 1.0 / 60.0;
    auto check = [&](const std::vector<double>& times, int triggered, const char* device) {
        EXPECT_EQ(triggered, 1) << device;
        ASSERT_EQ(times.size(), 4u) << device;  // 0, ~0.4, ~0.6, ~0.8 within 0.95 s
        EXPECT_EQ(times[0], 0.0) << device;
        EXPECT_GE(times[1], 0.4 - 1e-6) << device;
        EXPECT_LE(times[1], 0.4 + dt + 1e-6) << device;
        for (int i = 2; i < 4; ++i) {
            EXPECT_GE(times[i] - times[i - 1], 0.2 - dt - 1e-6) << device;
            EXPECT_LE(times[i] - times[i - 1], 0.2 + dt + 1e-6) << device;
        }
    };
    // Times (seconds after the press) of the frames in which Up repeats while held for 0.95 s.
    int triggered = 0;
    auto repeatTimes = [&] {
        std::vector<double> times;
        triggered = 0;
        for (int i = 0; i * dt < 0.95; ++i) {
            Frame(dt);
            if (Manager().IsRepeated(kActionUp)) times.push_back(i * dt);
            if (Manager().IsTriggered(kActionUp)) ++triggered;
            EXPECT_TRUE(Manager().IsHeld(kActionUp));
        }
        return times;
    };
    Key(SDL_SCANCODE_W, true);
    std::vector<double> times = repeatTimes();
    check(times, triggered, "keyboard");

    Key(SDL_SCANCODE_W, false);
    Frame();
    EXPECT_FALSE(Manager().IsHeld(kActionUp));
    EXPECT_EQ(Manager().repeatTimer[kActionUp], 0.0f);

    ConnectPad();
    SetFakeXInput(0, kXUp);
    times = repeatTimes();
    check(times, triggered, "XInput pad");
}

TEST_F(InputManagerFrames, DeviceFamilyFollowsTheLastDeviceUsed) {
    ConnectPad();
    EXPECT_EQ(Manager().activeFamily, InputDeviceFamily::KeyboardMouse);

    // A pad press and a key press in one frame: the pad wins, and the system cursor is hidden.
    SetFakeXInput(0, kXA);
    Key(SDL_SCANCODE_W, true);
    Frame();
    EXPECT_EQ(Manager().activeFamily, InputDeviceFamily::PadXInput);
    EXPECT_NE(Mouse().cursorHideRequests & 0x4u, 0u);
    EXPECT_TRUE(Manager().IsTriggered(kActionCancel));  // A cancels in the stored (Japanese) layout
    EXPECT_FALSE(Manager().IsHeld(kActionUp));          // W belongs to the keyboard family

    // No input: the family stays.
    Frame();
    EXPECT_EQ(Manager().activeFamily, InputDeviceFamily::PadXInput);

    // XInput before PS4.
    auto& ps4 = testsupport::FakePs4Pads();
    ps4[1].connected = 1;
    ps4[1].buttons = kPadButtonCircle;
    SetFakeXInput(0, kXB);
    Frame();
    EXPECT_EQ(Manager().activeFamily, InputDeviceFamily::PadXInput);
    ps4[1].buttons = 0;
    Frame();
    ps4[1].buttons = kPadButtonCircle;
    Frame();
    EXPECT_EQ(Manager().activeFamily, InputDeviceFamily::PadPS4);
    EXPECT_TRUE(Manager().IsTriggered(kActionOk));  // circle confirms on a PS4 pad

    // A key press switches back to the keyboard and shows the cursor (a held pad button would keep the pad).
    ps4[1].buttons = 0;
    Key(SDL_SCANCODE_S, true);
    Frame();
    EXPECT_EQ(Manager().activeFamily, InputDeviceFamily::KeyboardMouse);
    EXPECT_EQ(Mouse().cursorHideRequests & 0x4u, 0u);
    EXPECT_TRUE(Manager().IsTriggered(kActionDown));

    // Mouse input alone counts as keyboard-and-mouse too; a gone pad falls back to it without input.
    ps4[1].buttons = kPadButtonCross;
    Frame();
    ASSERT_EQ(Manager().activeFamily, InputDeviceFamily::PadPS4);
    ps4[1].connected = 0;
    Frame();
    EXPECT_EQ(Manager().activeFamily, InputDeviceFamily::KeyboardMouse);
    SetFakeXInput(0, 0);
    Frame();
    ASSERT_EQ(Manager().activeFamily, InputDeviceFamily::PadXInput);
    Wheel(1);
    Frame();
    EXPECT_EQ(Manager().activeFamily, InputDeviceFamily::KeyboardMouse);
}

TEST_F(InputManagerFrames, SoftResetNeedsTheFullChordWithOnePressThisFrame) {
    ConnectPad();
    Manager().IsTriggered(kActionSoftReset);
    SetFakeXInput(0, kXLB | kXRB);
    Frame();
    EXPECT_FALSE(Manager().IsHeld(kActionSoftReset));
    SetFakeXInput(0, kXLB | kXRB | kXStart);
    Frame();
    EXPECT_TRUE(Manager().IsTriggered(kActionSoftReset));
    Frame();
    EXPECT_TRUE(Manager().IsHeld(kActionSoftReset));
    EXPECT_FALSE(Manager().IsTriggered(kActionSoftReset));

    Key(SDL_SCANCODE_F10, true);
    Frame();
    EXPECT_EQ(Manager().activeFamily, InputDeviceFamily::KeyboardMouse);
    EXPECT_TRUE(Manager().IsTriggered(kActionSoftReset));
}

TEST_F(InputManagerFrames, ShortRightClickCancelsOnReleaseAndALongOneDoesNothing) {
    MouseButton(SDL_BUTTON_RIGHT, true);
    Frame();
    EXPECT_FALSE(Manager().IsTriggered(kActionCancel));
    EXPECT_TRUE(Manager().IsHeld(kActionCancel));
    for (int i = 0; i < 14; ++i) Frame();  // held 0.25 s
    MouseButton(SDL_BUTTON_RIGHT, false);
    Frame();
    EXPECT_TRUE(Manager().IsTriggered(kActionCancel));

    MouseButton(SDL_BUTTON_RIGHT, true);
    bool triggered = false;
    for (int i = 0; i < 21; ++i) {  // held 0.35 s
        Frame();
        triggered |= Manager().IsTriggered(kActionCancel);
    }
    MouseButton(SDL_BUTTON_RIGHT, false);
    Frame();
    triggered |= Manager().IsTriggered(kActionCancel);
    EXPECT_FALSE(triggered);
}

TEST_F(InputManagerFrames, DisabledInputAnswersNothingUntilTheNextFrame) {
    Key(SDL_SCANCODE_RETURN, true);
    Frame();
    ASSERT_TRUE(Manager().IsTriggered(kActionOk));
    Manager().SetEnabled(false);
    EXPECT_FALSE(Manager().IsTriggered(kActionOk));
    EXPECT_FALSE(Manager().IsHeld(kActionOk));
    EXPECT_FALSE(Manager().IsRepeated(kActionOk));
    EXPECT_EQ(Mouse().enabled, 0);
    Frame();
    EXPECT_TRUE(Manager().IsHeld(kActionOk));
    EXPECT_EQ(Mouse().enabled, 1);
}

TEST_F(InputManagerFrames, ConfirmAndCancelSwapOnXInputOnly) {
    InputManager& m = Manager();
    m.SetConfirmCancelSwap(true);
    int32_t first = -1;
    int32_t second = -1;
    m.GetPadBindingXInput(kActionOk, first, second);
    EXPECT_EQ(first, kXA);
    m.GetPadBindingXInput(kActionCancel, first, second);
    EXPECT_EQ(first, kXB);
    m.GetPadBindingXInput(kActionTurbo, first, second);
    EXPECT_EQ(first, kXA);
    m.GetPadBindingXInput(kActionFastFwd, first, second);
    EXPECT_EQ(first, kXRB);
    EXPECT_EQ(second, kXA);
    m.GetPadBindingPS4(kActionOk, first, second);
    EXPECT_EQ(first, static_cast<int32_t>(kPadButtonCircle));
    EXPECT_EQ(m.actions[kActionBacklog].xinput[0][0], 0x4000u);  // other buttons stay

    ConnectPad();
    SetFakeXInput(0, kXA);
    Frame();
    EXPECT_TRUE(m.IsTriggered(kActionOk));
    EXPECT_FALSE(m.IsTriggered(kActionCancel));

    m.SetConfirmCancelSwap(false);
    m.GetPadBindingXInput(kActionFastFwd, first, second);
    EXPECT_EQ(second, kXB);
    m.GetPadBindingXInput(kActionUnitInfo, first, second);
    EXPECT_EQ(first, kXA);
}

TEST_F(InputManagerFrames, WheelScrollsTheRightStickAlongAnEaseOut) {
    // Three notches at once: -2.0 for that frame only.
    Wheel(3);
    Frame();
    EXPECT_EQ(Manager().rightStick.y, -2.0f);
    Frame();
    EXPECT_EQ(Manager().rightStick.y, 0.0f);

    // One notch: from about -0.907 back to 0 over 0.35 s.
    Wheel(1);
    Frame();
    const double first = std::pow(1.0 - (1.0 / 60.0) / 0.35, 2.0);
    EXPECT_NEAR(Manager().rightStick.y, -first, 1e-4);
    float previous = Manager().rightStick.y;
    int frames = 1;
    while (Manager().rightStick.y != 0.0f && frames < 40) {
        Frame();
        ++frames;
        EXPECT_GT(Manager().rightStick.y, previous);
        previous = Manager().rightStick.y;
    }
    EXPECT_GE(frames, 20);
    EXPECT_LE(frames, 22);
    EXPECT_EQ(Manager().wheelEasing, 0);

    // Down notches scroll the other way.
    Wheel(-1);
    Frame();
    EXPECT_NEAR(Manager().rightStick.y, first, 1e-4);
}

TEST_F(InputManagerFrames, KeyboardMovesTheLeftStick) {
    Key(SDL_SCANCODE_W, true);
    Key(SDL_SCANCODE_S, true);
    Key(SDL_SCANCODE_D, true);
    Frame();
    EXPECT_EQ(Manager().leftStick.y, -0.75f);  // Up wins over Down
    EXPECT_EQ(Manager().leftStick.x, 0.75f);
    EXPECT_EQ(Manager().rightStick.x, 0.0f);
}

TEST_F(InputManagerFrames, AnyInputBit) {
    Key(SDL_SCANCODE_Z, true);  // bound to nothing
    Frame();
    EXPECT_TRUE(Manager().IsTriggered(kActionAnyInput));
    Frame();
    EXPECT_TRUE(Manager().IsHeld(kActionAnyInput));
    EXPECT_FALSE(Manager().IsTriggered(kActionAnyInput));
    Key(SDL_SCANCODE_Z, false);

    // On a pad any action held sets it; it triggers when nothing was held the frame before.
    ConnectPad();
    SetFakeXInput(0, kXY);
    Frame();
    EXPECT_TRUE(Manager().IsTriggered(kActionAnyInput));
    SetFakeXInput(0, 0x0080);  // right thumb: no action
    Frame();
    EXPECT_FALSE(Manager().IsHeld(kActionAnyInput));
}

TEST_F(InputManagerFrames, QueryBeyondBit55IsAProgrammingError) {
    EXPECT_NO_THROW(Manager().IsHeld(55));
    try {
        Manager().IsTriggered(56);
        FAIL() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "invalid bitset<N> position");
    }
}

TEST_F(InputManagerFrames, MissingDevicesClearTheSets) {
    Key(SDL_SCANCODE_W, true);
    Frame();
    ASSERT_TRUE(Manager().IsHeld(kActionUp));
    ResetInputDevices();
    GetInputManager().held = 0x5;
    UpdateInput(1.0 / 60.0);  // only the manager exists now
    EXPECT_EQ(GetInputManager().held, 0u);
    EXPECT_FALSE(GetInputManager().IsHeld(kActionOk));
}

struct ChordCall {
    bool ctrl, alt, f9;
};
std::vector<ChordCall> gChordCalls;

TEST_F(InputManagerFrames, EveryFrameHandsTheKeyboardToTheCrashReportChord) {
    gChordCalls.clear();
    SetCrashChordPoll([](bool ctrl, bool alt, bool f9, int64_t) {
        gChordCalls.push_back({ctrl, alt, f9});
        return false;
    });
    Frame();
    Key(SDL_SCANCODE_RCTRL, true);
    Key(SDL_SCANCODE_LALT, true);
    Frame();
    Key(SDL_SCANCODE_F9, true);
    Frame();
    ASSERT_EQ(gChordCalls.size(), 3u);
    EXPECT_FALSE(gChordCalls[0].ctrl || gChordCalls[0].alt || gChordCalls[0].f9);
    EXPECT_TRUE(gChordCalls[1].ctrl && gChordCalls[1].alt && !gChordCalls[1].f9);
    EXPECT_TRUE(gChordCalls[2].ctrl && gChordCalls[2].alt && gChordCalls[2].f9);
}

// ---------------------------------------------------------------------------------------------------------------
// Key bindings

TEST(KeyBindings, ExportThenImportRestoresTheKeyboardBindings) {
    InputManager changed;
    changed.SetKeyboardBinding(kActionUp, 95, 0);            // Up arrow
    changed.SetKeyboardBinding(kActionNextCatPage, 122, 40);  // Right Ctrl + K
    changed.SetKeyboardBinding(kActionOk, 11, 0);            // left mouse button
    std::array<uint8_t, kKeyBindingBlockSize> block{};
    ASSERT_TRUE(changed.ExportKeyBindings(block));
    EXPECT_EQ(block[3 * kActionNextCatPage], kActionNextCatPage);
    EXPECT_EQ(block[3 * kActionNextCatPage + 1], 122);
    EXPECT_EQ(block[3 * kActionNextCatPage + 2], 40);
    std::array<uint8_t, 140> tooSmall{};
    EXPECT_FALSE(changed.ExportKeyBindings(tooSmall));

    InputManager restored;
    restored.ImportKeyBindings(block);
    for (int a = 0; a < kInputActionCount; ++a) {
        int32_t f1 = 0, s1 = 0, f2 = 0, s2 = 0;
        changed.GetKeyboardBinding(a, f1, s1);
        restored.GetKeyboardBinding(a, f2, s2);
        EXPECT_EQ(f1, f2) << "action " << a;
        EXPECT_EQ(s1, s2) << "action " << a;
    }
    // Binding 2 and the pad columns are not part of the block.
    EXPECT_EQ(restored.actions[kActionUp].keys[1][0], 95u);
}

TEST(KeyBindings, DamagedBlocksChangeOnlyWhatTheyCanName) {
    // A block of zeros: only record 0 carries its own index; it clears Ok's binding.
    InputManager zeros;
    std::array<uint8_t, kKeyBindingBlockSize> block{};
    zeros.ImportKeyBindings(block);
    int32_t first = -1, second = -1;
    zeros.GetKeyboardBinding(kActionOk, first, second);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    for (int a = 1; a < kInputActionCount; ++a) {
        const auto i = static_cast<std::size_t>(a);
        EXPECT_EQ(zeros.actions[i].keys[0][0], kDefaultInputActions[i].keys[0][0]) << "action " << a;
    }

    // Codes no key produces give the action its default binding; a wrong index is skipped.
    InputManager m;
    m.SetKeyboardBinding(kActionCancel, 30, 0);
    m.SetKeyboardBinding(kActionUp, 31, 0);
    m.SetKeyboardBinding(kActionDown, 32, 0);
    ASSERT_TRUE(m.ExportKeyBindings(block));
    block[3 * kActionCancel + 1] = 250;  // not an input code
    block[3 * kActionUp + 2] = 20;       // not an input code either
    block[3 * kActionDown] = 99;         // wrong index
    block[3 * kActionDown + 1] = 33;
    m.SetKeyboardBinding(kActionCancel, 40, 0);
    m.SetKeyboardBinding(kActionUp, 41, 0);
    m.SetKeyboardBinding(kActionDown, 42, 0);
    m.ImportKeyBindings(block);
    m.GetKeyboardBinding(kActionCancel, first, second);
    EXPECT_EQ(first, static_cast<int32_t>(kDefaultInputActions[kActionCancel].keys[0][0]));
    m.GetKeyboardBinding(kActionUp, first, second);
    EXPECT_EQ(first, static_cast<int32_t>(kDefaultInputActions[kActionUp].keys[0][0]));
    m.GetKeyboardBinding(kActionDown, first, second);
    EXPECT_EQ(first, 42);

    // A truncated block imports its whole records only.
    InputManager cut;
    cut.ImportKeyBindings(std::span(block).first(3 * kActionUp + 2));
    EXPECT_EQ(cut.actions[kActionCancel].keys[0][0], kDefaultInputActions[kActionCancel].keys[0][0]);
    EXPECT_EQ(cut.actions[kActionOk].keys[0][0], block[1]);
    EXPECT_EQ(cut.actions[kActionUp].keys[0][0], kDefaultInputActions[kActionUp].keys[0][0]);
}

TEST(KeyBindings, GettersAndSettersIgnoreUnknownActions) {
    InputManager m;
    int32_t first = 7, second = 8;
    m.GetKeyboardBinding(47, first, second);
    m.GetPadBindingXInput(-1, first, second);
    m.GetPadBindingPS4(99, first, second);
    EXPECT_EQ(first, 7);
    EXPECT_EQ(second, 8);
    m.SetKeyboardBinding(47, 1, 2);
    m.GetKeyboardBinding(kActionSoftReset, first, second);
    EXPECT_EQ(first, 76);  // F10
    EXPECT_EQ(second, 0);
}

TEST(KeyBindings, DefaultTableSpotChecks) {
    // Chords store their first input first; action 46 is listed with its two pad inputs (START is added later).
    EXPECT_EQ(kDefaultInputActions[kActionNextCatPage].keys[0][0], 120u);
    EXPECT_EQ(kDefaultInputActions[kActionNextCatPage].keys[0][1], 34u);
    EXPECT_EQ(kDefaultInputActions[kActionFastFwd].xinput[0][0], 0x200u);
    EXPECT_EQ(kDefaultInputActions[kActionFastFwd].xinput[0][1], 0x2000u);
    EXPECT_EQ(kDefaultInputActions[kActionPrevEnemy].ps4[1][0], 0x1000u);
    EXPECT_EQ(kDefaultInputActions[kActionPrevEnemy].ps4[1][1], 0x400u);
    EXPECT_EQ(kDefaultInputActions[kActionSoftReset].xinput[0][1], 0x200u);
    EXPECT_STREQ(kDefaultInputActions[kActionCombatRecord].name, "Help");
    EXPECT_EQ(kDefaultInputActions[kActionCombatRecord].flags, kInputActionHidden);
    EXPECT_STREQ(kInputActionDisplayKeys[kActionBacklog], "PLAX_ActionName_Desc");
    EXPECT_STREQ(kInputActionDisplayKeys[kActionSoftReset], "");
    EXPECT_EQ(kDefaultInputActions[kActionMapAction].keys[0][0], 125u);
}

}  // namespace
