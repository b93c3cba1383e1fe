#include "app/input/steam_input_state.h"

// The store offers no Steam Input interface yet: polls find no controller and the queries answer nothing. The
// calls into the interface belong here once the store layer provides it.

void SteamInputState::ActivateActionSet(int32_t index) {
    actionSetIndex = index;
}

void SteamInputState::Poll() {
    active = 0;
    disconnected = 0;
    if (!SteamInputInterfaceAvailable()) {
        disconnected = controllerCount > 0 ? 1 : 0;
        controllerCount = 0;
        currentController = 0;
    }
}

bool SteamInputState::IsActionDown(int /*action*/) const { return false; }

bool SteamInputState::GetStick(int /*stick*/, float& /*x*/, float& /*y*/) const { return false; }

int SteamInputState::GetActionOrigins(int /*action*/, std::span<int32_t> /*origins*/) const { return 0; }

bool SteamInputState::IsFamily(int /*family*/) const { return false; }
