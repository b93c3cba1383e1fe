/*
 * Turns ids into display texts and code texts into ids, checking each step from record to text.
 * The display name getters end in a dash text instead of null, so their result can be printed
 * directly. The code text getters answer null, and the id lookups answer a negative number, so
 * callers of those must test the result.
 */
#include "rules/script_rules/name_lookups.h"

#include "data/master/master_lookups.h"
#include "data/master/runtime_build.h"
#include "data/pilot_names.h"
#include "rules/robots/part_bonus.h"
#include "rules/spirits/spirit_kinds.h"
#include "rules/unit_container.h"

#include <cstring>

namespace {

constexpr const char* kMissingName = "ーーーー";
constexpr const char* kMissingSpiritName = "ーーー";
constexpr int32_t kLastSpiritKind = 35;
// Distinct from the -1 of a failed lookup, so a caller can tell a deliberately empty id from an
// unknown one.
constexpr int32_t kEmptyIdResult = -2;

const char* OrMissing(const char* text) { return text != nullptr ? text : kMissingName; }

}  // namespace

const char* GetPartName(int32_t partIndex) {
    const BoostPartRow* row = GetPartMasterRow(partIndex);
    return row != nullptr ? OrMissing(MasterText(row->texts[0])) : kMissingName;
}

const char* GetSpiritName(int32_t kind) {
    // Rejects kinds above 35 even if the loaded table has more rows.
    if (kind < 1 || kind > kLastSpiritKind) return kMissingSpiritName;
    const SpiritRow* row = GetSpiritKindRow(kind);
    const char* name = row != nullptr ? MasterText(row->name) : nullptr;
    return name != nullptr ? name : kMissingSpiritName;
}

const char* GetPilotNameById(int32_t pilotId) {
    if (pilotId == -1) return kMissingName;
    const PilotNameRecord* record = FindPilotNameRecord(pilotId);
    return record != nullptr ? OrMissing(record->texts[0]) : kMissingName;
}

const char* GetRobotNameById(int32_t robotId) {
    if (robotId == -1) return kMissingName;
    const RobotDefinition* robot = FindRobotMasterRecord(robotId);
    return robot != nullptr ? OrMissing(MasterText(robot->name)) : kMissingName;
}

const char* GetPilotText24ById(int32_t pilotId) {
    if (pilotId == -1) return nullptr;
    const PilotNameRecord* record = FindPilotNameRecord(pilotId);
    // With eight-byte pointers, index 3 is the text at byte 24. It is handed out as stored,
    // without the dash fallback.
    return record != nullptr ? record->texts[3] : nullptr;
}

const char* GetRobotRecordPtr24ById(int32_t robotId) {
    if (robotId == -1) return nullptr;
    const RobotDefinition* robot = FindRobotMasterRecord(robotId);
    return robot != nullptr ? MasterText(robot->codeText) : nullptr;
}

int32_t GetPilotDefinitionValue58(int32_t pilotId) {
    const PilotNameRecord* record = FindPilotNameRecord(pilotId);
    // A record whose own id is 0 counts as no record.
    return record != nullptr && record->pilotId != 0 ? record->value58 : -1;
}

bool IsDefinitionFlag80000(int32_t pilotId) {
    if (pilotId == -1) return false;
    const PilotDefinition* definition = FindPilotDefinition(pilotId);
    return definition != nullptr && (definition->flags & kPilotFixed) != 0;
}

int32_t PilotIdFromName(const char* key) {
    // The null test protects strcmp; a null key then goes on to the ordinary lookup.
    if (key != nullptr && std::strcmp(key, "pid_ValidEmpty") == 0) return kEmptyIdResult;
    return GetPilotIdByCode(key);
}

int32_t RobotIdFromName(const char* key) {
    if (key != nullptr && std::strcmp(key, "rid_ValidEmpty") == 0) return kEmptyIdResult;
    return GetRobotIdByCode(key);
}
