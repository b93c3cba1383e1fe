/*
 * Composes pilot names in the current language and answers questions about pilots, robots and
 * units that may be missing. For a name, ComposePilotDisplayName picks the order flag and two
 * texts of the name record, the language's rule arranges them, and ComposeNameParts drops absent
 * parts and adds the separator. Plain record values pass through one helper that turns a missing
 * record into 0. The closing group combines the pilot's definition with the shared relation object
 * and the director's unit lists to tell linked units and pilots that have no unit of their own.
 */
#include "data/windows/pilot_display.h"

#include "app/progress/language_index.h"
#include "data/coordinator.h"
#include "data/crews/pilot_relation.h"
#include "data/director/director_of_coordinator.h"
#include "data/master/runtime_build.h"
#include "data/pilot_names.h"
#include "data/records/data_model_state.h"
#include "data/units/container_of_coordinator.h"
#include "data/unit_rules.h"
#include "data/providers/sys_text.h"
#include "data/windows/name_join.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

std::string SceneText(const char* key) {
    std::array<char, kAbilityTextSize> text{};
    GetSceneText(key, text);
    // Ends the text within the array whatever GetSceneText wrote; the zero-filled array reads as
    // empty if it wrote nothing.
    text.back() = '\0';
    return text.data();
}

// A lone "-" counts as an absent part like null or empty text; the whole string is compared, so
// "-A" is still a name.
bool IsNamePart(const char* part) { return part != nullptr && part[0] != '\0' && std::strcmp(part, "-") != 0; }

const PilotData* DisplayPilotData(const PilotObject* pilot) { return pilot != nullptr ? pilot->data : nullptr; }

// A field of the pilot's runtime record, or 0.
template <class Read>
int32_t PilotValueOrZero(const PilotObject* pilot, Read read) {
    const PilotData* data = DisplayPilotData(pilot);
    return data != nullptr ? static_cast<int32_t>(read(*data)) : 0;
}

}  // namespace

void ComposeNameParts(int32_t flag, const char* a, const char* b, std::string& out) {
    // Neither a nor b may point into out, which is overwritten before the second part is read.
    const NameJoin join = GetNameJoinRule(GetLanguageIndex())(flag, a, b);
    if (IsNamePart(join.first)) {
        out = join.first;
        if (IsNamePart(join.second)) {
            // The separator is added only between two present parts, so a single name carries no
            // stray bullet or blank.
            if (join.separatorKey != nullptr) out.append(SceneText(join.separatorKey));
            out.append(join.second);
        }
    } else if (IsNamePart(join.second)) {
        out = join.second;
    } else {
        // With both parts absent the name is the blank scene text, not whatever out held before.
        out = SceneText("Com_Blank");
    }
}

void ComposeNameToBuffer(int32_t flag, const char* a, const char* b, char* buffer, int32_t length) {
    // Length counts the terminator, so 0 leaves no room for anything. The test also keeps length -
    // 1 from turning into a huge size_t below.
    if (buffer == nullptr || length <= 0) return;
    std::string text;
    ComposeNameParts(flag, a, b, text);
    // The limit is in bytes: a length of 8 copies at most 7 and then the terminator.
    const size_t n = std::min(text.size(), static_cast<size_t>(length - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

void ComposePilotDisplayName(const PilotObject* pilot, std::string& out) {
    const PilotData* data = DisplayPilotData(pilot);
    if (data == nullptr || pilot->definition == nullptr || data->nameRecord == nullptr) {
        // Two null parts lead ComposeNameParts to its blank text.
        ComposeNameParts(0, nullptr, nullptr, out);
        return;
    }
    const PilotNameRecord& name = *data->nameRecord;
    int32_t flag = name.nameOrderFlag;
    // In English, a pilot without the kPilotNameEditable flag ignores the record's order: flag 0
    // gives texts[2], a blank, texts[1]. With the flag set, the record's own order stands.
    if (GetLanguageIndex() == 1 && (pilot->definition->flags & kPilotNameEditable) == 0) flag = 0;
    ComposeNameParts(flag, name.texts[1], name.texts[2], out);
}

int32_t GetPilotMaxSpOrZero(const PilotObject* pilot) { return PilotValueOrZero(pilot, [](const PilotData& d) { return d.maxSp; }); }
int32_t GetPilotExpOrZero(const PilotObject* pilot) {
    return PilotValueOrZero(pilot, [](const PilotData& d) { return d.experience; });
}
int32_t GetPilotLevelOrZero(const PilotObject* pilot) { return PilotValueOrZero(pilot, [](const PilotData& d) { return d.level; }); }
int32_t GetPilotSpOrZero(const PilotObject* pilot) { return PilotValueOrZero(pilot, [](const PilotData& d) { return d.sp; }); }
int32_t GetPilotWillOrZero(const PilotObject* pilot) { return PilotValueOrZero(pilot, [](const PilotData& d) { return d.will; }); }
int32_t GetPilotExpToNextOrZero(const PilotObject* pilot) {
    // Experience 1234 gives 266 and an exact multiple such as 1000 gives 500, so below level 99 a
    // present record does not answer 0.
    return PilotValueOrZero(pilot, [](const PilotData& d) { return d.level >= 99 ? 0 : 500 - d.experience % 500; });
}
// A missing record counts as Will 0, so it still passes for a value of 0 or less.
bool IsPilotWillAtLeast(const PilotObject* pilot, int32_t value) { return GetPilotWillOrZero(pilot) >= value; }

int32_t GetHeroRankBonus(const PilotObject* pilot) {
    const PilotData* data = DisplayPilotData(pilot);
    if (data == nullptr || data->killRank == 0 || pilot->definition == nullptr) return 0;
    // The unsigned cast matters: ids with the top bit set are negative, and a signed shift would
    // fill the upper half with ones, so neither comparison could match.
    const auto family = static_cast<uint32_t>(pilot->definition->pilotId) >> 16;
    return family == 0x99D0 || family == 0x9B10 ? 50 : 0;
}

namespace {

using vela::mt::Coordinator;

constexpr uint32_t kGameStateBit17 = 1u << 17;

bool IsNonCombatDefinition(const PilotObject* pilot) {
    // A first base stat of 0 is the whole test; a pilot without definition does not pass it.
    return pilot != nullptr && pilot->definition != nullptr && pilot->definition->baseStats[0] == 0;
}

bool IsLinkedUnit(const Coordinator* unit) {
    vela::mt::PilotRelationInfo* relations = vela::mt::PilotRelationInfo::Instance();
    return relations->HasLinkedEntry(unit) || relations->IsLinkedToReserved(unit);
}

// Splits off the upper 16 bits, so 0x8010001A gives 0x8010. For -1, the mark of a missing id,
// family stays unwritten, so callers must look at the result first.
bool IdFamily(int32_t id, int32_t& family) {
    if (id == -1) return false;
    family = static_cast<int32_t>(static_cast<uint32_t>(id) >> 16);
    return true;
}

}  // namespace

int32_t GetPilotMaxWillOrZero(const PilotObject* pilot) {
    // GetPilotMaxWill is reached only for a pilot with a runtime record.
    return DisplayPilotData(pilot) != nullptr ? GetPilotMaxWill(pilot) : 0;
}

const char* GetPilotDataText32(const PilotObject* pilot) {
    const PilotData* data = DisplayPilotData(pilot);
    return data != nullptr && data->nameRecord != nullptr ? data->nameRecord->texts[0] : nullptr;
}

const char* GetPilotNameTextById(int32_t pilotId) {
    if (pilotId == -1) return nullptr;
    const PilotNameRecord* record = FindPilotNameRecord(pilotId);
    return record != nullptr ? record->texts[0] : nullptr;
}

// Falls back to an empty string, so unlike the other name reads here it does not answer null.
const char* GetNoPilotDisplayName() {
    const char* text = GetSysText("BTKW_DISPNAME_NOPILOT", 0);
    return text != nullptr ? text : "";
}

const char* GetRobotObjectName(const RobotObject* robot) {
    return robot != nullptr && robot->definition != nullptr ? MasterText(robot->definition->name) : nullptr;
}

bool PilotDataHasKillRank(const PilotData* data) { return data != nullptr && data->killRank != 0; }
bool PilotDataIsKillRank2(const PilotData* data) { return data != nullptr && data->killRank == 2; }
bool HasUnitPilotKillRank(const Coordinator* unit) {
    return unit != nullptr && unit->pilot != nullptr && PilotDataHasKillRank(unit->pilot->data);
}

bool IsFixedPilotInPlay(const PilotObject* pilot) {
    if (pilot == nullptr || pilot->definition == nullptr || (pilot->definition->flags & kPilotFixed) == 0) return false;
    // The fixed flag alone is not enough: while bit 17 of the game state is set, the answer is
    // false for every pilot.
    return (GetDataModelState().gameStateFlags & kGameStateBit17) == 0;
}

bool GetPilotDataAndDefinition(const PilotObject* pilot, PilotData*& data, PilotDefinition*& definition) {
    if (pilot == nullptr) return false;
    // Both outputs are written before the test, so on false one may be valid and the other null; a
    // null pilot leaves both untouched.
    data = pilot->data;
    definition = pilot->definition;
    return data != nullptr && definition != nullptr;
}
bool GetUnitPilotDataAndDefinition(const Coordinator* unit, PilotData*& data, PilotDefinition*& definition) {
    return unit != nullptr && GetPilotDataAndDefinition(unit->pilot, data, definition);
}
bool GetRobotDataAndDefinition(const RobotObject* robot, RobotData*& data, RobotDefinition*& definition) {
    if (robot == nullptr) return false;
    data = robot->data;
    definition = robot->definition;
    return data != nullptr && definition != nullptr;
}
bool GetUnitRobotDataAndDefinition(const Coordinator* unit, RobotData*& data, RobotDefinition*& definition) {
    return unit != nullptr && GetRobotDataAndDefinition(unit->robot, data, definition);
}

bool GetPilotIdFamily(const PilotObject* pilot, int32_t& family) {
    return IdFamily(pilot != nullptr && pilot->definition != nullptr ? pilot->definition->pilotId : -1, family);
}
bool GetUnitPilotIdFamily(const Coordinator* unit, int32_t& family) {
    return IdFamily(Coordinator::GetPilotId(unit), family);
}
bool GetRobotIdFamily(const RobotObject* robot, int32_t& family) {
    return IdFamily(robot != nullptr && robot->definition != nullptr ? robot->definition->robotId : -1, family);
}
bool GetUnitRobotIdFamily(const Coordinator* unit, int32_t& family) {
    return IdFamily(Coordinator::GetRobotId(unit), family);
}

bool IsNonCombatOrLinkedPilotUnit(const Coordinator* unit) {
    // A linked unit still answers false when its pilot has no definition.
    if (unit == nullptr || unit->pilot == nullptr || unit->pilot->definition == nullptr) return false;
    return IsNonCombatDefinition(unit->pilot) || IsLinkedUnit(unit);
}

// Needs both conditions where the previous test needs either. A null pilot is already turned down
// by the definition test.
bool IsNonCombatLinkedPilotUnit(const Coordinator* unit) {
    return unit != nullptr && IsNonCombatDefinition(unit->pilot) && IsLinkedUnit(unit);
}

bool IsPilotWithoutOwnUnit(const PilotObject* pilot) {
    vela::mt::DirectorOfCoordinator* director = vela::mt::FindDirector();
    vela::mt::ContainerOfCoordinator* container = director != nullptr ? director->GetContainer() : nullptr;
    // With no container there are no lists to search, so the pilot counts as having no unit.
    if (pilot == nullptr || container == nullptr) return true;
    for (int kind = 1; kind <= 3; ++kind) {
        const CoordinatorListMng* list = container->GetList(kind);
        // Head and tail are sentinels without a unit: the walk starts behind the head and stops at
        // the tail's address.
        for (const ListNode* node = list->head.next; node != &list->tail; node = node->next) {
            const auto* unit = static_cast<const Coordinator*>(node->payload);
            // A linked unit does not count as the pilot's own, so the search goes on past it.
            if (unit->pilot == pilot && !IsLinkedUnit(unit)) return false;
        }
    }
    return true;
}

// The definition test comes first, which spares the list walk for most callers' combat pilots and
// makes null answer false, although IsPilotWithoutOwnUnit alone would say true.
bool IsSpareNonCombatPilot(const PilotObject* pilot) { return IsNonCombatDefinition(pilot) && IsPilotWithoutOwnUnit(pilot); }
