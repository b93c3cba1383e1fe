// The executor of scenario demos and dialogue events.
#pragma once

namespace rask::mt {

class ScenarioExecutor {
public:
    // Created on first use.
    static ScenarioExecutor* Instance();
    virtual ~ScenarioExecutor() = default;
};

// Deletes it; the next Instance makes a new one.
void DestroyScenarioExecutor();

}  // namespace rask::mt
