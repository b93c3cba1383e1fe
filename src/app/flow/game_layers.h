// The soft reset's teardown of the story and data layers.
#pragma once

// Deletes the file fetcher, the music-library interface (after making sure it and the music wrapper exist), the
// whole message layer, the AI's objects, the encyclopedia's page director, the remembered auto-advance speed and the
// game manager, in this order.
void ShutDownGameLayers();
