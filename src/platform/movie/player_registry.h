// The library's list of live players (used by Player's creation and destruction only).
#pragma once

namespace plat::movie {

class Player;

// False when the library is not initialised.
bool RegisterPlayer(Player* player);
void UnregisterPlayer(Player* player);

}  // namespace plat::movie
