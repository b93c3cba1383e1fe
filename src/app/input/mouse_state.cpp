/*
 * Collects mouse events between frames and turns them into one consistent state per frame. The
 * event handlers only add to accumulators and note the window; the frame step carries out a due
 * capture change, maps the client position to reference space, derives the button sets and click
 * timing, and then empties the accumulators. While captured, the position is pinned to the centre
 * and motion shows only as the distance from the previous position. Capture follows both the
 * requested mode and the focus, and cursor hiding is a set of request bits.
 */
#include "app/input/mouse_state.h"

#include "base/design_screen.h"
#include "platform/input/system_cursor.h"

#include <algorithm>

namespace {

constexpr uint32_t kCaptureCursorHideBit = 0x2;

}  // namespace

void MouseState::Reset() {
    window = nullptr;
    moved = 0;
    wheelAccum = 0;
    pressedAccum = 0;
    releasedAccum = 0;
    clientX = clientY = 0;
    rawDX = rawDY = 0;
    rawInputSeen = 0;
    clientWidth = clientHeight = 0;
    savedCursorX = savedCursorY = 0;
    captureMode = requestedCaptureMode = captureDelay = 0;
    focused = 1;
    usedThisFrame = 0;
    clipActive = 0;
    posX = posY = prevPosX = prevPosY = 0;
    buttonsHeld = buttonsHeldPrevious = buttonsPressed = buttonsReleased = buttonsClicked = 0;
    wheel = wheelPrevious = 0;
    refWidth = kDesignWidth;
    refHeight = kDesignHeight;
    cursorHideRequests = 0;
    holdTime.fill(0.0f);
    enabled = 1;
    modeChangeFrame_ = false;
}

// Buttons held at a focus change are forgotten without a release or a click, and the previous
// position is set to the current one so that no motion is reported.
void MouseState::ResetFrameState() {
    prevPosX = posX;
    prevPosY = posY;
    buttonsHeld = buttonsHeldPrevious = buttonsPressed = buttonsReleased = buttonsClicked = 0;
    wheel = wheelPrevious = 0;
    wheelAccum = 0;
    pressedAccum = releasedAccum = 0;
    rawInputSeen = 0;
    // The position to return to stays while the cursor is confined (focus came back during capture).
    if (clipActive == 0) savedCursorX = savedCursorY = 0;
    holdTime.fill(0.0f);
}

void MouseState::OnFocus(plat::input::WindowRef w, bool gained) {
    window = w;
    focused = gained ? 1 : 0;
    // The clip is settled first because the reset looks at clipActive to decide whether the saved
    // cursor position is still needed.
    ApplyClip();
    ResetFrameState();
}

void MouseState::OnButton(plat::input::WindowRef w, int button, bool down) {
    window = w;
    if (button < 0 || button >= kMouseButtonCount) return;
    (down ? pressedAccum : releasedAccum) |= 1u << button;
    rawInputSeen = 1;
}

void MouseState::OnWheel(plat::input::WindowRef w, int32_t notches) {
    window = w;
    wheelAccum += notches;
    rawInputSeen = 1;
}

void MouseState::OnMotion(plat::input::WindowRef w, int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t clientW,
                          int32_t clientH) {
    window = w;
    // Relative motion at the system's neutral pointer speed; each report replaces the previous one.
    rawDX = dx;
    rawDY = dy;
    rawInputSeen = 1;
    // The client size is refreshed only when the position changes, so reports of purely relative
    // motion cost no size query.
    if (x != clientX || y != clientY) {
        clientX = x;
        clientY = y;
        if (clientW <= 0 || clientH <= 0) plat::input::GetClientSize(w, clientW, clientH);
        clientWidth = clientW;
        clientHeight = clientH;
    }
}

void MouseState::FrameStep(float dt) {
    prevPosX = posX;
    prevPosY = posY;
    buttonsHeldPrevious = buttonsHeld;

    modeChangeFrame_ = false;
    if (requestedCaptureMode != captureMode) {
        // With the delay of 2 set by a request, the first step counts down to 1 and the second to
        // 0, where the mode changes.
        if (--captureDelay <= 0) {
            captureMode = requestedCaptureMode;
            ApplyClip();
            if (captureMode == 1) {
                RequestCursorHide(kCaptureCursorHideBit);
            } else {
                ReleaseCursorHide(kCaptureCursorHideBit);
            }
            modeChangeFrame_ = true;
        }
    }

    if (captureMode == 1) {
        posX = refWidth / 2;
        posY = refHeight / 2;
        // The difference between the two positions is the raw motion: with a width of 1920 and a
        // report of 5, posX is 960 and prevPosX 955.
        prevPosX = posX - rawDX;
        prevPosY = posY - rawDY;
    } else if (rawInputSeen != 0) {
        // A window of unknown size counts as the reference size.
        const float w = static_cast<float>(clientWidth > 0 ? clientWidth : refWidth);
        const float h = static_cast<float>(clientHeight > 0 ? clientHeight : refHeight);
        // The larger ratio fits the whole picture into the window. A 1280 x 1024 window gives
        // max(1.5, 1.05) = 1.5, so the picture is 720 high with bars of 152 above and below;
        // client point (640, 512) becomes (960, 540).
        const float scale = std::max(static_cast<float>(refWidth) / w, static_cast<float>(refHeight) / h);
        const float barX = (w - static_cast<float>(refWidth) / scale) / 2;
        const float barY = (h - static_cast<float>(refHeight) / scale) / 2;
        posX = static_cast<int32_t>((static_cast<float>(clientX) - barX) * scale);
        posY = static_cast<int32_t>((static_cast<float>(clientY) - barY) * scale);
        if (modeChangeFrame_) {
            prevPosX = posX;
            prevPosY = posY;
        }
    }
    // Points on the bars end up on the picture's edge: in that window, client y 100 gives -78 and
    // becomes 0.
    posX = std::clamp(posX, 0, refWidth - 1);
    posY = std::clamp(posY, 0, refHeight - 1);

    buttonsReleased = releasedAccum;
    buttonsPressed = pressedAccum;
    buttonsHeld = (buttonsPressed | buttonsHeldPrevious) & ~buttonsReleased;
    wheelPrevious = wheel;
    wheel = wheelAccum;
    moved = posX != prevPosX || posY != prevPosY ? 1 : 0;

    buttonsClicked = 0;
    // While the mouse is disabled the hold times stand still and no clicks are made, but the
    // button sets above are still updated.
    if (enabled != 0) {
        for (int b = 0; b < kMouseButtonCount; ++b) {
            const uint32_t bit = 1u << b;
            float& hold = holdTime[static_cast<std::size_t>(b)];
            if ((buttonsPressed & bit) != 0) {
                hold = dt;
            } else if ((buttonsReleased & bit) != 0) {
                // A hold time of zero means the press was not timed, for example because a focus
                // change cleared it, so its release is no click. With dt 0.1, a release after a
                // press frame and one held frame has 0.2 s and clicks.
                if (hold > 0.0f && hold <= kMouseClickSeconds) buttonsClicked |= bit;
                hold = 0.0f;
            } else if ((buttonsHeld & bit) != 0) {
                hold += dt;
            }
        }
    }

    usedThisFrame = rawInputSeen;
    wheelAccum = 0;
    pressedAccum = releasedAccum = 0;
    rawDX = rawDY = 0;
    rawInputSeen = 0;
}

void MouseState::RequestCaptureMode(int32_t mode) {
    // Asking for the mode already in force cancels a pending change. Repeating a pending request
    // leaves its countdown alone, so asking every frame does not postpone the change.
    if (captureMode == mode) {
        requestedCaptureMode = mode;
        captureDelay = 0;
    } else if (requestedCaptureMode != mode) {
        requestedCaptureMode = mode;
        captureDelay = 2;
    }
}

void MouseState::RequestCapture() { RequestCaptureMode(1); }

void MouseState::RequestRelease() { RequestCaptureMode(0); }

void MouseState::RequestCursorHide(uint32_t bits) {
    // The system cursor is switched only when the first bit is set and when the last one goes, so
    // several requesters can overlap.
    if (cursorHideRequests == 0) plat::input::ShowSystemCursor(false);
    cursorHideRequests |= bits;
}

void MouseState::ReleaseCursorHide(uint32_t bits) {
    const bool wasHidden = cursorHideRequests != 0;
    cursorHideRequests &= ~(bits & 0xFF);
    if (wasHidden && cursorHideRequests == 0) plat::input::ShowSystemCursor(true);
}

bool MouseState::IsButtonLongHeld(int button) const {
    if (button < 0 || button >= kMouseButtonCount || enabled == 0) return false;
    return (buttonsHeld & (1u << button)) != 0 && holdTime[static_cast<std::size_t>(button)] > kMouseClickSeconds;
}

void MouseState::ApplyClip() {
    const uint8_t wanted = focused != 0 && captureMode == 1 ? 1 : 0;
    // Begin and end of capture have to alternate, so nothing happens unless the wanted state
    // differs. Losing focus ends the clip but leaves captureMode, and regaining focus starts it
    // again.
    if (wanted == clipActive) return;
    clipActive = wanted;
    if (wanted != 0) {
        plat::input::BeginCapture(window, savedCursorX, savedCursorY);
        int32_t w = 0;
        int32_t h = 0;
        plat::input::GetClientSize(window, w, h);
        // The client position restarts at the window centre, and motion from before the capture is
        // dropped so the view does not jump.
        clientX = w / 2;
        clientY = h / 2;
        rawDX = rawDY = 0;
    } else {
        plat::input::EndCapture(window, savedCursorX, savedCursorY);
    }
}
