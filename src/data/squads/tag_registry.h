// The three global squad lists (player roster, squads in play, all squads), squad creation by kind and number,
// slot indices, display names and the lookups over squads and units.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "data/squads/tag_dun.h"

namespace rask::mt {

// The squads of kind 4 (slot indices 115..135, the scripts' "G_01".."G_20"): the army, whose units the
// intermission's lists and scenes work on.
inline constexpr int32_t kArmyTagKind = 4;

// The three lists empty, their old nodes not given back (the node pool may have been rebuilt).
void ResetGlobalTagListsKeepingNodes();
TagListMng& PlayerTagList();
TagListMng& InPlayTagList();
TagListMng& AllTagList();

// Kind bases of the slot index: 0, 90, 105, 115, 136 for kinds 1..5.
int32_t GetTagSlotIndex(const TagDun* tag);
int32_t GetUnitTagSlotIndex(vela::mt::Coordinator* unit);
int32_t GetTagKindOfIndex(int32_t index);
// False for kind 5 (number as a byte); true otherwise.
bool SplitTagSlotIndex(int32_t index, int32_t& kind, int32_t& number);
// Below 115 from the player list, 115..135 from all tags; null from 136 on. Never creates.
TagDun* GetTagBySlotIndex(int32_t index);
TagDun* GetTagByCombinedIndex(int32_t index);
int32_t GetTagDisplayNumber(const TagDun* tag);

TagDun* FindTagByKindAndNumber(const TagListMng& list, int32_t kind, int32_t number);
TagDun* FindTagInAllTags(int32_t kind, int32_t number);
TagDun* FindTagInUse(int32_t kind, int32_t number);
TagDun* FindOrCreateTag(int32_t kind, int32_t number);
// A new tag of the kind; a negative or used number becomes the lowest free one (255 when all are used).
TagDun* CreateTag(int32_t kind, int32_t number);
// A free tag from the manager with a clean map state, its kind, number, switch byte and default name.
TagDun* AllocateTag(int32_t kind, int32_t number, uint8_t byte11);
// The roster (90 of kind 1, 15 of kind 2, 10 of kind 3) unless a tag with id 1 exists.
void BuildPlayerTags();

void RegisterTagInAll(TagDun* tag);
void RegisterTagInPlay(TagDun* tag);
void RegisterPlayerTag(TagDun* tag);
// Out of play; out of all tags too unless it is a roster tag.
void UnregisterTag(TagDun* tag);
void RemoveTagFromPlay(TagDun* tag);
void DropTagFromLists(TagDun* tag);
void ReleaseTag(TagDun* tag);

// The name by kind ("Ｚ", "イベント出撃枠", "ーーー" or the carrier's name, "敵　%d" in full width, "？？？").
void ResetTagDisplayName(TagDun* tag);
// Clears the squad's multi-action count (the actions of one phase the multi-action achievement counts); every
// phase start clears every squad's, whether or not the unlock tracking is on.
void ResetTagMultiActionCount(TagDun* tag);
// The carrier name of a 16-bit carrier key; null when not listed.
const char* FindCarrierName(uint16_t key);

// Every unit of the director loses its owning squad, then the tags' units take theirs again
// (RebuildPartyLayer): a unit that moved to another squad answers the new one. False for an empty array.
bool RelinkSquadUnits(std::span<TagDun* const> tags);
// RelinkSquadUnits over every tag of the all-tags list.
bool RebuildPartyLists();
// The squads of a list in order, copied so that the list may change while the caller walks them; on the stack (a
// list holds at most every squad once), so walks of the squads in play cost no allocation.
class TagSnapshot {
public:
    void Add(TagDun* tag) {
        if (count_ < tags_.size()) tags_[count_++] = tag;
    }
    TagDun* const* begin() const { return tags_.data(); }
    TagDun* const* end() const { return tags_.data() + count_; }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    TagDun* operator[](std::size_t i) const { return tags_[i]; }

private:
    std::array<TagDun*, kTagCount> tags_{};
    std::size_t count_ = 0;
};
TagSnapshot TagsInList(const TagListMng& list);
// The first squad of the all-tags list whose slot-0 unit is the unit; null for none (or a null unit). Answered from
// an index that is built again by one walk of the list whenever the list or any squad's slots have changed since.
TagDun* FindFirstTagOfUnit(const vela::mt::Coordinator* unit);
// A squad with its slot-0 unit (null when none).
struct SquadLead {
    TagDun* tag;
    vela::mt::Coordinator* unit;
};
// The squads in play in list order, each with its slot-0 unit, so that a search over their units (their pilots, say)
// reads an array instead of chasing list nodes and slots. Made again by one walk of the list whenever the list or
// any squad's slots have changed since; the span holds until the next such change.
std::span<const SquadLead> InPlaySquadLeads();
// The same squads alone (half the bytes, for walks that read only the squads).
std::span<TagDun* const> InPlaySquadTags();
TagDun* GetUnitOwningTag(vela::mt::Coordinator* unit);
int32_t TagHasUnit(const TagDun* tag);
// The first tag of the list whose unit has the pilot id or, with relation 1, whose unit's robot seats that pilot
// in the crew table (data/squads/tag_slots.h).
TagDun* FindTagByPilotId(const TagListMng& list, int32_t pilotId, int32_t relation = 0);
TagDun* FindTagByRobotId(const TagListMng& list, int32_t robotId);
int32_t IndexOfTag(const TagListMng& list, const TagDun* tag);
// Appends a's tags, then those of b not in a; the number appended.
int32_t MergeInto(const TagListMng& a, const TagListMng& b, TagListMng& target);
// Units of the same owning tag follow each other, in their old order.
void GroupByTag(CoordinatorListMng& list);

}  // namespace rask::mt
