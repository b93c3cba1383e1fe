// Stand-in: there is no BGM table, so every robot has the empty title.
#include "music/unit_bgm_title.h"

const char* GetUnitBgmTitle(const vela::mt::Coordinator*) { return ""; }
