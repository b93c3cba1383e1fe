// Stand-in: the active-player test as the squad queries define it, until they land.
#include "rules/squad_queries.h"

#include "data/squads/tag_dun.h"

bool IsActivePlayerTag(const rask::mt::TagDun* tag) {
    return tag != nullptr && tag->State().side == 0 && (tag->State().aiBits & 1) == 0;
}
