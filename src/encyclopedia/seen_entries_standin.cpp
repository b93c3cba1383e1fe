// Stand-in: pilots get entry indexes in the order they are first asked about (none for -1 or past 928 entries);
// robots have the indexes tests set; the arrays live until the program ends.
#include "encyclopedia/seen_entries.h"

#include <bitset>
#include <map>

#include "data/coordinator.h"
#include "encyclopedia/seen_entries_standin.h"

namespace {
struct State {
    std::bitset<928> pilots;
    std::bitset<784> robots;
    std::bitset<256> entries;
    bool viewAll = false;
    std::map<int32_t, int32_t> pilotIndexes;
    std::map<int32_t, int32_t> robotIndexes;
};
State& S() {
    static State state;
    return state;
}
template <std::size_t N>
bool Test(const std::bitset<N>& bits, int32_t n) {
    return n >= 0 && static_cast<std::size_t>(n) < N && bits.test(static_cast<std::size_t>(n));
}
}  // namespace

int32_t GetEncyclopediaIndexOfPilot(int32_t pilotId) {
    if (pilotId == -1) return -1;
    auto& indexes = S().pilotIndexes;
    if (const auto found = indexes.find(pilotId); found != indexes.end()) return found->second;
    if (indexes.size() >= 928) return -1;
    const auto index = static_cast<int32_t>(indexes.size());
    indexes.emplace(pilotId, index);
    return index;
}

int32_t GetEncyclopediaIndexOfRobot(int32_t robotId) {
    const auto found = S().robotIndexes.find(robotId);
    return found != S().robotIndexes.end() ? found->second : -1;
}

bool IsSeenBit928(int32_t n) { return Test(S().pilots, n); }
bool IsSeenBit784(int32_t n) { return Test(S().robots, n); }
bool IsSeenBit256(int32_t n) { return Test(S().entries, n); }
void SetSeenBit256(int32_t n) {
    if (n >= 0 && n < 256) S().entries.set(static_cast<std::size_t>(n));
}

void standin::MarkPilotEntrySeen(const vela::mt::Coordinator* unit) {
    const int32_t index = GetEncyclopediaIndexOfPilot(vela::mt::Coordinator::GetPilotId(unit));
    if (index >= 0 && index < 928) S().pilots.set(static_cast<std::size_t>(index));
}

bool IsEncyclopediaViewAll() { return S().viewAll; }

namespace standin {
void ResetSeenEntries() { S() = State{}; }
void SetEncyclopediaViewAll(bool on) { S().viewAll = on; }
void SetRobotEncyclopediaIndex(int32_t robotId, int32_t index) { S().robotIndexes[robotId] = index; }
void SetSeenBit784(int32_t n) {
    if (n >= 0 && n < 784) S().robots.set(static_cast<std::size_t>(n));
}
}  // namespace standin
