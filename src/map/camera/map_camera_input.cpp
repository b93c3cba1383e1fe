// The player's steering of the map camera: held directions step the cursor a cell at a time, the zoom axis zooms,
// the rotate actions turn the view a quarter, and a drag or the analog cursor moves the cursor point freely.
#include <algorithm>
#include <cmath>

#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "app/settings/game_options.h"
#include "app/settings/map_services.h"
#include "map/camera/map_camera_ctrl.h"
#include "map/camera/map_camera_matrices.h"
#include "data/onmap/map_grid.h"
#include "map/map_phase_context.h"

namespace {

constexpr float kDegreesPerRadian = 57.29578f;

// Direction bits and their cell offsets by rotation index.
enum : uint32_t { kStepUp = 1, kStepDown = 2, kStepLeft = 4, kStepRight = 8 };

struct CellStep {
    int16_t dx, dy;
};

constexpr CellStep kDirectionSteps[4][4] = {
    // up, down, left, right
    {{0, -1}, {0, 1}, {-1, 0}, {1, 0}},
    {{-1, 0}, {1, 0}, {0, 1}, {0, -1}},
    {{0, 1}, {0, -1}, {1, 0}, {-1, 0}},
    {{1, 0}, {-1, 0}, {0, -1}, {0, 1}},
};

// The direction bits of this frame's held directions under the cursor-move style (1 the map's axes, 0 the screen's).
uint32_t HeldDirectionBits(InputManager& input, uint8_t moveStyle) {
    const bool up = input.IsHeld(kActionUp);
    const bool down = input.IsHeld(kActionDown);
    const bool left = input.IsHeld(kActionLeft);
    const bool right = input.IsHeld(kActionRight);
    uint32_t bits = 0;
    if (moveStyle == 1) {
        if (right) {
            bits |= kStepRight;
        } else if (left) {
            bits |= kStepLeft;
        }
        if (down) {
            bits |= kStepDown;
        } else if (up) {
            bits |= kStepUp;
        }
        return bits;
    }
    if (right) {
        bits |= kStepUp | kStepRight;
    } else if (left) {
        bits |= kStepDown | kStepLeft;
    }
    if (down) {
        bits |= kStepDown | kStepRight;
    } else if (up) {
        bits |= kStepUp | kStepLeft;
    }
    return bits;
}

// The analog cursor values: a pad's left stick. The keyboard's left stick only mirrors the direction keys, which
// step the cursor by cells instead.
void AnalogCursor(const InputManager& input, float& a, float& b) {
    a = 0.0f;
    b = 0.0f;
    if (input.activeFamily == InputDeviceFamily::KeyboardMouse) return;
    a = input.leftStick.x;
    b = input.leftStick.y;
}

// A pixel coordinate moved by d (one more when moving forward, truncated) and kept within 0..limit. The clamp comes
// before the narrowing to 16 bits, so that a long drag stops at the map's edge instead of wrapping around.
int16_t MovePixel(int16_t pixel, float d, int32_t limit) {
    const float moved = d > 0.0f ? static_cast<float>(pixel) + d + 1.0f : static_cast<float>(pixel) + d;
    const float clamped = std::clamp(moved, 0.0f, static_cast<float>(std::max(limit, 0)));
    return static_cast<int16_t>(static_cast<int32_t>(clamped));
}

}  // namespace

void MapCameraCtrl::ApplyUserInput() {
    InputManager& input = GetInputManager();
    const bool turbo = input.IsHeld(kActionCursorTurbo);
    const bool anyDirection = input.IsHeld(kActionUp) || input.IsHeld(kActionDown) || input.IsHeld(kActionLeft) ||
                              input.IsHeld(kActionRight);
    int32_t& heldFrames = GetMapPhaseContext().heldDirectionFrames;
    heldFrames = anyDirection ? std::min(heldFrames + 1, 3) : 0;
    if (!cursorStepper.IsActive() && heldFrames == 3) StartHeldDirectionStep(turbo);

    if (cursorStepper.IsActive()) {
        int32_t x = 0;
        int32_t y = 0;
        cursorStepper.Step(x, y);
        cursorPixelX = static_cast<int16_t>(x);
        cursorPixelY = static_cast<int16_t>(y);
        if (!cursorStepper.IsActive()) {
            cursorCellX = static_cast<int16_t>(cursorCellX + pendingStepX);
            cursorCellY = static_cast<int16_t>(cursorCellY + pendingStepY);
        }
    }

    const float axis = input.rightStick.y;
    if (axis != 0.0f) {
        const float step = turbo ? 1024.0f : 512.0f;
        const auto zoomed = static_cast<int32_t>(static_cast<float>(zoom) - step * axis);
        zoom = std::clamp(zoomed, kMapZoomFarthest, kMapZoomClosest);
    }

    if (input.IsTriggered(kActionMapAdjust)) PlaceAtCell(Focus(false), cursorCellX, cursorCellY);

    CheckRotateInput();
    StepUserRotation();

    if (!cursorStepper.IsActive()) DriveCursorByPointer(turbo);
}

void MapCameraCtrl::StartHeldDirectionStep(bool turbo) {
    const uint32_t bits = HeldDirectionBits(GetInputManager(), GetCursorMoveStyleOption());
    int32_t dx = 0;
    int32_t dy = 0;
    for (int direction = 0; direction < 4; ++direction) {
        if ((bits & (1u << direction)) == 0) continue;
        dx += kDirectionSteps[rotationIndex & 3][direction].dx;
        dy += kDirectionSteps[rotationIndex & 3][direction].dy;
    }
    const MapGrid& grid = GetMapGrid();
    if (cursorCellX + dx < 0 || cursorCellX + dx > grid.width - 1) dx = 0;
    if (cursorCellY + dy < 0 || cursorCellY + dy > grid.height - 1) dy = 0;
    if (dx == 0 && dy == 0) return;
    pendingStepX = static_cast<int16_t>(dx);
    pendingStepY = static_cast<int16_t>(dy);
    const int32_t steps = turbo ? 3 : 8;
    cursorStepper.Init(cursorPixelX, cursorPixelY, CellCentre(cursorCellX + dx), CellCentre(cursorCellY + dy),
                       steps);
    cursorCountdown = steps;
}

void MapCameraCtrl::CheckRotateInput() {
    if (userRotation != 0 || IsMapRotationLocked()) return;
    InputManager& input = GetInputManager();
    if (input.IsTriggered(kActionRotateMapRight)) {
        userRotationTarget = (rotationIndex + 1) & 3;
        rotation.Start(rotationIndex, userRotationTarget, 0, 0);  // forward: the yaw falls by 90 degrees
    } else if (input.IsTriggered(kActionRotateMapLeft)) {
        userRotationTarget = (rotationIndex + 3) & 3;
        rotation.Start(rotationIndex, userRotationTarget, 0, 1);  // backward: the yaw rises by 90 degrees
    } else {
        return;
    }
    userRotation = 1;
}

void MapCameraCtrl::StepUserRotation() {
    if (userRotation == 0) return;
    float yaw = 0.0f;
    if (rotation.Step(yaw) == 0) SetCameraYaw(yaw);
    if (rotation.remaining == 0) {
        userRotation = 0;
        rotationIndex = userRotationTarget;
    }
}

void MapCameraCtrl::DriveCursorByPointer(bool turbo) {
    const InputManager& input = GetInputManager();
    const MouseState& mouse = GetMouseState();
    float stickA = 0.0f;
    float stickB = 0.0f;
    AnalogCursor(input, stickA, stickB);
    const bool drag = mouse.buttonsHeld != 0 && mouse.enabled != 0;
    if (!drag && stickA == 0.0f && stickB == 0.0f) return;

    const float s = std::pow(1.5f, static_cast<float>(GetGameOptions().mouseSensitivity - 4));
    const float a = 10.0f * s * static_cast<float>(mouse.posX - mouse.prevPosX) + stickA;
    const float b = 15.0f * s * static_cast<float>(mouse.posY - mouse.prevPosY) + stickB;
    float angle = std::atan2(a, b) * kDegreesPerRadian;
    if (const MapProjection* projection = GetMapProjection()) angle -= projection->camera.pose.yawDegrees;
    if (angle > 360.0f) angle -= 360.0f;
    if (angle < -360.0f) angle += 360.0f;
    const float length = std::sqrt(a * a + b * b) * (turbo ? 0.004f : 0.001f);
    const float du = std::sin(angle / kDegreesPerRadian) * length * 128.0f;
    const float dv = std::cos(angle / kDegreesPerRadian) * length * 128.0f;

    const MapGrid& grid = GetMapGrid();
    cursorPixelX = MovePixel(cursorPixelX, du, grid.width * 64 - 1);
    cursorPixelY = MovePixel(cursorPixelY, dv, grid.height * 64 - 1);
    cursorCellX = static_cast<int16_t>(cursorPixelX / 64);
    cursorCellY = static_cast<int16_t>(cursorPixelY / 64);
    ++cursorCountdown;
}
