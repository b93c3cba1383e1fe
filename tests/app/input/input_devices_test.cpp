// Keyboard, mouse and pad devices, fed by synthetic SDL events and fake pad states.
#include "support/input_fixture.h"

#include <cmath>
#include <string>

namespace {

using testsupport::InputFixture;
using testsupport::SetFakeXInput;

using KeyboardFrames = InputFixture;
using TextInput = InputFixture;
using MouseFrames = InputFixture;
using PadSets = InputFixture;

// Checks the per-frame state of the keyboard, mouse and pad devices against scripted input. Most
// tests queue events or set a fake pad's state, call Frame() to advance the devices, and then read
// the resulting fields; a few call a conversion function or a local MouseState directly. The
// recurring distinction is between edges, which last one frame, and levels, which last as long as
// the input does. Several tests therefore depend on the exact number of Frame() calls between a
// change and its check, so adding or removing one changes what is tested.
constexpr int kCodeW = 52;
constexpr int kCodeEnter = 79;

// ---------------------------------------------------------------------------------------------------------------
// Keyboard

TEST_F(KeyboardFrames, HeldKeyIsPressedOnceAndRepeatsChangeNothing) {
    // Pressed is an edge and held is a level: the first frame sets both, and later frames keep
    // only held until the key goes up.
    Key(SDL_SCANCODE_W, true);
    Frame();
    EXPECT_EQ(Keyboard().keyPressed[kCodeW], 1);
    EXPECT_EQ(Keyboard().keyHeld[kCodeW], 1);
    EXPECT_EQ(Keyboard().anyKeyPressed, 1);
    for (int i = 0; i < 3; ++i) {
        Key(SDL_SCANCODE_W, true, /*repeat=*/true);
        Frame();
        EXPECT_EQ(Keyboard().keyPressed[kCodeW], 0);
        EXPECT_EQ(Keyboard().keyHeld[kCodeW], 1);
    }
    // A second key-down without release (as a system repeat would send) presses nothing either.
    Key(SDL_SCANCODE_W, true);
    Frame();
    EXPECT_EQ(Keyboard().keyPressed[kCodeW], 0);
    Key(SDL_SCANCODE_W, false);
    Frame();
    EXPECT_EQ(Keyboard().keyHeld[kCodeW], 0);
    EXPECT_EQ(Keyboard().keyReleased[kCodeW], 1);
    EXPECT_EQ(Keyboard().anyKeyReleased, 1);
}

// Down and up arrive before the same frame, so the key's final state is up. The press must be
// recorded separately from the level, or a tap shorter than a frame would be lost.
TEST_F(KeyboardFrames, TapBetweenFramesIsPressedButNotHeld) {
    Key(SDL_SCANCODE_W, true);
    Key(SDL_SCANCODE_W, false);
    Frame();
    EXPECT_EQ(Keyboard().keyPressed[kCodeW], 1);
    EXPECT_EQ(Keyboard().keyHeld[kCodeW], 0);
}

TEST_F(KeyboardFrames, PhysicalKeysGiveTheirOwnCodes) {
    struct Case {
        SDL_Scancode scancode;
        int code;
    };
    // Left and right modifiers differ; the numeric pad keeps its codes whatever the Num Lock state.
    const Case cases[] = {
        {SDL_SCANCODE_LCTRL, 119}, {SDL_SCANCODE_RCTRL, 122},  {SDL_SCANCODE_LSHIFT, 120}, {SDL_SCANCODE_RALT, 124},
        {SDL_SCANCODE_KP_8, 110},  {SDL_SCANCODE_KP_0, 112},   {SDL_SCANCODE_KP_PERIOD, 118},
        {SDL_SCANCODE_KP_ENTER, 117}, {SDL_SCANCODE_RETURN, 79}, {SDL_SCANCODE_UP, 95}, {SDL_SCANCODE_GRAVE, 125},
        {SDL_SCANCODE_F10, 76},    {SDL_SCANCODE_0, 65},       {SDL_SCANCODE_A, 30},      {SDL_SCANCODE_F24, 137},
    };
    for (const Case& c : cases) {
        Key(c.scancode, true);
        Frame();
        EXPECT_EQ(Keyboard().keyPressed[static_cast<std::size_t>(c.code)], 1) << SDL_GetScancodeName(c.scancode);
        // Summing the whole array proves that the scancode set its own code and no other, for
        // example that right Ctrl does not also press left Ctrl's code.
        int pressed = 0;
        for (uint8_t p : Keyboard().keyPressed) pressed += p;
        EXPECT_EQ(pressed, 1) << SDL_GetScancodeName(c.scancode);
        Key(c.scancode, false);
        Frame();
    }
}

TEST_F(KeyboardFrames, FocusLossReleasesHeldKeysWithoutANewPress) {
    Key(SDL_SCANCODE_LSHIFT, true);
    Frame();
    // No key-up is sent for Shift here; losing focus alone has to clear the held state, otherwise
    // the key would stay down after the player switches windows.
    Focus(false);
    Frame();
    EXPECT_EQ(Keyboard().keyHeld[120], 0);
    EXPECT_EQ(Keyboard().keyPressed[120], 0);
    EXPECT_EQ(Keyboard().anyKeyHeld, 0);
}

// The test never sends a key-up for this key. The device itself has to end the hold one frame
// after the press, and the release edge then lasts one frame as for other keys.
TEST_F(KeyboardFrames, HalfWidthKeyIsReleasedTheFrameAfterItsPress) {
    Key(SDL_SCANCODE_LANG5, true);
    Frame();
    EXPECT_EQ(Keyboard().keyPressed[195], 1);
    EXPECT_EQ(Keyboard().keyHeld[195], 1);
    Frame();
    EXPECT_EQ(Keyboard().keyHeld[195], 0);
    EXPECT_EQ(Keyboard().keyReleased[195], 1);
    Frame();
    EXPECT_EQ(Keyboard().keyReleased[195], 0);
}

TEST_F(KeyboardFrames, MaskedEnterNeverReachesTheGame) {
    Keyboard().MaskKey(kCodeEnter);
    Key(SDL_SCANCODE_RETURN, true);
    Frame();
    EXPECT_EQ(Keyboard().keyPressed[kCodeEnter], 0);
    EXPECT_EQ(Keyboard().keyHeld[kCodeEnter], 0);
    // The release is sent while the mask is still on and the mask is lifted before the frame, so
    // this also checks that unmasking does not bring back the press that was swallowed earlier.
    Key(SDL_SCANCODE_RETURN, false);
    Keyboard().UnmaskKey(kCodeEnter);
    Frame();
    EXPECT_EQ(Keyboard().keyPressed[kCodeEnter], 0);
    EXPECT_EQ(Keyboard().keyHeld[kCodeEnter], 0);
}

TEST_F(KeyboardFrames, KeyNames) {
    struct Case {
        int code;
        const char* name;
    };
    const Case cases[] = {
        {11, "Left MB"}, {12, "Middle MB"}, {13, "Right MB"}, {14, "MB 4"}, {15, "MB 5"},
        {28, "MouseWheel Down"}, {29, "MouseWheel Up"},
        {120, "Left shift"},  // as the layout names it, then capitalised
        {30, "A"}, {0, ""}, {7, ""}, {255, ""},
    };
    for (const Case& c : cases) {
        // The buffer starts with text so that a code without a name, such as 0, 7 or 255, must
        // actively write an empty string; leaving the buffer alone would fail.
        char name[64] = "untouched";
        Keyboard().GetKeyName(c.code, name);
        EXPECT_STREQ(name, c.name) << "code " << c.code;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Text input

TEST_F(TextInput, TypedCharactersAreFilteredAndKeptOnlyInTextMode) {
    Text("x");
    Frame();
    EXPECT_TRUE(Keyboard().typedChars.empty());

    Keyboard().SetTextInputMode(true);
    Text("a");
    Text("\t");
    Text("b");
    Text(" ");
    Text("\xC3\xA9");  // é
    // Tab and space are dropped, and the two UTF-8 bytes of the last character become one UTF-16
    // unit. No Frame() comes first, so typed text must be readable as soon as it is delivered.
    EXPECT_EQ(Keyboard().typedChars, u"ab\u00E9");
    // Leaving text mode discards what was typed, so a caller has to read typedChars before
    // switching the mode off.
    Keyboard().SetTextInputMode(false);
    EXPECT_TRUE(Keyboard().typedChars.empty());
}

TEST_F(TextInput, CompositionIsLimitedAndItsClosingKeyIsDropped) {
    Keyboard().SetTextInputMode(true);
    Editing("kanji", 3);
    EXPECT_EQ(Keyboard().composing, 1);
    EXPECT_EQ(Keyboard().compositionText, u"kanji");
    EXPECT_EQ(Keyboard().compositionCursor, 3);

    // The key that ends the composition does not also reach the game; the result is typed.
    Key(SDL_SCANCODE_RETURN, true);
    Editing("", 0);
    Text("\xE6\xBC\xA2\xE5\xAD\x97");  // 漢字
    Frame();
    EXPECT_EQ(Keyboard().composing, 0);
    EXPECT_EQ(Keyboard().keyPressed[kCodeEnter], 0);
    EXPECT_EQ(Keyboard().typedChars, u"\u6F22\u5B57");

    Editing("abcdefghijklmnop", 16);  // 16 units: kept
    EXPECT_EQ(Keyboard().compositionText.size(), 16u);
    Editing("abcdefghijklmnopq", 17);  // 17 units: cancelled
    EXPECT_EQ(Keyboard().composing, 0);
    EXPECT_TRUE(Keyboard().compositionText.empty());
}

// ---------------------------------------------------------------------------------------------------------------
// Mouse

TEST_F(MouseFrames, ClientPointsMapOntoTheCentredReferencePicture) {
    struct Case {
        int32_t w, h, x, y, refX, refY;
    };
    // The scale is max(1920 / w, 1080 / h), applied around the window's centre. In the last row x
    // is (1279 - 640) * 1.5 + 960 = 1918.5, cut to 1918, while y is (1023 - 512) * 1.5 + 540 =
    // 1306.5, clamped to 1079.
    const Case cases[] = {
        {1280, 1024, 640, 512, 960, 540},  // scale max(1.5, 1.0546875) = 1.5
        {1920, 1080, 100, 200, 100, 200},
        {960, 540, 480, 270, 960, 540},
        {2560, 1080, 1280, 540, 960, 540},  // wide window: bars left and right
        {1280, 1024, 0, 0, 0, 0},          // on the bar above the picture: clamped
        {1280, 1024, 1279, 1023, 1918, 1079},
    };
    for (const Case& c : cases) {
        // A fresh state for each case keeps an earlier position from hiding a wrong result. The
        // client size is passed in, so no window is needed.
        MouseState m;
        m.OnMotion(nullptr, c.x, c.y, 0, 0, c.w, c.h);
        m.FrameStep(1.0f / 60);
        EXPECT_EQ(m.posX, c.refX) << c.w << "x" << c.h << " at " << c.x << "," << c.y;
        EXPECT_EQ(m.posY, c.refY) << c.w << "x" << c.h << " at " << c.x << "," << c.y;
    }
}

TEST_F(MouseFrames, MotionOfARealWindowUsesItsClientSize) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video driver: " << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("input", 0, 0, 1280, 1024, SDL_WINDOW_HIDDEN);
    if (window == nullptr) {
        // GTEST_SKIP returns from the test at once, so the video subsystem has to be shut down
        // before it to balance the successful init.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        GTEST_SKIP() << "no window: " << SDL_GetError();
    }
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    // The window ID is what ties the event to a client size. With 1280x1024 the point 640, 512
    // must give the same result as the first row of the mapping table.
    e.motion.windowID = SDL_GetWindowID(window);
    e.motion.x = 640;
    e.motion.y = 512;
    e.motion.xrel = 3;
    SDL_PushEvent(&e);
    Frame();
    EXPECT_EQ(Mouse().posX, 960);
    EXPECT_EQ(Mouse().posY, 540);
    EXPECT_EQ(Mouse().window, window);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(MouseFrames, ShortClicksAndLongHolds) {
    // Right button held 0.25 s (15 frames): clicked on release.
    MouseButton(SDL_BUTTON_RIGHT, true);
    Frame();
    EXPECT_EQ(Mouse().buttonsPressed, 0x4u);
    for (int i = 0; i < 14; ++i) Frame();
    MouseButton(SDL_BUTTON_RIGHT, false);
    Frame();
    EXPECT_EQ(Mouse().buttonsClicked, 0x4u);
    Frame();
    EXPECT_EQ(Mouse().buttonsClicked, 0u);

    // Left button held 0.35 s: no click; long-held once past 0.3 s.
    MouseButton(SDL_BUTTON_LEFT, true);
    Frame();
    bool longHeldEarly = false;
    // With the press frame this makes 21 frames, or 0.35 s. The early check stops at i = 15, which
    // is 17 frames or about 0.283 s, and so stays clear of rounding right at the 0.3 s limit.
    for (int i = 0; i < 20; ++i) {
        Frame();
        longHeldEarly |= i < 16 && Mouse().IsButtonLongHeld(0);
    }
    EXPECT_FALSE(longHeldEarly);
    EXPECT_TRUE(Mouse().IsButtonLongHeld(0));
    // The button is still physically down; clearing enabled only makes the query answer false.
    Mouse().enabled = 0;
    EXPECT_FALSE(Mouse().IsButtonLongHeld(0));
    MouseButton(SDL_BUTTON_LEFT, false);
    Frame();
    EXPECT_EQ(Mouse().buttonsClicked, 0u);
    EXPECT_EQ(Mouse().buttonsReleased, 0x1u);
}

TEST_F(MouseFrames, WheelNotchesCountForOneFrame) {
    // Notches arriving between two frames add up, 1 + 2 = 3. The next frame moves the sum to
    // wheelPrevious and starts again from zero.
    Wheel(1);
    Wheel(2);
    Frame();
    EXPECT_EQ(Mouse().wheel, 3);
    EXPECT_EQ(Mouse().usedThisFrame, 1);
    Frame();
    EXPECT_EQ(Mouse().wheel, 0);
    EXPECT_EQ(Mouse().wheelPrevious, 3);
    EXPECT_EQ(Mouse().usedThisFrame, 0);
}

TEST_F(MouseFrames, CaptureTakesTwoFramesAndReportsRelativeMotion) {
    Mouse().RequestCapture();
    Frame();
    EXPECT_EQ(Mouse().captureMode, 0);
    Mouse().RequestCapture();  // repeating a pending request changes nothing
    Frame();
    EXPECT_EQ(Mouse().captureMode, 1);
    EXPECT_NE(Mouse().cursorHideRequests & 0x2u, 0u);

    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 5;
    e.motion.y = 5;
    e.motion.xrel = 12;
    e.motion.yrel = -7;
    SDL_PushEvent(&e);
    Frame();
    // While captured, the absolute 5, 5 is ignored and the position stays at the reference centre.
    // The previous position is set back by the relative motion, 960 - 12 = 948 and 540 + 7 = 547,
    // so position minus previous still yields the movement.
    EXPECT_EQ(Mouse().posX, 960);
    EXPECT_EQ(Mouse().posY, 540);
    EXPECT_EQ(Mouse().prevPosX, 948);
    EXPECT_EQ(Mouse().prevPosY, 547);
    EXPECT_EQ(Mouse().moved, 1);

    // Release is checked after two frames, like capture, and must also withdraw the 0x2
    // cursor-hide request.
    Mouse().RequestRelease();
    Frame();
    Frame();
    EXPECT_EQ(Mouse().captureMode, 0);
    EXPECT_EQ(Mouse().cursorHideRequests & 0x2u, 0u);
}

// ---------------------------------------------------------------------------------------------------------------
// Pads

TEST_F(PadSets, XInputMaskThresholds) {
    struct Case {
        plat::input::XInputGamepad pad;
        uint32_t mask;
        bool held;
    };
    using G = plat::input::XInputGamepad;
    // Values are listed as buttons, left and right trigger, left x and y, right x and y. A trigger
    // counts from 30 inclusive, while a stick must exceed 7849 (left) or 8689 (right), the usual
    // XInput dead zones, with the same limit in both directions.
    const Case cases[] = {
        {G{0, 29, 0, 0, 0, 0, 0}, kXInputMaskLeftTrigger, false},
        {G{0, 30, 0, 0, 0, 0, 0}, kXInputMaskLeftTrigger, true},
        {G{0, 0, 30, 0, 0, 0, 0}, kXInputMaskRightTrigger, true},
        {G{0, 0, 0, 0, 7849, 0, 0}, kXInputMaskLeftStickUp, false},
        {G{0, 0, 0, 0, 7850, 0, 0}, kXInputMaskLeftStickUp, true},
        {G{0, 0, 0, 0, -7850, 0, 0}, kXInputMaskLeftStickDown, true},
        {G{0, 0, 0, -7850, 0, 0, 0}, kXInputMaskLeftStickLeft, true},
        {G{0, 0, 0, 7850, 0, 0, 0}, kXInputMaskLeftStickRight, true},
        {G{0, 0, 0, 0, 0, 0, 8689}, kXInputMaskRightStickUp, false},
        {G{0, 0, 0, 0, 0, 0, 8690}, kXInputMaskRightStickUp, true},
        {G{0, 0, 0, 0, 0, 0, -8690}, kXInputMaskRightStickDown, true},
        {G{0, 0, 0, 0, 0, -8690, 0}, kXInputMaskRightStickLeft, true},
        {G{0, 0, 0, 0, 0, 8689, 0}, kXInputMaskRightStickRight, false},
        {G{0x1000, 0, 0, 0, 0, 0, 0}, 0x1000, true},
        {G{0x1000, 0, 0, 0, 0, 0, 0}, 0x2000, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(XInputMaskHeld(c.pad, c.mask), c.held) << std::hex << "mask 0x" << c.mask;
    }
}

TEST_F(PadSets, XInputSticksAndActivity) {
    XInputPadSet& set = GetXInputPadSet();
    SetFakeXInput(0, 0);
    Frame();  // connects
    ASSERT_EQ(set.pads[0]->connected, 1);

    // Exactly on the dead-zone limit the stick reads zero and is not activity, so a slightly
    // drifting pad does not look used.
    SetFakeXInput(0, 0, 0, 0, 7849, 0);
    Frame();
    EXPECT_EQ(set.pads[0]->leftStick.x, 0.0f);
    EXPECT_EQ(set.pads[0]->activity, 0);
    SetFakeXInput(0, 0, 0, 0, 32767, 0);
    Frame();
    EXPECT_FLOAT_EQ(set.pads[0]->leftStick.x, 1.0f);
    EXPECT_EQ(set.pads[0]->activity, 1);
    // The vertical axes are flipped from XInput's convention, where up is positive. The -32768 end
    // is compared with a tolerance because the negative range is one step longer than the positive
    // one.
    SetFakeXInput(0, 0, 0, 0, 0, 32767, 0, -32768);
    Frame();
    EXPECT_FLOAT_EQ(set.pads[0]->leftStick.y, -1.0f);  // pushed up reads negative
    EXPECT_NEAR(set.pads[0]->rightStick.y, 1.0f, 1e-4);
    // A held stick with an unchanged packet still counts as activity.
    Frame();
    EXPECT_EQ(set.pads[0]->activity, 1);
}

TEST_F(PadSets, FirstXInputPadKeepsControlWhileConnected) {
    XInputPadSet& set = GetXInputPadSet();
    SetFakeXInput(0, 0);
    SetFakeXInput(1, 0);
    Frame();
    // Activity on pad 1 does not take control while pad 0, which was first, is still connected.
    SetFakeXInput(1, 0x1000);  // only pad 1 is used
    Frame();
    EXPECT_EQ(set.currentPad, 0);

    testsupport::FakeXInputPads()[0].connected = false;
    Frame();
    EXPECT_EQ(set.pads[0]->disconnectedThisFrame, 1);
    SetFakeXInput(1, 0);  // activity: a button changed
    Frame();
    EXPECT_EQ(set.currentPad, 1);

    // Pad 0 returns, but pad 1 keeps control until it is unplugged. A missing pad is probed 41 frames after the
    // failed read (one of them has passed).
    testsupport::FakeXInputPads()[0].connected = true;
    // The frame after the disconnect plus these 39 make 40 without a probe; the single Frame()
    // after the loop is the 41st and finds the pad.
    for (int i = 0; i < 39; ++i) {
        Frame();
        ASSERT_EQ(set.pads[0]->connected, 0) << "frame " << i;
    }
    Frame();
    EXPECT_EQ(set.pads[0]->connected, 1);
    SetFakeXInput(0, 0x2000);
    Frame();
    EXPECT_EQ(set.currentPad, 1);
}

TEST_F(PadSets, Ps4StickValuesAndDirectionBits) {
    struct Axis {
        uint8_t byte;
        float value;
    };
    // The values fit (byte - 128) / 128 with a dead zone of 0.2 and the rest rescaled to start at
    // zero. For 64 that is -0.5, then -(0.5 - 0.2) / 0.8 = -0.375; for 103 it is about -0.195,
    // inside the dead zone, hence 0. Byte 255 stops just short of 1 because 127 / 128 is the
    // largest input.
    const Axis axes[] = {{128, 0.0f}, {103, 0.0f}, {64, -0.375f}, {0, -1.0f}, {255, 0.990234375f}, {192, 0.375f}};
    for (const Axis& a : axes) EXPECT_FLOAT_EQ(PadStickAxis(a.byte), a.value) << int(a.byte);

    PadState s;
    // These four values straddle the limits: 87 sets a direction bit and 88 does not, 169 does and
    // 168 does not. The direction bits thus need a larger deflection than the analogue dead zone.
    s.leftY = 87;
    s.leftX = 88;
    s.rightY = 169;
    s.rightX = 168;
    EXPECT_EQ(AddPadStickBits(s), kPadStickLeftUp | kPadStickRightDown);
    s = PadState{};
    s.leftY = 200;
    s.leftX = 10;
    s.rightX = 10;
    // Direction bits are added to the real buttons, not put in their place. The untouched right y
    // axis keeps its default and must give no bit.
    s.buttons = kPadButtonCross;
    EXPECT_EQ(AddPadStickBits(s), kPadButtonCross | kPadStickLeftDown | kPadStickLeftLeft | kPadStickRightLeft);
}

TEST_F(PadSets, HighestActivePs4PadDrivesAndPressesAreEdges) {
    PS4PadSet& set = GetPS4PadSet();
    auto& pads = testsupport::FakePs4Pads();
    for (PadState& p : pads) p.connected = 1;
    // Pads 0 and 2 are both active in the same frame, so the higher index has to win.
    pads[0].buttons = kPadButtonCross;
    pads[2].buttons = kPadButtonCircle;
    Frame();
    EXPECT_EQ(set.currentPad, 2);
    EXPECT_TRUE(set.IsPresent());
    const PadDevicePS4& pad = *set.pads[2];
    EXPECT_TRUE(pad.IsPressed(kPadButtonCircle));
    Frame();
    EXPECT_TRUE(pad.IsHeld(kPadButtonCircle));
    EXPECT_FALSE(pad.IsPressed(kPadButtonCircle));

    // The fake still reports circle as down, so the device must drop buttons and sticks because of
    // the lost connection, not because the input changed.
    pads[2].connected = 0;
    Frame();
    EXPECT_EQ(set.pads[2]->justDisconnected, 1);
    EXPECT_FALSE(set.pads[2]->IsHeld(kPadButtonCircle));
    EXPECT_EQ(set.pads[2]->GetLeftStick().x, 0.0f);
    // Pad 0 is still connected here; losing focus alone makes the set report no pad, and it does
    // so without waiting for a frame.
    Focus(false);
    EXPECT_FALSE(set.IsPresent());
}

}  // namespace
