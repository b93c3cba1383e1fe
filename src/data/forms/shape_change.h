// The shape-change robots and the holder of the shape-change states: 43 entries {robot id, pilot id} keyed by the
// robot id.
#pragma once
#include <cstdint>

namespace vela::mt {

struct ShapeChangeEntry {
    int32_t robotId;  // -1 unused
    int32_t pilotId;
};

class ShapeChangeStateHolder {
public:
    static constexpr int32_t kEntryCount = 43;
    static ShapeChangeStateHolder* Instance();
    virtual ~ShapeChangeStateHolder() = default;

    // Whether the id (not -1) is the key of an entry.
    bool HasId(int32_t robotId) const;
    // Entry i for 0..42, null otherwise.
    const ShapeChangeEntry* GetEntry(int32_t i) const;
    // Whether any entry is set.
    bool HasEntries() const;
};

void DestroyShapeChangeStateHolder();

}  // namespace vela::mt

// Whether the robot id is one of the shape-change robots; false for -1.
bool IsShapeChangeRobot(int32_t robotId);
