// Controllers reported by the store's Steam Input. Every operation first asks whether the store offers the Steam
// Input interface; without it (as now) polls find no controller, queries answer nothing and the Steam device
// families never become active.
#pragma once
#include <array>
#include <cstdint>
#include <span>

// Whether the store offers the Steam Input interface ("SteamInput001").
bool SteamInputInterfaceAvailable();

class SteamInputState {
public:
    // Activates action set `index` on the current controller (the input manager passes 0 every frame).
    void ActivateActionSet(int32_t index);
    void Poll();
    bool IsActionDown(int action) const;
    // Stick 0 (left) or 1 (right) as Steam Input reports it (positive y up); false when not available.
    bool GetStick(int stick, float& x, float& y) const;
    // The controller origins bound to an action, for button hints; the number written to `origins`.
    int GetActionOrigins(int action, std::span<int32_t> origins) const;
    // Whether the current controller is of device family 3 to 6.
    bool IsFamily(int family) const;

    uint8_t active = 0;
    uint64_t currentController = 0;
    int32_t controllerCount = 0;
    int32_t actionSetIndex = 0;
    std::array<uint64_t, 47> digitalActions{};
    std::array<uint64_t, 2> analogActions{};
    std::array<uint64_t, 1> actionSets{};
    uint8_t disconnected = 0;
};

// The Steam Input state, created on first use (input_devices.h).
SteamInputState& GetSteamInputState();
