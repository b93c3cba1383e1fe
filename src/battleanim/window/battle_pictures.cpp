/*
 * Passes face picture draws and prefetches on to two registered function pointers; while a pointer
 * is null its call returns 0, which for a prefetch means success.
 */
#include "battleanim/window/battle_pictures.h"

namespace {

BattleFaceDraw g_draw = nullptr;
BattleFacePrefetch g_prefetch = nullptr;

}  // namespace

void SetBattleFacePictures(BattleFaceDraw draw, BattleFacePrefetch prefetch) {
    g_draw = draw;
    g_prefetch = prefetch;
}

int DrawBattleFacePicture(int32_t id, int32_t parameter, uint32_t flags, float x, float y, float scale) {
    return g_draw != nullptr ? g_draw(id, parameter, flags, x, y, scale) : 0;
}

int RequestBattleFacePicture(int32_t id, int32_t variant, int32_t size) {
    return g_prefetch != nullptr ? g_prefetch(id, variant, size) : 0;
}
