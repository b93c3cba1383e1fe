-- Stage 003a: the second scenario of the demo campaign, after the intermission. Its start fades in and opens with a
-- short talk; its map comes up with the hero's squad from the first scenario and two enemy squads; then the player
-- phase starts.

function EventCheck_StageStart()
  return 1
end

-- The map comes up when the map starts (event_003).
function EventCheck_MapStart()
  return 3
end

-- Nothing else happens on this stage yet.
function EventCheck_PPStart() return nil end
function EventCheck_EPStart() return nil end
function EventCheck_CmdJustAfter() return nil end
function EventCheck_ActionEnd() return nil end
function EventCheck_StageClear() return nil end
function EventCheck_BtlBefore() return nil end
function EventCheck_BtlAfter() return nil end
function EventCheck_BomBefore() return nil end

-- The opening: the stage and its map start, the screen fades in from black, the night's music and the talk of map
-- dialogue 1.
function event_001()
  SC_PROCESS_STAGE_START()
  SC_PROCESS_MAP_START()
  SC_FADE_START(1, 0, 30, 0)
  SC_WAIT_B(10)
  SC_SOUND_BGM_REQ(BGM_002)
  SC_MESS_B(1, 1)
end

-- The map set up hidden and faded in over the player's corner; the hero's squad (formed again, as the intermission
-- leaves the roster without squads) and two night raiders are placed. Packed cells are x * 65536 + y.
function event_003()
  SC_GMMAP_INIT(1)
  SC_GMMAP_COLOR_SET(160, 170, 255)
  SC_GMMAP_FADE_IN_B(4 * 65536 + 14, 7)
  SC_GMMAP_DISP_CURSOR(1)
  SC_GMMAP_ZOOM_SET(4, 0)
  SC_PLAYER_ENTRY(ENTRY_TBL)
  SC_PLAYER_SCRAMBLE(PLAYER_TBL)
  SC_ENEMY_SCRAMBLE(ENEMY_TBL)
  SC_LFLAG_SET(30)
  SC_GMMAP_DISP_CURSOR(1)
end

-- Tables are flat sequences written out in one constructor. A condition pair -1, -1 always holds.

-- The hero forms squad N_01 with his Vanguard again. Per record: kind, eight condition pairs, the after-entry flag
-- and its value, then the kind's values.
ENTRY_TBL = {"100", 0, 1, 0,
  "TEAM_EDIT", -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, 0, "N_01", "RB_FIRST", "PL_FIRST"}

-- Squad N_01 in the player's corner. Per record: eight condition pairs, squad slot, x, y, layer mode, map mode, Will
-- operation and value, SP operation and value, no sortie bonus, keep status.
PLAYER_TBL = {"100", 1, 0,
  -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, "N_01", 4, 14, 0, -1, 5, 0, 4, 0, 0, 0}

-- Two night raiders on side 4. Per record: squad number, side, robot word, x, y, layer mode, map mode, group value,
-- robot, linked robot, upgrade level, robot level, pilot, pilot level, kill bonus, four robot event values, four
-- parts, robot event bit, robot mode, group event bit.
ENEMY_TBL = {"100", 2, 0,
  0, 4, 0, 16, 5, 0, -1, 0, "RB_FIRST", "", 0, 2, "PL_RAIDER", 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
  1, 4, 0, 19, 8, 0, -1, 0, "RB_FIRST", "", 0, 2, "PL_RAIDER", 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}
