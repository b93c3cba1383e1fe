// The factory shop's take-off mode: set while the shop sends the player to the parts scene to take off a part it
// is about to sell; the parts scene then leaves bonus copies out of its holder lists.
#pragma once

bool IsShopTakeOffMode();
