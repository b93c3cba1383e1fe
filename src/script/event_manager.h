// The event manager and the event layer's per-game objects, as the main sequence and the soft reset use them.
#pragma once

// The event manager's per-frame step.
void RunEventManagerFrame();
// Arms an event check of a kind (9: action end); returns the stage flags.
int ArmEventCheck(int kind, int argument);
// Destroys the event manager, clears the event-skip state and resets the stage event record.
void ResetEventManager();
// Releases the objects of the event layer's 32 object tables.
void ReleaseScriptObjectPools();
void ResetEventStartState();
void ClearEventQueryPointer();
// Clears the eight continuation slots of the game-control script commands.
void ResetGameControlContinuations();
// Releases one presentation object of the event layer.
void ReleaseEventLayerObject();
