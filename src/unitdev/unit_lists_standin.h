// Test control of the unit-list stand-in.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class KZT_UITask;

namespace standin {

struct UnitListControl {
    int reloads = 0;
    KZT_UITask* lastReloaded = nullptr;
    std::vector<std::pair<KZT_UITask*, KZT_UITask*>> links;
};
UnitListControl& UnitLists();
void ResetUnitLists();

}  // namespace standin
