// The element change window (task kind 20): a unit's two exchangeable elements on one list and, beside it, the
// candidates for the element under its cursor, shown by their pilots. A confirmed exchange goes to the data model's
// element change hook, plays effect 9 at the unit and rebuilds the unit command menu; closing after one arms the
// command-after event check. No command item opens it: an opener passes the acting squad as its link and a
// ListDialogOpenParams {candidate list 21, -, element list 20}.
#pragma once
#include "data/forms/shape_change.h"
#include "map/windows/command_list_panes.h"
#include "ui/dialogs/list_dialogs.h"

#include <cstdint>

inline constexpr int kElementChangeTask = 20;
inline constexpr int32_t kElementListId = 20;
inline constexpr int32_t kElementCandidateListId = 21;
inline constexpr int32_t kElementChangeEffect = 9;
inline constexpr int32_t kElementChangeCue = 25;

// The element service the window asks: whether the unit may change elements and its options (the data model's by
// default, where no robot can).
struct ElementChangeService {
    bool (*canChange)(const vela::mt::Coordinator* unit) = nullptr;
    bool (*prepare)(const vela::mt::Coordinator* unit, vela::mt::ElementChangeInfo& info) = nullptr;
    // The exchange of element 1 or 2 for the candidate's pilot; its answer is not used.
    bool (*hook)(int32_t element, int32_t pilotId) = nullptr;
};
// Null restores the data model's service.
void SetElementChangeService(const ElementChangeService* service);
// The data model's hook: true, and nothing more.
bool ElementChangeHook(int32_t element, int32_t pilotId);

// The focus (KZT_UIT_TwoPaneCommand) is 0 on the element list (the embedded list), 1 on the candidate list.
class KZT_UIT_Cmd_ElementChange : public KZT_UIT_TwoPaneCommand {
public:
    int Open(void* parameters, const KZT_TagCoordSet* link) override;
    void Close(int) override;
    // The candidates of element n (n >= 0); the candidate cursor back to row 0 in every case.
    void RebuildCandidates(int32_t element) override;

    vela::mt::ElementChangeInfo info;
    CoordinatorListMng elementUnits;
    bool changed = false;

protected:
    // The guide; the candidate cursor back on row 0 while the elements have the focus.
    void BeforePanes() override;
};

// Registers definitions 20 and 21 with the list family.
void RegisterElementChangeLists();
