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
    std::vector<std::pair<KZT_UITask*, std::string>> titles;
    int takeOffCursorClears = 0;
    std::vector<std::pair<KZT_UITask*, std::string>> keyHelps;
    std::vector<std::pair<KZT_UITask*, uint32_t>> flags;
};
UnitListControl& UnitLists();
void ResetUnitLists();

}  // namespace standin
