/*
 * Gives scripts a work word on robots, pilots, groups and squads, and reads a unit's parameters by
 * number. The word is reached from a unit, from a script key or by walking all records of a kind,
 * and the pointers handed out lead into the records, so a write through them changes the record
 * itself. SnapshotParameterIntoRputWork fills the words with current values that later queries can
 * compare. The action-end and command-menu squads are also held here as plain pointers that own
 * nothing and stay until their setters run again.
 */
#include "map/providers/unit_work.h"

#include "data/coordinator.h"
#include "data/director/group_records.h"
#include "data/records/data_model_state.h"
#include "data/records/master_rows.h"
#include "data/records/pilot_data.h"
#include "data/records/robot_data.h"
#include "data/resources/resource_tables.h"
#include "data/squads/tag_registry.h"
#include "rules/robots/robot_values.h"
#include "rules/status/protagonist_values.h"
#include "rules/roster/unit_finders.h"
#include "rules/roster/unit_lists.h"
#include "rules/script_rules/name_lookups.h"
#include "rules/commands/command_events.h"
#include "script/commands/script_args.h"
#include "script/selectors/unit_selectors.h"
#include "script/unit_keys.h"
#include "script/unit_parameters.h"

namespace {

using rask::mt::TagDun;
using vela::mt::Coordinator;

constexpr int32_t kKeyKindPilotName = 0;
constexpr int32_t kKeyKindRobotName = 2;

TagDun* g_actionEndTag = nullptr;
TagDun* g_commandMenuTag = nullptr;

// The id a key names: its string through the lookup, else its number.
int32_t KeyId(const ScriptKey& key, int32_t (*fromName)(const char*)) {
    return key.name != nullptr ? fromName(key.name) : key.number;
}

// Pilot and robot keys may carry a name or a number; KeyId turns either into an id for the finder.
// Other kinds go through the general key search.
Coordinator* WorkUnitOfKey(const ScriptKey& key) {
    CoordinatorListMng& main = GetMainUnitList();
    switch (key.kind) {
    case kKeyKindPilotName: return PickUnitFromFinderMatchesB(main, KeyId(key, PilotIdFromName));
    case kKeyKindRobotName: return PickUnitFromFinderMatches(main, KeyId(key, RobotIdFromName));
    default: return FindUnitByKeyInList(main, key);
    }
}

bool IsRobotSnapshotParameter(int32_t parameter) { return parameter == 0 || parameter == 1 || parameter == 17; }
bool IsPilotSnapshotParameter(int32_t parameter) {
    return (parameter >= 3 && parameter <= 10) || parameter == 15 || parameter == 16 || parameter == 19 ||
           parameter == 20;
}

}  // namespace

// Null means there is no word to use: no unit, no record of that kind behind it, or an unknown
// kind. Callers must test for it before reading.
int32_t* GetUnitRputWork(Coordinator* unit, int32_t kind) {
    if (unit == nullptr) return nullptr;
    switch (kind) {
    case kRputWorkRobot: {
        RobotData* robot = vela::mt::RobotRecordOf(unit);
        return robot != nullptr ? &robot->scriptWork : nullptr;
    }
    case kRputWorkPilot: {
        PilotData* pilot = vela::mt::PilotRecordOf(unit);
        return pilot != nullptr ? &pilot->scriptWork : nullptr;
    }
    // Groups and squads hold an array of script words, of which this access uses the first.
    case kRputWorkGroup:
        return unit->GetGroupRecord() != nullptr ? &unit->GetGroupRecord()->scriptWords[0] : nullptr;
    case kRputWorkSquad: {
        TagDun* tag = rask::mt::GetUnitOwningTag(unit);
        return tag != nullptr ? &tag->State().scriptWords[0] : nullptr;
    }
    default: return nullptr;
    }
}

int32_t* GetRputWork(int32_t kind, const ScriptKey& key) {
    // A squad is matched directly against the key, first match first, so it is found without
    // looking up a unit. The other kinds need a unit and go through WorkUnitOfKey.
    if (kind == kRputWorkSquad) {
        for (TagDun* tag : rask::mt::TagsInList(rask::mt::AllTagList())) {
            if (KeyKeepsTag(key, tag)) return &tag->State().scriptWords[0];
        }
        return nullptr;
    }
    if (kind < kRputWorkRobot || kind > kRputWorkGroup) return nullptr;
    return GetUnitRputWork(WorkUnitOfKey(key), kind);
}

// The callback gets each word by reference and may change it; the result is how often it returned
// true. Robot slots without data are passed over, and if there is no pilot record array the count
// is 0.
int32_t ForEachRputWork(int32_t kind, RputWorkFn fn, int32_t a, int32_t b) {
    int32_t count = 0;
    switch (kind) {
    case kRputWorkRobot: {
        RobotObject* begin = nullptr;
        RobotObject* end = nullptr;
        GetRobotSlots(begin, end);
        for (RobotObject* slot = begin; slot != end; ++slot) {
            if (slot->data != nullptr && fn(slot->data->scriptWork, a, b)) ++count;
        }
        break;
    }
    case kRputWorkPilot: {
        PilotData* begin = nullptr;
        PilotData* end = nullptr;
        if (!GetPilotRecordArray(begin, end)) break;
        for (PilotData* record = begin; record != end; ++record) {
            if (fn(record->scriptWork, a, b)) ++count;
        }
        break;
    }
    case kRputWorkGroup:
        for (int32_t i = 0; i < kRobotGroupRecordCount; ++i) {
            RobotGroupRecord* record = GetRobotGroupRecordAt(i);
            if (record != nullptr && fn(record->scriptWords[0], a, b)) ++count;
        }
        break;
    case kRputWorkSquad:
        for (TagDun* tag : rask::mt::TagsInList(rask::mt::AllTagList())) {
            if (fn(tag->State().scriptWords[0], a, b)) ++count;
        }
        break;
    default: break;
    }
    return count;
}

// Handles robots and pilots only; for groups and squads it does nothing.
void SnapshotParameterIntoRputWork(int32_t kind, int32_t parameter) {
    if (kind == kRputWorkRobot) {
        RobotObject* begin = nullptr;
        RobotObject* end = nullptr;
        GetRobotSlots(begin, end);
        for (RobotObject* slot = begin; slot != end; ++slot) {
            if (slot->data == nullptr) continue;
            // Parameter 0 stores HP and 1 stores EN. Parameter 17 and those that do not suit a
            // robot store 0, so no word keeps a value from an earlier snapshot.
            int32_t value = 0;
            if (IsRobotSnapshotParameter(parameter) && parameter != 17) {
                value = parameter == 0 ? slot->data->hp : slot->data->en;
            }
            slot->data->scriptWork = value;
        }
    } else if (kind == kRputWorkPilot) {
        PilotObject* begin = nullptr;
        PilotObject* end = nullptr;
        GetPilotSlots(begin, end);
        for (PilotObject* slot = begin; slot != end; ++slot) {
            if (slot->data == nullptr) continue;
            // GetUnitParameter wants a unit, so a temporary one carrying just this pilot stands
            // in. That works because the parameter check lets through only numbers read from the
            // pilot; HP, for one, would need a robot.
            Coordinator probe;
            probe.pilot = slot;
            slot->data->scriptWork = IsPilotSnapshotParameter(parameter) ? GetUnitParameter(&probe, parameter) : 0;
        }
    }
}

// Works in two stages: numbers that need no pilot are answered first, and the rest require a pilot
// record. -1 stands for no value, be it a missing pilot, a missing work word or an unknown number.
int32_t GetUnitParameter(Coordinator* unit, int32_t number) {
    switch (number) {
    case 0: return GetHp(unit);
    case 1: return GetEn(unit);
    case 2: return 0;
    case 11:
    case 12:
    case 13:
    case 14: {
        // The same offset as in ScStableGetCorrespondPlayerNum: 11 to 14 map to work kinds 0 to 3.
        const int32_t* work = GetUnitRputWork(unit, number - 11);
        return work != nullptr ? *work : -1;
    }
    case 17: return 0;
    case 18: return rask::mt::GetUnitTagSlotIndex(unit);
    default: break;
    }
    const PilotData* pilot = vela::mt::PilotRecordOf(unit);
    if (pilot == nullptr) return -1;
    switch (number) {
    case 3:
    case 15: return pilot->sp;
    case 4: return pilot->killCount;
    case 5: return pilot->killCount2;
    // Answers 0 for a unit with a pilot, but still -1 without one, because the pilot check comes
    // first.
    case 6: return 0;
    case 7: return pilot->killCount3;
    case 8:
    case 16: return pilot->will;
    case 9: return pilot->killRank > 0 ? 1 : 0;
    // This and number 19 are two thresholds on one rank: rank 1 gives 1 here and 0 for 19, and
    // rank 2 gives 1 for both.
    case 10: return pilot->level;
    case 19: return pilot->killRank > 1 ? 1 : 0;
    // The special value is the protagonist value of the four protagonist pilots (-1 for the others), the value
    // that ChangeUnitParameter's kind 20 changes.
    case 20: return GetPilotProtagonistValue(unit->pilot);
    default: return -1;
    }
}

TagDun* GetActionEndTag() { return g_actionEndTag; }
void SetActionEndTag(TagDun* tag) { g_actionEndTag = tag; }
TagDun* GetCommandMenuTag() { return g_commandMenuTag; }
void SetCommandMenuTag(TagDun* tag) { g_commandMenuTag = tag; }
// The command menu is built for the unit of a squad: its squad is the event layer's command-menu squad.
void SetScriptActingUnit(Coordinator* unit) { SetCommandMenuTag(rask::mt::GetUnitOwningTag(unit)); }
