// Stand-in: the squad collection searches the squads in play, whichever lists are named.
#include "data/lists/unit_list_mng.h"
#include "data/squads/tag_registry.h"

int32_t TagListMng::CollectIf(bool (*predicate)(rask::mt::TagDun* tag), int32_t) {
    Clear();
    if (predicate == nullptr) return 0;
    TagListMng& source = rask::mt::InPlayTagList();
    source.Begin(nullptr);
    for (rask::mt::TagDun* tag = source.Next(); tag != nullptr; tag = source.Next()) {
        if (predicate(tag)) Append(tag);
    }
    return Count();
}
