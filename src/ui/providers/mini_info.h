// The map's mini information window state.
#pragma once

// Clears the window's current squad and its two counters.
void ResetMiniInfoWindowState();
