// Stand-in: the unit rules have no robot-relation change yet; nothing changes, the call is noted and kept for tests.
#include "map/unit_relation.h"
#include "map/unit_relation_standin.h"

#include "base/standin_calls.h"

namespace {

std::vector<standin::FormChangeNote>& Notes() {
    static std::vector<standin::FormChangeNote> notes;
    return notes;
}

}  // namespace

namespace standin {
const std::vector<FormChangeNote>& FormChanges() { return Notes(); }
void ClearFormChanges() { Notes().clear(); }
}  // namespace standin

bool TestUnitRelation(vela::mt::Coordinator* unit, int32_t robotId, int32_t kind) {
    NoteStandInCall("TestUnitRelation");
    Notes().push_back({unit, robotId, kind});
    return false;
}
