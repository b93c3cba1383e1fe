// The map windows' world for the unit command windows: the task system reset with the free cursor, the scripted
// services for the cues, and the queries the command window tests share.
#pragma once
#include <vector>

#include "app/flow/main_sequence_wiring.h"
#include "map/windows/map_window_world.h"
#include "support/scripted_services.h"
#include "ui/task_manager.h"

namespace mapwindowtest {

class CommandWindowWorld : public MapWindowWorld {
protected:
    void SetUp() override {
        MapWindowWorld::SetUp();
        ResetUITasks();
        testsupport::InstallScriptedServices();
    }
    void TearDown() override {
        SetMainSequenceServices(DefaultMainSequenceServices());
        MapWindowWorld::TearDown();
    }

    // The cues played since the last call.
    static std::vector<int> Cues() {
        std::vector<int> cues;
        for (const auto& [bank, cue] : testsupport::Scripted().soundEffects) cues.push_back(cue);
        testsupport::Scripted().soundEffects.clear();
        return cues;
    }
    static KZT_UITask* Root() { return GetMapTaskMng().FindTaskByKind(kFreeCursorTask); }
    static bool Listed(const KZT_UITask* task) { return GetMapTaskMng().IsListed(task); }
};

}  // namespace mapwindowtest
