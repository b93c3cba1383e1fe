// Positions in squad and unit lists and the set operations over them. Appending never clears the target.
#pragma once
#include <cstdint>

#include "data/squads/tag_dun.h"

namespace rask::mt {

// The position of the unit in the list; -1 when absent or for no unit.
int32_t IndexOf(const CoordinatorListMng& list, const vela::mt::Coordinator* unit);
// The position of the first tag whose slot 0 holds the unit; -1 when none.
int32_t IndexOfUnitTag(const TagListMng& list, const vela::mt::Coordinator* unit);

// Every tag of all tags with the kind, appended; the target's count.
int32_t CollectTagsOfKind(TagListMng& target, int32_t kind);
// The units of the source whose owning tag has the kind (links rebuilt first), appended; how many.
int32_t CollectByTagKind(const CoordinatorListMng& source, int32_t kind, CoordinatorListMng& target);
// Every unit of the source, then those whose owning tag has the kind taken out again; the target's count.
int32_t ExcludeUnitsOfTagKind(const CoordinatorListMng& source, int32_t kind, CoordinatorListMng& target);
// The unit of every tag that holds one, appended; how many.
int32_t AppendTagUnits(const TagListMng& tags, CoordinatorListMng& units);

// Every occurrence of each element of the source leaves the target; the target's count.
int32_t RemoveAll(CoordinatorListMng& target, const CoordinatorListMng& source);
int32_t RemoveAll(TagListMng& target, const TagListMng& source);
// Keeps, in order, the units for which the predicate answers 1; the count (unchanged without predicate).
using UnitFilter = int32_t (*)(vela::mt::Coordinator* unit, int32_t argument, void* userData);
int32_t Filter(CoordinatorListMng& list, UnitFilter predicate, int32_t argument, void* userData);
// The tags of a that b holds, in a's order (with stopAtFirst 1 only the first); the target's count.
int32_t Intersect(const TagListMng& a, const TagListMng& b, TagListMng& target, int32_t stopAtFirst);
// The tags of a, less those of b; the target's count.
int32_t Difference(const TagListMng& a, const TagListMng& b, TagListMng& target);

// The list mark (bit 10 of the map state's flag word) of every tag of the list.
void SetFlag400(const TagListMng& list);
void ClearFlag400(const TagListMng& list);
// Clears the target and appends the marked tags; how many.
int32_t CollectFlag400(const TagListMng& list, TagListMng& target);

}  // namespace rask::mt
