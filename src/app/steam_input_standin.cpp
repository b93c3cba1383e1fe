#include "app/steam_input_state.h"

// The store layer offers no Steam Input.
bool SteamInputInterfaceAvailable() { return false; }
