// Stand-in: the two executors exist and hold nothing; no encyclopedia page runs.
#include "encyclopedia/encyclopedic_executors.h"

#include "data/heap_singleton.h"

ControlEncyclopedicExe* ControlEncyclopedicExe::Instance() { return HeapSingleton<ControlEncyclopedicExe>::Get(); }
void ControlEncyclopedicExe::DestroyInstance() { HeapSingleton<ControlEncyclopedicExe>::Destroy(); }
PilotEncyclopedicExe* PilotEncyclopedicExe::Instance() { return HeapSingleton<PilotEncyclopedicExe>::Get(); }
void PilotEncyclopedicExe::DestroyInstance() { HeapSingleton<PilotEncyclopedicExe>::Destroy(); }
