// The PS4 pad driver: finds PS4 pads (wired, over Bluetooth, or behind the wireless USB adaptor), reads their
// input reports on threads of its own and lends them to user numbers 1 to 4 through handles; each pad's light bar
// shows its user's colour.
//
// A connection thread looks for devices at once and then every 500 ms; every pad or adaptor gets a reader thread.
// The device lock guards the device records, the slot lock the four pad slots; the interface calls copy the latest
// report under the slot lock. Results are 0 or one of the error codes below.
#pragma once
#include "app/input/ps4_pad_reports.h"
#include "platform/input/hid_access.h"

#include <cstdint>

inline constexpr int32_t kPadErrorInvalidArgument = static_cast<int32_t>(0x80920001u);
inline constexpr int32_t kPadErrorInvalidHandle = static_cast<int32_t>(0x80920003u);
inline constexpr int32_t kPadErrorAlreadyOpened = static_cast<int32_t>(0x80920004u);
inline constexpr int32_t kPadErrorNotInitialized = static_cast<int32_t>(0x80920005u);
inline constexpr int32_t kPadErrorFatal = static_cast<int32_t>(0x809200FFu);

// What PadDriverGetInfo reports (28 bytes).
struct PadControllerInfo {
    float touchPadPixelDensity = 0;
    uint16_t touchPadResolutionX = 0;
    uint16_t touchPadResolutionY = 0;
    uint8_t deadZoneLeft = 0;
    uint8_t deadZoneRight = 0;
    uint8_t connectionType = 0;  // 0 wired or through the adaptor, 1 Bluetooth
    uint8_t connectedCount = 0;
    uint8_t connected = 0;
    uint8_t reserved[15] = {};
};
static_assert(sizeof(PadControllerInfo) == 28);

// Starts the driver (the connection thread). Does nothing when it runs already; kPadErrorFatal when the thread
// does not start.
int32_t PadDriverInit();

// Opens a pad for user 1-4 (type 0, index 0): a handle ((sequence number x 256) + user) or an error.
int32_t PadDriverOpen(int32_t user, int32_t type, int32_t index);

// The latest state of the pad behind `handle`; connected = 0 while no pad feeds the handle's slot.
int32_t PadDriverReadState(int32_t handle, PadState* state);

int32_t PadDriverGetInfo(int32_t handle, PadControllerInfo* info);

// Gives the handle's slot back (the pad's light bar goes dark).
int32_t PadDriverClose(int32_t handle);

// Where the driver finds devices and how fast it looks; set before PadDriverInit. Tests use fake devices and short
// intervals.
struct PadDriverOptions {
    plat::input::HidBackend* backend = nullptr;  // null: SDL's HID access
    uint32_t connectionIntervalMs = 500;
    int readTimeoutMs = 100;  // how long a reader waits for a report before it looks at the stop flag
};
void SetPadDriverOptions(const PadDriverOptions& options);

// Stops every thread of the driver, closes its devices and forgets its slots, records and sequence number; the
// options return to their defaults. For tests: the game never stops the driver.
void ResetPadDriver();
