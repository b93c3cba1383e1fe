#include "rules/status/protagonist_values.h"

#include <algorithm>

#include "app/progress/game_progress.h"
#include "data/resources/resource_tables.h"

namespace {

constexpr int32_t kFirstProtagonistDefinition = 370;
constexpr int32_t kProtagonistValueMax = 400;

bool IsProtagonistIndex(int32_t index) { return index >= 0 && index <= 3; }

}  // namespace

int32_t GetProtagonistIndex(const PilotObject* pilot) {
    if (pilot == nullptr || pilot->definition == nullptr) return -1;
    const int32_t index = pilot->definition->definitionNumber - kFirstProtagonistDefinition;
    return IsProtagonistIndex(index) ? index : -1;
}

int32_t SetProtagonistValue(int32_t index, int32_t value) {
    if (!IsProtagonistIndex(index)) return -1;
    GetGameProgress().unitRulesValues[index] = static_cast<uint16_t>(std::clamp(value, 0, kProtagonistValueMax));
    return 0;
}

int32_t AddProtagonistValue(int32_t index, int32_t delta) {
    if (!IsProtagonistIndex(index)) return -1;
    const auto stored = static_cast<int16_t>(GetGameProgress().unitRulesValues[index]);
    return SetProtagonistValue(index, stored + delta);
}

int32_t AddPilotProtagonistValue(const PilotObject* pilot, int32_t delta) {
    const int32_t index = GetProtagonistIndex(pilot);
    return index < 0 ? -1 : AddProtagonistValue(index, delta);
}

int32_t GetPilotProtagonistValue(const PilotObject* pilot) {
    const int32_t index = GetProtagonistIndex(pilot);
    return index < 0 ? -1 : static_cast<int16_t>(GetGameProgress().unitRulesValues[index]);
}

int32_t GetProtagonistValueById(int32_t pilotId) { return GetPilotProtagonistValue(FindPilotSlot(pilotId)); }

uint16_t GetUnitProtagonistValue(const vela::mt::Coordinator* unit) {
    if (unit == nullptr || unit->pilot == nullptr) return 65535;
    return static_cast<uint16_t>(GetPilotProtagonistValue(unit->pilot));
}

int32_t GetProtagonistValueTier(const PilotObject* pilot) {
    const int32_t value = GetPilotProtagonistValue(pilot);
    if (value < 0) return 0;
    return (value - 20) / 4;
}

int32_t GetProtagonistStat(int32_t index, const PilotObject* pilot) {
    if (!IsProtagonistIndex(index)) return -1;
    const int32_t level = pilot != nullptr && pilot->data != nullptr ? pilot->data->level : 0;
    return level / 10 + ProtagonistBaseTable[index];
}
