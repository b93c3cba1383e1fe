// Stand-in: there is no top scene; it is ready at once and ends at once, going on to the next scenario (49).
#include "intermission/topmenu/top_scene.h"
#include "intermission/topmenu/top_scene_standin.h"

#include "base/main_sequence_state.h"
#include "intermission/topmenu/im_top_save_rows.h"
#include "save/map_save_dialog.h"

#include <array>
#include <cstddef>

void PrepareIntermissionForBonus() {}
int PrepareTopScene(const char*) { return 1; }
bool IsTopSceneReady() { return true; }
void RunTopScene() { SetMainSequence(kSeqNextScenarioStart); }

// The phase table: the rows of the save and load items and the waiting rows; the scene's other phases are not
// built, so their rows are empty. A phase change is only counted.
namespace {

constexpr std::array<ImTopPhaseRow, kImTopPhaseCount> kImTopPhases = [] {
    std::array<ImTopPhaseRow, kImTopPhaseCount> rows{};
    rows[13] = kImTopSaveRow;
    rows[26] = kImTopSaveRowQuiet;
    rows[14] = kImTopLoadRow;
    rows[27] = kImTopLoadRowQuiet;
    rows[30] = kImTopWaitRow;
    rows[31] = kImTopBackRow;
    return rows;
}();

standin::ImTopPhaseChanges g_phaseChanges;
uint8_t g_rowWaitFlag = 0;
uint8_t g_rowLeaveFlag = 0;

}  // namespace

const ImTopPhaseRow* GetImTopPhaseRow(int row) {
    return row >= 0 && row < kImTopPhaseCount ? &kImTopPhases[static_cast<std::size_t>(row)] : nullptr;
}

void ChangeImTopPhase(int32_t delay) {
    ++g_phaseChanges.count;
    g_phaseChanges.lastDelay = delay;
}

void SetImTopRowWaitFlag(uint8_t value) { g_rowWaitFlag = value; }
uint8_t GetImTopRowWaitFlag() { return g_rowWaitFlag; }
void SetImTopRowLeaveFlag(uint8_t value) { g_rowLeaveFlag = value; }

// The sortie preparation runs the map-save dialog as its save step.
void StartSortieSaveStep() { ResetMapSaveDialog(); }

bool RunSortieSaveStep() {
    if (RunMapSaveDialog()) return true;
    QuitAfterMapSaveDialog();
    return false;
}

namespace standin {
const ImTopPhaseChanges& GetImTopPhaseChanges() { return g_phaseChanges; }
void ResetImTopPhases() {
    g_phaseChanges = ImTopPhaseChanges{};
    g_rowWaitFlag = 0;
    g_rowLeaveFlag = 0;
}
}  // namespace standin
