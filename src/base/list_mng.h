// Intrusive doubly linked lists. A list owns only its two sentinel nodes; its element nodes are borrowed from a node
// pool (resource_mng.h) and given back to it. Every node knows the list it is linked into, so the list keeps its
// count however a node comes or goes (a list's own calls, a pool's, or a node moved by itself); positions are found
// by walking. No operation allocates. A list also keeps a change stamp, so that an index built over its elements
// knows when it has to be built again.
#pragma once
#include "base/kzt_object.h"

#include <cstdint>

class KZT_ListMng;

// One node of a list. The payload is the element (or the node's payload slot, for a pool with a payload area).
struct ListNode {
    void* payload = nullptr;
    ListNode* next = nullptr;
    ListNode* prev = nullptr;
    KZT_ListMng* owner = nullptr;  // the list the node is linked into (a sentinel's own list); null when free-standing

    // Joins the neighbours (each side only when present) and leaves the node free-standing.
    void Unlink();
    // Unlinks the node and inserts it immediately before `target`, into target's list.
    void MoveBefore(ListNode* target);
};

inline void* GetNodeData(const ListNode* node) { return node->payload; }

class KZT_ListMng : public KZT_Object {
public:
    KZT_ListMng();
    KZT_ListMng(const KZT_ListMng&) = delete;
    KZT_ListMng& operator=(const KZT_ListMng&) = delete;
    // Clears the sentinels' payloads; element nodes are left as they are (empty the list into its pool first), only
    // no longer counted for this list.
    ~KZT_ListMng() override;

    // Back to the empty state; the element nodes are forgotten (no longer counted for this list), not unlinked.
    void Reset();
    // The element nodes linked in; kept, not counted by walking.
    int32_t GetCount() const { return count_; }
    // Changes whenever a node comes, goes or moves within the list, or an element is written over; no two lists (nor
    // one list before and after a change) ever share a stamp, a list made at the same address included.
    uint64_t GetChangeStamp() const { return stamp_; }
    // For the callers that write an element into a node in place.
    void NoteChanged();
    // Position (from 0) of the first node whose payload is `payload`; the node count when there is none.
    int32_t IndexOf(const void* payload) const;
    ListNode* FindNode(const void* payload) const;
    // The node at a position; null for a negative position or past the end.
    ListNode* GetNodeAt(int32_t position) const;
    // The payload of the node at a position; null for a negative position or past the end.
    void* GetAt(int32_t position) const;
    // Unlinks the node from its list and puts it first in this one.
    void MoveToFront(ListNode* node);

    bool IsEmpty() const { return head.next == &tail; }
    ListNode* First() const { return IsEmpty() ? nullptr : head.next; }
    ListNode* Last() const { return IsEmpty() ? nullptr : tail.prev; }

    ListNode head;
    ListNode tail;

private:
    friend struct ListNode;
    friend class KZT_ListMng_A;
    void ForgetNodes();
    int32_t count_ = 0;
    uint64_t stamp_ = 0;
};

// A list with a cursor, shared by the list managers of squads and units.
class KZT_ListMng_A : public KZT_ListMng {
public:
    // Links a free-standing node immediately before the tail sentinel.
    void AppendNode(ListNode* node);
    // Moves every element node, in order, to the front or the end of `other`; nothing for an empty list or a null
    // `other`.
    void MoveAllTo(KZT_ListMng* other, bool toFront);
    // The payload of the next (previous) node, wrapping from the last element to the first (and back); null for an
    // empty list. An unset cursor starts before the first element.
    void* NextCyclic();
    void* PrevCyclic();
    // The cursor to the first node holding `payload`; to the head sentinel when there is none or it is null.
    void SetCursorTo(const void* payload);

    ListNode* cursor = nullptr;
};
