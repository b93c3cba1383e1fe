#include "intermission/topmenu/im_top_save_rows.h"

#include "save/screens/map_save_dialog.h"
#include "save/screens/save_load_session.h"
#include "script/bonus/bonus_record_play.h"
#include "script/bonus/bonus_select_screen.h"

namespace {

// What the scene does with a finished flow's code: 1 keeps the phase; no flow, a cancel and the given failure go
// back; anything else is the phase's result.
int32_t FinishItem(uint32_t failure) {
    const uint32_t code = FinishSaveLoadSession();
    if (code == kSaveFlowBusy) return 0;
    if (code == 0 || code == kSaveFlowCancelled || code == failure) {
        ChangeImTopPhase(kImTopBackDelay);
        return 0;
    }
    return static_cast<int32_t>(code);
}

}  // namespace

void EnterImTopSave() { StartSaveLoadSession(kSaveModeStageSaveMenu); }
void EnterImTopLoad() { StartSaveLoadSession(kSaveModeMenuLoad); }
int32_t StepImTopSave() { return FinishItem(kSaveFlowSaveFailed); }
int32_t StepImTopLoad() { return FinishItem(kSaveFlowLoadFailed); }

void EnterImTopBonus() { CreateBonusSelectScreen(); }

int32_t StepImTopBonus() {
    const int result = StepBonusSelectScreen();
    if (result == -1 || (result == 1 && !StartBonusRecordScenario(GetChosenBonusItem().record))) {
        ChangeImTopPhase(kImTopBackDelay);
    }
    return 0;
}

void LeaveImTopBonus() { DestroyBonusSelectScreen(); }

void EnterImTopWait() {
    SetImTopRowWaitFlag(0);
    SetImTopRowLeaveFlag(0);
}

int32_t StepImTopWait() {
    if (GetImTopRowWaitFlag() == 1) ChangeImTopPhase(kImTopBackDelay);
    return 0;
}

int32_t StepImTopBackAtOnce() {
    ChangeImTopPhase(kImTopBackDelay);
    return 0;
}

namespace {
uint8_t g_rowWaitFlag = 0;
uint8_t g_rowLeaveFlag = 0;
}  // namespace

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
