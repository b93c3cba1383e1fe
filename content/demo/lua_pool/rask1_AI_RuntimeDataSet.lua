-- The AI runtime data set of the demo: Lua think data is off, so the computer's units think with the AI's own
-- defaults. Turn UseThinkDataForLua on to give them the tables below.
UseThinkDataForLua = false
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
default_only = {
  1, "0guard", "0approach", "0attack",
  10, 0, 0,
  3, 0, 0, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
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
