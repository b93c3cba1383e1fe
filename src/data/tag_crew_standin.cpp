// Stand-in: no squad acts on a map yet, so there are no action bits to update.
#include "data/tag_crew.h"

void UpdateTagActionBits(rask::mt::TagDun*) {}
