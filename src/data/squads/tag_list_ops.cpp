/*
 * Searches, collects and combines lists of squads and units without moving the caller's read
 * cursor. The cursor belongs to the list, so a walk copies the list, sets the copy's cursor to -1
 * and calls Next until it gives null. The copy also lets a function change a list while reading
 * its old content. Return values differ: some functions give the target's whole count, others just
 * what this call appended.
 */
#include "data/squads/tag_list_ops.h"

#include "data/squads/tag_registry.h"

namespace rask::mt {

namespace {

constexpr uint32_t kListMark = 0x400;

template <class List, class T>
bool ListHolds(const List& list, const T* element) {
    List copy;
    list.CopyTo(copy);
    return element != nullptr && copy.Begin(element) != nullptr && copy.Current() == element;
}

template <class List>
int32_t RemoveEvery(List& target, const List& source) {
    List copy;
    source.CopyTo(copy);
    copy.SetCursor(-1);
    while (auto* element = copy.Next()) {
        // Remove is repeated until it finds nothing more, so duplicates go too: target A, B, A
        // with source A ends as B, and 1 is returned.
        while (target.Remove(element)) {
        }
    }
    return target.Count();
}

bool OwnedByKind(vela::mt::Coordinator* unit, int32_t kind) {
    const TagDun* owner = GetUnitOwningTag(unit);
    // A unit without owning squad matches no kind, so ExcludeUnitsOfTagKind leaves it in the
    // target.
    return owner != nullptr && owner->State().kind == kind;
}

}  // namespace

int32_t IndexOf(const CoordinatorListMng& list, const vela::mt::Coordinator* unit) {
    if (unit == nullptr) return -1;
    CoordinatorListMng copy;
    list.CopyTo(copy);
    copy.SetCursor(-1);
    int32_t index = 0;
    while (vela::mt::Coordinator* element = copy.Next()) {
        if (element == unit) return index;
        ++index;
    }
    return -1;
}

int32_t IndexOfUnitTag(const TagListMng& list, const vela::mt::Coordinator* unit) {
    // Without this test a null unit would match the first empty squad, whose Unit() is null as
    // well.
    if (unit == nullptr) return -1;
    TagListMng copy;
    list.CopyTo(copy);
    copy.SetCursor(-1);
    int32_t index = 0;
    while (TagDun* tag = copy.Next()) {
        if (tag->Unit() == unit) return index;
        ++index;
    }
    return -1;
}

int32_t CollectTagsOfKind(TagListMng& target, int32_t kind) {
    TagListMng copy;
    AllTagList().CopyTo(copy);
    copy.SetCursor(-1);
    while (TagDun* tag = copy.Next()) {
        if (tag->State().kind == kind) target.Append(tag);
    }
    return target.Count();
}

int32_t CollectByTagKind(const CoordinatorListMng& source, int32_t kind, CoordinatorListMng& target) {
    // The kind is read through the unit's owner link, so the links must be current before the
    // walk.
    RebuildPartyLists();
    CoordinatorListMng copy;
    source.CopyTo(copy);
    copy.SetCursor(-1);
    int32_t appended = 0;
    while (vela::mt::Coordinator* unit = copy.Next()) {
        if (OwnedByKind(unit, kind) && target.Append(unit)) ++appended;
    }
    return appended;
}

int32_t ExcludeUnitsOfTagKind(const CoordinatorListMng& source, int32_t kind, CoordinatorListMng& target) {
    CoordinatorListMng copy;
    source.CopyTo(copy);
    copy.SetCursor(-1);
    while (vela::mt::Coordinator* unit = copy.Next()) target.Append(unit);
    CoordinatorListMng owned;
    copy.SetCursor(-1);
    while (vela::mt::Coordinator* unit = copy.Next()) {
        if (OwnedByKind(unit, kind)) owned.Append(unit);
    }
    // The removal covers the whole target, so units of that kind that stood there before the call
    // leave it too.
    return RemoveEvery(target, owned);
}

int32_t AppendTagUnits(const TagListMng& tags, CoordinatorListMng& units) {
    TagListMng copy;
    tags.CopyTo(copy);
    copy.SetCursor(-1);
    int32_t appended = 0;
    while (TagDun* tag = copy.Next()) {
        if (tag->Unit() != nullptr && units.Append(tag->Unit())) ++appended;
    }
    return appended;
}

int32_t RemoveAll(CoordinatorListMng& target, const CoordinatorListMng& source) { return RemoveEvery(target, source); }
int32_t RemoveAll(TagListMng& target, const TagListMng& source) { return RemoveEvery(target, source); }

int32_t Filter(CoordinatorListMng& list, UnitFilter predicate, int32_t argument, void* userData) {
    if (predicate == nullptr) return list.Count();
    CoordinatorListMng copy;
    list.CopyTo(copy);
    // The list is source and result at once, so it is emptied after the copy is taken. The
    // predicate must answer exactly 1; another non-zero value drops the unit.
    list.Clear();
    copy.SetCursor(-1);
    while (vela::mt::Coordinator* unit = copy.Next()) {
        if (predicate(unit, argument, userData) == 1) list.Append(unit);
    }
    return list.Count();
}

int32_t Intersect(const TagListMng& a, const TagListMng& b, TagListMng& target, int32_t stopAtFirst) {
    TagListMng copy;
    a.CopyTo(copy);
    copy.SetCursor(-1);
    while (TagDun* tag = copy.Next()) {
        if (!ListHolds(b, tag)) continue;
        target.Append(tag);
        if (stopAtFirst == 1) break;
    }
    return target.Count();
}

int32_t Difference(const TagListMng& a, const TagListMng& b, TagListMng& target) {
    // The target is written before b is read, so it must be a different list from b.
    a.CopyTo(target);
    return RemoveEvery(target, b);
}

// Marking one list and then collecting from another gives the squads common to both. Marks stay
// until ClearFlag400 or a reset of the flag word, so leftovers would show up in the next
// collection.
void SetFlag400(const TagListMng& list) {
    TagListMng copy;
    list.CopyTo(copy);
    copy.SetCursor(-1);
    while (TagDun* tag = copy.Next()) tag->State().stateFlags |= kListMark;
}

void ClearFlag400(const TagListMng& list) {
    TagListMng copy;
    list.CopyTo(copy);
    copy.SetCursor(-1);
    while (TagDun* tag = copy.Next()) tag->State().stateFlags &= ~kListMark;
}

int32_t CollectFlag400(const TagListMng& list, TagListMng& target) {
    // Cleared before the list is copied, so the target must not be the list itself.
    target.Clear();
    TagListMng copy;
    list.CopyTo(copy);
    copy.SetCursor(-1);
    int32_t collected = 0;
    while (TagDun* tag = copy.Next()) {
        if ((tag->State().stateFlags & kListMark) != 0 && target.Append(tag)) ++collected;
    }
    return collected;
}

}  // namespace rask::mt
