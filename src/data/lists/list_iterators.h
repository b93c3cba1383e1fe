// Walks over a unit list with a cursor of their own, so a walk survives callees that walk the same list with its
// cursor; a filtered form sees only the units its accept function takes, and a factory keeps one reusable filtered
// iterator per fixed policy.
#pragma once
#include <array>
#include <cstdint>

struct ListNode;
class CoordinatorListMng;

namespace vela::mt {

class Coordinator;

class ListCoordIterator {
public:
    // The cursor starts on the first element (null for a null or empty list).
    explicit ListCoordIterator(const CoordinatorListMng* list);
    explicit ListCoordIterator(const CoordinatorListMng& list) : ListCoordIterator(&list) {}
    ListCoordIterator(const ListCoordIterator&) = delete;
    ListCoordIterator& operator=(const ListCoordIterator&) = delete;
    virtual ~ListCoordIterator() = default;

    // The next (previous) element; null, cursor kept, at the end or with no cursor.
    virtual Coordinator* Next();
    virtual Coordinator* Prev();
    // The cursor to raw position n; false (cursor kept) without list or outside 0 .. count - 1.
    virtual bool Seek(int32_t n);
    // Steps to the last element (the last accepted one when filtered); false for an empty list or none.
    virtual bool MoveToEnd();

    // The element at the cursor; null without cursor.
    Coordinator* Current() const;
    // Cursor reset, then Seek(0); the element there or null.
    Coordinator* First();
    // Walks another list from Seek(0); true when that found an element.
    bool Attach(const CoordinatorListMng* list);

protected:
    ListNode* cursor_ = nullptr;
    const CoordinatorListMng* list_ = nullptr;
};

using AcceptFunction = bool (*)(Coordinator* unit);

class IteratorWithPolicy : public ListCoordIterator {
public:
    // The cursor starts on the first accepted unit (null when none).
    IteratorWithPolicy(const CoordinatorListMng* list, AcceptFunction accept);

    // Steps until a unit is accepted; at the end the cursor goes back where it was and the result is null.
    Coordinator* Next() override;
    Coordinator* Prev() override;
    bool Seek(int32_t n) override { return SeekAccepted(n); }
    virtual bool Accept(Coordinator* unit);

    // The cursor to the n-th accepted unit (from 0). Fails at once when n is no raw position of the list; examines
    // at most 8193 raw positions.
    bool SeekAccepted(int32_t n);
    // Installs a new accept function over the list; when nothing is accepted the previous function, list and
    // cursor come back and the result is false. False for a null function.
    bool Reattach(const CoordinatorListMng* list, AcceptFunction accept);

private:
    AcceptFunction accept_ = nullptr;
};

// The policies of the factory's slots.
bool AcceptShapeChangeRobot(Coordinator* unit);  // slot 0: robot id is a key of the shape-change holder
bool AcceptEnemyListUnit(Coordinator* unit);     // slot 2: group record with the enemy-list bit
bool AcceptGroupActive(Coordinator* unit);       // slot 3: group record whose active byte is set
bool AcceptListedRobot(Coordinator* unit);       // slot 4: robot id among the shape-change robots

class IteratorPolicyFactory {
public:
    static IteratorPolicyFactory* Instance();
    virtual ~IteratorPolicyFactory();

    // The slot's shared iterator, re-pointed at the list and standing on its first accepted unit.
    IteratorWithPolicy* ForShapeChangeRobots(const CoordinatorListMng* list);
    IteratorWithPolicy* ForEnemyListUnits(const CoordinatorListMng* list);
    IteratorWithPolicy* ForActiveGroups(const CoordinatorListMng* list);
    IteratorWithPolicy* ForListedRobots(const CoordinatorListMng* list);

private:
    IteratorWithPolicy* Get(int slot, const CoordinatorListMng* list, AcceptFunction accept);
    std::array<IteratorWithPolicy*, 5> slots_{};  // slot 1 is never filled
};

void DestroyIteratorPolicyFactory();

}  // namespace vela::mt
