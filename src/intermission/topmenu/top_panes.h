// The pane tables of the top scene's windows and the figures its header shows.
#pragma once
#include "intermission/scenekit/scene_window_set.h"

#include <cstdint>

// Fills the four pane tables (entry 0 null, the unused entries the no-op pane).
void BuildImTopPaneTables();
PaneTable ImTopMenuPanes();
PaneTable ImTopSystemPanes();
PaneTable ImTopFactoryPanes();
PaneTable ImTopEmptyPanes();

// The money shown: the total in the final stage, else the money capped at 99999999.
int32_t ImTopMoneyShown(int32_t money, int32_t total, bool finalStage);
// The playthrough badge's number: the count, plus 1 unless the current scenario's kind is 5 (drawn above 1).
int32_t ImTopPlaythroughBadge(int32_t playthroughCount, int32_t scenarioKind);
// Item 15's label, one of three by background mode.
int32_t ImTopItem15Label(int32_t backgroundMode);
