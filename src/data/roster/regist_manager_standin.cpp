// Stand-in: no request handlers yet; every request succeeds having done nothing.
#include "data/roster/regist_manager.h"

namespace vela::mt {

namespace {
RegistManager* g_registManager = nullptr;
}

RegistManager* RegistManager::Instance() {
    if (g_registManager == nullptr) g_registManager = new RegistManager();
    return g_registManager;
}

void RegistManager::DestroyInstance() {
    delete g_registManager;
    g_registManager = nullptr;
}

bool RegistManager::Run(const UnitRequest&, Coordinator*, DirectorOfCoordinator*, ContainerOfCoordinator*) {
    return true;
}

void RegistManager::Complete(const UnitRequest&) {}

void RegistManager::Finish(const UnitRequest&) {}

}  // namespace vela::mt
