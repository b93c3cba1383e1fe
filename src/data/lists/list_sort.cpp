#include "data/lists/list_sort.h"

#include <algorithm>
#include <vector>

namespace {

// Moves the first `count` element nodes of `from` to the end of `to`.
void MoveFront(KZT_ListMng& from, KZT_ListMng& to, int32_t count) {
    for (int32_t i = 0; i < count && !from.IsEmpty(); ++i) from.head.next->MoveBefore(&to.tail);
}

// Places the nodes of `pending` at the end of `placed` by stable insertion, element by element in list order: an
// element that belongs after the current last one is appended; otherwise it goes before the first placed element
// that belongs after it (appended when there is none). `after(x, y)` answers whether x comes after y. The nodes
// themselves move, so a list cursor stays on its element.
template <class After>
void PlaceByInsertion(KZT_ListMng& pending, KZT_ListMng& placed, After after) {
    const ListNode* placedStart = placed.tail.prev;  // placed elements before this call are not compared
    while (!pending.IsEmpty()) {
        ListNode* node = pending.head.next;
        ListNode* last = placed.tail.prev;
        ListNode* before = &placed.tail;
        if (last != placedStart && !after(node->payload, last->payload)) {
            for (ListNode* r = placedStart->next; r != &placed.tail; r = r->next) {
                if (after(r->payload, node->payload)) {
                    before = r;
                    break;
                }
            }
        }
        node->MoveBefore(before);
    }
}

// Places the nodes of `pending` at the end of `placed` as a stable merge sort orders them: when `after` is a strict
// weak order, each element lands after every element it comes after and every equal element before it in list
// order, before the rest, which is where the insertion puts it. The nodes move, as in the insertion.
template <class After>
void PlaceByMerge(KZT_ListMng& pending, KZT_ListMng& placed, After after) {
    // Each node beside its element, so that a comparison reads no node.
    struct Entry {
        void* element;
        ListNode* node;
    };
    std::vector<Entry> entries;
    entries.reserve(static_cast<size_t>(pending.GetCount()));
    for (ListNode* node = pending.head.next; node != &pending.tail; node = node->next) {
        entries.push_back({node->payload, node});
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [&after](const Entry& x, const Entry& y) { return after(y.element, x.element); });
    for (const Entry& entry : entries) entry.node->MoveBefore(&placed.tail);
}

bool HoldsNullElement(const KZT_ListMng& list) {
    for (const ListNode* node = list.head.next; node != &list.tail; node = node->next) {
        if (node->payload == nullptr) return true;
    }
    return false;
}

// Whether the merge sort places the elements of `pending` as the insertion would, by what the row says of its order.
bool MergeMatchesInsertion(SortOrder order, const KZT_ListMng& pending) {
    switch (order) {
    case SortOrder::kStrictWeak: return true;
    case SortOrder::kStrictWeakWithoutNull: return !HoldsNullElement(pending);
    case SortOrder::kInsertionOnly: return false;
    }
    return false;
}

template <class List, class Prepass, class After>
void SortList(List& list, int32_t fixedCount, SortOrder order, Prepass prepass, After after) {
    List pending;
    List placed;
    list.MoveAllTo(&pending, false);
    MoveFront(pending, list, fixedCount);
    prepass(pending);
    if (MergeMatchesInsertion(order, pending)) {
        PlaceByMerge(pending, placed, after);
    } else {
        PlaceByInsertion(pending, placed, after);
    }
    placed.MoveAllTo(&list, false);
}

}  // namespace

void SortUnitList(CoordinatorListMng& list, const UnitSortRow* row, void* argument, int32_t fixedCount) {
    if (row == nullptr || row->compare == nullptr) return;
    SortList(
        list, fixedCount, row->order,
        [row](CoordinatorListMng& pending) {
            if (row->prepass != nullptr) row->prepass(pending, row->prepassArgument);
        },
        [row, argument](void* a, void* b) {
            return row->compare(static_cast<vela::mt::Coordinator*>(a), static_cast<vela::mt::Coordinator*>(b),
                                argument, row->key);
        });
}

void SortTagList(TagListMng& list, const TagSortRow* row, void* argument, int32_t fixedCount) {
    if (row == nullptr || row->compare == nullptr) return;
    SortList(
        list, fixedCount, row->order,
        [row](TagListMng& pending) {
            if (row->prepass != nullptr) row->prepass(pending, row->prepassArgument);
        },
        [row, argument](void* a, void* b) {
            return row->compare(static_cast<rask::mt::TagDun*>(a), static_cast<rask::mt::TagDun*>(b),
                                row->parameter, argument, row->key);
        });
}
