// Up to four PS4 pads read through the PS4 pad driver, one per user number 1 to 4. The highest-numbered pad that
// shows activity in a frame drives the game. Main thread only; the driver's lock protects the copy of each state.
#pragma once
#include "app/input/ps4_pad_driver.h"
#include "app/input/xinput_pads.h"

#include <array>
#include <cstdint>
#include <memory>

// Stick-direction bits added to the pad's button word (stick bytes below 88 or above 168).
inline constexpr uint32_t kPadStickLeftUp = 0x10000;
inline constexpr uint32_t kPadStickLeftDown = 0x20000;
inline constexpr uint32_t kPadStickLeftLeft = 0x40000;
inline constexpr uint32_t kPadStickLeftRight = 0x80000;
inline constexpr uint32_t kPadStickRightUp = 0x200000;
inline constexpr uint32_t kPadStickRightDown = 0x400000;
inline constexpr uint32_t kPadStickRightLeft = 0x800000;
inline constexpr uint32_t kPadStickRightRight = 0x1000000;

// The driver calls the pad set makes (the driver itself; tests give fakes).
struct PadDriverApi {
    int32_t (*init)() = PadDriverInit;
    int32_t (*open)(int32_t user, int32_t type, int32_t index) = PadDriverOpen;
    int32_t (*readState)(int32_t handle, PadState* state) = PadDriverReadState;
    int32_t (*getInfo)(int32_t handle, PadControllerInfo* info) = PadDriverGetInfo;
    int32_t (*close)(int32_t handle) = PadDriverClose;
};

// The button word with the stick-direction bits of the state's stick bytes added.
uint32_t AddPadStickBits(const PadState& state);

// One stick axis: (byte - 128) / 128 with a dead zone of 0.2, rescaled so that the edge of the dead zone gives 0.
float PadStickAxis(uint8_t value);

class PadDevicePS4 {
public:
    PadDevicePS4(const PadDriverApi& api, int32_t handle) : handle(handle), api_(api) {}
    virtual ~PadDevicePS4();
    PadDevicePS4(const PadDevicePS4&) = delete;
    PadDevicePS4& operator=(const PadDevicePS4&) = delete;

    void Update(bool readEnabled);
    bool IsHeld(uint32_t mask) const;
    bool IsPressed(uint32_t mask) const;
    StickValue GetLeftStick() const;   // down and right positive; 0, 0 while not connected
    StickValue GetRightStick() const;

    std::array<PadState, 2> slots{};
    int32_t currentSlot = 0;
    int32_t handle;  // driver handle; negative (an error code) when opening failed
    uint8_t connected = 0;
    uint8_t active = 0;
    uint8_t justDisconnected = 0;

private:
    PadDriverApi api_;
};

class PS4PadSet {
public:
    // Starts the driver and opens users 1 to 4 (once).
    void OpenPads();
    void Update();
    bool IsPresent() const;
    void OnFocusMessage(bool gained) { focused = gained ? 1 : 0; }
    // The pad that drives the game (null before OpenPads).
    PadDevicePS4* CurrentPad() const { return pads[static_cast<std::size_t>(currentPad)].get(); }

    std::array<std::unique_ptr<PadDevicePS4>, 4> pads;
    int32_t currentPad = 0;
    uint8_t readEnabled = 1;
    uint8_t focused = 1;
    PadDriverApi api;  // set before OpenPads
};

// The PS4 pad set, created on first use (input_devices.h).
PS4PadSet& GetPS4PadSet();
