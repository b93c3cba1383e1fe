// The unit icon at a point and the squads' battle words.
#include "map/squad_battle_words.h"

#include "data/squads/tag_registry.h"
#include "map/map_icons.h"

void DrawUnitIconAt(int32_t robotId, float x, float y, float depth, int32_t alignment, float scale, int32_t marked,
                    uint32_t color) {
    DrawUnitMapIcon(robotId, x, y, depth, 0, alignment, scale, 0, marked != 0 ? 1 : 0, color);
}

int32_t ClearSquadBattleWords() {
    // Becomes 1 at the first squad and stays there, so the result tells neither how many squads
    // were visited nor whether one of the words was non-zero before.
    int32_t cleared = 0;
    for (rask::mt::TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) {
        tag->State().battleWords[0] = 0;
        tag->State().battleWords[1] = 0;
        cleared = 1;
    }
    return cleared;
}
