// The shared servicer instances (unit, robot, pilot and weapon servicers), made without a unit with the game
// manager and deleted with it.
#pragma once

void CreateServicers();
void DestroyServicers();
