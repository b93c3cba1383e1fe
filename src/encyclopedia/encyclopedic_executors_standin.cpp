// Stand-in: the control executor exists and holds only the bytes the broadcasts set; it runs no link.
#include "encyclopedia/encyclopedic_executors.h"

#include "data/heap_singleton.h"

ControlEncyclopedicExe* ControlEncyclopedicExe::Instance() { return HeapSingleton<ControlEncyclopedicExe>::Get(); }
void ControlEncyclopedicExe::DestroyInstance() { HeapSingleton<ControlEncyclopedicExe>::Destroy(); }
