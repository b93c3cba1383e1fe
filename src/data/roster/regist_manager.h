// The registration manager: carries out the director's roster requests by kind.
#pragma once
#include "data/director/director_of_coordinator.h"

namespace vela::mt {

class RegistManager {
public:
    static RegistManager* Instance();
    static void DestroyInstance();
    virtual ~RegistManager() = default;

    // Runs the request on the unit; true when it succeeded. Complete runs the completion step after success,
    // Finish the request's own finishing step.
    bool Run(const UnitRequest& request, Coordinator* unit, DirectorOfCoordinator* director,
             ContainerOfCoordinator* container);
    void Complete(const UnitRequest& request);
    void Finish(const UnitRequest& request);
};

}  // namespace vela::mt
