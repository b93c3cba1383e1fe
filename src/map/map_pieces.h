// What the map view's frame draws of the squads: the unit sprite list with its two shadow passes and the sprites,
// the numbered placement markers of the sortie placement and the status icons over the squads.
#pragma once

// The two shadow passes: before the sprites, the squads standing on land or space (terrain class not 0); after the
// see-through map models, those standing on water.
inline constexpr int kShadowPassBeforeSprites = 1;
inline constexpr int kShadowPassAfterModels = 2;

// Builds this frame's unit sprite list (and draws the event layer's enemy pieces at once).
void BuildUnitSpriteList();
void DrawUnitShadows(int pass);
void DrawUnitSprites();
void DrawPlacementMarkers();
// Hands the frame's sprite list to the status-icon pass; nothing while the map-overlay option is off (a map weapon's
// animation turns it off while it plays).
void DrawSquadStatusIcons();
