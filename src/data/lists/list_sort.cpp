#include "data/lists/list_sort.h"

namespace {

// Moves the first `count` element nodes of `from` to the end of `to`.
void MoveFront(KZT_ListMng& from, KZT_ListMng& to, int32_t count) {
    for (int32_t i = 0; i < count && !from.IsEmpty(); ++i) from.head.next->MoveBefore(&to.tail);
}

// The insertion pass over the nodes of `pending` into `placed`; `after(x, y)` answers whether x comes after y.
template <class After>
void InsertStable(KZT_ListMng& pending, KZT_ListMng& placed, After after) {
    while (!pending.IsEmpty()) {
        ListNode* x = pending.head.next;
        if (placed.IsEmpty() || after(x->payload, placed.tail.prev->payload)) {
            x->MoveBefore(&placed.tail);
            continue;
        }
        ListNode* b = placed.head.next;
        while (b != &placed.tail && !after(b->payload, x->payload)) b = b->next;
        x->MoveBefore(b);
    }
}

template <class List, class Prepass, class After>
void SortList(List& list, int32_t fixedCount, Prepass prepass, After after) {
    List pending;
    List placed;
    list.MoveAllTo(&pending, false);
    MoveFront(pending, list, fixedCount);
    prepass(pending);
    InsertStable(pending, placed, after);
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
