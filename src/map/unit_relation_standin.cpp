// Stand-in: the unit rules have no robot-relation change yet; nothing changes and the call is noted.
#include "base/standin_calls.h"
#include "map/unit_relation.h"

bool TestUnitRelation(vela::mt::Coordinator*, int32_t, int32_t) {
    NoteStandInCall("TestUnitRelation");
    return false;
}
