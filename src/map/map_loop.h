// The in-game map loop and the map view as the main sequence drives them.
#pragma once

// One frame of the map loop (main-sequence state 58).
int MapLoop(double elapsedSeconds);
// Sets the map-entered flag, resets the map loop's state words and overlays and sets main-sequence state 58;
// returns SetMainSequence's result.
int EnterMapLoop();
// Sets the inner map sequence state and its continue-to state (64 keeps the current one). Returns 0.
int SetMapSequenceState(int state, int continueTo);
void HideMapView();
// The pending map-view visibility request the frame code reads (true hides the view, false shows it).
void RequestMapViewHidden(bool hidden);
// True while a map view exists.
bool HasMapView();
void DrawMapView();
// Clears the map-screen overlays' state. Returns 0.
int ResetMapOverlays();
