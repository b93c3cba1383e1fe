// The lists of units (CoordinatorListMng) and of squads (TagListMng): twins over one cursor list whose nodes all
// come from one shared pool of 4224 (UnitListNodePool()). Lists are cheap stack values: fill, walk, let the destructor
// give the nodes back. A node's payload is the element itself; lists never hold null elements.
#pragma once
#include <cstdint>
#include <span>

#include "base/resource_mng.h"

namespace rask::mt {
class TagDun;
}
namespace vela::mt {
class Coordinator;
}

inline constexpr int32_t kUnitListNodeCount = 4224;
// The node pool of every unit and tag list; built by InitUnitListNodePool (the pools' set-up). The pool outlives
// every list: it is made on first use and never destroyed.
KZT_ResourceMng& UnitListNodePool();
void InitUnitListNodePool();

// The shared implementation; elements are untyped here.
class PooledListMng : public KZT_ListMng_A {
public:
    PooledListMng() = default;
    // Every node back to the pool.
    ~PooledListMng() override;

    int32_t Count() const { return GetCount(); }
    // n >= 0: the node at n (null and false past the end); -1 head, -2 tail, -3 last element (false when empty);
    // other negatives change nothing and answer true.
    bool SetCursor(int32_t n);
    void ResetCursor() { cursor = nullptr; }
    // Removes the element at the cursor, which moves to the previous (or next) node first; false off an element.
    bool RemoveCurrent(bool toPrevious);
    // A stable sort by `less` that moves the elements between the nodes: the nodes, the list's cursor and every
    // iterator's cursor stay where they are.
    void SortElementsInPlace(bool (*less)(const void* a, const void* b));

protected:
    bool AppendElement(void* element);
    bool PrependElement(void* element);
    bool RemoveElement(const void* element);
    bool ReplaceElement(void* newElement, const void* oldElement);
    void ClearElements();
    bool CopyElementsTo(PooledListMng& other) const;
    void* FirstElement() const;
    void* LastElement() const;
    ListNode* BeginAt(const void* element);
    void* NextElement();
    void* PrevElement();
    void* CurrentElement() const;
    void* TakeCurrentElement();
};

// The typed face of a list of T.
template <class T, class Derived>
class PooledList : public PooledListMng {
public:
    // False when the pool is empty.
    bool Append(T* element) { return AppendElement(element); }
    // Gives the first node holding the element back; false when absent.
    bool Remove(const T* element) { return RemoveElement(element); }
    // Every node back, cursor unset.
    void Clear() { ClearElements(); }
    // Appends every element, in order, to `other` (not cleared first); `other`, or null when the pool ran out.
    Derived* CopyTo(Derived& other) const { return CopyElementsTo(other) ? &other : nullptr; }
    // Calls visit(element) for every element the list holds when the walk begins, in order and in place (the cursor
    // is not touched); a visit that answers true ends the walk. Elements a visit appends are not visited; a visit
    // must not remove elements from the list (walk a copy for that).
    template <class Visit>
    void ForEachInPlace(Visit&& visit) const {
        int32_t left = Count();
        for (const ListNode* node = head.next; node != &tail && left > 0; node = node->next, --left) {
            if (visit(static_cast<T*>(node->payload))) return;
        }
    }
    T* First() const { return static_cast<T*>(FirstElement()); }
    T* Last() const { return static_cast<T*>(LastElement()); }
    // Cursor on the first node holding the element, or on the head sentinel (null or absent element).
    ListNode* Begin(const T* element) { return BeginAt(element); }
    // The next (previous) element; null, cursor kept, at the end.
    T* Next() { return static_cast<T*>(NextElement()); }
    T* Prev() { return static_cast<T*>(PrevElement()); }
    // The element at the cursor; null when unset or on a sentinel.
    T* Current() const { return static_cast<T*>(CurrentElement()); }
    // The element at the cursor (null on the head sentinel), the cursor moving on; null when unset or at the tail.
    T* TakeCurrent() { return static_cast<T*>(TakeCurrentElement()); }

    friend bool PrependListElement(Derived& list, T* element) { return list.PrependElement(element); }
    friend bool ReplaceListElement(Derived& list, T* newElement, const T* oldElement) {
        return list.ReplaceElement(newElement, oldElement);
    }
};

class CoordinatorListMng : public PooledList<vela::mt::Coordinator, CoordinatorListMng> {
public:
    // The list manager's cyclic steps: past the last element back to the first (the first back to the last).
    vela::mt::Coordinator* NextCyclic() { return static_cast<vela::mt::Coordinator*>(KZT_ListMng_A::NextCyclic()); }
    vela::mt::Coordinator* PrevCyclic() { return static_cast<vela::mt::Coordinator*>(KZT_ListMng_A::PrevCyclic()); }
    // Calls the function for every element (a cursor walk); nothing without a function.
    void ForEach(void (*function)(vela::mt::Coordinator* unit));
    // Removes every unit the predicate holds for (a cursor walk); true when the list got shorter.
    bool RemoveIf(bool (*predicate)(const vela::mt::Coordinator* unit));
    // Clears `destination` and copies every unit into it; false (untouched) for an empty source or the same list.
    static bool CopyUnitsTo(const CoordinatorListMng& source, CoordinatorListMng& destination);
    // The units of a that b does not hold, into out (data/lists/list_algebra.h).
    static bool DifferenceTo(const CoordinatorListMng& a, const CoordinatorListMng& b, CoordinatorListMng& out);
    // Of each pilot (robot) repeated among the units that hold only a pilot (robot), the first holder keeps it.
    bool KeepFirstSinglePartOwners();
    // A unit that holds only a pilot (robot) whose id another unit also carries loses it.
    bool DropSharedSingleParts();
};

class TagListMng : public PooledList<rask::mt::TagDun, TagListMng> {
public:
    void SetCursorAtEnd() { cursor = &tail; }
    bool IsCursorOnElement() const { return cursor != nullptr && cursor != &head && cursor != &tail; }
    // The element after (before) the first node holding the tag; null when absent or at that end.
    rask::mt::TagDun* NextOf(const rask::mt::TagDun* tag) const;
    rask::mt::TagDun* PrevOf(const rask::mt::TagDun* tag) const;
    // The first squad of the list in which the unit has a crew slot (data/squads/carriers.h); null when none.
    rask::mt::TagDun* FindTagOfUnit(vela::mt::Coordinator* unit) const;
    // Appends (not cleared) every tag of the source in tag mode 2; how many (data/squads/carriers.h).
    int32_t CollectMode2Tags(const TagListMng& source);
    // The tags of this list in tag mode 2.
    int32_t CountMode2Tags() const;
};

// Walks the list with its own iterator and stops after the first call that answers true.
void ForEachUnitInList(const CoordinatorListMng& list, bool (*function)(vela::mt::Coordinator* unit));

// The element constructors of the UI task manager's static arrays: a plain cursor list in place, and a task-slot
// record (first int32 = the next number of a counter from 0, the 8 bytes at 8 zero, the int32 at 16 one, the rest
// zero; a record shorter than 20 bytes is left alone).
KZT_ListMng_A* ConstructPlainList(void* place);
void ConstructTaskSlotRecord(std::span<uint8_t> record);
// Tests: the task-slot counter back to 0.
void ResetTaskSlotRecordCounter();
