/*
 * Forwards icon requests to one registered drawer, turning kind 0 into flag 1 and other kinds into
 * 0.
 */
#include "encyclopedia/pages/back_wall_icon.h"

namespace {
MtA::Ency::BackWallIconDrawer g_drawer = nullptr;
}  // namespace

namespace MtA::Ency {

void SetBackWallIconDrawer(BackWallIconDrawer drawer) { g_drawer = drawer; }

void DrawBackWallIcon(int32_t kind) {
    if (g_drawer != nullptr) g_drawer(kind == kCharacterBackWall ? 1 : 0);
}

}  // namespace MtA::Ency
