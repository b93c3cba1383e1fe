// The executor of story demos and map dialogue events. An event script hands it the same request once per frame
// until Step answers false: it has the script's Lua entry ("sdemo" or "dlgev") loaded from the stage package the
// request names, waits for the load, starts the matching script engine of the message layer, steps it every frame
// and ends it. A table of six states drives it.
#pragma once
#include <cstdint>

namespace vela::mt {
struct ScriptCommandRecord;
}

namespace rask::mt {

// What an event script asks for: kind 1 a dialogue event, kind 2 a story demo, of the stage package `scriptName`.
struct ScenarioRequest {
    const char* scriptName = nullptr;
    int32_t value = 0;  // not interpreted here
    int32_t kind = 0;
    int32_t number = 0;
};

// One entry of the script table that a started run publishes for the message layer: the command stream of the Lua
// set-up's newest set and the script number. The table ends with an entry whose stream is null.
struct ScriptTableEntry {
    const vela::mt::ScriptCommandRecord* stream = nullptr;
    int32_t scriptId = 0;
};

inline constexpr int32_t kScenarioModeNone = 20;
inline constexpr int32_t kScenarioModeDemo = 1;
inline constexpr int32_t kScenarioModeDialogue = 2;

class ScenarioExecutor {
public:
    // Created on first use.
    static ScenarioExecutor* Instance();
    virtual ~ScenarioExecutor() = default;
    ScenarioExecutor(const ScenarioExecutor&) = delete;
    ScenarioExecutor& operator=(const ScenarioExecutor&) = delete;

    // One step; true while the run goes on, false once the end state has run.
    bool Step(const ScenarioRequest& request);
    // The running script's stage package, null when idle.
    const char* GetScriptName() const { return name_; }
    // True in the result of the step that started the engine, until the next step.
    bool HasStarted() const { return started_ != 0; }
    int32_t GetMode() const { return mode_; }

private:
    ScenarioExecutor();

    using Test = bool (ScenarioExecutor::*)();
    using Entry = void (ScenarioExecutor::*)();
    struct State {
        Entry entry = nullptr;
        struct Transition {
            Test test = nullptr;
            const State* target = nullptr;
        } transitions[3];
    };

    bool BeginRequest();
    bool Always() { return true; }
    bool IsDataReady();
    bool HasDataFailed();
    bool StartScript();
    bool StepScript();
    void EndScript();
    bool BindMode(int32_t mode);
    void Unbind();

    uint8_t started_ = 0;
    const char* name_ = nullptr;
    int32_t mode_ = kScenarioModeNone;
    int32_t number_ = 0;
    uint8_t ended_ = 0;
    bool (*start_)(int32_t number) = nullptr;
    bool (*step_)(int32_t number) = nullptr;
    void (*end_)() = nullptr;
    const State* current_ = nullptr;
    State states_[6];
    ScriptTableEntry published_[2];  // the run's entry and the end of the table
    ScriptTableEntry* publishedAt_ = nullptr;
    int32_t constant_ = 2;
};

// Deletes it; the next Instance makes a new one.
void DestroyScenarioExecutor();

// The request of the latest step (one global record).
const ScenarioRequest& GetScenarioRequestRecord();
// The publication globals of story demos and dialogue events: null, or the address of the executor's pointer to
// its published script table. A start clears both and sets the one of its mode; the end of a run leaves them.
ScriptTableEntry** GetSDemoScriptData();
ScriptTableEntry** GetDlgEvScriptData();

}  // namespace rask::mt

// The first message line (types 0 to 4) among the first 127 records of the published dialogue script `scriptId`;
// null when that script is not published or has none before its end record.
const vela::mt::ScriptCommandRecord* FindFirstDlgEvMessage(int32_t scriptId);

namespace rask::mt {

}  // namespace rask::mt
