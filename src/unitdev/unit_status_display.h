// The unit status display (the ability screen of a unit over a unit list), as the UI windows open and step it.
#pragma once
#include <cstdint>

class CoordinatorListMng;
namespace vela::mt {
class Coordinator;
}

// -1 (nothing opened) for a null unit; otherwise starts the display on the unit over the list and returns its first
// result. Flags: the given ones, plus 2 with `extraFlag`, 16 with `flag16`, 1 without a list.
int OpenUnitStatusDisplay(int mode, CoordinatorListMng* list, vela::mt::Coordinator* unit, int32_t flags,
                          bool extraFlag, bool flag16);
// One frame: -1 while the display runs, else its result (a list position of 0 or more when a unit was chosen).
int StepUnitStatusDisplay();
