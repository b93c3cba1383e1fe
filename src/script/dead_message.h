// The death message of a shot-down unit's pilot: the pilot's message record starts the common event of the death
// message. Asked by the shot-down sequence when no BomBefore event started.
#pragma once
#include <cstdint>

// True when the pilot has a message record and its event started.
bool StartDeadMessage(int32_t pilotId);
