// Test observation of the protagonist-profile stand-in.
#pragma once

namespace standin {

// The last profile index given to SetProtagonistProfile (-1 when none since the last reset).
int LastProtagonistProfile();
void ResetProtagonistProfileStandIn();

}  // namespace standin
