// Fuzzes the expansion of a demo battle record into the playback input: a record that is taken must leave every
// reference inside the input's arrays and every weapon's data pointer inside the record.
#include "battleanim/playback/battle_demo.h"
#include "battle/providers/playback_input.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> record(data, data + size);  // exactly sized, so a read past it is caught
    auto input = std::make_unique<BattlePlaybackInput>();
    if (!ParseDemoRecord(record, *input)) return 0;
    const auto inside = [&](const BattleUnitEntry* unit) {
        return unit == nullptr || (unit >= input->units.data() && unit < input->units.data() + input->unitCount);
    };
    const int actions = input->options[kOptActionCount];
    if (actions > kPlaybackActions || input->unitCount > kPlaybackUnits) __builtin_trap();
    for (int k = 0; k < actions; ++k) {
        const PlaybackAction& action = input->actions[static_cast<std::size_t>(k)];
        if (action.actorCount > kActionActors || action.targetCount > kActionTargets) __builtin_trap();
        for (int a = 0; a < action.actorCount; ++a)
            if (!inside(action.actors[static_cast<std::size_t>(a)].unit)) __builtin_trap();
        for (int t = 0; t < action.targetCount; ++t)
            if (!inside(action.targets[static_cast<std::size_t>(t)].unit)) __builtin_trap();
    }
    const auto begin = reinterpret_cast<uintptr_t>(record.data());
    for (uint32_t u = 0; u < input->unitCount; ++u) {
        const BattleUnitEntry& unit = input->units[u];
        if (unit.weaponCount > kUnitWeapons) __builtin_trap();
        for (int w = 0; w < unit.weaponCount; ++w) {
            const uint64_t value = unit.weapons[static_cast<std::size_t>(w)].value;
            if (value != 0 && (value < begin || value >= begin + record.size())) __builtin_trap();
        }
    }
    return 0;
}
