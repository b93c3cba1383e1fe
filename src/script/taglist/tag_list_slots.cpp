// The tag-list work area.
#include "script/taglist/tag_list_slots.h"

#include <array>
#include <new>

#include "base/memory.h"
#include "data/lists/unit_list_mng.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_list_ops.h"
#include "data/squads/tag_registry.h"
#include "script/commands/script_args.h"
#include "script/selectors/unit_selectors.h"
#include "data/providers/tag_map_ops.h"

namespace {

// Keeps up to eight heap-allocated squad lists in numbered slots, each slot with a carry-over
// mark, plus the number of one watched list. Creation fills the lowest free slot from the squads
// in play. The set operations build their result in a scratch list and copy it back into the same
// object, so a pointer from GetTagList stays good until its slot is cleared. Releasing at an event
// boundary clears the slots whose mark is 0.
struct TagListSlots {
    std::array<TagListMng*, kTagListSlotCount> lists{};
    std::array<uint8_t, kTagListSlotCount> carryOver{};
    // -1 lies outside the slot range, so with nothing watched the lookup gives null and the busy
    // test answers false.
    int32_t watchedTagList = -1;
};

TagListSlots g_slots;

bool InSlotRange(int32_t list) { return list >= 0 && list < kTagListSlotCount; }
std::size_t SlotAt(int32_t list) { return static_cast<std::size_t>(list); }

// A heap list entered in the allocation registry; null when the heap gives nothing.
TagListMng* NewRegisteredList() {
    void* block = AlignedAlloc16(sizeof(TagListMng));
    if (block == nullptr) return nullptr;
    auto* list = new (block) TagListMng();
    RegisterAllocation(block, sizeof(TagListMng));
    return list;
}

// The block came from AlignedAlloc16 and placement new, so the destructor is called by hand, and
// the registry entry goes before the memory does.
void FreeRegisteredList(TagListMng* list) {
    list->~TagListMng();
    UnregisterAllocation(list);
    AlignedFree(list);
}

// The squads in play that the key keeps.
void SelectInPlay(const ScriptKey& key, TagListMng& out) { SelectTagsByKey(rask::mt::InPlayTagList(), key, &out, 0); }

// The list becomes what `combine` builds from it and the selected squads; the new count, -1 / 0 as the set
// operations answer for numbers naming no list.
template <class Combine>
int32_t CombineWithSelection(int32_t list, const ScriptKey& key, Combine&& combine) {
    if (!InSlotRange(list)) return 0;
    TagListMng* target = g_slots.lists[SlotAt(list)];
    if (target == nullptr) return -1;
    TagListMng selected;
    SelectInPlay(key, selected);
    // The result needs a list of its own because combine still reads the target while it writes;
    // the target is emptied only afterwards.
    TagListMng result;
    combine(*target, selected, result);
    target->Clear();
    result.CopyTo(*target);
    return target->Count();
}

}  // namespace

int32_t CreateTagList(const ScriptKey& key) {
    for (int32_t list = 0; list < kTagListSlotCount; ++list) {
        if (g_slots.lists[SlotAt(list)] != nullptr) continue;
        TagListMng* created = NewRegisteredList();
        // A failed allocation answers -1 just as a full work area does, and the slot stays free.
        if (created == nullptr) return -1;
        g_slots.lists[SlotAt(list)] = created;
        // A key that keeps no squad still takes up a slot: the script gets the number of an empty
        // list.
        SelectInPlay(key, *created);
        return list;
    }
    return -1;
}

TagListMng* GetTagList(int32_t list) { return InSlotRange(list) ? g_slots.lists[SlotAt(list)] : nullptr; }

void ClearTagList(int32_t list) {
    TagListMng* existing = GetTagList(list);
    if (existing == nullptr) return;
    // The mark goes with the list, so a new list that takes this number later does not start out
    // carried over.
    g_slots.carryOver[SlotAt(list)] = 0;
    g_slots.lists[SlotAt(list)] = nullptr;
    FreeRegisteredList(existing);
}

void SetTagListCarryOver(int32_t list) {
    if (InSlotRange(list)) g_slots.carryOver[SlotAt(list)] = 1;
}

bool IsTagListCarriedOver(int32_t list) { return InSlotRange(list) && g_slots.carryOver[SlotAt(list)] != 0; }

int32_t IncludeInTagList(int32_t list, const ScriptKey& key) {
    return CombineWithSelection(list, key, [](const TagListMng& own, const TagListMng& selected, TagListMng& out) {
        rask::mt::MergeInto(own, selected, out);
    });
}

int32_t ExcludeFromTagList(int32_t list, const ScriptKey& key) {
    return CombineWithSelection(list, key, [](const TagListMng& own, const TagListMng& selected, TagListMng& out) {
        rask::mt::Difference(own, selected, out);
    });
}

int32_t SqueezeTagList(int32_t list, const ScriptKey& key) {
    return CombineWithSelection(list, key, [](const TagListMng& own, const TagListMng& selected, TagListMng& out) {
        rask::mt::Intersect(own, selected, out, 0);
    });
}

int32_t AssignFirstToTagCtrl(int32_t list) {
    const TagListMng* existing = GetTagList(list);
    if (existing == nullptr || existing->Count() == 0) return -1;
    return AssignTagCtrlSlotForTag(existing->First());
}

// A list without the carry-over mark is normally freed when its event ends; one still there when the next event
// starts is freed then too rather than left behind unreachable.
void DropUncarriedTagLists() { ReleaseUncarriedTagLists(); }

void ReleaseUncarriedTagLists() {
    for (int32_t list = 0; list < kTagListSlotCount; ++list) {
        if (g_slots.carryOver[SlotAt(list)] == 0) ClearTagList(list);
    }
}

void ResetTagListSlots() { g_slots = TagListSlots{}; }

bool AnyTagAnimating(const TagListMng& list) {
    bool busy = false;
    list.ForEachInPlace([&busy](rask::mt::TagDun* tag) {
        // Returning true ends the walk at the first animating squad; otherwise an idle squad after
        // it would overwrite the answer.
        busy = tag->State().pendingAction != 0;
        return busy;
    });
    return busy;
}

// Holds the number, not the pointer: each poll looks the list up again, so clearing it during the
// wait ends the wait.
void WatchTagList(int32_t list) { g_slots.watchedTagList = list; }

bool IsWatchedTagListBusy() {
    const TagListMng* watched = GetTagList(g_slots.watchedTagList);
    return watched != nullptr && AnyTagAnimating(*watched);
}
