-- Stage 002a: map dialogues, in the layout of sdemo.lua.
local data = {
  { {0, 0, 0, 0, "Units, move out."}, {126} },
}

function GetScenarioDataFromLuaFile()
  return data
end
