// Stand-in: no shape-change robots and a holder without entries.
#include "data/forms/shape_change.h"

namespace vela::mt {

namespace {
ShapeChangeStateHolder* g_shapeChangeHolder = nullptr;
}

// Made on first use and kept until DestroyShapeChangeStateHolder; the next call after that makes a
// new one.
ShapeChangeStateHolder* ShapeChangeStateHolder::Instance() {
    if (g_shapeChangeHolder == nullptr) g_shapeChangeHolder = new ShapeChangeStateHolder();
    return g_shapeChangeHolder;
}

bool ShapeChangeStateHolder::HasId(int32_t) const { return false; }

// Null for every id, in step with HasId and HasEntries, which answer false.
const ShapeChangeEntry* ShapeChangeStateHolder::GetEntry(int32_t) const { return nullptr; }

bool ShapeChangeStateHolder::HasEntries() const { return false; }

void DestroyShapeChangeStateHolder() {
    delete g_shapeChangeHolder;
    // Cleared so that Instance does not return the deleted holder.
    g_shapeChangeHolder = nullptr;
}

}  // namespace vela::mt

bool IsShapeChangeRobot(int32_t) { return false; }
