/*
 * Packs the runtime names that have an encyclopedia pilot into a fixed array of slots, and lets
 * plain functions read the slots back. Rebuild empties the array and fills it again from the
 * runtime name table. GetRuntimeListEntryId and CountRuntimeListEntries then look at the same
 * shared instance, so their answers are as old as the last Rebuild.
 */
#include "data/providers/indices_list.h"

#include "data/exchange/exchange_hooks.h"
#include "data/heap_singleton.h"
#include "data/services/story_services.h"
#include "data/providers/character_name_runtime_info.h"
#include "data/services/seen_entries.h"

namespace MtA::Ency {

IndicesListOfRuntimeMake* IndicesListOfRuntimeMake::Instance() {
    return HeapSingleton<IndicesListOfRuntimeMake>::Get();
}

void IndicesListOfRuntimeMake::DestroyInstance() { HeapSingleton<IndicesListOfRuntimeMake>::Destroy(); }

bool IndicesListOfRuntimeMake::Rebuild() {
    slots_.fill(Slot{});
    const CharacterNameRuntimeInfo* names = CharacterNameRuntimeInfo::Instance();
    const int32_t used = names->CountUsedNames();
    std::size_t filled = 0;
    // Accepted entries are packed without gaps: if names 0 and 2 pass and 1 does not, they take
    // slots 0 and 1. Names left over once the slots are full are dropped.
    for (int32_t i = 0; i < used && filled < slots_.size(); ++i) {
        const CharacterNameRuntimeInfo::Entry* entry = names->GetNameEntry(i);
        if (entry == nullptr || entry->command == nullptr) continue;
        const int32_t pilotId = GetCachedPilotIdOfRecord(entry->command);
        if (pilotId == -1 || GetEncyclopediaIndexOfPilot(pilotId) < 0) continue;
        if (vela::mt::CommandLacksSpeakerName(entry->command)) continue;
        slots_[filled++] = {entry->id, entry->command};
    }
    return filled > 0;
}

}  // namespace MtA::Ency

// Answers 1 with the id written, 2 for an empty slot and 3 for an index out of range; id may be
// null.
int32_t GetRuntimeListEntryId(int32_t index, int32_t* id) {
    using List = MtA::Ency::IndicesListOfRuntimeMake;
    if (index < 0 || index >= List::kSlotCount) return 3;
    const List::Slot& slot = List::Instance()->GetSlot(index);
    const int32_t speaker = slot.command != nullptr ? GetCachedPilotIdOfRecord(slot.command) : -1;
    // The pilot id cached for the command wins over the id stored in the slot.
    const int32_t found = speaker != -1 ? speaker : slot.id;
    if (found == -1) return 2;
    if (id != nullptr) *id = found;
    return 1;
}

int32_t CountRuntimeListEntries() {
    using List = MtA::Ency::IndicesListOfRuntimeMake;
    int32_t count = 0;
    for (int i = 0; i < List::kSlotCount; ++i) {
        const List::Slot& slot = List::Instance()->GetSlot(i);
        if (slot.id != -1 || slot.command != nullptr) ++count;
    }
    return count;
}
