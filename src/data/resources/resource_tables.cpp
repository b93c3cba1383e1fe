/*
 * Fills and searches the static arrays of slots, runtime records, weapon tables and gauges. Each
 * build gets a range of id/position pairs from DataOfRuntimeBuild and walks it: the position picks
 * the slot (for weapons, the gauge row), while a running counter hands out the records or weapon
 * tables, so a slot and its record can have different numbers. Definitions, names and weapon sets
 * are kept as pointers into the master data, which must therefore outlive the tables. The finders
 * are linear scans returning pointers into the arrays, whose contents the next build rewrites in
 * place.
 */
#include "data/resources/resource_tables.h"

#include "data/master/master_lookups.h"
#include "data/master/runtime_build.h"
#include "data/pilot_names.h"

#include <cstring>
#include <vector>

namespace {

PilotObject g_pilotSlots[kPilotSlotCount];
PilotData g_pilotRecords[kPilotSlotCount];
RobotObject g_robotSlots[kRobotSlotCount];
RobotData g_robotRecords[kRobotSlotCount];
WeaponTable g_weaponTables[kRobotSlotCount];
// Backing store of the gauges: each WeaponTable points into one row here, so zeroing a row empties
// the gauges and leaves the pointers valid.
uint16_t g_weaponGauges[kRobotSlotCount][kWeaponSlotCount];
vela::mt::rpw::ResourceManager* g_resourceManager = nullptr;

bool InTable(int32_t position, int capacity) { return position >= 0 && position < capacity; }

// Stores pointers into `entries`, so that array must outlive the table. When two entries name the
// same slot the later one wins; a slot without an entry keeps its old pointer, which is why both
// callers clear the weapons first.
void StoreWeapons(const WeaponSet* set, WeaponRow* entries, WeaponTable* table) {
    for (int32_t i = 0; i < set->count; ++i) {
        const int32_t slot = entries[i].slotNumber;
        if (slot < 0 || slot >= kWeaponSlotCount) continue;
        table->weapons[slot] = &entries[i].record;
    }
}

void ClearWeaponPointers(WeaponTable& table) {
    for (WeaponRecord*& weapon : table.weapons) weapon = nullptr;
}

void ClearWeaponTable(int n) {
    std::memset(g_weaponGauges[n], 0, sizeof g_weaponGauges[n]);
    for (int k = 0; k < kWeaponSlotCount; ++k) g_weaponTables[n].gauges[k] = &g_weaponGauges[n][k];
    ClearWeaponPointers(g_weaponTables[n]);
}

}  // namespace

namespace vela::mt::rpw {

ResourceManager* ResourceManager::Instance() {
    if (g_resourceManager == nullptr) g_resourceManager = new ResourceManager();
    return g_resourceManager;
}

// Resetting the pointer after the delete lets a later Instance() create a new object; pointers
// handed out earlier are dead.
void ResourceManager::DestroyInstance() {
    delete g_resourceManager;
    g_resourceManager = nullptr;
}

}  // namespace vela::mt::rpw

void BuildRobotTables() {
    std::memset(g_robotRecords, 0, sizeof g_robotRecords);
    IdIndexPair* begin;
    IdIndexPair* end;
    if (!rask::mt::DataOfRuntimeBuild::Instance()->GetRobotIdIndex(begin, end)) return;
    int n = 0;
    for (const IdIndexPair* pair = begin; pair != end && n < kRobotSlotCount; ++pair, ++n) {
        // Every pair consumes a record, used or not.
        if (pair->id == -1 || !InTable(pair->position, kRobotSlotCount)) continue;
        // The slot goes by position and the record by pair order: a third pair with position 7
        // puts record 2 into slot 7.
        g_robotSlots[pair->position] = {FindRobotMasterRecord(pair->id), &g_robotRecords[n], nullptr};
    }
    // Slots from the pair count up get the record of their own number and no definition. This
    // overwrites what the loop above stored there, so the build relies on positions below the pair
    // count.
    for (int slot = n; slot < kRobotSlotCount; ++slot) g_robotSlots[slot] = {nullptr, &g_robotRecords[slot], nullptr};
}

void BuildPilotTables() {
    std::memset(g_pilotRecords, 0, sizeof g_pilotRecords);
    std::memset(g_pilotSlots, 0, sizeof g_pilotSlots);
    IdIndexPair* begin;
    IdIndexPair* end;
    if (!rask::mt::DataOfRuntimeBuild::Instance()->GetPilotIdIndex(begin, end)) return;
    std::vector<int32_t> spareIds;
    spareIds.reserve(364);
    int n = 0;
    for (const IdIndexPair* pair = begin; pair != end && n < kPilotSlotCount; ++pair) {
        if (pair->id == -1 || !InTable(pair->position, kPilotSlotCount)) continue;
        PilotObject& slot = g_pilotSlots[pair->position];
        // A null record pointer marks a free slot, which is why the slots are zeroed first. The
        // first pair of a position wins, and n grows only here, so skipped or repeated pairs use
        // up no record.
        if (slot.data == nullptr) {
            PilotData& record = g_pilotRecords[n++];
            record.nameRecord = FindPilotNameRecord(pair->id);
            slot = {FindPilotDefinition(pair->id), &record};
        } else if (pair->position == 0) {
            spareIds.push_back(pair->id);  // pilots that share definition 0
        }
    }
    // Example: ids 10 and 11 at position 0 and 12 at position 1 leave n at 2. Id 11 then gets slot
    // 2 and record 2, with its own name record but the definition found for -1.
    for (int32_t id : spareIds) {
        if (n >= kPilotSlotCount) break;
        PilotData& record = g_pilotRecords[n];
        record.nameRecord = FindPilotNameRecord(id);
        g_pilotSlots[n] = {FindPilotDefinition(-1), &record};
        ++n;
    }
    PilotDefinition* first = FindPilotDefinition(-1);
    for (int slot = n; slot < kPilotSlotCount; ++slot) g_pilotSlots[slot] = {first, &g_pilotRecords[slot]};
}

void BuildWeaponTables() {
    IdIndexPair* begin;
    IdIndexPair* end;
    if (!rask::mt::DataOfRuntimeBuild::Instance()->GetRobotWeaponIndex(begin, end)) return;
    int n = 0;
    for (const IdIndexPair* pair = begin; pair != end && n < kRobotSlotCount; ++pair, ++n) {
        WeaponTable& table = g_weaponTables[n];
        // A table the index does not name keeps no weapon of an earlier build: those records may be gone.
        ClearWeaponPointers(table);
        if (pair->id == -1 || !InTable(pair->position, kRobotSlotCount)) continue;
        // The table is chosen by pair order but its gauge row by position, so table n need not use
        // row n.
        std::memset(g_weaponGauges[pair->position], 0, sizeof g_weaponGauges[pair->position]);
        for (int k = 0; k < kWeaponSlotCount; ++k) table.gauges[k] = &g_weaponGauges[pair->position][k];
        const WeaponSet* set = FindWeaponOneRecord(pair->id);
        if (set == nullptr) continue;
        if (set->entries != nullptr) StoreWeapons(set, set->entries, &table);
        table.robotId = set->robotId;
    }
    for (int k = n; k < kRobotSlotCount; ++k) ClearWeaponTable(k);
}

// A pilot placed from the spare ids is matched by the pilotId of its shared definition, not by its
// own id; FindPilotRecord finds it through its name record.
PilotObject* FindPilotSlot(int32_t pilotId) {
    for (PilotObject& slot : g_pilotSlots) {
        if (slot.definition != nullptr && slot.definition->pilotId == pilotId) return &slot;
    }
    return nullptr;
}

PilotData* FindPilotRecord(int32_t pilotId) {
    for (PilotObject& slot : g_pilotSlots) {
        if (slot.data != nullptr && slot.data->nameRecord != nullptr && slot.data->nameRecord->pilotId == pilotId) {
            return slot.data;
        }
    }
    return nullptr;
}

RobotObject* FindRobotSlot(int32_t robotId) {
    for (RobotObject& slot : g_robotSlots) {
        if (slot.definition != nullptr && slot.definition->robotId == robotId) return &slot;
    }
    return nullptr;
}

RobotData* FindRobotRecord(int32_t robotId) {
    RobotObject* slot = FindRobotSlot(robotId);
    return slot != nullptr ? slot->data : nullptr;
}

WeaponTable* FindWeaponTable(int32_t robotId) {
    for (WeaponTable& table : g_weaponTables) {
        if (table.robotId == robotId) return &table;
    }
    return nullptr;
}

// The range is half-open and spans the full capacity, so callers also meet slots that no index
// pair filled.
void GetPilotSlots(PilotObject*& begin, PilotObject*& end) {
    begin = g_pilotSlots;
    end = g_pilotSlots + kPilotSlotCount;
}

void GetRobotSlots(RobotObject*& begin, RobotObject*& end) {
    begin = g_robotSlots;
    end = g_robotSlots + kRobotSlotCount;
}

void GetWeaponTables(WeaponTable*& begin, WeaponTable*& end) {
    begin = g_weaponTables;
    end = g_weaponTables + kRobotSlotCount;
}

bool GetPilotRecordArray(PilotData*& begin, PilotData*& end) {
    begin = g_pilotRecords;
    end = g_pilotRecords + kPilotSlotCount;
    return true;
}

const PilotNameRecord* SetPilotNameRecord(PilotData* record, int32_t pilotId) {
    const PilotNameRecord* name = FindPilotNameRecord(pilotId);
    if (record != nullptr) record->nameRecord = name;
    return name;
}

// The arguments are checked before anything is cleared, so a refused call leaves the table as it
// was. Gauges and robotId are not touched.
void FillWeaponTable(const WeaponSet* set, WeaponRow* entries, WeaponTable* table) {
    if (set == nullptr || entries == nullptr || table == nullptr) return;
    for (WeaponRecord*& weapon : table->weapons) weapon = nullptr;
    StoreWeapons(set, entries, table);
}

bool ClearPilotListMarks() {
    for (PilotData& record : g_pilotRecords) record.listMarkSpare = 0;
    return true;
}

// This also nulls the gauge pointers, which stay null until BuildWeaponTables runs again. The
// ResourceManager object is left alone.
void ResetResourceTables() {
    std::memset(g_pilotSlots, 0, sizeof g_pilotSlots);
    std::memset(g_pilotRecords, 0, sizeof g_pilotRecords);
    std::memset(g_robotSlots, 0, sizeof g_robotSlots);
    std::memset(g_robotRecords, 0, sizeof g_robotRecords);
    std::memset(g_weaponTables, 0, sizeof g_weaponTables);
    std::memset(g_weaponGauges, 0, sizeof g_weaponGauges);
}
