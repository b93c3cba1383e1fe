// The name entry of command 48 belongs to the menus' layer, which opens none during a scene: it starts nothing and
// is done at once.
#include "dialogue/engine/scene_services.h"

void StartEventNameEntry(int32_t) {}
bool IsEventNameEntryDone() { return true; }
