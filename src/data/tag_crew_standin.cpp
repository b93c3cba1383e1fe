// Stand-in: the end-of-action update of a squad's action bits does nothing yet.
#include "data/tag_crew.h"

void UpdateTagActionBits(rask::mt::TagDun*) {}
