// Joining one squad to another on the map. No rule says which squads may be joined, which robots may join or which
// cells lie beside a squad, so none is offered: no candidates, no way of joining, no cells and no robot able to join
// (docs/unspecified.md). The AI's partner search asks and finds nothing.
#include "data/squads/squad_join.h"

namespace rask::mt {

int32_t ListJoinCandidates(std::span<TagDun*>) { return 0; }
bool CanJoinWith(TagDun* squad, TagDun* other) { return squad != nullptr && other != nullptr && squad != other; }
int32_t GetJoinMode(TagDun*, TagDun*) { return kJoinImpossible; }
int32_t ListJoinCells(TagDun*, std::span<JoinCell>) { return 0; }
bool ChooseJoinCell(TagDun* squad, std::span<const JoinCell> cells, JoinCell& out) {
    if (squad == nullptr || cells.empty()) return false;
    out = cells.front();
    return true;
}
bool HasPartnerFlag(const vela::mt::Coordinator*) { return false; }

}  // namespace rask::mt
