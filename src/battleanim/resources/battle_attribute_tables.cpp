/*
 * Keeps the descriptor tables in one file-local block and answers lookups by number from it.
 * Loading fetches the entry and hands its bytes to ApplyBattleDescriptorFile, which parses into a
 * separate block and replaces the current one after that succeeds. Attribute sets come back as
 * copies, but barrier rows and the combination table are views into the block, so applying or
 * clearing tables ends their validity.
 */
#include "battleanim/resources/battle_attribute_tables.h"

#include "battleanim/resources/battle_descriptor_file.h"

#include "app/files/file_loader.h"
#include "base/fatal_error.h"
#include "platform/os/log_sink.h"

#include <utility>

namespace {

// The tables the content set gives; empty until loaded.
BattleDescriptorTables g_tables;

// With 3 sets in the table, 0 to 2 give a set, while -1 and 3 give the empty one.
AttributeSet SetAt(const std::vector<AttributeSet>& table, int number) {
    return number >= 0 && static_cast<std::size_t>(number) < table.size() ? table[static_cast<std::size_t>(number)]
                                                                          : AttributeSet{};
}

}  // namespace

void LoadBattleDescriptorTables() {
    LoadResult result;
    if (LoadFileByName(kBattleDescriptorArchive, kBattleDescriptorEntry, &result) != 0 || result.buffer == nullptr) {
        FatalError("%s", kLoadErrorMessage);
    }
    const bool applied = ApplyBattleDescriptorFile({result.buffer, result.size});
    // Freed before the outcome is tested, so success and failure both release the buffer; the
    // parsed tables hold their own values.
    FreeLoadResult(&result);
    if (!applied) FatalError("%s", kLoadErrorMessage);
}

bool ApplyBattleDescriptorFile(std::span<const uint8_t> bytes) {
    BattleDescriptorTables tables;
    std::string why;
    if (!ReadBattleDescriptorFile(bytes, tables, why)) {
        plat::os::LogError("%s (%s): %s\n", kBattleDescriptorArchive, kBattleDescriptorEntry, why.c_str());
        return false;
    }
    g_tables = std::move(tables);
    return true;
}

void ClearBattleDescriptorTables() { g_tables = {}; }

AttributeSet RobotAttributes(int number) { return SetAt(g_tables.robots, number); }
AttributeSet WeaponAttributes(int number) { return SetAt(g_tables.weapons, number); }
AttributeSet BackgroundAttributes(int number) { return SetAt(g_tables.backgrounds, number); }

const BarrierRow* FindBarrierRow(int barrierId) {
    if (barrierId < 0 || static_cast<std::size_t>(barrierId) >= g_tables.barriers.size()) return nullptr;
    return &g_tables.barriers[static_cast<std::size_t>(barrierId)];
}

std::span<const WeaponCombinationRow> WeaponCombinationTable() { return g_tables.combinations; }
