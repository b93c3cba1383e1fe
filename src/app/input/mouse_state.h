// The mouse: buttons, wheel and motion collected between two frames become the frame's state, with a cursor
// position in the 1920 x 1080 reference space (the window mapped onto the centred 16:9 picture), short clicks,
// capture (the cursor confined and reported as relative motion) and hiding of the system cursor.
//
// Event handlers only collect; FrameStep (run by the input manager once a frame) builds the frame's state.
// Main thread only.
#pragma once
#include "base/design_screen.h"
#include "platform/input/input_events.h"

#include <array>
#include <cstdint>

inline constexpr int kMouseButtonCount = 5;  // bit 0 left, 1 middle, 2 right, 3 button 4, 4 button 5
inline constexpr float kMouseClickSeconds = 0.3f;

class MouseState {
public:
    MouseState() = default;

    // Zeroes the state: reference size 1920 x 1080, focused and enabled.
    void Reset();

    // Event handlers; `window` is the window of the event.
    void OnFocus(plat::input::WindowRef window, bool gained);
    void OnButton(plat::input::WindowRef window, int button, bool down);
    void OnWheel(plat::input::WindowRef window, int32_t notches);
    // Motion: the client position and size, and the relative motion of the report.
    void OnMotion(plat::input::WindowRef window, int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t clientW,
                  int32_t clientH);

    void FrameStep(float dt);

    // Capture mode 1 (captured) or 0 (free), taking effect two frames after a request for another mode.
    void RequestCapture();
    void RequestRelease();
    // Cursor-hide request bits: the system cursor is hidden while any bit is set.
    void RequestCursorHide(uint32_t bits);
    void ReleaseCursorHide(uint32_t bits);
    // True while `button` (0-4) is held, the mouse is enabled and it has been held for more than 0.3 s.
    bool IsButtonLongHeld(int button) const;
    // Confines the cursor while focused and captured, and frees it otherwise.
    void ApplyClip();

    plat::input::WindowRef window = nullptr;
    uint8_t moved = 0;
    int32_t wheelAccum = 0;
    uint32_t pressedAccum = 0;
    uint32_t releasedAccum = 0;
    int32_t clientX = 0;
    int32_t clientY = 0;
    int32_t rawDX = 0;
    int32_t rawDY = 0;
    uint8_t rawInputSeen = 0;
    int32_t clientWidth = 0;  // client rectangle at the last mouse move
    int32_t clientHeight = 0;
    int32_t savedCursorX = 0;  // screen position of the cursor when capture started
    int32_t savedCursorY = 0;
    int32_t captureMode = 0;
    int32_t requestedCaptureMode = 0;
    int32_t captureDelay = 0;
    uint8_t focused = 1;
    uint8_t usedThisFrame = 0;
    uint8_t clipActive = 0;
    int32_t posX = 0;
    int32_t posY = 0;
    int32_t prevPosX = 0;
    int32_t prevPosY = 0;
    uint32_t buttonsHeld = 0;
    uint32_t buttonsHeldPrevious = 0;
    uint32_t buttonsPressed = 0;
    uint32_t buttonsReleased = 0;
    uint32_t buttonsClicked = 0;
    int32_t wheel = 0;  // notches this frame, positive up
    int32_t wheelPrevious = 0;
    int32_t refWidth = kDesignWidth;
    int32_t refHeight = kDesignHeight;
    uint32_t cursorHideRequests = 0;
    std::array<float, kMouseButtonCount> holdTime{};
    uint8_t enabled = 1;

private:
    void ResetFrameState();
    void RequestCaptureMode(int32_t mode);
    bool modeChangeFrame_ = false;
};

// The mouse singleton, created on first use (input_devices.h).
MouseState& GetMouseState();
