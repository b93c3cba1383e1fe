// Test control of the event view stand-in: the player side's stage rebuild is counted.
#pragma once

namespace standin {

int PlayerSideRebuilds();
void ResetEventViewStandIn();

}  // namespace standin
