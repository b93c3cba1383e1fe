// A test fixture for the input devices and the input manager: fresh device objects fed by fake pads and by
// synthetic SDL events (SDL_PushEvent runs the input layer's event watch), stepped frame by frame.
#pragma once
#include "app/input/input_devices.h"
#include "app/input/input_manager.h"
#include "app/input/keyboard_device.h"
#include "app/input/mouse_state.h"
#include "app/input/ps4_pads.h"
#include "app/input/xinput_pads.h"
#include "support/fake_pads.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace testsupport {

// The input devices made fresh on SDL's event subsystem, fed by the fake pads and by synthetic SDL events
// (SDL_PushEvent runs the input layer's event watch); false with SDL's error when the subsystem does not start.
inline bool StartSyntheticInput(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return false;
    }
    ResetInputDevices();
    ResetFakePads();
    GetXInputPadSet().getState = FakeXInputGetState;
    GetPS4PadSet().api = FakePs4DriverApi();
    InitInputDevices(nullptr);
    return true;
}

// The devices and the pads taken down, the events still queued dropped, the subsystem released.
inline void StopSyntheticInput() {
    ResetInputDevices();
    ResetFakePads();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

inline void PushKey(SDL_Scancode scancode, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = scancode;
    SDL_PushEvent(&e);
}

// Committed text, as the input method or the keyboard layout sends it.
inline void PushText(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
    SDL_PushEvent(&e);
}

class InputFixture : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(StartSyntheticInput(error)) << error;
    }

    void TearDown() override { StopSyntheticInput(); }

    // One frame of `dt` seconds.
    void Frame(double dt = 1.0 / 60.0) {
        UpdateInput(dt);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    static void Key(SDL_Scancode scancode, bool down, bool repeat = false) { PushKey(scancode, down, repeat); }

    static void MouseButton(uint8_t button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = button;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }

    static void Wheel(int32_t notches) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = notches;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        SDL_PushEvent(&e);
    }

    static void Text(const char* utf8) { PushText(utf8); }

    static void Editing(const char* utf8, int32_t cursor) {
        SDL_Event e{};
        e.type = SDL_TEXTEDITING;
        SDL_strlcpy(e.edit.text, utf8, sizeof e.edit.text);
        e.edit.start = cursor;
        SDL_PushEvent(&e);
    }

    static void Focus(bool gained) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
        SDL_PushEvent(&e);
    }

    static InputManager& Manager() { return GetInputManager(); }
    static KeyboardDevice& Keyboard() { return GetKeyboardDevice(); }
    static MouseState& Mouse() { return GetMouseState(); }
};

}  // namespace testsupport
