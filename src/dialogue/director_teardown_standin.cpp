// Stand-in: the dialogue layer keeps nothing that the director's teardown must drop.
#include "dialogue/director_teardown.h"

void OnDirectorTeardown() {}
