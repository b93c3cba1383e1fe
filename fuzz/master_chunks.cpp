// Fuzzes the master-data chunk walk with its table setters, the load's passes and the resource-table builds: the
// input is one chunk file. Afterwards every text the tables hand out is read to its end.
#include "data/master/chunk_file.h"
#include "data/master/master_lookups.h"
#include "data/master/runtime_build.h"
#include "data/resources/resource_tables.h"
#include "support/fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// Loads one chunk run into the shared DataOfRuntimeBuild instance and runs the passes over its
// rows, then reads the master tables' texts. The robot, pilot and weapon tables are built only
// after those passes, and their texts are read in turn. Both the instance and the resource tables
// are global state, so they are cleared before returning.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using rask::mt::DataOfRuntimeBuild;
    if (size < rask::mt::kChunkFileHeaderSize) return 0;
    uint32_t run;
    std::memcpy(&run, data + 36, sizeof run);
    // The run length comes from the input, so it is held against the bytes really present after
    // the header; the size test above keeps this subtraction from wrapping.
    if (run > size - rask::mt::kChunkFileHeaderSize) return 0;
    rask::mt::BinaryFileManager::LoadChunks({data + rask::mt::kChunkFileHeaderSize, run});
    DataOfRuntimeBuild* db = DataOfRuntimeBuild::Instance();
    db->ResolveTexts();
    db->ResolveWeaponRows();
    db->ConvertBoostRates();
    db->CopyEditablePilotNames();

    PilotNameRecord* names;
    PilotNameRecord* namesEnd;
    if (db->GetPilotNameTable(names, namesEnd)) {
        for (PilotNameRecord* r = names; r != namesEnd; ++r) {
            for (const char* text : r->texts) fuzzsupport::SinkText(text);
        }
    }
    RobotDefinition* robots;
    RobotDefinition* robotsEnd;
    if (db->GetRobotTable(robots, robotsEnd)) {
        for (RobotDefinition* r = robots; r != robotsEnd; ++r) fuzzsupport::SinkText(MasterText(r->name));
    }
    BoostPartRow* parts;
    BoostPartRow* partsEnd;
    if (db->GetBoostPartTable(parts, partsEnd)) {
        for (BoostPartRow* r = parts; r != partsEnd; ++r) fuzzsupport::SinkText(MasterText(r->texts[7]));
    }
    fuzzsupport::SinkText(FindKeyedText(0));
    // The results of both lookups are dropped: only the search over the loaded rows matters here.
    GetPilotIdByCode("code");
    GetRobotIdByCode("code");

    BuildRobotTables();
    BuildPilotTables();
    BuildWeaponTables();
    WeaponTable* tables;
    WeaponTable* tablesEnd;
    GetWeaponTables(tables, tablesEnd);
    for (WeaponTable* t = tables; t != tablesEnd; ++t) {
        for (WeaponRecord* w : t->weapons) {
            // A weapon table can have empty slots, which hold null.
            if (w != nullptr) fuzzsupport::SinkText(MasterText(w->displayName));
        }
    }
    PilotObject* pilots;
    PilotObject* pilotsEnd;
    GetPilotSlots(pilots, pilotsEnd);
    for (PilotObject* p = pilots; p != pilotsEnd; ++p) {
        // A pilot slot may have no data, or data without a name record, so both pointers are
        // tested before the name is read.
        if (p->data != nullptr && p->data->nameRecord != nullptr) fuzzsupport::SinkText(p->data->nameRecord->texts[0]);
    }
    DataOfRuntimeBuild::Destroy();
    ResetResourceTables();
    return 0;
}
