// What the event manager needs of the event view state, the event layer's frame drawing and the tag controls.
#pragma once
#include <cstdint>

// The event layer's frame drawing while an event runs: the event cover, the skip cover, game control's map tasks,
// the wall effect's slots, the script effects and the enemy pieces.
void DrawEventOverlays();
// The full start of an event's view: the per-event presentation is reset; for an event started by number (byName
// 0) the camera's facing and zoom are saved and set to north at the event zoom (with a camera and the map view
// shown), the cursor hidden, the display options saved and zeroed, every squad made unselectable and the first
// resume held until the camera and the squads rest plus 30 frames. An event started by name keeps the view.
void BeginEventView(int byName);
// The start of a chained event or a light start: only the per-event presentation is reset.
void BeginEventViewLight();
// Restores the view when no follow-up event starts: main units shown, camera and options back as saved, selectable
// marks recomputed; when the camera turns or zooms back the next frames wait for it plus 30.
void EndEventView();
// The end of every event run: the interrupted-event byte, the tag-control slots, the tag lists without carry-over,
// a running skip and the forbidden cells.
void EndEventPresentation();
// After the stage-clear check's events: the enemy pieces are released and the event state reset (mode 0).
void FinishStageClearView();
// The stage reset of the event view state (mode bits in script/view/event_view_state.h).
void ResetEventState(int resetMode);
// Marks that a unit has ended its action in this stage.
void MarkActionEndInStage();
// Clears the per-phase value of the event view state.
void ClearPhaseViewValue();
