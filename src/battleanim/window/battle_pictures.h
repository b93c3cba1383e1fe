// The face pictures the battle screen shows: the status-picture layer above battle animation draws and prefetches
// them, and registers its two operations here at start-up. Until it has, a draw shows nothing and a prefetch
// succeeds.
#pragma once
#include <cstdint>

// Draws face picture `id` in variant `parameter` with the picture flags at (x, y) in 1920 x 1080 pixels and scale.
using BattleFaceDraw = int (*)(int32_t id, int32_t parameter, uint32_t flags, float x, float y, float scale);
// Asks for face picture `id` in `variant` ahead of its draw; 0 on success, -1 on failure.
using BattleFacePrefetch = int (*)(int32_t id, int32_t variant, int32_t size);

void SetBattleFacePictures(BattleFaceDraw draw, BattleFacePrefetch prefetch);
int DrawBattleFacePicture(int32_t id, int32_t parameter, uint32_t flags, float x, float y, float scale);
int RequestBattleFacePicture(int32_t id, int32_t variant, int32_t size);
