// Stand-in: no squad joins another yet. No squad may be joined, no robot is able to join and no cell lies beside a
// squad, unless a test says otherwise; every listed candidate may be joined. The rules of joining (which squads may
// be joined, the robot-definition flag that allows it, the cells beside a squad) are not settled yet: only the AI's
// use of these operations is, so they stay stand-ins until the data model's joining is written.
#include "data/squads/squad_join.h"
#include "data/squads/squad_join_standin.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::size_t kMaxListed = 16;
std::array<rask::mt::TagDun*, kMaxListed> g_candidates{};
std::size_t g_candidateCount = 0;
std::array<rask::mt::JoinCell, kMaxListed> g_cells{};
std::size_t g_cellCount = 0;
int32_t g_mode = rask::mt::kJoinImpossible;
bool g_capable = false;

}  // namespace

namespace standin {

void SetJoinCandidates(std::span<rask::mt::TagDun* const> squads) {
    g_candidateCount = std::min(squads.size(), kMaxListed);
    std::copy_n(squads.begin(), g_candidateCount, g_candidates.begin());
}
void SetJoinMode(int32_t mode) { g_mode = mode; }
void SetPartnerCapable(bool capable) { g_capable = capable; }
void SetJoinCells(std::span<const rask::mt::JoinCell> cells) {
    g_cellCount = std::min(cells.size(), kMaxListed);
    std::copy_n(cells.begin(), g_cellCount, g_cells.begin());
}
void ClearSquadJoin() {
    g_candidateCount = g_cellCount = 0;
    g_mode = rask::mt::kJoinImpossible;
    g_capable = false;
}

}  // namespace standin

namespace rask::mt {

int32_t ListJoinCandidates(std::span<TagDun*> out) {
    const std::size_t n = std::min(out.size(), g_candidateCount);
    std::copy_n(g_candidates.begin(), n, out.begin());
    return static_cast<int32_t>(n);
}
bool CanJoinWith(TagDun* squad, TagDun* other) { return squad != nullptr && other != nullptr && squad != other; }
int32_t GetJoinMode(TagDun* squad, TagDun* other) { return CanJoinWith(squad, other) ? g_mode : kJoinImpossible; }
int32_t ListJoinCells(TagDun* other, std::span<JoinCell> out) {
    if (other == nullptr) return 0;
    const std::size_t n = std::min(out.size(), g_cellCount);
    std::copy_n(g_cells.begin(), n, out.begin());
    return static_cast<int32_t>(n);
}
bool ChooseJoinCell(TagDun* squad, std::span<const JoinCell> cells, JoinCell& out) {
    if (squad == nullptr || cells.empty()) return false;
    out = cells.front();
    return true;
}
bool HasPartnerFlag(const vela::mt::Coordinator* unit) { return unit != nullptr && g_capable; }

}  // namespace rask::mt
