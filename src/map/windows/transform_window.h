// The transform window (task kind 19): the forms a unit may take, each a unit of its own in the roster, beside a
// member list of the squad's unit. A chosen form plays the change on the map, swaps the unit in its squad, moves it
// to the layer the form needs (the layer recorded by the move window after a move) and gives the unit command menu
// back. The toggle item opens the window in automatic mode: the first possible form at once, without a list.
#pragma once
#include "map/windows/command_list_panes.h"
#include "ui/dialogs/list_dialogs.h"

#include <array>
#include <cstdint>

inline constexpr int kTransformTask = 19;
// The list definitions: the member list, the form list and the toggle's list.
inline constexpr int32_t kTransformMemberListId = 2;
inline constexpr int32_t kTransformFormListId = 3;
inline constexpr int32_t kTransformToggleListId = 4;
inline constexpr int32_t kTransformCandidateCapacity = 15;
inline constexpr int32_t kTransformEffect = 9;
inline constexpr int kTransformCue = 31;
// The window's modes (its window word): the member list or the form list takes the input, or the automatic choice.
inline constexpr int32_t kTransformModeMembers = 0;
inline constexpr int32_t kTransformModeForms = 1;
inline constexpr int32_t kTransformModeAutomatic = 4;

// One form: its robot id and unit, the robot's name, movement, the four capability flags and the gauges.
struct TransformCandidate {
    int32_t robotId = -1;
    vela::mt::Coordinator* unit = nullptr;
    const char* name = nullptr;
    int32_t movement = 0;
    std::array<int32_t, 4> capabilities{};
    int32_t hp = 0, maxHp = 0, en = 0, maxEn = 0;
};

class KZT_UIT_Cmd_TransForm : public KZT_UIT_TwoPaneCommand {
public:
    // `parameters` points at a ListDialogOpenParams {form list, link, member list}; its open value's bit 0 restores
    // the first other form's HP and EN.
    int Open(void* parameters, const KZT_TagCoordSet* link) override;
    int Update(int argument) override;
    // After a change: arms the command-after event check.
    void Close(int) override;
    // The forms of the squad's unit at that index; the cursor on the first row that can be chosen (row 0 when none).
    void RebuildCandidates(int32_t unitIndex) override;

    int32_t Mode() const { return windowWord; }

    std::array<TransformCandidate, kTransformCandidateCapacity> candidates{};
    int32_t candidateCount = 0;
    bool transformed = false;
    bool fromFreeCursor = false;  // opened from the free cursor's unit command menu
    bool automaticDone = false;
};

// The forms of the unit at the link: row 0 the present unit (never chosen), then the ids of its first kind-3 change
// option that belong to a roster unit, up to 15 rows; a row is disabled when its unit could not stand on the squad's
// cell. Fills the window's rows and items; the row count.
int32_t BuildTransformCandidates(KZT_UIT_Cmd_TransForm* window, const KZT_TagCoordSet& link);
// Re-reads HP, maximum HP, EN and maximum EN of the first `count` candidates.
void RefreshCandidateGauges(KZT_UIT_Cmd_TransForm* window, int32_t count);
// The member list's row: the squad's first unit with its HP and EN; disabled unless its robot has forms of a set
// and, after a move, it could transform where it stands.
int32_t ChooseSoleUnit(KZT_UIT_MultiLineSelectDlg* window, void** items, void* data);
// The automatic choice (once per window): the first form from row 1 that can be chosen, changed to at once; cue 6
// and the end when there is none.
int ChooseFirstPossibleForm(KZT_UIT_MultiLineSelectDlg* window);
// The change to the row's form: effect 9 and cue 31 at the present unit, the units swapped, the move layer the
// form needs, then FinishTransform (at once, or when the layer change ends). 0 while the layer changes.
int ExecuteTransform(KZT_UIT_MultiLineSelectDlg* window, int32_t row, int32_t argument);
// Gives control back to `next` (the window's parent): a unit command menu (rows 7 and 2) reopens for the unit; 1
// for a menu or the free cursor, 3 without one, else 0.
int FinishTransform(KZT_UIT_Cmd_TransForm* window, KZT_UITask* next, vela::mt::Coordinator* unit);

// Registers definitions 2, 3 and 4 with the list family.
void RegisterTransformLists();
