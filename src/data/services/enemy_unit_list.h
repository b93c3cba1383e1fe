// The units the event layer creates for the opposing sides, kept in one list so that they can be released
// together. A listed unit has the enemy-list bit of its group record set; a unit without a group record cannot be
// listed.
#pragma once
#include <cstdint>
#include <memory>

class CoordinatorListMng;

namespace vela::mt {

class Coordinator;

class EnemyUnitList {
public:
    // Created with an empty list on first use.
    static EnemyUnitList* Instance();
    // Deletes it; the next Instance makes a new one.
    static void DestroyInstance();
    EnemyUnitList();
    virtual ~EnemyUnitList();

    CoordinatorListMng& GetList() { return *list_; }
    // Appends the unit and sets its enemy-list bit; false, with the bit untouched, for null, a unit without group
    // record or a full node pool.
    bool Add(Coordinator* unit);
    // Adds the source's units that carry the enemy-list bit: 5 when this list is not empty (nothing added), 1 for
    // an empty source, 2 when no unit of it carries the bit, else 3 when every one was added and 4 when one or more
    // were refused.
    int32_t AddList(const CoordinatorListMng& source);
    // Clears the bit and removes the unit; whether the count dropped.
    bool Remove(Coordinator* unit);

private:
    std::unique_ptr<CoordinatorListMng> list_;
};

// A new unit for the pair (duplicates allowed) with a group record, listed; null, with nothing left behind, when
// the director makes none, no group record can be attached or the unit cannot be listed.
Coordinator* AddEnemyUnit(int32_t robotId, int32_t pilotId);
// Out of the list and back to the director; the director's answer.
bool RemoveEnemyUnit(Coordinator* unit);
// Zeroes the unit's robot and pilot records, then removes and releases it (the records are taken first: a
// released unit no longer holds its parts). False for null.
bool RemoveEnemyUnitAndZeroRecords(Coordinator* unit);

}  // namespace vela::mt

// Whether the story record's step (0..10) is 0, 5 or 10; false above 10.
bool IsFiveStepValue(uint8_t step);
// 1025 for 0, 5 and 10, else 1024.
int32_t GetFiveStepCode(int32_t n);
