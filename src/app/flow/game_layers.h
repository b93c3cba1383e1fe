// The soft reset's teardown of the story and data layers, and the data model made anew after it.
#pragma once

// Deletes the file fetcher, the music-library interface (after making sure it and the music wrapper exist), the
// whole message layer, the AI's objects, the encyclopedia's page director, the remembered auto-advance speed and the
// game manager, in this order.
void ShutDownGameLayers();

// Makes the data model when none exists: the game manager with the master data the unit slots point into, then the
// player's squads built again into the squad lists its making empties (squads left from before are dropped).
void MakeGameDataModel();
