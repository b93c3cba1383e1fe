-- Stage 003a: the second scenario of the demo campaign, after the intermission, and its last map. Its start fades in
-- and opens with a short talk; its map comes up with two enemy squads, and the player prepares the sortie of the
-- hero's, the gunner's and the Shift's squads (formed again out of the army's squads); then the player phase starts.
-- Destroying both raiders wins the map: a closing talk, the map clear and the way back to the title, where the
-- demo ends. The hero's squad shot down ends the game.

function EventCheck_StageStart()
  return 1
end

-- The map comes up when the map starts (event_003), once: a save made during its sortie preparation goes on from
-- the registered sortie function, not from the map's set-up again.
function EventCheck_MapStart()
  return SC_EVENT_START(3)
end

-- Nothing happens at these moments on this stage.
function EventCheck_PPStart() return nil end
function EventCheck_EPStart() return nil end
function EventCheck_CmdJustAfter() return nil end
function EventCheck_StageClear() return nil end
function EventCheck_BtlBefore() return nil end
function EventCheck_BtlAfter() return nil end

-- The win: no enemy squad (side 4) left in play after an action, the player's or the computer's, ends the stage
-- (event 10), once.
function EventCheck_ActionEnd()
  if SC_STABLE_GET_TAG_NUM(5, 4) == 0 then
    return SC_EVENT_START(10)
  end
  return nil
end

-- The loss: the hero's squad shot down ends the game (event 11).
function EventCheck_BomBefore()
  if SC_BOMBEF_DESTROY_CHK(0, HERO) == 1 then
    return SC_EVENT_START(11)
  end
  return nil
end

function event_011()
  SC_PROCESS_GAME_OVER()
end

-- The stage won, the end of the demo's campaign: dawn's talk (map dialogue 2), the map clear (its squads dissolved),
-- then the stage ends to the title (kind 2), where a save of either map can be loaded again.
function event_010()
  SC_MESS_B(2, 1)
  SC_PROCESS_GAME_CLEAR(1)
  SC_PROCESS_STAGE_CLEAR(2)
end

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

-- The map set up hidden and faded in over the player's corner; the two squads formed and two night raiders placed;
-- then the sortie preparation, registered to run again when a save made during it is loaded. Packed cells are
-- x * 65536 + y.
function event_003()
  SC_GMMAP_INIT(1)
  SC_GMMAP_COLOR_SET(160, 170, 255)
  SC_GMMAP_FADE_IN_B(4 * 65536 + 14, 7)
  SC_GMMAP_DISP_CURSOR(1)
  SC_GMMAP_ZOOM_SET(4, 0)
  SC_PLAYER_ENTRY(ENTRY_TBL)
  SC_ENEMY_SCRAMBLE(ENEMY_TBL)
  SC_GO_READY_FUNC_START("sortie_003")
  sortie_003()
end

-- The sortie preparation: the player chooses the squads that launch and where; the stage goes on once they are on
-- the map.
function sortie_003()
  SC_GO_READY_B(SORTIE_TBL)
  SC_LFLAG_SET(30)
  SC_GMMAP_DISP_CURSOR(1)
end

-- Tables are flat sequences written out in one constructor. A condition pair -1, -1 always holds.

-- The hero forms squad N_01 with his Vanguard again, the gunner squad N_03 with his Bulwark, the Shift squad N_04
-- in its first form (each out of the army's squad it was in). Per record: kind, eight condition pairs, the
-- after-entry flag and its value, then the kind's values.
ENTRY_TBL = {"100", 0, 3, 0,
  "TEAM_EDIT", -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, 0, "N_01", "RB_FIRST", HERO,
  "TEAM_EDIT", -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, 0, "N_03", "RB_FIXED", "PL_GUNNER",
  "TEAM_EDIT", -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, 0, "N_04", "RB_SHIFT_A", "PL_SHIFT"}

-- The start positions of the sortie, on land in the player's corner above the sea (rows 13 on): (4, 11) twice (the
-- second moves to the nearest free cell), (3, 12) once the first stage's bridge road was taken (game flag 31), and
-- (5, 12) on any road (flag 1200, beyond the game flags, always holds). Per position: one unused value, game flag
-- (-1 none) and its required value, x, y, map mode. params: position count, placement value, layer mode, Will operation 1 (add) and value 10,
-- SP operation 3 (to the maximum) and value.
SORTIE_TBL = {"100",
  pos_tbl = {4,
    0, -1, -1, 4, 11, -1,
    0, -1, -1, 4, 11, -1,
    0, 31, 1, 3, 12, -1,
    0, 1200, 0, 5, 12, -1},
  params = {4, 0, 0, 1, 10, 3, 0}}

-- The stage's operation: its objective shown when the sortie's operation item asks.
OPERATE_TBL = {"100",
  str_tbl = {"Hold the corner until dawn", "Defeat every enemy"},
  id_tbl = {0, 1, 0, 255, 255, 255, 255, 255, 1, 1}}

-- Two night raiders on side 4. Per record: squad number, side, robot word, x, y, layer mode, map mode, group value,
-- robot, linked robot, upgrade level, robot level, pilot, pilot level, kill bonus, four robot event values, four
-- parts, robot event bit, robot mode, group event bit.
ENEMY_TBL = {"100", 2, 0,
  0, 4, 0, 16, 5, 0, -1, 0, "RB_RAIDER", "", 0, 2, "PL_RAIDER", 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
  1, 4, 0, 19, 8, 0, -1, 0, "RB_RAIDER", "", 0, 2, "PL_RAIDER", 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}
