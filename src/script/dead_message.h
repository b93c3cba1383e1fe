// The common events that the event layer starts for other layers: a shot-down unit's pilot's death message (asked by
// the shot-down sequence when no BomBefore event started) and the intermission's scenario reading, with the two
// event-layer calls the intermission's scene layer polls them with.
#pragma once
#include <cstdint>

// True when the pilot has a message record and the common death-message event started with (999, the pilot's key
// string, 0).
bool StartDeadMessage(int32_t pilotId);
// Starts the common scenario-reading event; the caller then polls IsEventLayerBusyForScene.
bool StartScenarioReadingEvent();
bool IsEventLayerBusyForScene();
void EndEventSkipForScene();
