/*
 * Runs one scripted scene at a time as a table-driven state machine that moves at most one state
 * per Step. Step copies the request into a global record, runs the current state's entry, then
 * takes the first transition whose test holds. A run accepts the request, waits for its data,
 * starts the engine and steps it; a refusal or failure leads to the same end state, which tears
 * down and returns to the beginning. Function pointers bound per mode hide which engine is
 * running. A started run publishes its command table through a global, which the message lookup at
 * the end walks.
 */
#include "data/scenario/scenario_executor.h"

#include "data/roster/wrap_event_services.h"
#include "data/scenario/data_setup_by_lua.h"
#include "dialogue/persons/person.h"
#include "data/providers/script_engines.h"
#include "app/files/stage_package.h"

namespace rask::mt {

namespace {

ScenarioExecutor* g_scenarioExecutor = nullptr;
ScenarioRequest g_scenarioRequest;
ScriptTableEntry** g_sdemoScriptData = nullptr;
ScriptTableEntry** g_dlgevScriptData = nullptr;

// Request kind -> mode.
struct KindMode {
    int32_t kind;
    int32_t mode;
};
// The numbers cross over: request kind 1 becomes mode 2 (dialogue) and kind 2 becomes mode 1
// (demo), so one must not be passed where the other is expected.
constexpr KindMode kRequestKindModes[] = {{1, kScenarioModeDialogue}, {2, kScenarioModeDemo}};

const char* ChunkOfMode(int32_t mode) { return mode == kScenarioModeDemo ? "sdemo" : "dlgev"; }

bool StartDemo(int32_t number) {
    if (!CreateScriptEngines()) return false;
    return StartSDemoScriptChecked(0, number);
}

// The frame context the executor hands the running scene each frame: persons drawn, none filtered out. (A scene
// stepped without a context updates its persons but draws none of them.)
constexpr vela::mt::PersonDrawContext kSceneFrameContext{};

// Running while the scene has not ended.
bool StepDemo(int32_t) { return !StepSDemoScript(&kSceneFrameContext); }

// Also runs after a failed start, because EndScript calls whatever end function BeginRequest has
// bound.
void EndDemo() {
    EndSDemoScript();
    DestroyMessageLayer();
}

bool StartDialogue(int32_t number) {
    if (!CreateScriptEngines()) return false;
    return StartDlgEvScriptChecked(0, number);
}

bool StepDialogue(int32_t) { return !StepDlgEvScript(&kSceneFrameContext); }

void EndDialogue() {
    EndDlgEvScript();
    DestroyMessageLayer();
}

}  // namespace

ScenarioExecutor::ScenarioExecutor() {
    // State 0 accepts a request, 1 waits for data, 2 starts, 3 steps and 5 ends. Transitions are
    // tried in order, so an Always entry has to come last. The targets are addresses inside this
    // object's own states_, so the object must stay where it was built.
    State* s = states_;
    s[0].transitions[0] = {&ScenarioExecutor::BeginRequest, &s[1]};
    s[0].transitions[1] = {&ScenarioExecutor::Always, &s[5]};
    s[1].transitions[0] = {&ScenarioExecutor::IsDataReady, &s[2]};
    s[1].transitions[1] = {&ScenarioExecutor::HasDataFailed, &s[5]};
    s[1].transitions[2] = {&ScenarioExecutor::Always, &s[1]};
    s[2].transitions[0] = {&ScenarioExecutor::StartScript, &s[3]};
    s[2].transitions[1] = {&ScenarioExecutor::Always, &s[5]};
    s[3].transitions[0] = {&ScenarioExecutor::StepScript, &s[3]};
    s[3].transitions[1] = {&ScenarioExecutor::Always, &s[5]};
    s[5].entry = &ScenarioExecutor::EndScript;
    s[5].transitions[0] = {&ScenarioExecutor::Always, &s[0]};
    current_ = &s[0];
}

ScenarioExecutor* ScenarioExecutor::Instance() {
    if (g_scenarioExecutor == nullptr) g_scenarioExecutor = new ScenarioExecutor();
    return g_scenarioExecutor;
}

void DestroyScenarioExecutor() {
    // The publication globals point into the executor.
    g_sdemoScriptData = nullptr;
    g_dlgevScriptData = nullptr;
    delete g_scenarioExecutor;
    g_scenarioExecutor = nullptr;
}

const ScenarioRequest& GetScenarioRequestRecord() { return g_scenarioRequest; }
ScriptTableEntry** GetSDemoScriptData() { return g_sdemoScriptData; }
ScriptTableEntry** GetDlgEvScriptData() { return g_dlgevScriptData; }

// If the data is ready on the second call, call 1 accepts the request, call 2 sees the data, call
// 3 starts the engine and call 4 takes the first step. The call in which the scene finishes still
// returns true; the next one runs EndScript and returns false, so the caller has to keep calling
// until then.
bool ScenarioExecutor::Step(const ScenarioRequest& request) {
    started_ = 0;
    // Has to precede the tests, which read the request from this global.
    g_scenarioRequest = request;
    // Runs on each Step spent in the state, not just on arrival. The end state is left in the same
    // Step, so its teardown runs once per visit.
    if (current_->entry != nullptr) (this->*current_->entry)();
    for (const State::Transition& t : current_->transitions) {
        if (t.test != nullptr && (this->*t.test)()) {
            current_ = t.target;
            break;
        }
    }
    return ended_ == 0;
}

void ScenarioExecutor::Unbind() {
    name_ = nullptr;
    mode_ = kScenarioModeNone;
    number_ = 0;
    start_ = nullptr;
    step_ = nullptr;
    end_ = nullptr;
}

bool ScenarioExecutor::BindMode(int32_t mode) {
    switch (mode) {
        case kScenarioModeDemo:
            start_ = StartDemo;
            step_ = StepDemo;
            end_ = EndDemo;
            return true;
        case kScenarioModeDialogue:
            start_ = StartDialogue;
            step_ = StepDialogue;
            end_ = EndDialogue;
            return true;
        default:
            return false;
    }
}

bool ScenarioExecutor::BeginRequest() {
    Unbind();
    const ScenarioRequest& request = g_scenarioRequest;
    // Number 0 is accepted; only negative numbers are refused.
    if (request.scriptName == nullptr || request.number < 0) return false;
    const KindMode* found = nullptr;
    for (const KindMode& k : kRequestKindModes) {
        if (k.kind == request.kind) found = &k;
    }
    if (found == nullptr) return false;
    mode_ = found->mode;
    number_ = request.number;
    // Keeps the caller's pointer without copying the text, so the string must stay alive until the
    // run ends.
    name_ = request.scriptName;
    if (!BindMode(mode_)) return false;
    // The run begins on a new set-up instance. StartScript asks Instance() again for the commands,
    // so the instance must not be replaced between the two.
    vela::mt::DataSetupByLuaCsFile::DestroyInstance();
    vela::mt::DataSetupByLuaCsFile::Instance()->LoadChunk(name_, ChunkOfMode(mode_));
    ended_ = 0;
    return true;
}

bool ScenarioExecutor::IsDataReady() { return name_ != nullptr && vela::mt::IsStagePackageIdle(name_); }

// Reached only when IsDataReady has said no, because of the transition order. Entry states 1 and 2
// keep the run waiting; another value sends it to the end state.
bool ScenarioExecutor::HasDataFailed() {
    if (name_ == nullptr) return true;
    const int state = GetStagePackageEntryState(name_, ChunkOfMode(mode_));
    return state != 1 && state != 2;
}

bool ScenarioExecutor::StartScript() {
    // Cleared before the engine starts, so a failed start leaves neither global on an earlier
    // run's table.
    g_sdemoScriptData = nullptr;
    g_dlgevScriptData = nullptr;
    if (start_ == nullptr || !start_(number_)) return false;
    published_[0] = {vela::mt::DataSetupByLuaCsFile::Instance()->GetCommands(), number_};
    published_[1] = {};
    publishedAt_ = published_;
    (mode_ == kScenarioModeDemo ? g_sdemoScriptData : g_dlgevScriptData) = &publishedAt_;
    started_ = 1;
    return true;
}

bool ScenarioExecutor::StepScript() {
    // The number is read anew from each request, so a negative one ends the run even while the
    // scene is still playing.
    if (g_scenarioRequest.number < 0 || step_ == nullptr) return false;
    number_ = g_scenarioRequest.number;
    return step_(number_);
}

void ScenarioExecutor::EndScript() {
    // Has to come before Unbind, which clears the pointer. It is null when the request was refused
    // before a mode was bound.
    if (end_ != nullptr) end_();
    Unbind();
    ended_ = 1;
}

}  // namespace rask::mt

const vela::mt::ScriptCommandRecord* FindFirstDlgEvMessage(int32_t scriptId) {
    constexpr int32_t kFirstMessageSearch = 127;
    constexpr int64_t kLastMessageType = 4;
    rask::mt::ScriptTableEntry** published = rask::mt::GetDlgEvScriptData();
    for (const rask::mt::ScriptTableEntry* entry = published != nullptr ? *published : nullptr;
         entry != nullptr && entry->stream != nullptr; ++entry) {
        if (entry->scriptId != scriptId) continue;
        const vela::mt::ScriptCommandRecord* record = entry->stream;
        for (int32_t i = 0; i < kFirstMessageSearch && record->kind != vela::mt::kScriptCommandEnd; ++i, ++record) {
            if (record->kind >= 0 && record->kind <= kLastMessageType) return record;
        }
        // The first entry with this id decides; later entries are not searched.
        return nullptr;
    }
    return nullptr;
}
