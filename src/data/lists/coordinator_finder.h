// Looking units up by the ids of their parts over one unit list. Every answer is null, 0 or false without a list
// or for an empty one. Walks use an iterator of their own unless marked "cursor walk" (those move the list's
// cursor).
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "data/coordinator.h"

namespace vela::mt {

class CoordinatorFinder {
public:
    explicit CoordinatorFinder(CoordinatorListMng* list = nullptr) : list_(list) {}
    virtual ~CoordinatorFinder() { list_ = nullptr; }

    void InitWithList(CoordinatorListMng* list) { list_ = list; }
    void InitEmpty() { list_ = nullptr; }
    // False for null (the old list stays).
    bool SetList(CoordinatorListMng* list);

    Coordinator* FindByPilotId(int32_t pilotId) const;
    Coordinator* FindByRobotId(int32_t robotId) const;
    // Cursor walk.
    Coordinator* FindByRobotAndPilotId(int32_t robotId, int32_t pilotId) const;
    // The first unit with these parts (Coordinator::MatchesParts); cursor walk.
    Coordinator* FindMatch(const RobotObject* robot, const PilotObject* pilot, const WeaponTable* table) const;
    bool Contains(const Coordinator* unit) const;
    bool HasPilotId(int32_t pilotId) const;
    bool HasRobotId(int32_t robotId) const;
    bool HasRobotAndPilotIdPair(int32_t robotId, int32_t pilotId) const;
    // A unit with the same two ids (the unit itself counts); false for null or a unit with neither part.
    bool HasSameIds(const Coordinator* unit) const;
    int32_t CountOf(const Coordinator* unit) const;
    int32_t CountByPilotId(int32_t pilotId) const;
    int32_t CountByRobotId(int32_t robotId) const;
    int32_t CountByRobotAndPilotId(int32_t robotId, int32_t pilotId) const;

    // Clear `out`, then append the matches in list order; false without list or when out is this list.
    bool CollectByPilotId(int32_t pilotId, CoordinatorListMng& out) const;
    bool CollectByRobotId(int32_t robotId, CoordinatorListMng& out) const;
    // The same without clearing; true when something was appended.
    bool AppendByPilotId(int32_t pilotId, CoordinatorListMng& out) const;
    bool AppendByRobotId(int32_t robotId, CoordinatorListMng& out) const;
    // Through a filtered walk; out is untouched for an empty list; true when out is not empty.
    bool CollectByRobotIdPolicy(int32_t robotId, CoordinatorListMng& out) const;
    bool CollectByPredicate(const RobotObject* robot, const PilotObject* pilot, CoordinatorListMng& out) const;
    // Append without clearing; true when out is not empty.
    bool AppendByPilotObject(const PilotObject* pilot, CoordinatorListMng& out) const;
    bool CollectByRobotAndPilotId(int32_t robotId, int32_t pilotId, CoordinatorListMng& out) const;
    // The units on the map: deployed units whose robot is neither -1 nor a shape-change robot (cursor walk), then
    // the deployed units of the shape-change holder's entries. Appends; true when out is not empty.
    bool CollectDeployedUnits(CoordinatorListMng& out) const;
    // For each robot id of the range, the first unit with it and the pilot id (cursor walk); out is cleared first,
    // and left alone for an empty range.
    bool CollectByRobotIdList(const int32_t* first, const int32_t* last, int32_t pilotId,
                              CoordinatorListMng& out) const;

private:
    template <class Match>
    Coordinator* FindFirst(Match match) const;
    template <class Match>
    Coordinator* CursorFind(Match match) const;
    template <class Match>
    int32_t CountIf(Match match) const;
    template <class Match>
    bool AppendIf(Match match, CoordinatorListMng& out) const;

    CoordinatorListMng* list_;
};

// Four slots that nothing fills; one global instance for the game manager's lifetime.
class CoordinatorFinderFactory {
public:
    virtual ~CoordinatorFinderFactory() = default;

private:
    std::array<std::unique_ptr<CoordinatorFinder>, 4> slots_{};
};

CoordinatorFinderFactory* SetUpCoordinatorFinderFactory();
void DestroyCoordinatorFinderFactory();

// Whether the unit's weapon list (the first 64 entries) holds the record; false for nulls or a robot part that is
// not the unit's.
bool UnitHasWeapon(const Coordinator* unit, const RobotObject* robot, const WeaponRecord* weapon);

}  // namespace vela::mt
