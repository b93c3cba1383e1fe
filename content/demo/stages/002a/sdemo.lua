-- Stage 002a: story demos. Set n is demo n; each command is { kind, value2, value3, value4, text, value6, keyword
-- ids } and a set ends with kind 126 (see lua_pool/Rask1_Utility.lua). Message lines: face in value2, kind flags in
-- value3, the person code in value4.
local data = {
  {
    {0, 0, 0x200, 0, "The demo stage begins."},
    {0, 7, 0, "PL_FIXED", "Mira「The fleet is waiting for us.」", 0, {5}},
    {126},
  },
}

function GetScenarioDataFromLuaFile()
  return data
end
