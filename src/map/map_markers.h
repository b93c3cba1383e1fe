// Two small aids of the free cursor: the cells the player marks ("Marker" toggles a marker on the cursor cell, up to
// eight, the oldest dropped for a ninth; holding it for 60 frames clears them all), kept in the event layer's stage
// record and shown in the marker highlight; and the skill area of the squad under the cursor, shown in the
// cursor-range highlight.
#pragma once
#include <cstdint>

// Frames "Marker" is held before every marker is cleared.
inline constexpr int32_t kMarkerClearHoldFrames = 60;
inline constexpr int32_t kMarkerColourRow = 6;
inline constexpr int32_t kCursorRangeColourRow = 5;

// Once a frame: a press toggles the cursor cell's marker, a long hold clears them all. 1 when the list changed.
int32_t UpdateMarkers();
// Fills the marker highlight with the listed markers.
void ShowMarkers();
// Empties the marker highlight and forgets how long "Marker" has been held.
void HideMarkers();
// The frames "Marker" has been held since its press.
int32_t MarkerHoldFrames();

// Once a frame: shows the skill area of the squad under the cursor (nothing for a squad on the move, and nothing
// rebuilt while the same squad stays on the same cell).
void UpdateCursorUnitRange();
// Forgets the shown squad and empties the cursor-range highlight.
void ClearCursorUnitRange();
// Puts the area of the radius around the shown cell, within a width x height map, into the cursor-range highlight.
void ShowUnitRangeAt(int32_t radius, int32_t width, int32_t height);

// The hold counter and the shown squad back to none (a new map).
void ResetMapMarkerState();
