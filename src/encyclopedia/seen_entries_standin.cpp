// Stand-in: pilots get entry indexes in the order they are first asked about (none for -1 or past 928 entries);
// robots have the indexes tests set; the indexes live until the program ends. The seen bits are real (seen_bits.cpp).
#include "encyclopedia/seen_entries.h"

#include <map>

#include "encyclopedia/seen_entries_standin.h"

namespace {
struct State {
    bool viewAll = false;
    std::map<int32_t, int32_t> pilotIndexes;
    std::map<int32_t, int32_t> robotIndexes;
};
State& S() {
    static State state;
    return state;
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

bool IsEncyclopediaViewAll() { return S().viewAll; }

namespace standin {
void ResetSeenEntries() { S() = State{}; }
void SetEncyclopediaViewAll(bool on) { S().viewAll = on; }
void SetRobotEncyclopediaIndex(int32_t robotId, int32_t index) { S().robotIndexes[robotId] = index; }
}  // namespace standin
