// Stand-in: no master data. Every id answers with the first record, which has no texts, unless a test gave the id
// a record.
#include "data/pilot_names.h"
#include "data/pilot_names_standin.h"

#include <array>
#include <string>

namespace {

struct StandInPilotName {
    // Its text pointers aim into the strings below, so an entry is filled in its final slot; a
    // copy would still point into the source's strings.
    PilotNameRecord record{};
    std::array<std::string, 3> texts;
};

std::array<StandInPilotName, 4> g_standInPilotNames;
int g_standInPilotNameCount = 0;
const PilotNameRecord g_emptyPilotName{};

}  // namespace

const PilotNameRecord* FindPilotNameRecord(int32_t pilotId) {
    // Only filled slots are searched: an unused one has pilotId 0 and would match id 0. The first
    // match wins, so a second record for the same id is not reached.
    for (int i = 0; i < g_standInPilotNameCount; ++i) {
        const StandInPilotName& entry = g_standInPilotNames[static_cast<std::size_t>(i)];
        if (entry.record.pilotId == pilotId) return &entry.record;
    }
    return &g_emptyPilotName;
}

namespace standin {

void SetPilotNameRecord(int32_t pilotId, const char* name, const char* second, const char* third, uint8_t flag) {
    if (g_standInPilotNameCount >= static_cast<int>(g_standInPilotNames.size())) return;
    StandInPilotName& entry = g_standInPilotNames[static_cast<std::size_t>(g_standInPilotNameCount++)];
    entry = StandInPilotName{};
    const char* texts[3] = {name, second, third};
    for (std::size_t i = 0; i < 3; ++i) {
        if (texts[i] == nullptr) continue;
        entry.texts[i] = texts[i];
        // Taken after the assignment, which may move the string's storage.
        entry.record.texts[i] = entry.texts[i].c_str();
    }
    entry.record.pilotId = pilotId;
    entry.record.nameOrderFlag = flag;
}

void ClearPilotNameRecords() {
    // Emptied in place: record pointers handed out earlier still point at a slot, but text
    // pointers read from them before are no longer valid.
    for (StandInPilotName& entry : g_standInPilotNames) entry = StandInPilotName{};
    g_standInPilotNameCount = 0;
}

}  // namespace standin
