#include "platform/input/game_controllers.h"

#include <SDL.h>

#include <array>

namespace plat::input {
namespace {

struct ControllerSlot {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID instance = -1;
    XInputGamepad last;
    uint32_t packetNumber = 0;
};

std::array<ControllerSlot, kMaxXInputPads> gControllerSlots;
bool gControllersChanged = true;

bool SlotHolds(SDL_JoystickID instance) {
    for (const ControllerSlot& slot : gControllerSlots) {
        if (slot.controller != nullptr && slot.instance == instance) return true;
    }
    return false;
}

void RefreshControllers() {
    gControllersChanged = false;
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return;
    for (ControllerSlot& slot : gControllerSlots) {
        if (slot.controller != nullptr && SDL_GameControllerGetAttached(slot.controller) == SDL_FALSE) {
            SDL_GameControllerClose(slot.controller);
            slot = ControllerSlot{};
        }
    }
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        if (SDL_IsGameController(i) == SDL_FALSE) continue;
        if (SDL_GameControllerTypeForIndex(i) == SDL_CONTROLLER_TYPE_PS4) continue;
        if (SlotHolds(SDL_JoystickGetDeviceInstanceID(i))) continue;
        for (ControllerSlot& slot : gControllerSlots) {
            if (slot.controller != nullptr) continue;
            slot.controller = SDL_GameControllerOpen(i);
            if (slot.controller != nullptr) {
                slot.instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(slot.controller));
            }
            break;
        }
    }
}

int16_t NegatedAxis(int16_t value) {
    // SDL's y axes grow downwards, XInput's upwards; -(-32768) does not fit and becomes 32767.
    return value == INT16_MIN ? INT16_MAX : static_cast<int16_t>(-value);
}

uint8_t TriggerByte(int16_t value) {
    return value <= 0 ? 0 : static_cast<uint8_t>(value * 255 / 32767);
}

XInputGamepad ReadGamepad(SDL_GameController* c) {
    struct ButtonBit {
        SDL_GameControllerButton button;
        uint16_t bit;
    };
    static constexpr ButtonBit kButtonBits[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, 0x0001},    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0x0002},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0x0004},  {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0x0008},
        {SDL_CONTROLLER_BUTTON_START, 0x0010},      {SDL_CONTROLLER_BUTTON_BACK, 0x0020},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, 0x0040},  {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 0x0080},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0x0100}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 0x0200},
        {SDL_CONTROLLER_BUTTON_A, 0x1000},          {SDL_CONTROLLER_BUTTON_B, 0x2000},
        {SDL_CONTROLLER_BUTTON_X, 0x4000},          {SDL_CONTROLLER_BUTTON_Y, 0x8000},
    };
    XInputGamepad pad;
    for (const ButtonBit& b : kButtonBits) {
        if (SDL_GameControllerGetButton(c, b.button) != 0) pad.buttons = static_cast<uint16_t>(pad.buttons | b.bit);
    }
    pad.leftTrigger = TriggerByte(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    pad.rightTrigger = TriggerByte(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    pad.thumbLX = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX);
    pad.thumbLY = NegatedAxis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY));
    pad.thumbRX = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTX);
    pad.thumbRY = NegatedAxis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTY));
    return pad;
}

bool SamePad(const XInputGamepad& a, const XInputGamepad& b) {
    return a.buttons == b.buttons && a.leftTrigger == b.leftTrigger && a.rightTrigger == b.rightTrigger &&
           a.thumbLX == b.thumbLX && a.thumbLY == b.thumbLY && a.thumbRX == b.thumbRX && a.thumbRY == b.thumbRY;
}

}  // namespace

uint32_t XInputGetState(uint32_t userIndex, XInputState* state) {
    if (state == nullptr || userIndex >= kMaxXInputPads) return kErrorDeviceNotConnected;
    *state = XInputState{};
    if (gControllersChanged) RefreshControllers();
    ControllerSlot& slot = gControllerSlots[userIndex];
    if (slot.controller == nullptr) return kErrorDeviceNotConnected;
    if (SDL_GameControllerGetAttached(slot.controller) == SDL_FALSE) {
        gControllersChanged = true;
        return kErrorDeviceNotConnected;
    }
    const XInputGamepad now = ReadGamepad(slot.controller);
    if (!SamePad(now, slot.last)) {
        slot.last = now;
        ++slot.packetNumber;
    }
    state->packetNumber = slot.packetNumber;
    state->gamepad = now;
    return kErrorSuccess;
}

void NoteControllersChanged() { gControllersChanged = true; }

}  // namespace plat::input
