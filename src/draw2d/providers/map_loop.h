// The in-game map loop and the map view as the main sequence drives them.
#pragma once

#include "draw2d/providers/map_sequence_states.h"

struct TagMapState;

// One frame of the map loop (main-sequence state 58): the effect slots, the map view's frame, the script blur under
// and over the screen effects, the map sequence unless the event layer is busy, the overlays' colour cycling, every squad's map
// effect sequence and the camera's frame.
int MapLoop(double elapsedSeconds);
// Sets the map-active flag, turns the sortie markers off, clears the overlays, hides the map view and sets
// main-sequence state 58; returns SetMainSequence's result.
int EnterMapLoop();
// Whether the map loop has been entered since the last reset.
bool IsMapActive();
// Sets the inner map sequence state and its continue-to state (kMapSeqKeepContinue keeps the current one).
// Returns 0.
int SetMapSequenceState(int state, int continueTo);
// Clear and set the map view's hidden flag, mirrored in bit 0 of the 2D layer's aspect-bar flags (the side bars):
// a hidden view is neither drawn nor has its camera moved.
void ShowMapView();
void HideMapView();
// Asks for the map view hidden (true: full-screen windows, every frame) or shown (false: map-facing tasks) through
// the effect player's screen-flag override; the map loop applies it on its next frame unless a playing effect holds
// its own screen flag (map_window_services.cpp).
void RequestMapViewHidden(bool hidden);
// True while a map view exists.
bool HasMapView();
// The map view's sprite pass as effect billboards use it: the sprite reference size (960 x 544 while effects place
// billboards, 1920 x 1080 otherwise), a billboard transform at a world position with a scale and a depth offset,
// one corner of the current billboard from local (x, y, z) into the 2D layer's vertex position, and the map's
// zoom factor for effects placed in the world without the sprite pass.
void SetMapSpriteReferenceSize(float width, float height);
void BuildMapBillboard(float x, float y, float z, float scale, float depthOffset);
void PlaceMapBillboardCorner(float x, float y, float z, float& outX, float& outY, float& outZ);
float GetMapZoomFactor();
// The world origin of an effect attached to a squad's map state: x and z of its cell in world space, y the cell's
// height plus the squad's height offset, so that the effect stands where the squad's piece is drawn.
void GetMapUnitEffectOrigin(const TagMapState& unit, float& x, float& y, float& z);
// The map view's frame unless it is hidden.
void DrawMapView();
// Clears the map-screen overlays' state. Returns 0.
int ResetMapOverlays();
// One frame of the overlays' colour cycling.
void StepMapOverlayColours();
// The camera controller's frame (nothing while the map view is hidden or has no camera).
void UpdateMapCamera();
