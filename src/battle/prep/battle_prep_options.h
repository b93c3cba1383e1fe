// The game setting the preparation state reads: the automatic support-defence option (when on, the support defender
// the rules rank best is selected for the player's defender too). No settings window offers it: it is off, and the
// player picks the support defender (docs/unspecified.md).
#pragma once

bool IsAutoSupportDefenceOn();
