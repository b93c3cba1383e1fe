#include "data/lists/list_sort.h"

#include <algorithm>
#include <vector>

namespace {

// Moves the first `count` element nodes of `from` to the end of `to`.
void MoveFront(KZT_ListMng& from, KZT_ListMng& to, int32_t count) {
    for (int32_t i = 0; i < count && !from.IsEmpty(); ++i) from.head.next->MoveBefore(&to.tail);
}

// Places the nodes of `pending` at the end of `placed` in stable order; `after(x, y)` answers whether x comes after
// y. A merge sort over the nodes (O(n log n)): with a strict comparator the order is the one a stable insertion
// would give, element by element, since equal elements keep their relative order. The nodes themselves move, so a
// list cursor stays on its element.
template <class After>
void SortStable(KZT_ListMng& pending, KZT_ListMng& placed, After after) {
    std::vector<ListNode*> nodes;
    nodes.reserve(static_cast<size_t>(pending.GetCount()));
    for (ListNode* node = pending.head.next; node != &pending.tail; node = node->next) nodes.push_back(node);
    std::stable_sort(nodes.begin(), nodes.end(),
                     [&after](const ListNode* x, const ListNode* y) { return after(y->payload, x->payload); });
    for (ListNode* node : nodes) node->MoveBefore(&placed.tail);
}

template <class List, class Prepass, class After>
void SortList(List& list, int32_t fixedCount, Prepass prepass, After after) {
    List pending;
    List placed;
    list.MoveAllTo(&pending, false);
    MoveFront(pending, list, fixedCount);
    prepass(pending);
    SortStable(pending, placed, after);
    placed.MoveAllTo(&list, false);
}

}  // namespace

void SortUnitList(CoordinatorListMng& list, const UnitSortRow* row, void* argument, int32_t fixedCount) {
    if (row == nullptr || row->compare == nullptr) return;
    SortList(
        list, fixedCount,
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
        list, fixedCount,
        [row](TagListMng& pending) {
            if (row->prepass != nullptr) row->prepass(pending, row->prepassArgument);
        },
        [row, argument](void* a, void* b) {
            return row->compare(static_cast<rask::mt::TagDun*>(a), static_cast<rask::mt::TagDun*>(b),
                                row->parameter, argument, row->key);
        });
}
