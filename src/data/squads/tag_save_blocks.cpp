#include "data/squads/tag_save_blocks.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "data/director/director_of_coordinator.h"
#include "data/lists/coordinator_finder.h"
#include "data/records/data_model_state.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_membership.h"
#include "data/squads/tag_registry.h"
#include "data/providers/unit_map_effects.h"
#include "data/unit_rules.h"
#include "data/providers/save_blocks.h"

namespace rask::mt {

namespace {

using vela::mt::Coordinator;

// Three groups of robot keys that stand for one another when a sortie is put back (game data; each group ends
// with -1, the table with an empty group).
constexpr int16_t kRelatedKeysA[] = {10, 11, 12, -1};
constexpr int16_t kRelatedKeysB[] = {20, 21, 22, 23, -1};
constexpr int16_t kRelatedKeysC[] = {30, 31, -1};
constexpr const int16_t* kRelatedRobotKeyTable[] = {kRelatedKeysA, kRelatedKeysB, kRelatedKeysC, nullptr};

// The units the sortie table may put back: the main list through the linked-unit mask.
constexpr uint64_t kSortieCandidateMask = kTagUnitMask;

std::array<SortieEntry, kSortieEntryCount> g_sortieTable{};

uint32_t KindBit(int32_t kind) { return kind >= 0 && kind < 32 ? 1u << kind : 0u; }

int16_t GroupKeyOf(const Coordinator* unit) {
    const RobotGroupRecord* record = unit != nullptr ? unit->GetGroupRecord() : nullptr;
    return record != nullptr ? record->groupKey : int16_t{-1};
}

int16_t RobotKeyOf(const Coordinator* unit) {
    if (unit == nullptr || unit->robot == nullptr || unit->robot->definition == nullptr) return -1;
    return static_cast<int16_t>(unit->robot->definition->carrierKey);
}

// Whether a squad holds the unit in slot 0. Emptied slots leave their units' owner links behind, so a link to a
// squad that no longer holds the unit counts as none.
bool IsHeldByASquad(Coordinator* unit) {
    const TagDun* owner = GetUnitOwningTag(unit);
    return owner != nullptr && owner->Unit() == unit;
}

// The unit that a record names: the first of the main list with both ids; when its group record carries another
// key, the first unit with both ids and the saved key instead (null when none has it).
Coordinator* FindSavedUnit(const TagSaveRecord& record, vela::mt::CoordinatorFinder& finder) {
    Coordinator* unit = finder.FindByRobotAndPilotId(record.robotId, record.pilotId);
    if (unit == nullptr) return nullptr;
    const RobotGroupRecord* group = unit->GetGroupRecord();
    if (group == nullptr || group->groupKey == record.groupKey) return unit;
    vela::mt::DirectorOfCoordinator* director = vela::mt::FindDirector();
    if (director == nullptr) return nullptr;
    vela::mt::ListCoordIterator walk(director->GetCoordinatorList());
    for (Coordinator* other = walk.Current(); other != nullptr; other = walk.Next()) {
        if (other->MatchesRobotAndPilotId(record.robotId, record.pilotId) && other->GetGroupRecord() != nullptr &&
            other->GetGroupRecord()->groupKey == record.groupKey) {
            return other;
        }
    }
    return nullptr;
}

// Reads the list tables up to their first empty entry and registers each squad that is in use.
void RegisterSaved(std::span<const TagListEntry> entries, void (*registerTag)(TagDun*)) {
    for (const TagListEntry& entry : entries) {
        if (entry.kind == 0) break;
        if (TagDun* tag = FindTagInUse(entry.kind, entry.number)) registerTag(tag);
    }
}

}  // namespace

std::span<SortieEntry, kSortieEntryCount> SortieTable() { return g_sortieTable; }

TagSaveRecord DefaultTagSaveRecord() {
    TagSaveRecord record{};
    const TagMapState blank = BlankTagMapState();
    std::memcpy(record.mapState, &blank, sizeof record.mapState);
    record.robotId = -1;
    record.pilotId = -1;
    record.groupKey = -1;
    return record;
}

namespace {

// Default records into all of `records`, then one per squad in order (at most records.size()).
void SaveRecordsOf(const TagSnapshot& tags, std::span<TagSaveRecord> records) {
    std::fill(records.begin(), records.end(), DefaultTagSaveRecord());
    const std::size_t count = std::min(tags.size(), records.size());
    for (std::size_t i = 0; i < count; ++i) {
        const TagDun& tag = *tags[i];
        TagSaveRecord& record = records[i];
        TagMapState state = tag.State();
        state.movementJob = nullptr;  // a running job means nothing in another process
        std::memcpy(record.mapState, &state, sizeof record.mapState);
        // At most 95 bytes and a zero, so that the field always ends its text.
        std::memset(record.name, 0, sizeof record.name);
        const char* name = tag.GetDisplayName();
        std::memcpy(record.name, name, strnlen(name, sizeof record.name - 1));
        if (const Coordinator* unit = tag.Unit()) {
            record.robotId = Coordinator::GetRobotId(unit);
            record.pilotId = Coordinator::GetPilotId(unit);
            record.groupKey = GroupKeyOf(unit);
        }
    }
}

}  // namespace

void SaveTagRecords(const TagListMng& list, std::span<TagSaveRecord> records) {
    SaveRecordsOf(TagsInList(list), records);
}

void SaveTagListEntries(const TagListMng& list, std::span<TagListEntry> entries) {
    std::fill(entries.begin(), entries.end(), TagListEntry{0, -1});
    const TagSnapshot tags = TagsInList(list);
    const std::size_t count = std::min(tags.size(), entries.size());
    for (std::size_t i = 0; i < count; ++i) entries[i] = {tags[i]->State().kind, tags[i]->State().number};
}

bool LoadTagRecord(const TagSaveRecord& record, vela::mt::CoordinatorFinder& finder) {
    TagMapState state;
    std::memcpy(&state, record.mapState, sizeof state);
    if (state.kind == 0) return false;
    TagDun* tag = FindTagInUse(state.kind, state.number);
    if (tag == nullptr) {
        if (state.kind != 4 && state.kind != 5) return false;
        tag = CreateTag(state.kind, state.number);
        if (tag == nullptr) return false;
    }
    state.movementJob = nullptr;
    if (IsMovingMapEffectStep(state.pendingAction)) state.pendingAction = 0;
    tag->State() = state;
    // Measured within the field: a name without its zero is taken as 96 bytes.
    char name[sizeof record.name + 1] = {};
    std::memcpy(name, record.name, strnlen(record.name, sizeof record.name));
    tag->SetDisplayName(name);
    if (record.robotId != -1 || record.pilotId != -1) {
        if (Coordinator* unit = FindSavedUnit(record, finder)) tag->PutInSlot(0, unit);
    }
    GetDataModelState().unitListRefresh = 0xFF;
    return true;
}

void LoadTagRecords(TagListMng& list, std::span<const TagSaveRecord> records) {
    for (TagDun* tag : TagsInList(list)) {
        if (Coordinator* unit = tag->Unit()) Coordinator::TakeFromTagSlot(unit, 0);
    }
    vela::mt::CoordinatorFinder finder(vela::mt::FindMainUnitList());
    for (const TagSaveRecord& record : records) {
        if (record.mapState[offsetof(TagMapState, kind)] != 0) LoadTagRecord(record, finder);
    }
}

void SaveTagState(std::span<uint8_t, sizeof(TagStateBlock)> destination) {
    const auto block = std::make_unique<TagStateBlock>();
    SaveTagRecords(AllTagList(), block->records);
    SaveTagListEntries(PlayerTagList(), block->player);
    SaveTagListEntries(InPlayTagList(), block->inPlay);
    SaveTagListEntries(AllTagList(), block->all);
    CopyTagStateBlock(std::span<const uint8_t, sizeof(TagStateBlock)>(reinterpret_cast<const uint8_t*>(block.get()),
                                                                      sizeof(TagStateBlock)),
                      destination);
}

void LoadTagState(std::span<const uint8_t, sizeof(TagStateBlock)> source) {
    const auto block = std::make_unique<TagStateBlock>();
    CopyTagStateBlock(source,
                      std::span<uint8_t, sizeof(TagStateBlock)>(reinterpret_cast<uint8_t*>(block.get()),
                                                                sizeof(TagStateBlock)));
    LoadTagRecords(AllTagList(), block->records);
    RegisterSaved(block->player, RegisterPlayerTag);
    RegisterSaved(block->inPlay, RegisterTagInPlay);
    RegisterSaved(block->all, RegisterTagInAll);
    RebuildPartyLists();
}

void SavePlayerTags(RosterBlock& block) {
    // The army's squads follow the roster: the repeat point and the stage image keep them through the data model's
    // teardown at a stage end, and their records make them again on the load (a record of kind 4 creates its squad).
    TagSnapshot squads = TagsInList(PlayerTagList());
    for (TagDun* tag : TagsInList(AllTagList())) {
        if (tag->State().kind == kArmyTagKind && tag->Unit() != nullptr && IndexOfTag(PlayerTagList(), tag) < 0) {
            squads.Add(tag);
        }
    }
    SaveRecordsOf(squads, block.records);
}

void LoadPlayerTags(const RosterBlock& block) {
    LoadTagRecords(PlayerTagList(), block.records);
    RebuildPartyLists();
}

void SavePlayerTagsBlock(std::span<uint8_t, sizeof(RosterBlock)> destination) {
    const auto block = std::make_unique<RosterBlock>();
    SavePlayerTags(*block);
    CopyPlayerTagsBlock(
        std::span<const uint8_t, sizeof(RosterBlock)>(reinterpret_cast<const uint8_t*>(block.get()), sizeof(RosterBlock)),
        destination);
}

void LoadPlayerTagsBlock(std::span<const uint8_t, sizeof(RosterBlock)> source) {
    const auto block = std::make_unique<RosterBlock>();
    CopyPlayerTagsBlock(source, std::span<uint8_t, sizeof(RosterBlock)>(reinterpret_cast<uint8_t*>(block.get()),
                                                                        sizeof(RosterBlock)));
    LoadPlayerTags(*block);
}

int32_t SaveSortieTable(std::span<SortieEntry> table, uint32_t mask) {
    std::fill(table.begin(), table.end(), SortieEntry{});
    std::size_t written = 0;
    for (TagDun* tag : TagsInList(PlayerTagList())) {
        if (written == table.size()) break;
        const Coordinator* unit = tag->Unit();
        if (unit == nullptr || (KindBit(tag->State().kind) & mask) == 0) continue;
        SortieEntry& entry = table[written++];
        entry.kind = tag->State().kind;
        entry.number = tag->State().number;
        entry.carrierOrder = (tag->State().modeWord >> 12) & 1u;
        entry.switchByte = tag->State().stageFlagByte;
        entry.robotKey = RobotKeyOf(unit);
        entry.pilotKey = unit->robot == nullptr || unit->pilot == nullptr
                             ? int16_t{-1}
                             : static_cast<int16_t>(Coordinator::GetPilotId(unit) & 0xFFFF);
    }
    return static_cast<int32_t>(written);
}

void LoadSortieTable(std::span<const SortieEntry> table, uint32_t mask) {
    for (TagDun* tag : TagsInList(PlayerTagList())) {
        if ((KindBit(tag->State().kind) & mask) != 0) TagDun::EmptySlots(tag);
    }
    RebuildPartyLists();
    CoordinatorListMng candidates;
    if (const CoordinatorListMng* main = vela::mt::FindMainUnitList()) {
        CollectUnitsByMask(*main, candidates, kSortieCandidateMask, nullptr);
    }
    for (const SortieEntry& entry : table) {
        if (entry.kind == 0 || (KindBit(entry.kind) & mask) == 0) continue;
        TagDun* tag = FindTagInAllTags(entry.kind, entry.number);
        if (tag == nullptr) continue;
        TagMapState& state = tag->State();
        state.modeWord = (state.modeWord & ~(1u << 12)) | (entry.carrierOrder != 0 ? 1u << 12 : 0u);
        SetTagByte11(tag, entry.switchByte);
        if (entry.robotKey >= 0) {
            vela::mt::ListCoordIterator walk(candidates);
            for (Coordinator* unit = walk.Current(); unit != nullptr; unit = walk.Next()) {
                if (!IsRobotKeyRelated(entry.robotKey, RobotKeyOf(unit))) continue;
                if (!IsHeldByASquad(unit)) tag->AddUnit(unit);
                break;
            }
        }
        if (IsTagCarrier(tag)) ResetTagDisplayName(tag);
    }
}

void StoreTagTable() { SaveSortieTable(g_sortieTable, 14); }

void LoadTagTable(uint32_t mask) { LoadSortieTable(g_sortieTable, mask); }

bool IsRobotKeyRelated(int16_t a, int16_t b) {
    if (a == b) return true;
    for (const int16_t* const* group = kRelatedRobotKeyTable; *group != nullptr; ++group) {
        bool hasA = false;
        bool hasB = false;
        for (const int16_t* key = *group; *key != -1; ++key) {
            hasA |= *key == a;
            hasB |= *key == b;
        }
        if (hasA && hasB) return true;
    }
    return false;
}

}  // namespace rask::mt
