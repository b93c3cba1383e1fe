#include "data/lists/list_sort.h"

namespace {

// Moves the first `count` element nodes of `from` to the end of `to`.
void MoveFront(KZT_ListMng& from, KZT_ListMng& to, int32_t count) {
    for (int32_t i = 0; i < count && !from.IsEmpty(); ++i) from.head.next->MoveBefore(&to.tail);
}

// Places the nodes of `pending` at the end of `placed` by stable insertion, element by element in list order: an
// element that belongs after the current last one is appended; otherwise it goes before the first placed element
// that belongs after it (appended when there is none). `after(x, y)` answers whether x comes after y. Some orders
// are not strict weak orders, so this exact procedure is kept rather than a library sort, whose result could differ
// for them. The nodes themselves move, so a list cursor stays on its element.
template <class After>
void SortStable(KZT_ListMng& pending, KZT_ListMng& placed, After after) {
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
