// The relation table of pilots and robots: entries {robot id, link, next entry, pilot id} chained into rings of
// related units.
#pragma once
#include <cstdint>

namespace vela::mt {

class Coordinator;

struct PilotRelationEntry {
    int32_t robotId;
    int32_t link;       // -1 not set
    int32_t nextEntry;  // -1 none
    int32_t pilotId;
};

class PilotRelationInfo {
public:
    static constexpr int32_t kEntryCount = 127;
    static PilotRelationInfo* Instance();
    virtual ~PilotRelationInfo() = default;

    // The entry with these ids whose link is not set; null for pilot id -1 or none.
    const PilotRelationEntry* FindUnlinkedEntry(int32_t pilotId, int32_t robotId) const;
    // The entry's next entry when valid, else null.
    const PilotRelationEntry* NextInChain(const PilotRelationEntry* entry) const;
    // Whether an entry with a link exists for the unit's (pilot id, robot id).
    bool HasLinkedEntry(const Coordinator* unit) const;
};

void DestroyPilotRelationInfo();

}  // namespace vela::mt
