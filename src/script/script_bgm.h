// BGM requests of the event layer.
#pragma once

// Track -1: the stage's map BGM, -2: 121, -3: 122, -4: the override or the map BGM; group -5: the current group;
// mode 2 only records the request.
int RequestScriptBgm(int track, int group, int mode);
