// The holder of the shape-change states: for each robot whose form is "out", its robot id (the key) and the pilot
// who flies it, and the parked ids of pair-set-1 second members whose form was taken off. Everything that must
// decide which of several form units counts asks it.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "data/forms/shape_change_catalogue.h"
#include "data/lists/unit_list_mng.h"
#include "data/records/unit_objects.h"

namespace vela::mt {

class Coordinator;

struct ShapeChangeEntry {
    int32_t robotId = -1;  // the key; -1 free
    int32_t pilotId = -1;  // -1 none
};

// Units that change together: the changing units and the units they change with (null where unused).
struct ShapeChangeGroupBlock {
    std::array<Coordinator*, 21> changing{};
    std::array<Coordinator*, 21> partners{};
};

// A data-model request as the holder sees it (kinds and ids as the registration layer records them).
struct ShapeChangeRequest {
    int32_t robotId = -1;
    int32_t pilotId = -1;
    int32_t secondRobotId = -1;
    int32_t secondPilotId = -1;
    int32_t kind = 0;
};

class ShapeChangeStateHolder {
public:
    static constexpr int32_t kEntryCount = 43;
    // Bytes SaveTo writes: the entries, then the parked ids, each a 32-bit field.
    static constexpr size_t kImageSize = kEntryCount * 8 + kEntryCount * 4;

    static ShapeChangeStateHolder* Instance();
    static void DestroyInstance();
    virtual ~ShapeChangeStateHolder() = default;

    bool HasId(int32_t robotId) const;
    bool IsCurrentUnit(const Coordinator* unit) const;
    bool IsParked(int32_t robotId) const;
    int32_t CountKeys() const;
    // Entry i for 0..42, null otherwise.
    const ShapeChangeEntry* GetEntry(int32_t i) const;

    // 1 already a key, 2 another id of its group is a key, 3 stored, 4 no unit, robot id -1 or table full.
    int32_t Register(const Coordinator* unit);
    // The entry keyed by a's robot id takes b's ids.
    bool RecordChange(const Coordinator* a, const Coordinator* b);
    bool RecordPairChange(const Coordinator* a, const Coordinator* b);
    bool RemovePilot(int32_t pilotId);
    bool TakeOff(const Coordinator* unit);
    bool Unpark(int32_t robotId);
    bool SetPilotOfEntry(const ShapeChangeEntry& entry, int32_t pilotId);
    void ClearPilotOfEntry(int32_t robotId, int32_t pilotId);
    bool SetPilotIfFree(int32_t robotId, int32_t pilotId);
    bool SetPilotOfRobot(int32_t robotId, const PilotObject* pilot);
    bool AssignPilotToList(CoordinatorListMng& list, const PilotObject* pilot);
    bool ClearPilotsOfList(CoordinatorListMng& list);
    int32_t ReplacePilot(int32_t oldPilotId, int32_t newPilotId);
    bool RegisterGroupBase(const Coordinator* unit);
    bool ApplyGroupChange(const ShapeChangeGroupBlock& block);

    // Whether every entry names a unit of `allUnits` and no two forms of one robot are out at once.
    bool Validate(CoordinatorListMng& allUnits);
    // The same over the director's list of all units (an empty list without director); the director runs it after
    // each roster request.
    bool Validate();
    // Sets up the services of the units the holder names anew.
    void Refresh(CoordinatorListMng& allUnits);
    // `units`: the units of the director's lists; a request's unit is looked up among them.
    bool OnRequest(const ShapeChangeRequest& request, CoordinatorListMng& units);

    // 1 no key, 2 written, 3 image too small. LoadFrom: 12 read, 13 failed.
    int32_t SaveTo(std::span<uint8_t> image) const;
    int32_t LoadFrom(std::span<const uint8_t> image);

private:
    ShapeChangeStateHolder() = default;
    ShapeChangeEntry* FindKey(int32_t robotId);
    bool GroupHasOtherUnit(int32_t robotId, CoordinatorListMng& units) const;

    std::array<ShapeChangeEntry, kEntryCount> entries_{};
    std::array<int32_t, kEntryCount> parked_ = [] {
        std::array<int32_t, kEntryCount> ids{};
        ids.fill(-1);
        return ids;
    }();
};

// The record a map window keeps for an element change.
struct ElementChangeInfo {
    Coordinator* first = nullptr;
    Coordinator* second = nullptr;
    int32_t firstRobotId = -1;
    int32_t secondRobotId = -1;
    CoordinatorListMng firstUnits;
    CoordinatorListMng secondUnits;
};
void InitElementChangeInfo(ElementChangeInfo& info);
// No robot can element-change: both answer false (Prepare resets the info first).
bool CanElementChange(const Coordinator* unit);
bool PrepareElementChange(const Coordinator* unit, ElementChangeInfo& info);

}  // namespace vela::mt

namespace rask::mt {
// The singleton behind the map's element-change command; it holds no data.
class ElementChange {
public:
    static ElementChange* Instance();
    static void DestroyInstance();
    virtual ~ElementChange() = default;
};
}  // namespace rask::mt
