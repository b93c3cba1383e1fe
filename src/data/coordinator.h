// Units of the data model (Coordinator: a robot, its pilot, a group record and the owning squad) and the unit lists
// callers build on their stack, fill and walk.
#pragma once
#include <cstddef>
#include <cstdint>

#include "data/records/group_record.h"
#include "data/records/unit_objects.h"

namespace rask::mt {
class TagDun;
}

namespace vela::mt {

class Coordinator {
public:
    virtual ~Coordinator() = default;

    // The id of the unit's pilot or robot object; -1 when it has none.
    static int32_t GetPilotId(const Coordinator* unit);
    static int32_t GetRobotId(const Coordinator* unit);

    RobotObject* robot = nullptr;
    PilotObject* pilot = nullptr;
    RobotGroupRecord* group = nullptr;
    rask::mt::TagDun* owner = nullptr;
};

}  // namespace vela::mt

class CoordinatorListMng {
public:
    static constexpr std::size_t kCapacity = 256;

    CoordinatorListMng() = default;
    CoordinatorListMng(const CoordinatorListMng&) = delete;
    CoordinatorListMng& operator=(const CoordinatorListMng&) = delete;

    // False when no node is left.
    bool Append(vela::mt::Coordinator* unit);
    // The first unit, or null.
    vela::mt::Coordinator* First() const;
    void Clear();

private:
    friend class ListCoordIterator;
    vela::mt::Coordinator* units_[kCapacity] = {};
    std::size_t count_ = 0;
};

// Walks a unit list front to back.
class ListCoordIterator {
public:
    explicit ListCoordIterator(const CoordinatorListMng& list) : list_(list) {}
    // The first unit, or null.
    vela::mt::Coordinator* First();
    // The next unit, null at the end.
    vela::mt::Coordinator* Next();

private:
    const CoordinatorListMng& list_;
    std::size_t position_ = 0;
};
