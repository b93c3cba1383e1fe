-- The AI runtime data set of the demo: Lua think data is on, and every computer unit thinks with the default
-- table below (the use mode "default").
UseThinkDataForLua = true
-- true: the stage's AI script names the think tables of each platoon; false: the use-mode tables below
Call_BuildData_Func = false
UseVirtualTimer = false

-- One switch per use mode; the table beside it is the think table of that mode.
UseDefault = true
UseFlag = false
UseThruTurn = false
UseNotExist = false
UseArrived = false

-- A think table: 26 values, or 29 whose values 1 to 3 carry labels. A value is a number or a string that starts
-- with a number ("0x10", "017") and may carry text after it.
-- The demo's computer units: they wait out their first turn where they stand, striking what they reach from there
-- (turn gate 2), then advance on the nearest hostile squad anywhere on the map and attack it.
--   flags 135: strike while waiting, carry on after orders, map weapons, prefer the nearest (not "within reach
--   only")
--   no escort, fixed target or protected unit (-1); no order (-1 x 6); switch flag 28672 (none)
--   class rule 125, no switch, turn gate 2, map weapons at 3 hostile squads with at most 1 other, no focus group or
--   reach level, response mode 1
default_only = {
  135, "0wait", "0advance", "0attack",
  -1, -1, -1,
  -1, -1, -1, -1, -1, -1, 28672,
  125, 0, 0, 2, 3, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0,
}
flag_only = { 2, 10, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0 }
thru_turn_only = { 3, 10, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0 }
not_exist_only = { 4, 10, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0 }
arrived_only = { 5, 10, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0 }

-- The names of the think tables for the platoon of a think id: the stage's data table maps think ids to lists of
-- global names.
function found_matched_platoon_data(data, think_id)
  local names = data[think_id]
  if names == nil then
    return {}
  end
  return names
end
