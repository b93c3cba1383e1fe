// Stand-in: no battle archive registers animation resources yet, so none is ever mapped.
#include "battleanim/anim_resources.h"

int ReleaseAnimResource(int, int) { return 255; }

void ReleaseAllAnimResources() {}
