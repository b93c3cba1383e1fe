// The game setting the preparation state reads: the automatic support-defence option of the map settings (when on,
// the support defender the rules rank best is selected for the player's defender too).
#pragma once

bool IsAutoSupportDefenceOn();
