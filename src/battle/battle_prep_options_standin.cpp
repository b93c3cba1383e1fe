// Stand-in: the map settings (and their system window) are not built. The automatic support-defence option is off
// unless a test turns it on.
#include "battle/battle_prep_options.h"
#include "battle/battle_prep_options_standin.h"

namespace {
bool g_autoSupportDefence = false;
}  // namespace

bool IsAutoSupportDefenceOn() { return g_autoSupportDefence; }

void standin::SetAutoSupportDefence(bool on) { g_autoSupportDefence = on; }
