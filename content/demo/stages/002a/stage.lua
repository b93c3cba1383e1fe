-- Stage 002a: the event checks and events of the demo stage.

function EventCheck_StageStart()
  return 1
end

-- The map comes up when the map starts (event_003), once: a save made during its sortie preparation goes on from
-- the registered sortie function, not from the map's set-up again.
function EventCheck_MapStart()
  return SC_EVENT_START(3)
end

-- The second player phase waits a moment, once; the third stages the scene at the gate, once; the fourth sends the
-- hero forward and the raider away, once; the fifth has the hero and the carrier's pilot talk (event_012), once.
function EventCheck_PPStart()
  if SC_TURN_GET() == 1 then
    return SC_EVENT_START(2)
  end
  if SC_TURN_GET() == 2 then
    return SC_EVENT_START(5)
  end
  if SC_TURN_GET() == 3 then
    return SC_EVENT_START(6)
  end
  if SC_TURN_GET() == 4 then
    return SC_EVENT_START(12)
  end
  return nil
end

-- Nothing happens at these moments on this stage.
function EventCheck_EPStart() return nil end
function EventCheck_CmdJustAfter() return nil end
function EventCheck_StageClear() return nil end

-- The win: once the reinforcements have come, no enemy squad (side 4) left in play ends the stage (event 10), after
-- any action or when the raider's withdrawal (event 6) leaves none. After the hero's persuasion (which readies event
-- 8) the action's end starts that event.
function AllEnemiesDefeated()
  return SC_LFLAG_GET(23) == 1 and SC_STABLE_GET_TAG_NUM(5, 4) == 0
end

function EventCheck_ActionEnd()
  if AllEnemiesDefeated() then
    return SC_EVENT_START(10)
  end
  if SC_EVENT_IS_OK_START(8) == 1 then
    return SC_EVENT_START(8)
  end
  return nil
end

-- The first fight between the hero and the raider chooses the stage's battle message (its number in work value 2);
-- the message entry marks itself shown, so it is chosen once.
function EventCheck_BtlBefore()
  if SC_BTLBEF_CHK_BTLMESS() == 1 then
    SC_LWORK_SET(2, SC_BTLBEF_GET_BTLMESS_MESS_NO())
  end
  return nil
end

-- A hit of the raider on the hero is remembered (local flag 21).
function EventCheck_BtlAfter()
  if SC_BTLAFT_IS_JOIN_ID("PL_RAIDER", "RB_RAIDER") == 1 and SC_BTLAFT_HIT_CHK(0, "PL_RAIDER", 0, HERO) > 0 then
    SC_LFLAG_SET(21)
  end
  return nil
end

-- The loss: the hero's squad shot down ends the game (event 11). A raider's squad shot down: the gate is open
-- (local flag 22, event 7).
function EventCheck_BomBefore()
  if SC_BOMBEF_DESTROY_CHK(0, HERO) == 1 then
    return SC_EVENT_START(11)
  end
  if SC_BOMBEF_DESTROY_CHK(0, "PL_RAIDER") == 1 then
    return SC_EVENT_START(7)
  end
  return nil
end

function event_011()
  SC_PROCESS_GAME_OVER()
end

function event_007()
  SC_LFLAG_SET(22)
end

-- The battle messages. Per entry: number, eight condition pairs, the game flag to set and its value, first pilot and
-- robot, second pilot and robot, an event that must not have started and one that must have.
BTLMESS_TBL = {"100",
  0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0,
    HERO, "RB_FIRST", "PL_RAIDER", "RB_RAIDER", -1, -1}

-- The opening: the stage's prologue (its "plg" entry over the pictures of prologue 1; "Start" skips it), then the
-- stage and its map start (the repeat point taken, the first turn counted, the persuasion table read), the screen
-- fades in from black and holds a moment, then the map's music, a short map dialogue and the talk before the fight
-- (map dialogue 4), whose choice of road sets game flag 30 or 31.
function event_001()
  SC_PROLOGUE_B(1)
  SC_PROCESS_STAGE_START()
  SC_PROCESS_MAP_START()
  SC_FADE_START(1, 0, 30, 0)
  SC_WAIT_B(10)
  SC_SOUND_BGM_REQ(BGM_001)
  SC_SOUND_SE_REQ(SE_0003)
  SC_MESS_B(1, 1)
  SC_MESS_B(4, 1)
end

-- A short talk on the map (map dialogue 3), the cursor left shown.
function event_012()
  SC_MESS_B(3, 2)
end

function event_002()
  SC_WAIT_B(30)
end

-- The map set up hidden and faded in from black over the player's corner, the camera scrolled and zoomed out, and
-- the area kept in work value 0 revealed as a spiral; the player's force joins, then the sortie preparation,
-- registered to run again when a save made during it is loaded. Packed cells are x * 65536 + y.
function event_003()
  SC_GMMAP_INIT(1)
  SC_GMMAP_COLOR_SET(255, 255, 255)
  SC_GMMAP_FADE_IN_B(3 * 65536 + 12, 7)
  SC_GMMAP_DISP_CURSOR(1)
  SC_GMMAP_SCROLL_B(12 * 65536 + 8)
  SC_GMMAP_ZOOM_SET(4, 0)
  SC_GMMAP_AREA_DISP_START_B(0, 5, 2, 16, 10)
  SC_GMMAP_WAIT_B()
  SC_PLAYER_ENTRY(ENTRY_TBL)
  SC_GO_READY_FUNC_START("sortie_002")
  sortie_002()
end

-- The sortie preparation: the player chooses the squads that launch and where; once they are on the map the camera
-- zooms out again as the map's set-up left it, the enemy squads are placed and appear, the stage's gifts are handed
-- out, and the cursor, hidden while they appear, is shown again.
function sortie_002()
  SC_GO_READY_B(SORTIE_TBL)
  SC_GMMAP_ZOOM_SET(4, 0)
  SC_ENEMY_SCRAMBLE(ENEMY_TBL)
  SC_GIFT_EXEC_B(GIFT_TBL)
  SC_LFLAG_SET(20)
  SC_GMMAP_DISP_CURSOR(1)
end

-- The scene at the gate: its music, the map changed (set up again) over the player's corner and faded in, the camera
-- scrolled to the raider's cell and zoomed in, the gate's area (work value 1, cells (17, 5) to (19, 7)) revealed as a spiral, the ground shaking and
-- settling, the hero's spirit shown on his squad, and the date caption; then the reinforcements come in (local flag
-- 23).
function event_005()
  SC_SOUND_BGM_REQ(BGM_002)
  SC_GMMAP_CHANGE(1, 3 * 65536 + 12)
  SC_GMMAP_FADE_IN_B(3 * 65536 + 12, 4)
  SC_GMMAP_SCROLL_B(18 * 65536 + 6)
  SC_GMMAP_ZOOM_SET(7, 0)
  SC_LWORK_SET_RECT(1, 17 * 65536 + 5, 19 * 65536 + 7)
  SC_GMMAP_AREA_DISP_START_B(1, 9, 2, 16, 10)
  SC_GMMAP_WAIT_B()
  SC_EARTHQUAKE_START(1, 30)
  SC_WAIT_B(30)
  SC_EARTHQUAKE_STOP(30)
  SC_EARTHQUAKE_WAIT_B()
  SC_UNIT_SP_EFFECT_B(0, HERO, 5)
  SC_DATE_DISP_B()
  SC_ENEMY_SCRAMBLE(REINFORCE_TBL)
  SC_LFLAG_SET(23)
end

-- The reinforcements of the third turn: one more raider on (11, 8), laid out as ENEMY_TBL.
REINFORCE_TBL = {"100", 1, 0,
  4, 4, 0, 11, 8, 0, -1, 0, "RB_RAIDER", "", 0, 1, "PL_RAIDER", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}

-- Where the cursor shows a pilot who is not on the map (a voice over the radio): the cell above the hero's squad,
-- the cursor hidden. Per row: kind (3: any pilot), subject, position key kind (129: a pilot's squad) and key, usable
-- on the map, x and y offset, local flag condition (-1 always), cursor hidden, fast camera.
CURPOS_TBL = {"100",
  3, 0, 129, HERO, 0, 0, -1, -1, 1, 0}

-- Tables are flat sequences written out in one constructor. A condition pair -1, -1 always holds.

-- The player's force joins (entry set 0): the hero with his Vanguard, the lead (squad N_01); the gunner's Bulwark,
-- whose mortar is a map weapon, crewed by two: the gunner and, in its second seat, the loader (her entry right after
-- his, ride mode 2: the last member of the crew he heads; squad N_03); the Shift, whose pilot changes between the
-- three forms of its triple (all three join with him, the first is the current form; squad N_04). Per record: kind,
-- eight condition pairs, the after-entry flag and its value, then the kind's values.
ENTRY_TBL = {"100", 0, 9, 0,
  "NEW_ENTRY", -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, 0, "RB_FIRST", HERO, 0, 0, 0, 0, 0, 0, 50, 0, 0, 0,  -- a battle flag (part 50) in a slot
  "TEAM_EDIT", -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, 0, "N_01", "RB_FIRST", HERO,
  "NEW_ENTRY", -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, 0, "RB_FIXED", "PL_GUNNER", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
  "NEW_ENTRY", -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, 0, "RB_FIXED", "PL_LOADER", 0, 0, 0, 0, 0, 2, 0, 0, 0, 0,
  "TEAM_EDIT", -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, 0, "N_03", "RB_FIXED", "PL_GUNNER",
  "NEW_ENTRY", -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, 0, "RB_SHIFT_A", "PL_SHIFT", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
  "NEW_ENTRY", -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, 0, "RB_SHIFT_B", "PL_SHIFT", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
  "NEW_ENTRY", -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, 0, "RB_SHIFT_C", "PL_SHIFT", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
  "TEAM_EDIT", -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, 0, "N_04", "RB_SHIFT_A", "PL_SHIFT"}

-- The start positions of the sortie, in the player's corner, in the order the squads are chosen: (3, 12), (4, 10)
-- and (2, 10), on any road. Per position: one unused value, game flag (-1 none) and its required value, x, y, map
-- mode. params: position count, placement value, layer mode, Will operation 5 and SP operation 4 with their values.
SORTIE_TBL = {"100",
  pos_tbl = {3,
    0, -1, -1, 3, 12, -1,
    0, -1, -1, 4, 10, -1,
    0, -1, -1, 2, 10, -1},
  params = {3, 0, 0, 5, 0, 4, 0}}

-- The raider near the gate and three raiders on the road east of the player's corner, on (8, 12), (9, 9) and
-- (10, 11), all on side 4 (sides 0..3 are the player's group); the computer moves them. Per record: squad number, side,
-- robot word, x, y, layer mode, map mode, group value, robot, linked robot, upgrade level, robot level, pilot, pilot
-- level, kill bonus, four robot event values, four parts, robot event bit, robot mode, group event bit.
ENEMY_TBL = {"100", 4, 0,
  0, 4, 0, 18, 6, 0, -1, 0, "RB_RAIDER", "", 0, 1, "PL_RAIDER", 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
  1, 4, 0, 8, 12, 0, -1, 0, "RB_RAIDER", "", 0, 1, "PL_RAIDER", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
  2, 4, 0, 9, 9, 0, -1, 0, "RB_RAIDER", "", 0, 1, "PL_RAIDER", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
  3, 4, 0, 10, 11, 0, -1, 0, "RB_RAIDER", "", 0, 1, "PL_RAIDER", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}

-- What the stage hands out at its start, none of it listed in the gift window (so it is added at once): credits and
-- a part, whose gift also writes game flag 40, and more credits on the hard difficulty only. Per gift: eight
-- condition pairs, the flag to write and its value, difficulty, kind and its values, shown.
GIFT_TBL = {"100", 3,
  -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, "NONE", "MONEY", 500, 0,
  -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 40, 1, "NONE", "PARTS", 20, 1, 0,
  -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, "HARD", "MONEY", 1000, 0}

-- The stage's operations: 0 at the start (its first objective runs over two lines), 1 once the gate is reached.
-- The texts are the language's own (preset.lua). id_tbl: operation number, shown, three main objectives, three sub
-- objectives, final line, final line on beginner.
OPERATE_TBL = {"100",
  str_tbl = OPERATION_TEXTS,
  id_tbl = {0, 1, 0, 255, 255, 255, 255, 255, 2, 3,
            1, 1, 0, 1, 255, 255, 255, 255, 2, 3}}

-- The operation shown, with eight turns to go.
function event_004()
  SC_OPERATION_REST_TURN_SET(8)
  SC_OPERATION_START_B(0)
end

-- The raider falls back and the harbour comes in: the hero's squad walks two cells east to (5, 12), the camera going
-- to it first and following its walk (speed 16, wait 10, no effect, camera speed index 3), and turns toward the
-- raider; the camera goes to the raider, which withdraws from the map with its animation (kind 0) and leaves play
-- (removal mode 0). Then the carrier Harbour (entry set 1) joins as squad N_02 and is placed on (7, 10), and the
-- hero's squad, as a tag list, walks onto the carrier and boards it (mode 1: no camera), and launches again to the
-- nearest free cell clear of the carrier. When the raider was the last enemy, the stage is won.
function event_006()
  SC_TAG_MOVE_B(0, HERO, 5 * 65536 + 12, 16, 0, 10, -1, 3)
  SC_TAG_DIRECTION_TO_B(0, HERO, 18 * 65536 + 6, 3, 10)
  SC_TAG_ESCAPE_B(0, "PL_RAIDER", 3, 10, 0, 0)
  SC_PLAYER_ENTRY(CARRIER_ENTRY_TBL)
  SC_PLAYER_SCRAMBLE(CARRIER_TBL)
  local list = SC_TAGLIST_ASSIGN(0, HERO)
  SC_TAGLIST_BOARDING_B(list, 0, "PL_FIXED", 1, 0, 16, 0)
  SC_TAGLIST_DEPARTURE_B(list, 1, 0, 16, 0)
  SC_TAGLIST_CLEAR(list)
  if AllEnemiesDefeated() then
    event_010()
  end
end

-- The carrier joins with the pilot who keeps it and forms squad N_02 (entry set 1).
CARRIER_ENTRY_TBL = {"100", 1, 2, 0,
  "NEW_ENTRY", -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, 0, "RB_CARRIER", "PL_FIXED", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
  "TEAM_EDIT", -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, 0, "N_02", "RB_CARRIER", "PL_FIXED"}

-- The army is formed before the stage is cleared (entry set 2): the hero's Vanguard as squad G_01, the carrier
-- Harbour with the pilot who keeps it as G_02, the gunner's Bulwark as G_03, the Shift in its first form as G_04,
-- the stage's reward, a spare frame without pilot that joins now (never on this map), as G_05, and the cadet, who
-- joins now in his own robot, as G_06; the intermission's lists and scenes work on the army's units.
ARMY_ENTRY_TBL = {"100", 2, 8, 0,
  "TEAM_EDIT", -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, 0, "G_01", "RB_FIRST", HERO,
  "TEAM_EDIT", -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, 0, "G_02", "RB_CARRIER", "PL_FIXED",
  "TEAM_EDIT", -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, 0, "G_03", "RB_FIXED", "PL_GUNNER",
  "TEAM_EDIT", -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, 0, "G_04", "RB_SHIFT_A", "PL_SHIFT",
  "NEW_ENTRY", -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, 0, "RB_SPARE", -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
  "TEAM_EDIT", -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, 0, "G_05", "RB_SPARE", -1,
  "NEW_ENTRY", -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, 0, "RB_CADET", "PL_CADET", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
  "TEAM_EDIT", -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, 0, "G_06", "RB_CADET", "PL_CADET"}

-- The army formed: the carrier joins first when it has not yet (its entry set 1 not run).
function FormArmy()
  SC_CONDITIONAL_PLAYER_ENTRY(CARRIER_ENTRY_TBL)
  SC_PLAYER_ENTRY(ARMY_ENTRY_TBL)
end

-- Squad N_02 on (7, 10). Per record: eight condition pairs, squad slot, x, y, layer mode, map mode, Will operation
-- and value, SP operation and value, no sortie bonus, keep status.
CARRIER_TBL = {"100", 1, 0,
  -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, "N_02", 7, 10, 0, -1, 5, 0, 4, 0, 0, 0}

-- Who may talk whom round: the hero may persuade the raider while the raider's event 8 has not run and the gate's
-- event 7 has not either (the raider's squad not yet shot down). Per entry: event, game flag (-1 none) and its expected state, persuader pilot, target
-- pilot, an event that must not have started and one that must have (-1 none). Read when the map starts.
PERSUADE_TBL = {"100", 1,
  8, -1, 0, HERO, "PL_RAIDER", 7, -1}

-- A raider talked round (the hero's persuasion readies this event; the action's end starts it): their leader leaves
-- the field.
function event_008()
  SC_TAG_ESCAPE_B(0, "PL_RAIDER", 3, 10, 0, 0)
end

-- The scripted duel: the hero attacks the raider, who takes half his current HP (outcome kind 1, rule 2, value 50).
-- Per action: kind, battle music, side 1 (selector kind 1: a pilot), weapon slot (-1: automatic), side 2 and its
-- outcome (kind, damage rule, value, hit), side 3 and its outcome (none).
BATTLE_TBL = {"100", 1, 12,
  0, "BGM_002", 1, HERO, -1, 1, "PL_RAIDER", 1, 2, 50, 1, 0, 0, 0, 0, 0, 0}

function event_009()
  SC_EVENT_BATTLE_B(BATTLE_TBL, 1)
end

-- The stage won: the map clear (the map's squads dissolved, their units off the map and free for the lists between
-- maps and the next sortie), then the army formed from them, what the stage pays (credits, chips), the factory's
-- first product made available, stage 003a named next, and the stage clear into the intermission.
function event_010()
  SC_PROCESS_GAME_CLEAR(1)
  FormArmy()
  SC_MONEY_ADD(3000)
  SC_ZCHIP_ADD(1000)
  SC_GFLAG_SET(956, 1)
  SC_PROCESS_SET_NEXT_STAGE("003a")
  SC_PROCESS_STAGE_CLEAR(0)
end
