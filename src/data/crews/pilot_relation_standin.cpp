// Stand-in: the relation table has no entries.
#include "data/crews/pilot_relation.h"

namespace vela::mt {

namespace {
// Stays null until the first Instance call; that check has no lock, so first use from two threads
// at once could make two objects.
PilotRelationInfo* g_pilotRelationInfo = nullptr;
}

PilotRelationInfo* PilotRelationInfo::Instance() {
    if (g_pilotRelationInfo == nullptr) g_pilotRelationInfo = new PilotRelationInfo();
    return g_pilotRelationInfo;
}

const PilotRelationEntry* PilotRelationInfo::FindUnlinkedEntry(int32_t, int32_t) const { return nullptr; }

const PilotRelationEntry* PilotRelationInfo::NextInChain(const PilotRelationEntry*) const { return nullptr; }

bool PilotRelationInfo::HasLinkedEntry(const Coordinator*) const { return false; }

// Nulling the pointer lets a later Instance call build a fresh table; a pointer kept from before
// is dangling.
void DestroyPilotRelationInfo() {
    delete g_pilotRelationInfo;
    g_pilotRelationInfo = nullptr;
}

}  // namespace vela::mt
