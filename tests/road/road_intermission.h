// The stretches of the road after the first map's clear, each driven by keys only and each starting where the one
// before ends: the intermission from its top menu to the second scenario, the second map to its clear and the title,
// and the load of a map save from the title. A step that fails records a fatal test failure; the caller checks
// `testing::Test::HasFatalFailure()` before it goes on.
#pragma once
#include "road/road_game.h"

#include <string>
#include <vector>

namespace road {

// From the intermission's top menu, the cursor on any item: the hero's robot upgraded two HP levels (unit
// development), the factory's first product bought with chips (the shop), the robot encyclopedia opened from the
// system menu's library and the entry at its cursor read, a save into the slot `saveFolder` ("SLOT03") as a new save;
// then "Next Scenario" into the second scenario's map loop.
void PlayIntermission(RoadGames& games, const std::string& saveFolder);
// The second scenario from its map loop: its opening talk read on, the sortie of its three squads, up to its first
// player phase against the two raiders.
void PlaySecondMap(RoadGames& games);
// The second map from its first player phase to the title's menu: each turn the gunner and then the hero go next to
// the raider each reaches and fire (or close in and wait), until none is left; dawn's closing talk read line by line;
// the map's clear ending the demo's last stage through the soft reset to the title, no intermission after it.
void PlaySecondMapToTitle(RoadGames& games);
// From the map's player control, the cursor on a free cell: the map menu's Quick Save into the slot `folder` as a new
// save, its notice closed, back to player control. The probe of the map as it was saved.
Probe QuickSave(RoadGames& games, const std::string& folder);
// From the title's menu: its Load item (the menu's second), the slot `folder` chosen and loaded, up to the map loop
// (a map save) or the intermission's top scene (a save made there).
void LoadFromTitle(RoadGames& games, const std::string& folder);
// From the title's menu: its Load item, the slot `folder` loaded, the map as `saved` shows it restored (its turn, its
// squads on their cells, its lead's pilot and robot by name), and input working after it: the cursor moves onto the
// first player squad, its menu opens, and it moves to a free cell beside it (east when free) and waits.
void LoadAndPlayOn(RoadGames& games, const std::string& folder, const Probe& saved);
// The map as the probe showed it when the player last had it before a save into the slot `folder` was written, out of
// the road's trace; an empty probe when the trace holds no such save.
Probe MapAtSave(const std::vector<std::string>& trace, const std::string& folder);
// The road on from the second scenario's map loop: the second map played to its clear and the title
// (PlaySecondMap, PlaySecondMapToTitle), then the title's load of the first map's save in the slot `firstMapSaveFolder`,
// which `firstMapProbe` shows as it was saved (MapAtSave), played on.
void PlaySecondMapToClearAndLoad(RoadGames& games, const std::string& firstMapSaveFolder, const Probe& firstMapProbe);

}  // namespace road
