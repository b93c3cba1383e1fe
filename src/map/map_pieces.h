// What the map view's frame draws of the squads: the unit sprite list with its two shadow passes and the sprites,
// the numbered placement markers of the sortie placement and the status icons over the squads.
#pragma once

// Builds this frame's unit sprite list.
void BuildUnitSpriteList();
// Shadow pass 1 (before the sprites) or 2 (after the map models of draw group 1).
void DrawUnitShadows(int pass);
void DrawUnitSprites();
void DrawPlacementMarkers();
void DrawSquadStatusIcons();
