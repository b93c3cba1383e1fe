// Stand-in: engines that run a started script for a number of steps a test sets, and note every call. The checked
// starts refuse what the executor relies on them refusing: a demo below number 1, a dialogue event below 0.
#include "dialogue/script_engines.h"
#include "dialogue/script_engines_standin.h"

#include <string>

namespace {

bool g_standInEnginesCreated = true;
int g_standInRunSteps = 1;
// Loaded from g_standInRunSteps at each start and counted down by the steps of either engine,
// which share it.
int g_standInStepsLeft = 0;
int32_t g_standInWindowPosition = 360;
std::string g_standInEngineCalls;

// The calls run together in order, for example "create;start-demo 3;step-demo;".
void Note(const std::string& call) { g_standInEngineCalls += call + ";"; }

// Answers 0 while steps remain and 1 afterwards: with a run length of 2, two steps give 0 and the
// third gives 1. Before any start it gives 1 at once.
int StepRunning() {
    if (g_standInStepsLeft <= 0) return 1;
    --g_standInStepsLeft;
    return 0;
}

}  // namespace

// A new run length applies from the next start; a script already running keeps its remaining
// steps.
void standin::SetScriptEngines(bool created, int runSteps) {
    g_standInEnginesCreated = created;
    g_standInRunSteps = runSteps;
}

void standin::SetMessageWindowPosition(int32_t position) { g_standInWindowPosition = position; }
const std::string& standin::ScriptEngineCalls() { return g_standInEngineCalls; }

// Repeats the initial values of the variables above, so the two have to be changed together.
void standin::ResetScriptEngines() {
    g_standInEnginesCreated = true;
    g_standInRunSteps = 1;
    g_standInStepsLeft = 0;
    g_standInWindowPosition = 360;
    g_standInEngineCalls.clear();
}

int CreateScriptEngines() {
    Note("create");
    return g_standInEnginesCreated ? 1 : 0;
}

int StartDlgEvScript(int32_t, int32_t number) {
    Note("start-dlgev " + std::to_string(number));
    g_standInStepsLeft = g_standInRunSteps;
    return 1;
}

int StartSDemoScript(int32_t, int32_t number) {
    Note("start-demo " + std::to_string(number));
    g_standInStepsLeft = g_standInRunSteps;
    return 1;
}

bool StartDlgEvScriptChecked(int32_t channel, int32_t number) {
    // A refused start never reaches StartDlgEvScript, so it leaves no note and does not touch the
    // step count.
    return channel >= 0 && number >= 0 && StartDlgEvScript(channel, number) != 0;
}

bool StartSDemoScriptChecked(int32_t channel, int32_t number) {
    return channel >= 0 && number > 0 && StartSDemoScript(channel, number) != 0;
}

void PrepareDlgEvStep() { Note("prepare-dlgev"); }

int StepDlgEvEngine() {
    Note("step-dlgev");
    return StepRunning();
}

int StepSDemoEngine() {
    Note("step-demo");
    return StepRunning();
}

// Only noted: the steps left stay as they are until the next start or reset.
void EndDlgEvScript() { Note("end-dlgev"); }
void EndSDemoScript() { Note("end-demo"); }

int DestroyMessageLayer() {
    Note("destroy");
    return 1;
}

int32_t GetMessageWindowPosition() { return g_standInWindowPosition; }
