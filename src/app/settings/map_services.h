// What the map phase uses of the application core beyond the sound manager and the progress data: the unit-move
// speed option, the map cursor and grid options and the battle BGM.
#pragma once
#include <cstdint>

// The unit-move speed option: 0, 1 or 2.
uint8_t GetUnitMoveSpeedOption();
// The map settings' cursor move style (0 moves along the screen, 1 along the map's axes) and cursor move (0 scrolls
// the camera over eight frames, 1 jumps in one).
uint8_t GetCursorMoveStyleOption();
uint8_t GetCursorMoveOption();
// The map settings' piece display: 0 normal, 1 by side, 2 by zoom.
uint8_t GetPieceDisplayOption();
// The map settings' grid option: 1 draws the cell grid over the map.
uint8_t GetMapGridOption();
// The map-overlay option byte: on (1) from the start; while it is 0 the map's draw frame leaves out the status icons
// over the squads. The map-weapon sequence turns it off while its animation plays and puts it back after.
uint8_t GetMapOverlayOption();
void SetMapOverlayOption(uint8_t value);
// The quick-action options of the map ("Map_Action"), as the quick-command settings keep them: one for a cursor on a
// unit (0 none, 1 to 3 a command) and one for an empty cell (0 none, 1 to 4; the map has a command for 1 to 3).
uint8_t GetMapActionOption(bool onUnit);
// Chooses and requests the battle BGM for the attacker and defender of the battle being prepared.
void RequestBattleBgm();
