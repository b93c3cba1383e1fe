// Squads in save images: the whole tag state (every squad in use and the three global squad lists) for the system
// image, the player's roster for the stage image, backups and progress snapshots, and the sortie table that puts a
// sortie composition back at a script's repeat point. Every block is plain little-endian bytes of a fixed size.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "data/records/tag_map_state.h"

class TagListMng;
namespace vela::mt {
class CoordinatorFinder;
}

namespace rask::mt {

class TagDun;

// One squad: its map state byte for byte (the movement job's pointer saved as 0), its display name (at most 95
// bytes and a zero), the ids of its unit (-1 without) and the unit's group key (-1 without group record).
struct TagSaveRecord {
    uint8_t mapState[sizeof(TagMapState)];
    char name[96];
    int32_t robotId;
    int32_t pilotId;
    int16_t groupKey;
    uint8_t zero[6];
};
static_assert(sizeof(TagSaveRecord) == 264);
static_assert(offsetof(TagSaveRecord, name) == 152);
static_assert(offsetof(TagSaveRecord, robotId) == 248);
static_assert(offsetof(TagSaveRecord, pilotId) == 252);
static_assert(offsetof(TagSaveRecord, groupKey) == 256);

// A squad named in a list; {0, -1} is an empty entry.
struct TagListEntry {
    int32_t kind;
    int32_t number;
};
static_assert(sizeof(TagListEntry) == 8);

inline constexpr int32_t kSavedTagCount = 243;
inline constexpr int32_t kSavedPlayerTagCount = 160;

struct TagStateBlock {
    TagSaveRecord records[kSavedTagCount];     // AllTagList in order, then default records
    TagListEntry player[kSavedPlayerTagCount];  // PlayerTagList, then empty entries
    TagListEntry inPlay[kSavedTagCount];
    TagListEntry all[kSavedTagCount];
};
static_assert(sizeof(TagStateBlock) == 69320);
static_assert(offsetof(TagStateBlock, player) == 64152);
static_assert(offsetof(TagStateBlock, inPlay) == 65432);
static_assert(offsetof(TagStateBlock, all) == 67376);

struct RosterBlock {
    TagSaveRecord records[kSavedPlayerTagCount];  // PlayerTagList in order, then default records
};
static_assert(sizeof(RosterBlock) == 42240);

// Which roster squad held which unit. Keys are the robot definition's 16-bit key and the low 16 bits of the pilot
// id; -1 in both without a robot, -1 as pilot key without a pilot.
struct SortieEntry {
    uint8_t kind;          // 0 empty
    uint8_t number;
    uint8_t carrierOrder;  // mode word bit 12
    uint8_t switchByte;    // map state byte 11
    uint8_t zero[4];
    int16_t robotKey;
    int16_t pilotKey;
};
static_assert(sizeof(SortieEntry) == 12);
static_assert(offsetof(SortieEntry, robotKey) == 8);

inline constexpr int32_t kSortieEntryCount = 115;
// The game's sortie table (zero at start).
std::span<SortieEntry, kSortieEntryCount> SortieTable();

// A record for a list shorter than its block: a new squad's map state (carrier link -1), kind 0 (empty), ids and
// group key -1.
TagSaveRecord DefaultTagSaveRecord();

// The system image's block: through a temporary block and the save layer's copier.
void SaveTagState(std::span<uint8_t, sizeof(TagStateBlock)> destination);
// Restores every saved squad of kinds 4 and 5, and those of kinds 1-3 that exist, with their units, then the three
// lists up to their first empty entry, then the party lists.
void LoadTagState(std::span<const uint8_t, sizeof(TagStateBlock)> source);
// The roster straight into (out of) a block, the army's squads that hold a unit after it (the load makes them again);
// the load rebuilds the party lists.
void SavePlayerTags(RosterBlock& block);
void LoadPlayerTags(const RosterBlock& block);
// The same through a temporary block and the save layer's roster copier (the stage image).
void SavePlayerTagsBlock(std::span<uint8_t, sizeof(RosterBlock)> destination);
void LoadPlayerTagsBlock(std::span<const uint8_t, sizeof(RosterBlock)> source);

// Default records into all of `records`, then one per squad of the list in order (at most records.size()).
void SaveTagRecords(const TagListMng& list, std::span<TagSaveRecord> records);
// Empty entries into all of `entries`, then {kind, number} per squad of the list in order (at most entries.size()).
void SaveTagListEntries(const TagListMng& list, std::span<TagListEntry> entries);
// Takes the units out of the list's squads, then loads every record of a non-zero kind.
void LoadTagRecords(TagListMng& list, std::span<const TagSaveRecord> records);
// One record: false for kind 0 and for a kind 1-3 squad that is not in use (no roster squad is made from a save).
bool LoadTagRecord(const TagSaveRecord& record, vela::mt::CoordinatorFinder& finder);

// Entries for the roster squads whose kind bit (1 << kind) is in the mask and that hold a unit; how many.
int32_t SaveSortieTable(std::span<SortieEntry> table, uint32_t mask);
// Empties the roster squads of the mask's kinds and puts back each entry's unit (the first candidate whose robot
// key is related to the saved one), carrier-order bit and switch byte.
void LoadSortieTable(std::span<const SortieEntry> table, uint32_t mask);
// The game's table with mask 14 (kinds 1-3): at a script's repeat point and two points of the stage flow.
void StoreTagTable();
// Scripts pass 14 (kinds 1-3) or 2 (kind 1 only).
void LoadTagTable(uint32_t mask);

// Equal keys, or two keys of one group of the related-robot table.
bool IsRobotKeyRelated(int16_t a, int16_t b);

}  // namespace rask::mt
