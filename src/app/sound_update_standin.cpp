// Stand-in until the sound manager exists: there are no sound commands to run yet.
#include "app/sound_update.h"

void UpdateSound() {}
