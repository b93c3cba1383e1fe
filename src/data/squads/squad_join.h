// Joining one squad to another on the map, as the AI asks it: the squads that may be joined, whether this squad may
// join that one and how (where it stands, or after moving beside it), the cells beside a squad and the first of them
// the squad can reach, and whether a unit's robot is able to join at all.
#pragma once
#include <cstdint>
#include <span>

namespace vela::mt {
class Coordinator;
}

namespace rask::mt {

class TagDun;

struct JoinCell {
    int16_t x;
    int16_t y;
};

// Ways of joining.
inline constexpr int32_t kJoinImpossible = 0;
inline constexpr int32_t kJoinWhereItStands = 1;

// The squads on the map that may be joined, written into `out`; how many (at most out.size()).
int32_t ListJoinCandidates(std::span<TagDun*> out);
bool CanJoinWith(TagDun* squad, TagDun* other);
// 0 cannot join, 1 can join where it stands, any other value: must move next to the other squad first.
int32_t GetJoinMode(TagDun* squad, TagDun* other);
// The cells around the other squad where a joining squad may stand; how many (at most out.size()).
int32_t ListJoinCells(TagDun* other, std::span<JoinCell> out);
// The first of the cells the squad can reach; false when none.
bool ChooseJoinCell(TagDun* squad, std::span<const JoinCell> cells, JoinCell& out);
// The robot's capability of joining another squad (a robot-definition flag).
bool HasPartnerFlag(const vela::mt::Coordinator* unit);

}  // namespace rask::mt
