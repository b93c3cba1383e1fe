/*
 * Lets the same page code serve different dictionaries: constant sets of list, count, name and
 * seen functions with a cell grid are picked by kind, and list layouts by layout id. A
 * descriptor's listLayoutId is the number GetIndexListLayout expects. The two numberings differ:
 * characters are kind 0 but layout 1, robots kind 1 but layout 0. The set for the characters of
 * the message is a writable copy, because its list functions are replaced at run time.
 */
#include "encyclopedia/entries/dictionary_descriptors.h"

#include <mutex>

#include "data/master/master_lookups.h"
#include "data/master/runtime_build.h"
#include "data/services/seen_units.h"
#include "data/windows/pilot_display.h"
#include "encyclopedia/entries/dictionary_tables.h"
#include "data/providers/indices_list.h"

namespace {

bool EveryWorkIsListed(int32_t) { return true; }
const char* NoWorkName(int32_t) { return ""; }
const char* WorkItemName(int32_t index) { return GetWorkItemName(index); }

// The grid has 3 x 12 = 36 cells. Column 0 runs from -0.75 to -0.2, which is x 240 to 768, and
// column 2 ends at 0.9, x 1824. Row 0 covers y 270 to 318.6.
constexpr DictionaryDescriptor kCharacters = {
    3, 12, 9, 196, 1,
    GetSeenCharacterIdInWorkOrder, GetSeenCharacterIdInReadingOrder,
    GetCharacterIdInWorkOrder, GetCharacterIdInReadingOrder,
    GetPilotDisplayName, IsPilotSeen, GetWorkNameOfPilot,
    CountSeenCharactersInWorkOrder, CountSeenCharactersInReadingOrder,
    CountCharactersInWorkOrder, CountCharactersInReadingOrder,
    -0.75f, -0.5f, 0.55f, 0.09f,
};
constexpr DictionaryDescriptor kRobots = {
    2, 12, 15, 292, 0,
    GetSeenRobotIdInWorkOrder, GetSeenRobotIdInReadingOrder,
    GetRobotIdInWorkOrder, GetRobotIdInReadingOrder,
    GetRobotDisplayName, IsRobotSeen, GetWorkNameOfRobot,
    CountSeenRobotsInWorkOrder, CountSeenRobotsInReadingOrder,
    CountRobotsInWorkOrder, CountRobotsInReadingOrder,
    -0.75f, -0.5f, 0.85f, 0.09f,
};
constexpr DictionaryDescriptor kKeywords = {
    2, 12, 14, 292, 2,
    GetSeenKeywordIdInWorkOrder, GetSeenKeywordIdInReadingOrder,
    GetKeywordIdInWorkOrder, GetKeywordIdInReadingOrder,
    GetKeywordName, IsKeywordSeen, GetWorkNameOfKeyword,
    CountSeenKeywordsInWorkOrder, CountSeenKeywordsInReadingOrder,
    CountKeywordsInWorkOrder, CountKeywordsInReadingOrder,
    -0.75f, -0.5f, 0.85f, 0.09f,
};
// Works have one order and no seen state, so the four accessors are the same function, as are the
// four counts, and the seen test accepts any index. The single column spans x 240 to 1680.
constexpr DictionaryDescriptor kWorks = {
    1, 13, 14, 292, 3,
    GetWorkOrderOfDescription, GetWorkOrderOfDescription, GetWorkOrderOfDescription, GetWorkOrderOfDescription,
    WorkItemName, EveryWorkIsListed, NoWorkName,
    GetWorkCount, GetWorkCount, GetWorkCount, GetWorkCount,
    -0.75f, -0.53f, 1.5f, 0.09f,
};

DictionaryDescriptor g_runtimeCharacters;
std::once_flag g_runtimeCharactersCopied;

constexpr IndexListLayout kGridLayout = {nullptr, 0, 0, 0, {0x80, 0x80}, {{16, 12}, {16, 12}, {16, 12}, {16, 12}}};
constexpr IndexListLayout kWorksLayout = {nullptr, 10, 220, 3, {0x80, 0x80}, {{21, 10}, {21, 10}, {21, 10}, {21, 10}}};

}  // namespace

const DictionaryDescriptor* GetDictionaryDescriptor(int32_t kind) {
    switch (kind) {
    case 0: return &kCharacters;
    case 1: return &kRobots;
    case 2: return &kKeywords;
    case 6:
        std::call_once(g_runtimeCharactersCopied, [] { g_runtimeCharacters = kCharacters; });
        // Both orders now read the same runtime list, so switching the order changes nothing. The
        // name, seen and work name functions and the grid stay those of kind 0.
        g_runtimeCharacters.entryInWorkOrder = g_runtimeCharacters.entryInReadingOrder = GetRuntimeListEntryId;
        g_runtimeCharacters.entryInWorkOrderAll = g_runtimeCharacters.entryInReadingOrderAll = GetRuntimeListEntryId;
        g_runtimeCharacters.countInWorkOrder = g_runtimeCharacters.countInReadingOrder = CountRuntimeListEntries;
        g_runtimeCharacters.countInWorkOrderAll = g_runtimeCharacters.countInReadingOrderAll = CountRuntimeListEntries;
        return &g_runtimeCharacters;
    case 7: return &kWorks;
    default: return nullptr;
    }
}

const IndexListLayout* GetIndexListLayout(int32_t listLayoutId) {
    if (listLayoutId == 3) return &kWorksLayout;
    return listLayoutId >= 0 && listLayoutId < 3 ? &kGridLayout : nullptr;
}

const char* GetPilotDisplayName(int32_t pilotId) { return GetPilotNameTextById(pilotId); }

const char* GetRobotDisplayName(int32_t robotId) {
    const RobotDefinition* robot = FindRobotMasterRecord(robotId);
    return robot != nullptr ? MasterText(robot->name) : nullptr;
}
