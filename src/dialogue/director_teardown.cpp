// The message layer keeps nothing that belongs to the director of units: its singletons go with each scene
// (DestroyMessageLayer), so the director's teardown has nothing to drop here.
#include "data/providers/director_teardown.h"

void OnDirectorTeardown() {}
