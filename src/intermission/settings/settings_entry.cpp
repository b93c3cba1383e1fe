// How the title and the intermission open and run the settings windows in the auxiliary task manager, the settings
// save that follows a change, and the platoon name entry run from the map page.
#include "intermission/settings/settings_window.h"

#include "data/screen_fill.h"
#include "draw2d/glib.h"
#include "draw2d/screen_fade.h"
#include "intermission/nameentry/protagonist_entry.h"
#include "data/providers/im_resources.h"
#include "draw2d/providers/map_loop.h"
#include "music/screens/extra_text_dictionary.h"
#include "ui/providers/save_operations.h"
#include "ui/dialogs/confirm_dialogs.h"
#include "ui/dialogs/general_dialog.h"
#include "ui/exec_tasks.h"
#include "ui/task_manager.h"

namespace {

// Opens settings windows as tasks of the auxiliary task manager and steps them until the manager
// is empty. An open function resets the manager and starts one window; the caller then repeats a
// step function until it returns true, and the title's step also waits for a fade to black.
// SaveSettingsAfterChange and RunTeamNameEntry serve the windows themselves, through executor
// tasks that run a step function until it returns 1.
constexpr int kTitleSettingsFadeFrames = 10;
constexpr FadeColor kSettingsFadeClear{0.0f, 0.0f, 0.0f, 0.0f};
constexpr FadeColor kSettingsFadeBlack{0.0f, 0.0f, 0.0f, 1.0f};

// Remembers across the frames of the fade that the window has ended. The open functions for the
// settings window clear it.
bool g_titleSettingsDone = false;

// The window receives the address of a parameter that lives only during this call, so it has to
// copy the value while opening. False means no window was opened.
bool OpenSettingsInAux(int kind, int32_t parameter) {
    KZT_UI_TaskMng& aux = GetAuxTaskMng();
    aux.Reset();
    return OpenUITask(aux, kind, &parameter, nullptr) != nullptr;
}

// Executor step of the settings save: the intermission background with the map view shown until the save ends.
int SettingsSaveStep(uint64_t*, KZT_UITask*) {
    DrawIntermissionBgAt(0);
    RequestMapViewHidden(false);
    if (IsSaveOperationRunning()) return 0;
    RequestMapViewHidden(true);
    return 1;
}

// Kept in the executor's user word, which must be 0 at the first step for the entry to open. A
// refused name goes through Refused to Message; other endings finish from Poll.
enum TeamNameEntryState : uint64_t { kTeamNameStart = 0, kTeamNamePoll = 1, kTeamNameRefused = 2, kTeamNameMessage = 3 };

}  // namespace

void SaveSettingsAfterChange(KZT_UITask* window) {
    if (window == nullptr || window->owner == nullptr) return;
    ExFuncExecParams params;
    params.step = &SettingsSaveStep;
    params.expected = 1;
    const ExFuncExecParams* record = &params;
    if (KZT_UITask* task = OpenUITask(*window->owner, kExFuncExecTask, &record, &window->link)) task->parent = window;
    // The window is suspended during the save. The close request makes HandleSettingsInput end it
    // as soon as its input runs again.
    window->AddStateFlags(kTaskSuspended | kTaskCloseRequest);
    int operation = kSaveOpSaveSettings;
    if (const auto* settings = dynamic_cast<const KZT_UIT_SystemWindow_Map*>(window); settings != nullptr) {
        if (settings->origin != 0) operation = settings->intermissionOrigin != 0 ? kSaveOpStageSave : kSaveOpMapSave;
    }
    // The save has to be running before the executor's first step, which would otherwise take it
    // for finished.
    StartSaveOperation(operation);
}

int RunTeamNameEntry(uint64_t* userWord, KZT_UITask*) {
    switch (*userWord) {
    case kTeamNameStart:
        NameEntry::OpenPlatoonName();
        *userWord = kTeamNamePoll;
        return 0;
    case kTeamNamePoll: {
        const int32_t result = NameEntry::PollPlatoonName();
        // Results 2 and 4 end the entry and -1 leads to the refusal message. With other results
        // polling continues.
        if (result == 2 || result == 4) {
            NameEntry::FinishPlatoonName();
            return 1;
        }
        if (result == -1) {
            NameEntry::FinishPlatoonName();
            *userWord = kTeamNameRefused;
        }
        return 0;
    }
    case kTeamNameRefused:
        OpenGeneralDialog(0, GetExtraText("CX_IME_FILTERING", 0), nullptr, nullptr, nullptr, 0, 0, 1, -1, -1, 0, 0,
                          0);
        *userWord = kTeamNameMessage;
        return 0;
    default:
        DrawGeneralDialog();
        return PollGeneralDialog() >= 0 ? 1 : 0;
    }
}

bool OpenTitleSystemSettings() {
    g_titleSettingsDone = false;
    return OpenSettingsInAux(kSystemWindowMapTask, kSettingsTitleOrigin);
}

bool StepTitleSystemSettings() {
    DrawPendingScreenFillDefault();
    KZT_UI_TaskMng& aux = GetAuxTaskMng();
    const int result = aux.Update();
    if (result == kTaskFinished || result == kTaskCloseAll) {
        g_titleSettingsDone = true;
        ResetShaders2D();
        StartScreenFade(kSettingsFadeClear, kSettingsFadeBlack, kTitleSettingsFadeFrames, 0.0f, 0);
    }
    // All three tests are needed: before the window ends no fade runs yet, and after it ends the
    // fade still has to play out and the manager to empty.
    return GetScreenFadeState() != kScreenFadeRunning && g_titleSettingsDone && aux.GetTaskCount() == 0;
}

bool OpenIntermissionSystemSettings() {
    g_titleSettingsDone = false;
    return OpenSettingsInAux(kSystemWindowMapTask, kSettingsIntermissionOrigin);
}

bool OpenIntermissionSystemWindow(bool library) { return OpenSettingsInAux(kSystemWindowImTask, library ? 1 : 0); }

// Ignores the update's result and judges by the task count, so child windows also have to be gone.
bool StepIntermissionOptions() {
    KZT_UI_TaskMng& aux = GetAuxTaskMng();
    aux.Update();
    return aux.GetTaskCount() == 0;
}

void CloseIntermissionOptions() { GetAuxTaskMng().CloseAll(); }
