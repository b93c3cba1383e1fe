// The title's load screen and the game-clear save prompt over the save-and-load flow.
#include "save/screens/save_screens.h"

#include "save/screens/map_save_dialog.h"
#include "save/screens/save_load_session.h"
#include "save/screens/save_message_box.h"
#include "data/providers/sys_text.h"

namespace {

constexpr int kLoadScreenLoaded = 1;
constexpr int kLoadScreenLeft = 3;
constexpr int32_t kPromptCountdown = 30;

struct LoadScreen {
    bool started = false;
    int mode = 0;
};
LoadScreen g_loadScreen;

enum PromptStep : int32_t { kPromptFlow = 1, kPromptQuestion = 2 };
struct ClearSavePrompt {
    int32_t step = kPromptFlow;
    bool done = false;
    int32_t countdown = 0;
};
ClearSavePrompt g_prompt;

}  // namespace

void ResetLoadScreen() { g_loadScreen.started = false; }

int StepLoadScreen() {
    if (!g_loadScreen.started) {
        // Stays set after the screen ends, so ResetLoadScreen must run before the load screen can
        // open again.
        g_loadScreen.started = true;
        StartSaveLoadSession(kSaveModeTitleLoad);
        return 0;
    }
    const uint32_t code = FinishSaveLoadSession();
    if (code == kSaveFlowBusy) return 0;
    if (code == kSaveFlowLoaded) return kLoadScreenLoaded;
    // Code 0 counts as leaving, which keeps a caller from waiting on a flow that is not there.
    if (code == kSaveFlowCancelled || code == 0) return kLoadScreenLeft;
    return 0;
}

void SetLoadScreenMode(int mode) { g_loadScreen.mode = mode; }
int GetLoadScreenMode() { return g_loadScreen.mode; }

int StartClearDataPrompt() {
    StartSaveLoadSession(kSaveModeStageSaveMenu);
    // The fresh value also clears `done`, without which a second prompt would end straight away.
    g_prompt = ClearSavePrompt{};
    g_prompt.countdown = kPromptCountdown;
    return 1;
}

bool StepClearDataPrompt() {
    ClearSavePrompt& p = g_prompt;
    // Tests before it decrements: from 30 the calls see 30 down to 2 and return true 29 times,
    // then the call that sees 1 returns false.
    if (p.done) return p.countdown-- >= 2;
    if (p.step == kPromptFlow) {
        // Whatever the flow ended with, saved or cancelled, the question follows.
        if (FinishSaveLoadSession() == kSaveFlowBusy) return true;
        OpenSaveMessageBox(GetSysText("TBT_APPUI_SD_CLEARSAVE_BACK_TO_TITLE", 0), kSaveBoxTwoChoices, 0);
        p.step = kPromptQuestion;
        return true;
    }
    DrawSaveMessageBox();
    const int32_t answer = PollSaveMessageBox();
    if (answer == kSaveBoxClosed || answer == kSaveBoxFirstChoice) {
        CloseSaveMessageBox();
        p.done = true;
    } else if (answer == kSaveBoxSecondChoice) {
        CloseSaveMessageBox();
        // Back to the flow step; the countdown is still at its full value because it runs only
        // once `done` is set.
        StartSaveLoadSession(kSaveModeStageSaveMenu);
        p.step = kPromptFlow;
    }
    return true;
}

void ClearDataPromptStub() {}

void ResetSaveScreens() {
    ReleaseSaveLoadSession();
    ResetSaveMessageBox();
    // Clears the mode word too, which ResetLoadScreen leaves alone.
    g_loadScreen = LoadScreen{};
    g_prompt = ClearSavePrompt{};
    ResetMapSaveDialog();
    SetMapExitFlags(0);
}
