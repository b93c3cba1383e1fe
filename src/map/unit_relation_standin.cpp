// Stand-in: the unit rules have no robot-relation change yet; nothing changes, the call is noted and kept for tests,
// and answers what the test set (false unless told).
#include "map/unit_relation.h"
#include "map/unit_relation_standin.h"

#include "base/standin_calls.h"

namespace {

std::vector<standin::FormChangeNote>& Notes() {
    static std::vector<standin::FormChangeNote> notes;
    return notes;
}
bool g_answer = false;

}  // namespace

namespace standin {
const std::vector<FormChangeNote>& FormChanges() { return Notes(); }
void ClearFormChanges() {
    Notes().clear();
    g_answer = false;
}
void SetFormChangeAnswer(bool made) { g_answer = made; }
}  // namespace standin

bool TestUnitRelation(vela::mt::Coordinator* unit, int32_t robotId, int32_t kind) {
    NoteStandInCall("TestUnitRelation");
    Notes().push_back({unit, robotId, kind});
    return g_answer;
}
