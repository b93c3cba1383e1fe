/*
 * Keeps squads findable by kind and number, by list position and by the unit they hold. Squads
 * come from TagManagerDun's pool, and three global lists, made on first use, record which are in
 * the roster, in play or known at all; the register functions keep the all-tags list a superset of
 * the other two. Searches by unit and walks over the squads in play read cached arrays, which
 * change stamps tell when to rebuild. Units also carry a link back to their squad; it can go
 * stale, and RebuildPartyLists renews all links from the all-tags list.
 */
#include "data/squads/tag_registry.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <new>

#include "data/director/director_of_coordinator.h"
#include "data/game_manager.h"
#include "data/tag_lists.h"
#include "base/text_utils.h"

namespace rask::mt {

namespace {

// First slot index of each kind, with entry 0 a filler because kinds start at 1. Kind 2, number 4
// is 90 + 4 = 94. GetTagKindOfIndex repeats these limits and must change with them.
constexpr int32_t kKindBases[6] = {-1, 0, 90, 105, 115, 136};

struct CarrierNameRow {
    int16_t key;
    const char* name;
};
// The demo's carriers by 16-bit carrier key; ended by a negative key.
constexpr CarrierNameRow kCarrierNameTable[11] = {
    {0, "ハーバー"},       {1, "アークライト"},   {2, "ホワイトヘロン"}, {3, "シルバーケープ"},
    {4, "ノースウィンド"}, {5, "ブルーアンカー"}, {6, "レッドランタン"}, {7, "グレイタイド"},
    {8, "サンドパイパー"}, {9, "スターハーバー"}, {-1, nullptr},
};

TagListMng* g_playerTags = nullptr;
TagListMng* g_inPlayTags = nullptr;
TagListMng* g_allTags = nullptr;

bool Holds(const TagListMng& list, const TagDun* tag) { return tag != nullptr && list.FindNode(tag) != nullptr; }

// The global lists are filled through this, so a squad stands in each at most once; TagSnapshot's
// fixed capacity relies on that.
void AddOnce(TagListMng& list, TagDun* tag) {
    if (tag != nullptr && !Holds(list, tag)) list.Append(tag);
}

// Empties a global list without giving its nodes back: they may belong to a node pool that has been rebuilt
// since (a new game manager), and the pool's rebuild reclaims them.
void ResetList(TagListMng*& list) {
    if (list == nullptr) {
        list = new TagListMng();
        return;
    }
    // Built over the old object without running its destructor. The address stays the same, so
    // references handed out by the list getters still reach the emptied list.
    new (list) TagListMng();
}

// FindFirstTagOfUnit's index: open addressing over the units, each with the first squad of the list holding it.
class UnitTagIndex {
public:
    TagDun* Find(const TagListMng& list, const vela::mt::Coordinator* unit) {
        if (unit == nullptr) return nullptr;
        // Two stamps are needed because putting a unit in a slot changes the squad but not the
        // list. The list's address is compared too, as one index serves whichever list was asked
        // last.
        if (list_ != &list || listStamp_ != list.GetChangeStamp() || slotsStamp_ != GetSquadSlotsStamp()) Build(list);
        if (overflow_) return Walk(list, unit);
        // Linear probing from the unit's hashed place. The loop has no other end than a match or
        // an empty place, which is there because at most half the places are filled.
        for (size_t at = PlaceOf(unit);; at = (at + 1) & kMask) {
            if (places_[at].unit == unit) return places_[at].tag;
            if (places_[at].unit == nullptr) return nullptr;
        }
    }

private:
    static constexpr size_t kPlaces = 512;  // kept at most half full; a list naming more units is walked instead
    static constexpr size_t kMask = kPlaces - 1;
    struct Place {
        const vela::mt::Coordinator* unit = nullptr;
        TagDun* tag = nullptr;
    };

    static size_t PlaceOf(const vela::mt::Coordinator* unit) {
        const uint64_t h = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(unit)) * 0x9E3779B97F4A7C15ull;
        // Takes nine bits from high in the product, where the pointer's varying bits are mixed in;
        // its low bits are mostly zero from alignment.
        return static_cast<size_t>(h >> 40) & kMask;
    }

    // The fallback without the index. Returning true from the callback ends the walk, so the first
    // squad holding the unit wins, as in the index.
    static TagDun* Walk(const TagListMng& list, const vela::mt::Coordinator* unit) {
        TagDun* found = nullptr;
        list.ForEachInPlace([&](TagDun* tag) {
            if (tag->Unit() != unit) return false;
            found = tag;
            return true;
        });
        return found;
    }

    void Build(const TagListMng& list) {
        places_.fill(Place{});
        size_t used = 0;
        overflow_ = false;
        list.ForEachInPlace([&](TagDun* tag) {
            const vela::mt::Coordinator* unit = tag->Unit();
            if (unit == nullptr) return false;
            size_t at = PlaceOf(unit);
            while (places_[at].unit != nullptr && places_[at].unit != unit) at = (at + 1) & kMask;
            if (places_[at].unit == unit) return false;  // a squad earlier in the list holds it
            // Counts distinct units. The 257th ends the build and switches Find to Walk until the
            // next rebuild.
            if (++used > kPlaces / 2) {
                overflow_ = true;
                return true;
            }
            places_[at] = Place{unit, tag};
            return false;
        });
        // Stored after an overflow as well, so that an oversized list is not indexed again on
        // every search.
        list_ = &list;
        listStamp_ = list.GetChangeStamp();
        slotsStamp_ = GetSquadSlotsStamp();
    }

    std::array<Place, kPlaces> places_{};
    const TagListMng* list_ = nullptr;
    uint64_t listStamp_ = 0;
    uint64_t slotsStamp_ = 0;
    bool overflow_ = false;
};

UnitTagIndex g_unitTagIndex;

// InPlaySquadLeads' array (and InPlaySquadTags', its squads alone), under the same stamps as the index above.
class SquadLeadArray {
public:
    std::span<const SquadLead> Of(const TagListMng& list) {
        Refresh(list);
        return leads_;
    }
    std::span<TagDun* const> TagsOf(const TagListMng& list) {
        Refresh(list);
        return tags_;
    }

private:
    // One walk fills both arrays, so the same position names the same squad in each.
    void Refresh(const TagListMng& list) {
        if (list_ == &list && listStamp_ == list.GetChangeStamp() && slotsStamp_ == GetSquadSlotsStamp()) return;
        leads_.clear();
        tags_.clear();
        list.ForEachInPlace([&](TagDun* tag) {
            leads_.push_back(SquadLead{tag, tag->Unit()});
            tags_.push_back(tag);
            return false;
        });
        list_ = &list;
        listStamp_ = list.GetChangeStamp();
        slotsStamp_ = GetSquadSlotsStamp();
    }

    // Both keep their capacity, so a rebuild allocates only when the list outgrows them.
    std::vector<SquadLead> leads_;
    std::vector<TagDun*> tags_;
    const TagListMng* list_ = nullptr;
    uint64_t listStamp_ = 0;
    uint64_t slotsStamp_ = 0;
};

SquadLeadArray g_inPlayLeads;

}  // namespace

void ResetGlobalTagListsKeepingNodes() {
    ResetList(g_playerTags);
    ResetList(g_inPlayTags);
    ResetList(g_allTags);
}

TagListMng& PlayerTagList() {
    if (g_playerTags == nullptr) g_playerTags = new TagListMng();
    return *g_playerTags;
}
TagListMng& InPlayTagList() {
    if (g_inPlayTags == nullptr) g_inPlayTags = new TagListMng();
    return *g_inPlayTags;
}
TagListMng& AllTagList() {
    if (g_allTags == nullptr) g_allTags = new TagListMng();
    return *g_allTags;
}

// The number is not checked against its kind's span, so callers must keep it inside: kind 1,
// number 95 gives 95, which splits back into kind 2, number 5.
int32_t GetTagSlotIndex(const TagDun* tag) {
    if (tag == nullptr) return -1;
    const int32_t kind = tag->State().kind;
    if (kind < 1 || kind > 5) return -1;
    return kKindBases[kind] + tag->State().number;
}

int32_t GetUnitTagSlotIndex(vela::mt::Coordinator* unit) {
    return unit != nullptr ? GetTagSlotIndex(GetUnitOwningTag(unit)) : -1;
}

int32_t GetTagKindOfIndex(int32_t index) {
    // As an unsigned value a negative index becomes huge and lands in kind 5, so the lookups by
    // index answer null for it.
    const auto value = static_cast<uint32_t>(index);
    if (value < 90) return 1;
    if (value < 105) return 2;
    if (value < 115) return 3;
    if (value < 136) return 4;
    return 5;
}

// Index 120 gives kind 4 and number 120 - 115 = 5. From 136 on the outputs are still filled, but
// the result is false, which the two lookups below take as no squad.
bool SplitTagSlotIndex(int32_t index, int32_t& kind, int32_t& number) {
    kind = GetTagKindOfIndex(index);
    if (kind == 5) {
        number = static_cast<uint8_t>(index - 136);
        return false;
    }
    number = index - kKindBases[kind];
    return true;
}

TagDun* GetTagBySlotIndex(int32_t index) {
    int32_t kind = 0;
    int32_t number = 0;
    if (!SplitTagSlotIndex(index, kind, number)) return nullptr;
    // BuildPlayerTags puts only kinds 1 to 3 in the roster, so kind 4 has to be looked for among
    // all squads.
    return FindTagByKindAndNumber(kind < 4 ? PlayerTagList() : AllTagList(), kind, number);
}

// Unlike GetTagBySlotIndex, this makes the squad when it is not found.
TagDun* GetTagByCombinedIndex(int32_t index) {
    int32_t kind = 0;
    int32_t number = 0;
    if (!SplitTagSlotIndex(index, kind, number)) return nullptr;
    return FindOrCreateTag(kind, number);
}

int32_t GetTagDisplayNumber(const TagDun* tag) { return tag != nullptr ? tag->State().number + 1 : 0; }

TagDun* FindTagByKindAndNumber(const TagListMng& list, int32_t kind, int32_t number) {
    TagDun* found = nullptr;
    list.ForEachInPlace([&](TagDun* tag) {
        if (tag->State().kind != kind || tag->State().number != number) return false;
        found = tag;
        return true;
    });
    return found;
}

TagDun* FindTagInAllTags(int32_t kind, int32_t number) { return FindTagByKindAndNumber(AllTagList(), kind, number); }

// Asks the manager's non-empty squads before the list, so it also finds a squad that is in no
// list; loading a save relies on this to register such squads again.
TagDun* FindTagInUse(int32_t kind, int32_t number) {
    std::vector<TagDun*> tags;
    TagManagerDun::Instance()->CollectNonEmpty(tags);
    for (TagDun* tag : tags) {
        if (tag->State().kind == kind && tag->State().number == number) return tag;
    }
    return FindTagInAllTags(kind, number);
}

TagDun* FindOrCreateTag(int32_t kind, int32_t number) {
    if (TagDun* tag = FindTagInAllTags(kind, number)) return tag;
    if (TagDun* tag = FindTagInUse(kind, number)) return tag;
    return CreateTag(kind, number);
}

TagDun* CreateTag(int32_t kind, int32_t number) {
    GameManager::Instance();
    TagManagerDun::Instance();
    // One flag for each value the byte-sized number can take, for this kind only. With 0, 1 and 3
    // used, a request for 3 becomes 2.
    std::array<bool, 256> used{};
    AllTagList().ForEachInPlace([&](const TagDun* tag) {
        if (tag->State().kind == kind) used[tag->State().number] = true;
        return false;
    });
    if (number < 0 || number > 255 || used[static_cast<size_t>(number)]) {
        number = 255;
        for (int32_t n = 0; n < 256; ++n) {
            if (!used[static_cast<size_t>(n)]) {
                number = n;
                break;
            }
        }
    }
    return AllocateTag(kind, number, 0);
}

// Returns null when the manager has no squad to give. Otherwise the squad joins the all-tags list
// at once, so later calls to CreateTag see its number as taken.
TagDun* AllocateTag(int32_t kind, int32_t number, uint8_t byte11) {
    TagDun* tag = TagManagerDun::Instance()->Allocate();
    if (tag == nullptr) return nullptr;
    // A squad handed back keeps its map state; the new one starts clean, not on the side (or under the computer's
    // control) of the squad that last used the place.
    tag->State() = BlankTagMapState();
    tag->State().kind = static_cast<uint8_t>(kind);
    tag->State().number = static_cast<uint8_t>(number);
    tag->State().stageFlagByte = byte11;
    // Has to follow the kind and number, from which the name is made.
    ResetTagDisplayName(tag);
    AddOnce(AllTagList(), tag);
    return tag;
}

// A squad with id 1 marks the roster as built, so repeated calls change nothing. The 115 squads
// made match slot indices 0 to 114. A failed allocation ends the build, keeping the squads made so
// far.
void BuildPlayerTags() {
    if (TagManagerDun::Instance()->FindById(1) != nullptr) return;
    ResetGlobalTagListsKeepingNodes();
    constexpr struct {
        int32_t kind;
        int32_t count;
        uint8_t byte11;
    } kRoster[] = {{1, 90, 1}, {2, 15, 0}, {3, 10, 0}};
    for (const auto& group : kRoster) {
        for (int32_t n = 0; n < group.count; ++n) {
            TagDun* tag = AllocateTag(group.kind, n, group.byte11);
            if (tag == nullptr) return;
            AddOnce(PlayerTagList(), tag);
        }
    }
}

void RegisterTagInAll(TagDun* tag) { AddOnce(AllTagList(), tag); }

void RegisterTagInPlay(TagDun* tag) {
    AddOnce(InPlayTagList(), tag);
    AddOnce(AllTagList(), tag);
}

void RegisterPlayerTag(TagDun* tag) {
    AddOnce(PlayerTagList(), tag);
    AddOnce(AllTagList(), tag);
}

void UnregisterTag(TagDun* tag) {
    if (tag == nullptr) return;
    InPlayTagList().Remove(tag);
    // A roster squad leaves play but stays known, since the roster must remain part of the
    // all-tags list.
    if (!Holds(PlayerTagList(), tag)) AllTagList().Remove(tag);
}

void RemoveTagFromPlay(TagDun* tag) {
    if (tag != nullptr) InPlayTagList().Remove(tag);
}

void DropTagFromLists(TagDun* tag) {
    if (tag == nullptr) return;
    InPlayTagList().Remove(tag);
    PlayerTagList().Remove(tag);
    AllTagList().Remove(tag);
}

// The squad leaves its slots and lists before the manager gets it back; otherwise a list could
// still name a squad that Allocate hands out again. Exists is asked first so that Instance is not
// called when there is no manager.
void ReleaseTag(TagDun* tag) {
    if (tag == nullptr) return;
    TagDun::EmptySlots(tag);
    DropTagFromLists(tag);
    if (TagManagerDun::Exists()) TagManagerDun::Instance()->Release(tag);
}

const char* FindCarrierName(uint16_t key) {
    for (const auto& row : kCarrierNameTable) {
        // Tested before the comparison, because key 0xFFFF equals -1 as 16 bits and would match
        // the end row.
        if (row.key < 0) break;
        if (static_cast<uint16_t>(row.key) == key) return row.name;
    }
    return nullptr;
}

void ResetTagMultiActionCount(TagDun* tag) {
    if (tag != nullptr) tag->State().multiActionCount = 0;
}

// Kind 3 takes its name from the robot of the slot-0 unit, so it has to be called again when that
// unit changes, as LoadSortieTable does for carriers. Kind 4 has no case of its own and gets the
// default name.
void ResetTagDisplayName(TagDun* tag) {
    if (tag == nullptr) return;
    char buffer[128] = {};
    switch (tag->State().kind) {
    case 1:
        std::snprintf(buffer, 64, "%s", "Ｚ");
        break;
    case 2:
        std::snprintf(buffer, 64, "%s", "イベント出撃枠");
        break;
    case 3: {
        const vela::mt::Coordinator* unit = tag->Unit();
        const char* carrier = nullptr;
        if (unit != nullptr && unit->robot != nullptr && unit->robot->definition != nullptr) {
            carrier = FindCarrierName(unit->robot->definition->carrierKey);
        }
        std::snprintf(buffer, 64, "%s", carrier != nullptr ? carrier : "ーーー");
        break;
    }
    case 5: {
        char plain[128] = {};
        // Number 4 is shown as 5; the digits are written in plain form first and then widened.
        std::snprintf(plain, sizeof plain, "敵　%d", tag->State().number + 1);
        ToFullWidth(plain, buffer, sizeof buffer);
        break;
    }
    default:
        std::snprintf(buffer, 64, "%s", "？？？");
        break;
    }
    tag->SetDisplayName(buffer);
}

TagSnapshot TagsInList(const TagListMng& list) {
    TagSnapshot tags;
    list.ForEachInPlace([&](TagDun* tag) {
        tags.Add(tag);
        return false;
    });
    return tags;
}

bool RelinkSquadUnits(std::span<TagDun* const> tags) {
    // The links are cleared first because emptying a slot leaves the unit's link behind; a unit
    // that no squad holds would otherwise keep its old owner.
    if (vela::mt::DirectorOfCoordinator* director = vela::mt::FindDirector()) director->ClearAllOwners();
    return RebuildPartyLayer(tags);
}

bool RebuildPartyLists() {
    const TagSnapshot all = TagsInList(AllTagList());
    return RelinkSquadUnits(std::span<TagDun* const>(all.begin(), all.end()));
}

TagDun* FindFirstTagOfUnit(const vela::mt::Coordinator* unit) { return g_unitTagIndex.Find(AllTagList(), unit); }

std::span<const SquadLead> InPlaySquadLeads() { return g_inPlayLeads.Of(InPlayTagList()); }
std::span<TagDun* const> InPlaySquadTags() { return g_inPlayLeads.TagsOf(InPlayTagList()); }

// The link is believed only if that squad's slot 0 still holds the unit. If not, all links are
// rebuilt, so asking for a unit without a squad costs a full rebuild on each call.
TagDun* GetUnitOwningTag(vela::mt::Coordinator* unit) {
    if (unit == nullptr) return nullptr;
    if (unit->owner != nullptr && unit->owner->Unit() == unit) return unit->owner;
    RebuildPartyLists();
    return unit->owner;
}

int32_t TagHasUnit(const TagDun* tag) { return tag != nullptr && tag->Unit() != nullptr ? 1 : 0; }


TagDun* FindTagByRobotId(const TagListMng& list, int32_t robotId) {
    TagDun* found = nullptr;
    list.ForEachInPlace([&](TagDun* tag) {
        if (tag->Unit() == nullptr || vela::mt::Coordinator::GetRobotId(tag->Unit()) != robotId) return false;
        found = tag;
        return true;
    });
    return found;
}

// The index counts the squads passed before the match, so the third squad gives 2. The flag tells
// a match from a walk that ran to the end.
int32_t IndexOfTag(const TagListMng& list, const TagDun* tag) {
    if (tag == nullptr) return -1;
    int32_t index = 0;
    bool found = false;
    list.ForEachInPlace([&](const TagDun* element) {
        found = element == tag;
        index += found ? 0 : 1;
        return found;
    });
    return found ? index : -1;
}

int32_t MergeInto(const TagListMng& a, const TagListMng& b, TagListMng& target) {
    // In place: the walks cover what a and b held when they began, so the target may be either of them.
    int32_t appended = 0;
    a.ForEachInPlace([&](TagDun* tag) {
        appended += target.Append(tag) ? 1 : 0;
        return false;
    });
    b.ForEachInPlace([&](TagDun* tag) {
        // Squads shared by both lists are taken from a only: P, Q and Q, R merged into an empty
        // list give P, Q, R.
        if (!Holds(a, tag)) appended += target.Append(tag) ? 1 : 0;
        return false;
    });
    return appended;
}

// Each round takes the first remaining unit and then the others with its owner, and leaves the
// rest for the next round. Units A1, B1, A2 of squads A and B become A1, A2, B1. The links are
// rebuilt first because the grouping reads them directly.
void GroupByTag(CoordinatorListMng& list) {
    RebuildPartyLists();
    CoordinatorListMng rest;
    list.CopyTo(rest);
    list.Clear();
    while (vela::mt::Coordinator* first = rest.First()) {
        const TagDun* owner = first->owner;
        CoordinatorListMng again;
        rest.CopyTo(again);
        rest.Clear();
        again.SetCursor(-1);
        bool taken = false;
        while (vela::mt::Coordinator* unit = again.Next()) {
            // Moving the first unit in every round makes the remainder shrink, so the outer loop
            // ends. Units without an owner are not grouped: each waits for its own round.
            if (!taken && unit == first) {
                list.Append(unit);
                taken = true;
            } else if (unit->owner == owner && owner != nullptr) {
                list.Append(unit);
            } else {
                rest.Append(unit);
            }
        }
    }
}

}  // namespace rask::mt

// The tag searches keep no cache, so there is nothing to clear.
void ClearTagSearchCache() {}
void ClearTagSearchCacheAlt() {}

void ResetGlobalTagLists() { rask::mt::ResetGlobalTagListsKeepingNodes(); }

void BuildPlayerTagsForward() { rask::mt::BuildPlayerTags(); }
