// Fuzzes the battle animation's descriptor file: the input is the file; tables that are taken are read through every
// accessor and a playback input is resolved against them.
#include "battleanim/resources/battle_attribute_tables.h"
#include "battleanim/resources/battle_descriptor_file.h"
#include "battle/providers/playback_input.h"
#include "support/fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <string>

// A trial read into local tables decides whether the input counts, and the apply that follows must
// agree or the run traps. The lookups take no table argument, so they depend on the shared state
// the apply sets up. Clearing it at the end keeps one input's tables out of the next run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BattleDescriptorTables tables;
    std::string why;
    if (!ReadBattleDescriptorFile({data, size}, tables, why)) {
        fuzzsupport::Sink(why.size());
        return 0;
    }
    if (!ApplyBattleDescriptorFile({data, size})) __builtin_trap();
    for (int n = -1; n <= 8; ++n) {
        fuzzsupport::Sink(RobotAttributes(n).bits[0] + WeaponAttributes(n).bits[1] + BackgroundAttributes(n).bits[2]);
        if (const BarrierRow* row = FindBarrierRow(n)) fuzzsupport::Sink(static_cast<std::size_t>(row->sound));
    }
    // Being static, it keeps its contents between runs, so it must be reset before units are
    // added.
    static BattlePlaybackInput input;
    ResetPlaybackInput(input, 0);
    for (const WeaponCombinationRow& row : WeaponCombinationTable()) {
        BattleUnitEntry* unit = AddUnitEntry(input);
        if (unit == nullptr) break;
        if (BattleWeaponEntry* key = AddWeaponEntry(*unit)) key->number = row.key;
        for (int16_t n : row.required) {
            // Negative slots add no weapon: key 7 with required 3 and -1 gives weapons 7 and 3, if
            // both entries can be added.
            if (n < 0) continue;
            if (BattleWeaponEntry* weapon = AddWeaponEntry(*unit)) weapon->number = n;
        }
    }
    ResolvePlaybackInput(input);
    ClearBattleDescriptorTables();
    return 0;
}
