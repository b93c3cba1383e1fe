-- Stage 002a: story demos. Set n is demo n; each command is { kind, value2, value3, value4, text, ... } and a set
-- ends with kind 126 (see lua_pool/Rask1_Utility.lua).
local data = {
  { {0, 0, 0, 0, "The demo stage begins."}, {126} },
}

function GetScenarioDataFromLuaFile()
  return data
end
