/*
 * Keeps a fixed table of entries, each tying a pilot to a robot id, and links the entries of one
 * crew into a chain. An entry without next is the main; previous leads from it through the subs,
 * and next leads back. ApplyRequest gathers newly created units until a crew is complete and then
 * builds its chain, or takes entries out again. While recording is on, Unlink notes the subs that
 * lost their main, and CreateReservedMains gives them one without a pilot object; it must run
 * before StopRecording, which forgets them. Saves store the links as table indices.
 */
#include "data/crews/pilot_relation.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "data/coordinator.h"
#include "data/forms/shape_change.h"
#include "data/lists/coordinator_finder.h"
#include "data/records/master_rows.h"

namespace vela::mt {

namespace {

PilotRelationInfo* g_pilotRelationInfo = nullptr;

int32_t PilotIdOf(const PilotObject* pilot) {
    return pilot == nullptr || pilot->definition == nullptr ? -1 : pilot->definition->pilotId;
}

void FreeEntry(PilotRelationEntry& entry) { entry = PilotRelationEntry{}; }

// The shift is unsigned so that an id with the top bit set gives a positive category: 0x8f60000e
// becomes 0x8f60, while a signed shift would give a negative number that matches no list.
int32_t CategoryOf(int32_t id) { return static_cast<int32_t>(static_cast<uint32_t>(id) >> 16); }

int32_t ReadField(std::span<const uint8_t> bytes, size_t at) {
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

void WriteField(std::span<uint8_t> bytes, size_t at, int32_t value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

// The pilot-robot table of the exemption test: pilot id and its robot ids (-1 ends the list).
struct ListedPilotRobots {
    int32_t pilotId;
    std::array<int32_t, 3> robotIds;
};
constexpr std::array<ListedPilotRobots, 2> kListedPilotRobots{{
    {static_cast<int32_t>(0x8f60000e), {0x0820000e, 0x0820060e, -1}},
    {0, {-1, -1, -1}},
}};
constexpr std::array<int32_t, 1> kExemptPilots{-1};

constexpr std::array<int32_t, 16> kPilotCategories1{0x8f60, 0x8f70, 0x8f80, 0x9470, 0x9480, 0x9490, 0x94d0, 0x9510,
                                                    0x9520, 0x9530, 0x9540, 0x9560, 0x9570, 0x9580, 0x9590, 0x95a0};
constexpr std::array<int32_t, 3> kPilotCategories2{0x0820, 0x0850, 0x0a40};

// The low byte must be 14 or 26 and the upper half one of the categories: 0x8f60000e has low byte
// 14 and category 0x8f60, so it passes with the first list and fails with the second.
template <size_t N>
bool IsPilotOfCategories(int32_t pilotId, const std::array<int32_t, N>& categories) {
    const int32_t lowByte = pilotId & 0xff;
    if (pilotId == -1 || (lowByte != 26 && lowByte != 14)) return false;
    return std::ranges::find(categories, CategoryOf(pilotId)) != categories.end();
}

}  // namespace

PilotRelationInfo* PilotRelationInfo::Instance() {
    if (g_pilotRelationInfo == nullptr) {
        g_pilotRelationInfo = new PilotRelationInfo();
        g_pilotRelationInfo->recorded_.reserve(kEntryCount);
    }
    return g_pilotRelationInfo;
}

void PilotRelationInfo::DestroyInstance() {
    delete g_pilotRelationInfo;
    g_pilotRelationInfo = nullptr;
}

void PilotRelationInfo::ClearAll() {
    for (PilotRelationEntry& entry : entries_) FreeEntry(entry);
    idBound_ = 0;
    pendingHead_ = nullptr;
    pending_.fill(nullptr);
}

PilotRelationEntry* PilotRelationInfo::FindByIds(int32_t pilotId, int32_t robotId) {
    for (PilotRelationEntry& entry : entries_) {
        if (entry.pilotId == pilotId && entry.robotId == robotId) return &entry;
    }
    return nullptr;
}

// Where a pilot has several entries, the first in table order is returned, which need not be a
// main.
PilotRelationEntry* PilotRelationInfo::FindByPilotId(int32_t pilotId) {
    if (pilotId == -1) return nullptr;
    for (PilotRelationEntry& entry : entries_) {
        if (entry.pilotId == pilotId) return &entry;
    }
    return nullptr;
}

// Compares the pilot object itself, not its id; the robot is compared by id, the form in which
// FillEntry stores it.
PilotRelationEntry* PilotRelationInfo::FindByUnit(const Coordinator* unit) {
    if (unit == nullptr || unit->pilot == nullptr) return nullptr;
    const int32_t robotId = Coordinator::GetRobotId(unit);
    for (PilotRelationEntry& entry : entries_) {
        if (entry.pilotObject == unit->pilot && entry.robotId == robotId) return &entry;
    }
    return nullptr;
}

PilotRelationEntry* PilotRelationInfo::FindMainByIds(int32_t pilotId, int32_t robotId) {
    return const_cast<PilotRelationEntry*>(std::as_const(*this).FindMainByIds(pilotId, robotId));
}

const PilotRelationEntry* PilotRelationInfo::FindMainByIds(int32_t pilotId, int32_t robotId) const {
    if (pilotId == -1) return nullptr;
    for (const PilotRelationEntry& entry : entries_) {
        if (entry.pilotId == pilotId && entry.robotId == robotId && entry.next == nullptr) return &entry;
    }
    return nullptr;
}

PilotRelationEntry* PilotRelationInfo::FindSubByIds(int32_t pilotId, int32_t robotId) {
    if (pilotId == -1) return nullptr;
    for (PilotRelationEntry& entry : entries_) {
        if (entry.pilotId == pilotId && entry.robotId == robotId && entry.next != nullptr) return &entry;
    }
    return nullptr;
}

// Raises idBound_ already here because some callers write the ids straight into the entry; with
// the bound too low, HasEntry would not see them.
PilotRelationEntry* PilotRelationInfo::FindFreeEntry() {
    for (PilotRelationEntry& entry : entries_) {
        if (!entry.IsFree()) continue;
        NoteIdsWritten(&entry);  // it is handed out to be filled
        return &entry;
    }
    return nullptr;
}

// Walks from the main towards the last sub, which is the previous link: with main M and subs S1
// and S2, M gives S1, S1 gives S2 and S2 gives null.
const PilotRelationEntry* PilotRelationInfo::NextInChain(const PilotRelationEntry* entry) const {
    return entry == nullptr ? nullptr : entry->previous;
}

// Robot id first, then pilot id. All calls share one static array, so copy the ids before asking
// for another entry.
const std::array<int32_t, 2>* PilotRelationInfo::GetEntryIds(const PilotRelationEntry* entry) {
    static std::array<int32_t, 2> ids{};
    if (entry == nullptr) return nullptr;
    ids = {entry->robotId, entry->pilotId};
    return &ids;
}

int32_t PilotRelationInfo::IndexOf(const PilotRelationEntry* entry) const {
    if (entry == nullptr || entry < entries_.data() || entry >= entries_.data() + kEntryCount) return -1;
    return static_cast<int32_t>(entry - entries_.data());
}

bool PilotRelationInfo::HasEntry(const Coordinator* unit) {
    const int32_t pilotId = Coordinator::GetPilotId(unit);
    if (pilotId == -1) return false;
    const int32_t robotId = Coordinator::GetRobotId(unit);
    // Entries from idBound_ on hold no pilot id, so cannot match.
    return std::any_of(entries_.begin(), entries_.begin() + idBound_, [&](const PilotRelationEntry& entry) {
        return entry.pilotId == pilotId && entry.robotId == robotId;
    });
}

// idBound_ is one past the highest entry noted as written: filling entry 6 makes it at least 7.
// Freeing an entry does not lower it, which only makes HasEntry scan further; ClearAll sets it
// back to 0.
void PilotRelationInfo::NoteIdsWritten(const PilotRelationEntry* entry) {
    idBound_ = std::max(idBound_, IndexOf(entry) + 1);
}

// Looks at next alone, so a main with subs counts just like a lone entry.
bool PilotRelationInfo::HasUnlinkedEntry(const Coordinator* unit) {
    return FindMainByIds(Coordinator::GetPilotId(unit), Coordinator::GetRobotId(unit)) != nullptr;
}

bool PilotRelationInfo::HasLinkedEntry(const Coordinator* unit) const {
    const int32_t pilotId = Coordinator::GetPilotId(unit);
    const int32_t robotId = Coordinator::GetRobotId(unit);
    if (pilotId == -1) return false;
    return std::ranges::any_of(entries_, [&](const PilotRelationEntry& entry) {
        return entry.pilotId == pilotId && entry.robotId == robotId && entry.next != nullptr;
    });
}

bool PilotRelationInfo::IsLinkedToReserved(const Coordinator* unit) {
    const PilotRelationEntry* sub = FindSubByIds(Coordinator::GetPilotId(unit), Coordinator::GetRobotId(unit));
    return sub != nullptr && sub->next->pilotId == kReservedSeatPilotId;
}

bool PilotRelationInfo::HasEntryForPilotObject(const Coordinator* unit) { return FindByUnit(unit) != nullptr; }

// Works from the main only: its pilot comes first, then the subs' pilots in chain order. Without a
// first sub that has a pilot object the result is false and `out` keeps its contents. The step
// limit ends the walk should the links form a ring.
bool PilotRelationInfo::CollectCrew(const Coordinator* unit, std::vector<PilotObject*>& out) {
    const PilotRelationEntry* main = FindMainByIds(Coordinator::GetPilotId(unit), Coordinator::GetRobotId(unit));
    if (main == nullptr || main->previous == nullptr || main->previous->pilotObject == nullptr) return false;
    out.clear();
    out.push_back(unit->pilot);
    int32_t steps = 0;
    for (const PilotRelationEntry* entry = main->previous;
         entry != nullptr && entry->pilotObject != nullptr && steps < 65535; entry = entry->previous, ++steps) {
        out.push_back(entry->pilotObject);
    }
    return true;
}

PilotObject* PilotRelationInfo::GetCrewMember(const Coordinator* unit, int32_t index) {
    std::vector<PilotObject*> crew;
    if (!CollectCrew(unit, crew) || index < 0 || static_cast<size_t>(index) >= crew.size()) return nullptr;
    return crew[static_cast<size_t>(index)];
}

PilotObject* PilotRelationInfo::FindRelated(const PilotObject* pilot, int32_t robotId) {
    const PilotRelationEntry* entry = FindByIds(PilotIdOf(pilot), robotId);
    if (pilot == nullptr || entry == nullptr || entry->previous == nullptr) return nullptr;
    return entry->previous->pilotObject;
}

// Prefers the neighbour on the sub side and otherwise goes to the main. With main M and subs S1
// and S2, M gives S1, S1 gives S2 and S2 gives M. If the chain ends at a reserved seat, which has
// no pilot object, the last sub gives null.
PilotObject* PilotRelationInfo::FindCounterpart(const PilotObject* pilot) {
    const PilotRelationEntry* entry = FindByPilotId(PilotIdOf(pilot));
    if (entry == nullptr) return nullptr;
    if (entry->previous != nullptr && entry->previous->pilotObject != nullptr) return entry->previous->pilotObject;
    if (entry->next == nullptr) return nullptr;
    const PilotRelationEntry* end = entry;
    for (int32_t steps = 0; end->next != nullptr && steps < kEntryCount; ++steps) end = end->next;
    return end->pilotObject;
}

// Follows a sub's chain to its main and looks that main's ids up in the list. A unit that is
// itself a main gives null, as only a sub is accepted as the start.
Coordinator* PilotRelationInfo::FindRelatedCoordinator(const Coordinator* unit, CoordinatorListMng& list) {
    const int32_t pilotId = Coordinator::GetPilotId(unit);
    if (list.IsEmpty() || pilotId == -1) return nullptr;
    const PilotRelationEntry* entry = FindSubByIds(pilotId, Coordinator::GetRobotId(unit));
    if (entry == nullptr) return nullptr;
    for (int32_t steps = 0; entry->next != nullptr && entry->next->pilotObject != nullptr && steps < kEntryCount;
         ++steps) {
        entry = entry->next;
    }
    // A chain ending at a reserved seat stops at the sub in front of it, which is no main: no unit acts for it.
    if (entry->next != nullptr) return nullptr;
    return CoordinatorFinder(&list).FindByRobotAndPilotId(entry->robotId, entry->pilotId);
}

Coordinator* PilotRelationInfo::FindMainInList(CoordinatorListMng& list) {
    ListCoordIterator it(&list);
    for (Coordinator* unit = it.Current(); unit != nullptr; unit = it.Next()) {
        if (HasUnlinkedEntry(unit)) return unit;
    }
    return nullptr;
}

PilotRelationEntry* PilotRelationInfo::AddEntry(const Coordinator* unit) {
    if (unit == nullptr || unit->pilot == nullptr) return nullptr;
    PilotRelationEntry* entry = FindFreeEntry();
    return entry != nullptr && FillEntry(entry, unit) ? entry : nullptr;
}

// Leaves the entry as a main without subs. Its old neighbours are not updated, so a caller
// refilling a linked entry must put the links back. A unit found both by pilot object and by ids
// is refused, which keeps it from being entered twice.
bool PilotRelationInfo::FillEntry(PilotRelationEntry* entry, const Coordinator* unit) {
    if (entry == nullptr || unit == nullptr || unit->pilot == nullptr) return false;
    if (FindByUnit(unit) != nullptr &&
        FindByIds(Coordinator::GetPilotId(unit), Coordinator::GetRobotId(unit)) != nullptr) {
        return false;
    }
    NoteIdsWritten(entry);
    entry->pilotObject = unit->pilot;
    entry->robotId = Coordinator::GetRobotId(unit);
    entry->next = nullptr;
    entry->previous = nullptr;
    entry->pilotId = Coordinator::GetPilotId(unit);
    return true;
}

// Puts b directly behind a on the sub side. In the chain M, S1, linking M with X gives M, X, S1;
// S1 is joined to X before M's previous is overwritten. Other links of b are not undone, so b
// should arrive unlinked.
bool PilotRelationInfo::Link(PilotRelationEntry* a, PilotRelationEntry* b) {
    if (a == nullptr || b == nullptr || a == b) return false;
    if (PilotRelationEntry* p = a->previous) {
        p->next = b;
        b->previous = p;
    }
    a->previous = b;
    b->next = a;
    return true;
}

// The main is looked up before anything is added, so a missing main leaves no stray entry for the
// sub. The new sub goes behind the last one.
bool PilotRelationInfo::AddSubUnit(const Coordinator* mainUnit, const Coordinator* subUnit) {
    const int32_t mainPilot = Coordinator::GetPilotId(mainUnit);
    if (mainUnit == nullptr || subUnit == nullptr || mainPilot == -1) return false;
    PilotRelationEntry* main = FindMainByIds(mainPilot, Coordinator::GetRobotId(mainUnit));
    if (main == nullptr) return false;
    PilotRelationEntry* added = AddEntry(subUnit);
    if (added == nullptr) return false;
    PilotRelationEntry* last = main;
    for (int32_t steps = 0; last->previous != nullptr && steps < kEntryCount; ++steps) last = last->previous;
    return Link(last, added);
}

// The first pending unit entered becomes the main, and each later one is linked behind the one
// before. A unit that FillEntry refuses is skipped and the chain closes over it: A, B, C with B
// refused gives main A with sub C. The pending list is emptied even when the table has run out of
// free entries.
void PilotRelationInfo::BuildChainFromPending() {
    PilotRelationEntry* before = nullptr;
    size_t slot = 0;
    for (PilotRelationEntry& entry : entries_) {
        if (slot >= pending_.size() || pending_[slot] == nullptr) break;
        if (!entry.IsFree()) continue;
        if (!FillEntry(&entry, pending_[slot++])) continue;
        if (before != nullptr) {
            entry.next = before;
            before->previous = &entry;
        }
        before = &entry;
    }
    pending_.fill(nullptr);
}

bool PilotRelationInfo::SetEntryUnit(const PilotObject* pilot, int32_t robotId, const Coordinator* unit) {
    const int32_t pilotId = PilotIdOf(pilot);
    if (unit == nullptr || unit->pilot == nullptr || pilotId == -1) return false;
    PilotRelationEntry* entry = FindByIds(pilotId, robotId);
    if (entry == nullptr) return false;
    NoteIdsWritten(entry);
    entry->pilotObject = unit->pilot;
    entry->robotId = Coordinator::GetRobotId(unit);
    entry->pilotId = Coordinator::GetPilotId(unit);
    return true;
}

namespace {
// The target entry takes the unit and keeps its links.
bool TakeUnitKeepingLinks(PilotRelationInfo& table, PilotRelationEntry* target, const Coordinator* unit) {
    if (target == nullptr) return false;
    // FillEntry clears both links while the neighbours still point at the target, so they are
    // saved here and put back to keep both directions in agreement.
    PilotRelationEntry* const next = target->next;
    PilotRelationEntry* const previous = target->previous;
    if (!table.FillEntry(target, unit)) return false;
    target->next = next;
    target->previous = previous;
    return true;
}
}  // namespace

bool PilotRelationInfo::MoveUnitToPilotEntry(const Coordinator* unit, int32_t pilotId) {
    if (Coordinator::GetPilotId(unit) == -1 || pilotId == -1) return false;
    // The unit must leave its own entry first, because FillEntry refuses a unit that is already
    // entered.
    RemoveUnit(unit);
    return TakeUnitKeepingLinks(*this, FindByPilotId(pilotId), unit);
}

bool PilotRelationInfo::MoveUnitToEntry(const Coordinator* unit, int32_t pilotId, int32_t robotId) {
    if (Coordinator::GetPilotId(unit) == -1 || pilotId == -1) return false;
    if (PilotRelationEntry* own = FindByIds(Coordinator::GetPilotId(unit), Coordinator::GetRobotId(unit))) {
        Unlink(own);
    }
    return TakeUnitKeepingLinks(*this, FindByIds(pilotId, robotId), unit);
}

// Changes each used entry of the old robot, so main and subs move to the new id together and keep
// their links.
bool PilotRelationInfo::ReplaceRobotId(int32_t oldRobotId, const Coordinator* unit) {
    const int32_t robotId = Coordinator::GetRobotId(unit);
    if (unit == nullptr || robotId == -1) return false;
    bool changed = false;
    for (PilotRelationEntry& entry : entries_) {
        if (entry.robotId == oldRobotId && !entry.IsFree()) {
            entry.robotId = robotId;
            changed = true;
        }
    }
    return changed;
}

// Takes one entry out and joins its neighbours: M, S1, S2 without S1 leaves M, S2. Without M, S1
// loses its next and thereby becomes the main. A null entry counts as done.
bool PilotRelationInfo::Unlink(PilotRelationEntry* entry) {
    if (entry == nullptr) return true;
    PilotRelationEntry* const n = entry->next;
    PilotRelationEntry* const p = entry->previous;
    if (n != nullptr) n->previous = nullptr;
    if (p != nullptr) {
        p->next = nullptr;
        if (n != nullptr) {
            n->previous = p;
            p->next = n;
        } else {
            // The main leaves: its first sub now ends the chain and flies the current form.
            ShapeChangeStateHolder::Instance()->SetPilotOfEntry({entry->robotId, PilotIdOf(entry->pilotObject)},
                                                                PilotIdOf(p->pilotObject));
            if (recording_) recorded_.push_back(p);
        }
    }
    // Freed last, because the shape change above still needs the ids of the entry.
    FreeEntry(*entry);
    return true;
}

bool PilotRelationInfo::RemoveUnit(const Coordinator* unit) {
    const int32_t pilotId = Coordinator::GetPilotId(unit);
    if (pilotId == -1) return false;
    PilotRelationEntry* entry = FindByIds(pilotId, Coordinator::GetRobotId(unit));
    return entry != nullptr && Unlink(entry);
}

// Searches again after each removal, as Unlink has freed the entry just found. The counter limits
// the rounds to the size of the table. A pilot without entries gives false.
bool PilotRelationInfo::UnlinkAllOfPilot(int32_t pilotId) {
    int32_t removed = 0;
    for (PilotRelationEntry* entry = FindByPilotId(pilotId); entry != nullptr; entry = FindByPilotId(pilotId)) {
        Unlink(entry);
        if (++removed > kEntryCount - 1) break;
    }
    return removed > 0;
}

bool PilotRelationInfo::DropUnlinkedEntries() {
    bool dropped = false;
    for (PilotRelationEntry& entry : entries_) {
        if (!entry.IsFree() && entry.next == nullptr && entry.previous == nullptr) {
            FreeEntry(entry);
            dropped = true;
        }
    }
    return dropped;
}

void PilotRelationInfo::StartRecording() {
    recorded_.clear();
    recording_ = true;
}

void PilotRelationInfo::StopRecording() {
    recorded_.clear();
    recording_ = false;
}

// Returns 1 when nothing was recorded, 3 when each recorded sub got a reserved main, and 2 when it
// stopped early, for example for want of a free entry; mains made before that stay linked. The
// reserved main takes over the sub's robot id.
int32_t PilotRelationInfo::CreateReservedMains() {
    if (recorded_.empty()) return 1;
    for (PilotRelationEntry* sub : recorded_) {
        PilotRelationEntry* reserved = sub == nullptr ? nullptr : FindFreeEntry();
        if (reserved == nullptr) return 2;
        reserved->pilotObject = nullptr;
        reserved->robotId = sub->robotId;
        reserved->pilotId = kReservedSeatPilotId;
        sub->next = reserved;
        reserved->previous = sub;
    }
    return 3;
}

// Puts a reserved main in front of lone entries whose pilot is of category 0x9bb0. Units of other
// categories are passed over, but the first 0x9bb0 unit that has no entry or is already linked
// ends the loop, as does a request of another kind or category. True when at least one was
// attached before that.
bool PilotRelationInfo::AttachToReservedMain(const RelationRequest& request, CoordinatorListMng& units) {
    const auto requestPasses = [&] {
        const int32_t robotCategory = CategoryOf(request.robotId);
        return request.kind == 3 && CategoryOf(request.pilotId) == 0x9b90 &&
               (robotCategory == 0x0dd0 || robotCategory == 0x1560);
    };
    bool any = false;
    ListCoordIterator it(&units);
    for (Coordinator* unit = it.Current(); unit != nullptr; unit = it.Next()) {
        const int32_t pilotId = Coordinator::GetPilotId(unit);
        if (pilotId == -1 || CategoryOf(pilotId) != 0x9bb0) continue;
        PilotRelationEntry* own = FindByIds(pilotId, Coordinator::GetRobotId(unit));
        const bool single =
            own != nullptr && own->pilotObject != nullptr && own->next == nullptr && own->previous == nullptr;
        PilotRelationEntry* reserved = single && requestPasses() ? FindFreeEntry() : nullptr;
        if (reserved == nullptr) break;
        reserved->robotId = own->robotId;
        reserved->pilotId = kReservedSeatPilotId;
        Link(reserved, own);
        any = true;
    }
    return any;
}

// True can also mean that there was nothing to do: no pilot id, a kind not handled here or, for
// kind 0, a unit that is not in the list.
bool PilotRelationInfo::ApplyRequest(const RelationRequest& request, CoordinatorListMng* units) {
    if (request.pilotId == -1) return true;
    switch (request.kind) {
        case 0: {
            Coordinator* unit = units == nullptr ? nullptr
                                                 : CoordinatorFinder(units).FindByRobotAndPilotId(request.robotId,
                                                                                                   request.pilotId);
            return unit == nullptr || OnUnitCreated(unit, request);
        }
        case 2: return OnUnlinkRequest(request.pilotId, request);
        case 5:
        case 10: return OnRemoveRequest(request.pilotId);
        default: return true;
    }
}

// Gathers a crew over several requests. A unit without flag 0x100 starts a crew, one with it
// joins, and 0x200 on a joining unit closes the crew: flags 0, 0x100 and 0x300 in turn build a
// main with two subs. Without 0x100 the flag 0x200 is not looked at.
bool PilotRelationInfo::OnUnitCreated(Coordinator* unit, const RelationRequest& request) {
    if (unit == nullptr || unit->pilot == nullptr) return false;
    if ((request.flags & 0x100) == 0) {
        pendingHead_ = unit;
        return true;
    }
    // The first member after a head drops leftovers and puts the head in slot 0, the main's place.
    // Clearing pendingHead_ keeps the next member from starting over.
    if (pendingHead_ != nullptr) {
        pending_.fill(nullptr);
        pending_[0] = pendingHead_;
        pendingHead_ = nullptr;
    }
    // A ninth pending member is not stored.
    if (auto slot = std::ranges::find(pending_, nullptr); slot != pending_.end()) *slot = unit;
    if ((request.flags & 0x200) != 0) BuildChainFromPending();
    return true;
}

// A listed pilot-robot pair keeps its entries. Otherwise all entries of the pilot go, not just the
// one with the requested robot.
bool PilotRelationInfo::OnUnlinkRequest(int32_t pilotId, const RelationRequest& request) {
    if (pilotId == -1 || IsListedPilotRobot(request) || IsExemptPilot(request)) return false;
    return UnlinkAllOfPilot(pilotId);
}

// Cuts the chain at the entry instead of closing the gap as Unlink does: M, S1, S2 without S1
// leaves M alone and S2 as a main of its own. Only the first entry found for the pilot goes.
bool PilotRelationInfo::OnRemoveRequest(int32_t pilotId) {
    PilotRelationEntry* entry = FindByPilotId(pilotId);
    if (entry == nullptr) return false;
    if (entry->next != nullptr) entry->next->previous = nullptr;
    if (entry->previous != nullptr) entry->previous->next = nullptr;
    FreeEntry(*entry);
    return true;
}

// Packs the used entries to the front and stores each one's table index, which the saved links
// refer to. With main 0 and sub 5, the first record holds index 0, next -1, previous 5 and the
// second holds index 5, next 0, previous -1. Records behind the last used one are not written, so
// the caller must have given them a negative index for the reader to skip them.
int32_t PilotRelationInfo::WriteSaveRecords(std::span<uint8_t> records) const {
    if (records.size() < kEntryCount * kRecordSize) return 1;
    size_t written = 0;
    for (int32_t i = 0; i < kEntryCount; ++i) {
        const PilotRelationEntry& entry = entries_[static_cast<size_t>(i)];
        // A reserved main has no pilot object but does have a pilot id, so it is saved too.
        if (entry.pilotObject == nullptr && entry.pilotId == -1) continue;
        const size_t at = written++ * kRecordSize;
        WriteField(records, at, entry.pilotId);
        WriteField(records, at + 4, entry.robotId);
        WriteField(records, at + 8, i);
        WriteField(records, at + 12, IndexOf(entry.next));
        WriteField(records, at + 16, IndexOf(entry.previous));
    }
    return written > 0 ? 2 : 1;
}

// Returns 12 when all was read, 11 when the first record has no pilot id, and 13 for a short
// buffer or a record that cannot be placed. The first two checks come before ClearAll and leave
// the table unchanged; a later 13 leaves the entries read so far in place.
int32_t PilotRelationInfo::ReadSaveRecords(std::span<const uint8_t> records, CoordinatorListMng& units) {
    if (records.size() < kEntryCount * kRecordSize) return 13;
    if (ReadField(records, 0) == -1) return 11;
    ClearAll();
    const auto entryAt = [&](int32_t index) -> PilotRelationEntry* {
        return index >= 0 && index < kEntryCount ? &entries_[static_cast<size_t>(index)] : nullptr;
    };
    CoordinatorFinder finder(&units);
    for (size_t r = 0; r < static_cast<size_t>(kEntryCount); ++r) {
        const size_t at = r * kRecordSize;
        const int32_t pilotId = ReadField(records, at);
        const int32_t robotId = ReadField(records, at + 4);
        const int32_t index = ReadField(records, at + 8);
        if (index < 0) continue;
        PilotRelationEntry* entry = entryAt(index);
        if (entry == nullptr || !entry->IsFree()) return 13;
        if (pilotId == kReservedSeatPilotId) {
            NoteIdsWritten(entry);
            entry->robotId = robotId;
            entry->pilotId = kReservedSeatPilotId;
        } else if (!FillEntry(entry, finder.FindByRobotAndPilotId(robotId, pilotId))) {
            return 13;
        }
        // Set after FillEntry, which clears both links. A link may lead to an entry that is read
        // later: its place is fixed by the index, and filling it touches only its own links.
        entry->next = entryAt(ReadField(records, at + 12));
        entry->previous = entryAt(ReadField(records, at + 16));
    }
    return 12;
}

int32_t PilotRelationInfo::LoadFromImage(std::span<const uint8_t> image, CoordinatorListMng& units) {
    // subspan requires the range to lie inside the image, so the size is checked first.
    if (image.size() < kImageOffset + kEntryCount * kRecordSize) return 13;
    return ReadSaveRecords(image.subspan(kImageOffset, kEntryCount * kRecordSize), units);
}

bool IsListedPilotRobot(const RelationRequest& request) {
    // -1 pads the robot lists, so a request without a robot would otherwise match the filler.
    if (request.pilotId == -1 || request.robotId == -1) return false;
    for (const ListedPilotRobots& row : kListedPilotRobots) {
        if (row.pilotId != request.pilotId) continue;
        return std::ranges::find(row.robotIds, request.robotId) != row.robotIds.end();
    }
    return false;
}

bool IsExemptPilot(const RelationRequest& request) {
    return request.pilotId != -1 && std::ranges::find(kExemptPilots, request.pilotId) != kExemptPilots.end();
}

bool IsPilotOfCategoryList1(int32_t pilotId) { return IsPilotOfCategories(pilotId, kPilotCategories1); }
bool IsPilotOfCategoryList2(int32_t pilotId) { return IsPilotOfCategories(pilotId, kPilotCategories2); }

}  // namespace vela::mt
