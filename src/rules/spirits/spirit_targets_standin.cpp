// Stand-in: the candidates come straight from the squad collectors (an area command takes the friendly squads on
// the four cells next to the user by position, at most 4); nothing is marked or highlighted.
#include "rules/spirits/spirit_targets.h"

#include <cstdlib>

#include "data/squads/tag_dun.h"
#include "rules/spirits/spirit_kinds.h"
#include "rules/spirits/unit_commands.h"
#include "rules/squads/squad_collectors.h"

using rask::mt::TagDun;

// Gathers candidates by target class, then drops the user when the row's lowest bit is clear,
// squads without a unit and units the kind would not change. A class above 8 leaves the count at 0
// and so gives no target.
int32_t ListSpiritTargets(TagDun* user, int32_t kind, TagListMng* out, MapAreaHighlight*, bool firstOnly) {
    if (out != nullptr) out->Clear();
    if (user == nullptr) return 0;
    TagDun* candidates[kMaxCollectedSquads] = {};
    int32_t count = 0;
    const int32_t targetClass = GetSpiritTargetClass(kind);
    if (targetClass <= 1) {
        candidates[count++] = user;
    } else if (targetClass == 2) {
        TagDun* friends[kMaxCollectedSquads] = {};
        const int32_t found = CollectFriendlySquads(user, true, friends);
        for (int32_t i = 0; i < found && count < 4; ++i) {
            // Steps along x and y are added, so only a side neighbour gives 1. From (3,4), a squad
            // at (4,4) is taken, while (4,5) gives 2 and the user's own cell gives 0.
            const int32_t distance = std::abs(friends[i]->State().x - user->State().x) +
                                     std::abs(friends[i]->State().y - user->State().y);
            if (distance == 1) candidates[count++] = friends[i];
        }
    } else if (targetClass <= 5) {
        count = CollectFriendlySquads(user, false, candidates);
    } else if (targetClass <= 8) {
        count = CollectRelatedSquads(user, false, candidates);
    }
    const bool userAllowed = (GetSpiritRowFlags(kind) & 1u) != 0;
    int32_t targets = 0;
    for (int32_t i = 0; i < count; ++i) {
        TagDun* candidate = candidates[i];
        if (candidate == user && !userAllowed) continue;
        if (candidate->Unit() == nullptr || !SpiritWouldHaveEffect(kind, candidate, candidate->Unit())) continue;
        if (out != nullptr) out->Append(candidate);
        ++targets;
        // The list already holds this target, so a first-only search returns one entry and a count
        // of 1.
        if (firstOnly) return 1;
    }
    return targets;
}
