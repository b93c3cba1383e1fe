// The skin's draw programs of the game screens that show units and squads: HP and EN gauges, terrain ranks, movement,
// pilot portrait, map icon, squad badge, fixed scales and spirit icons. Each reads a unit or a squad from the
// DrawParam's user data (flag bit 31 or 30; see draw2d/skin/skin_programs.h) or takes plain values the way the
// generic programs do. They read units, squads, rule values, map icons, scenario flags and pilot portraits, so they
// live here rather than in the 2D layer, which keeps the table.
#pragma once

// Puts the programs in their slots of the skin's program table (12, 13, 15, 16, 18, 19, 21, 25, 32). The game's
// start-up calls it before the UI layer loads its skins.
void RegisterUnitSkinPrograms();
