// The skill-program scene: the pilot of one unit beside a paged list of the program kinds of one mode (mode 0 the
// ten parameter kinds, mode 1 the skill kinds). A kind with programs in stock is taught after a count and a
// question; a kind without stock opens the develop dialog, which buys programs with TacP. The skill-route window
// uses the develop dialog alone. Ten window rows: 0..2 the parameter layout's tab, list and teach-count states, 3..5
// the skill layout's, 6 the develop dialog, 7 a message, 8 the teach question, 9 the award notices; only 0, 3 and 6
// are ever shown, the others take the input while made current.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "intermission/scenekit/cursor_base.h"
#include "intermission/scenekit/scene_window_set.h"
#include "app/progress/skill_programs.h"
#include "unitdev/display/pilot_display_record.h"

class CoordinatorListMng;
class KZT_UIT_OkButton;
namespace vela::mt {
class Coordinator;
}

inline constexpr int32_t kSkillProgramWindowCount = 10;
inline constexpr int32_t kSkillProgramRowsPerPage = 10;
inline constexpr int32_t kSkillProgramParameterWindow = 0;  // tab state; + 1 list, + 2 teach count
inline constexpr int32_t kSkillProgramSkillWindow = 3;
inline constexpr int32_t kSkillProgramDevelopWindow = 6;
inline constexpr int32_t kSkillProgramMessageWindow = 7;
inline constexpr int32_t kSkillProgramQuestionWindow = 8;
inline constexpr int32_t kSkillProgramNoticeWindow = 9;

namespace pelk::scene::skillprogram {

// The scene's one cursor object. The base's page axis holds the develop dialog's choice (0 yes, 1 no).
class LocalInfo : public pelk::CursorBase {
public:
    ~LocalInfo() override = default;
    // Base reset, every figure and the list cleared, the display record cleared, no entry, infos cleared.
    void Reset() override;
    void Setup(vela::mt::Coordinator* unit, CoordinatorListMng* list, int32_t kind);
    // Stores the mode, shows its tab state and rebuilds the entries; cursor on the first row.
    void SelectMode(int32_t mode);
    // Ignored for null: stores the unit, rebuilds the display record and every kind's room.
    void SetUnit(vela::mt::Coordinator* unit);
    // Rows of the page, row kept on it, the selected entry and its room as the maximum count.
    void SyncSelection();
    // The pilot display record, the skill groups and every kind's room again for the unit.
    void RebuildRecords();

    int32_t& Choice() { return CursorBase::page; }
    // The first window of the mode's layout (0 or 3); + 1 its list state, + 2 its teach count state.
    int32_t ModeWindow() const { return mode == 1 ? kSkillProgramSkillWindow : kSkillProgramParameterWindow; }

    int32_t mode = 0;
    int32_t selectedIndex = 0;
    int32_t entryCount = 0;
    int32_t row = 0;
    int32_t rowsOnPage = 0;
    int32_t listPage = 0;
    int32_t pageCount = 0;
    int32_t chosenCount = 0;
    int32_t maximumCount = 0;
    CoordinatorListMng* unitList = nullptr;
    vela::mt::Coordinator* unit = nullptr;
    PilotDisplayRecord pilotRecord{};
    // The skill group of each of the pilot's 30 skill slots (0 for an empty one), taken with the record.
    std::array<int32_t, kPilotSkillSlotCount> skillGroups{};
    std::array<SkillProgramInfo, kSkillProgramKinds> infos{};
    std::array<SkillProgramInfo*, kSkillProgramKinds> entries{};
    SkillProgramInfo* selectedEntry = nullptr;
    const char* titles[2] = {};
};

LocalInfo& GetLocalInfo();
SceneWindowSet& GetWindows();
KZT_UIT_OkButton* GetOkButton();

}  // namespace pelk::scene::skillprogram

// The kinds of the mode in list order (entries only where IsSkillProgramKindOpen holds).
std::span<const int32_t> GetSkillProgramModeOrder(int32_t mode);

// -1 without a unit or its pilot; else the scene set up (kind 38: nothing preselected) and its OK button made; 0.
int32_t OpenSkillProgramForUnit(vela::mt::Coordinator* unit, CoordinatorListMng* list, int32_t kind);
// One frame: -3 or -4 (switch screens), -1 (running), or the scene's end: the unit's position in the list, -2
// without a list.
int32_t StepSkillProgramScene();
void CloseSkillProgramScene();
// The develop dialog alone: -1 (buzzer) for a kind above 37; else the dialog or a message opened, 0.
int32_t OpenSkillProgramDevelop(int32_t kind);
// -1 while the dialog (or what follows it) runs, -2 when finished.
int32_t StepSkillProgramDevelopDialog();
// The cost of the chosen count while the develop dialog is current, else 0.
int32_t GetSkillProgramDevelopCost();

// The list state's decision on an entry: the message key of a refusal; or null, with `teach` set when programs in
// stock are taught (else the develop dialog opens) and `maximum` the upper limit of the count.
const char* DecideSkillProgram(const SkillProgramInfo& entry, bool& teach, int32_t& maximum);

// Figures the panes show. The distance between TacP and the cost (whichever is larger minus the other); the new
// value of a stat line kept within 0..400; the terrain rank after `count` programs.
int32_t SkillProgramDevelopDistance(int32_t tacp, int32_t cost);
int32_t SkillProgramNewStat(int32_t current, int32_t kind, int32_t count);
int32_t SkillProgramNewTerrainRank(int32_t rank, int32_t count);
