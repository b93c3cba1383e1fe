// Stand-in: no save screens exist. The clear-data prompt ends at once; the load screen reports that its screen
// object is missing (3) after its opening step.
#include "save/save_screens.h"

namespace {

bool g_standInLoadScreenOpened = false;

}  // namespace

int StartClearDataPrompt() { return 1; }
bool StepClearDataPrompt() { return false; }
void ClearDataPromptStub() {}
void ResetLoadScreen() { g_standInLoadScreenOpened = false; }

int StepLoadScreen() {
    if (!g_standInLoadScreenOpened) {
        g_standInLoadScreenOpened = true;
        return 0;
    }
    return 3;
}

void SetLoadScreenMode(int) {}
