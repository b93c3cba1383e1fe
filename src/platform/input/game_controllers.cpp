/*
 * Keeps a fixed table of opened SDL game controllers and answers polls for one slot at a time. A
 * change flag, set from outside or by a poll that finds its pad detached, makes the next valid
 * poll rescan SDL's devices before reading. The poll then maps the pad's buttons and axes and
 * compares them with the slot's previous reading to decide whether the packet number moves.
 */
#include "platform/input/game_controllers.h"

#include "platform/input/pad_mapping.h"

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
// Starts true so that the first poll scans without waiting for a notice.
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
    // Detached pads are closed first, which frees their slots for the pads found below. The close
    // must precede the reset, which drops the slot's pointer.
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
        // Device indices shift as pads come and go, but instance ids do not, so the id tells
        // whether a pad is already open.
        if (SlotHolds(SDL_JoystickGetDeviceInstanceID(i))) continue;
        for (ControllerSlot& slot : gControllerSlots) {
            if (slot.controller != nullptr) continue;
            slot.controller = SDL_GameControllerOpen(i);
            if (slot.controller != nullptr) {
                slot.instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(slot.controller));
            }
            // One attempt per pad: if opening fails the slot stays empty for the next pad, and
            // with a full table the pad is skipped.
            break;
        }
    }
}

// The controller's buttons and axes as they stand now.
XInputGamepad ReadGamepad(SDL_GameController* c) {
    PadReading reading;
    for (int b = 0; b < kPadButtonCount; ++b) {
        reading.buttons[b] = SDL_GameControllerGetButton(c, static_cast<SDL_GameControllerButton>(b)) != 0;
    }
    for (int a = 0; a < kPadAxisCount; ++a) {
        reading.axes[a] = SDL_GameControllerGetAxis(c, static_cast<SDL_GameControllerAxis>(a));
    }
    return MapPadReading(reading);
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
    // The number counts differences between polls: a press seen by one poll and its release seen
    // by the next raise it by 2, while equal readings leave it alone.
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
