#include "data/services/story_services.h"

#include "app/progress/game_progress.h"
#include "data/pilot_names.h"

namespace {

// The name lookup answers the first record for an unknown id: only the pilot's own record counts.
const char* NameText(int32_t pilotId, int field) {
    if (pilotId == -1) return nullptr;
    const PilotNameRecord* record = FindPilotNameRecord(pilotId);
    return record != nullptr && record->pilotId == pilotId ? record->texts[field] : nullptr;
}

}  // namespace

const char* GetPilotNameTextA(int32_t pilotId) { return NameText(pilotId, 0); }
const char* GetPilotNameTextB(int32_t pilotId) { return NameText(pilotId, 1); }
const char* GetPilotNameTextC(int32_t pilotId) { return NameText(pilotId, 2); }

bool GameFlagIsSet(int32_t n) { return GameFlagGet(n) != 0; }
int32_t GameFlagGetForward(int32_t n) { return GameFlagGet(n); }
void SetGameFlagForward(int32_t n) { GameFlagSet(n); }
