// What the pools' set-up and relinking ask of the other parts of battle animation.
#pragma once

// The robots' move targets.
void ResetRobotMoveTable();
// The sprite adjusters that animation layers name: 0 to 2 none, 3 to 7 the sheet-row, scroll and caption adjusters.
void FillSpriteAdjusters();
// The screen fade and caption values of the battle text pass.
void ZeroBattleFadeValues();
