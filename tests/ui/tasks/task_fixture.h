// Scripted tasks and a fixture for the task framework's tests: a fresh node pool and empty managers, the 2D layer
// given an empty shader set (the managers reset the shaders around every walk), and a test class registered for
// the kinds the tests open.
#pragma once
#include "base/memory.h"
#include "draw2d/glib.h"
#include "draw2d/shader_set.h"
#include "ui/task_factory.h"
#include "ui/task_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace uitasktest {

// What the scripted tasks did, in order ("B update", "B close", "B delete", "A message 1 1 3", ...).
inline std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

// A task that returns the results scripted for it, one per update while its input is on (0 once they run out),
// and logs its calls.
class ScriptedTask : public KZT_UITask_Wnd {
public:
    ~ScriptedTask() override { Events().push_back(name + " delete"); }
    int Open(void*, const KZT_TagCoordSet* source) override {
        if (source != nullptr) link = *source;
        return 0;
    }
    int Update(int) override {
        if ((stateFlags & kTaskInputOff) != 0) return 0;  // switched off: waits without acting
        Events().push_back(name + " update");
        if (results.empty()) return 0;
        const int result = results.front();
        results.erase(results.begin());
        return result;
    }
    void Close(int) override { Events().push_back(name + " close"); }
    int OnMessage(int message, int operation, void* value) override {
        Events().push_back(name + " message " + std::to_string(message) + " " + std::to_string(operation) + " " +
                           std::to_string(reinterpret_cast<uintptr_t>(value) & 0xFFFFu));
        return KZT_UITask::OnMessage(message, operation, value);
    }

    std::string name = "?";
    std::vector<int> results;
};

inline constexpr int kScriptedKind = 2;

class TaskFixture : public testing::Test {
protected:
    void SetUp() override {
        savedShaders_ = GetGLib()->shaders;
        GetGLib()->shaders = &emptyShaders_;
        RegisterUITaskClass<ScriptedTask>(kScriptedKind);
        InitUITaskSystem();
        Events().clear();
    }
    void TearDown() override {
        CloseAllUITasks();
        GetBattleTaskMng().CloseAll();
        manager.CloseAll();
        ResetUITaskKind(kScriptedKind);
        GetGLib()->shaders = savedShaders_;
    }

    ScriptedTask* Open(const std::string& name, std::vector<int> results = {}, KZT_UITask* parent = nullptr) {
        auto* task = static_cast<ScriptedTask*>(OpenUITask(manager, kScriptedKind, nullptr, nullptr));
        if (task == nullptr) return nullptr;
        task->name = name;
        task->results = std::move(results);
        task->parent = parent;
        return task;
    }
    // One frame of the fixture's own manager.
    int Step() { return manager.Update(); }

    KZT_UI_TaskMng manager;

private:
    ShaderSet emptyShaders_;
    ShaderSet* savedShaders_ = nullptr;
};

}  // namespace uitasktest
