// The squads a spirit command can be used on, as the map's target display and the command's execution list them.
#pragma once
#include <cstdint>

#include "data/lists/unit_list_mng.h"

namespace rask::mt {
class TagDun;
}
class MapAreaHighlight;

// Marks and lists (into `out`, when given) the squads that would receive the kind from the user squad; the number
// of targets. With `firstOnly` the search ends at the first target (answering 1).
int32_t ListSpiritTargets(rask::mt::TagDun* user, int32_t kind, TagListMng* out, MapAreaHighlight* highlight,
                          bool firstOnly);
