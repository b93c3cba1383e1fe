// Stand-in of the back-wall icon: no icon image exists yet, so each draw is counted and nothing is drawn.
#include "encyclopedia/back_wall_icon.h"
#include "encyclopedia/back_wall_icon_standin.h"

namespace {
standin::BackWallDraws g_walls;
}  // namespace

namespace MtA::Ency {

void DrawBackWallIcon(int32_t kind) {
    if (kind == kCharacterBackWall) {
        ++g_walls.character;
    } else {
        ++g_walls.robot;
    }
}

}  // namespace MtA::Ency

const standin::BackWallDraws& standin::BackWallsDrawn() { return g_walls; }
void standin::ResetBackWallDraws() { g_walls = {}; }
