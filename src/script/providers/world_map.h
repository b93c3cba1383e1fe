// The intermission's world-map screen as the message layer opens it at a section end.
#pragma once
#include <cstdint>

struct WorldMapRequest {
    int32_t parameter = 0;
    uint8_t autoClose = 0;
    int32_t wait = 0;
};

// 1 made; 3 made but failed (parameter outside 1..55); 2 no memory.
int32_t CreateWorldMap(const WorldMapRequest& request);
// One frame: 0 while running, else how it closed (1, -1, -2, -3).
int32_t UpdateWorldMap();
// Deletes the screen when there is one.
void DestroyWorldMap();
