// The simplified battle display: a calculated battle played on the darkened map instead of the battle animation. It
// steps through the action records the battle calculation wrote, one after the other: a caption phase, then every
// participant of the record (panel motion, captions, the number dealt, status indicators, HP and EN gauges sliding
// to their new values), until the last record has ended or the player holds Cancel. It only shows: the battle
// execution applies the results afterwards.
//
// The map sequence creates the state when an attack is shown on the map, runs UpdateEasyBattle once a frame until it
// returns 1 and then calls EndEasyBattle. One display at a time; main thread only. The state, its steps and its
// drawing: battle/display/easy_battle_state.h.
#pragma once
#include <cstdint>

struct EasyBattleState;

// Allocates the state and sets the first record up; false (no state, the failure told on standard error) when the
// allocation failed.
bool CreateEasyBattleState();
EasyBattleState* GetEasyBattleState();
// One frame; 1 when there is no state or the display has finished, else 0.
int32_t UpdateEasyBattle();
// The map sequence's end of the display: the fade stopped, the battle marks and the records cleared, the state freed.
void EndEasyBattle();
// The soft reset's release: the records cleared and the state freed; the fade and the squads are left alone.
void ReleaseEasyBattle();
