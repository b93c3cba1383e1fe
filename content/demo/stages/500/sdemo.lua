-- Package 500: the pilot introductions the intermission plays before the factory opens. Demo n introduces the pilot
-- whose introduction number is n (the pilot introduction table of the intermission); each command is as in the
-- stage demos (see lua_pool/Rask1_Utility.lua) and a set ends with kind 126.
local data = {
  {
    {0, 0, 0, "PL_FIXED", "Mira「Mira, on the line. I will be your operator from now on.」"},
    {126},
  },
  {
    {45, 1}, {0, 0, 0, "PL_HEROINE_0", "$n「The twin frame has a pilot now. Welcome aboard.」"}, {46},
    {45, 0}, {0, 0, 0, "PL_HERO_0", "$n「The twin frame has a pilot now. Welcome aboard.」"}, {46},
    {126},
  },
  {
    {45, 1}, {0, 0, 0, "PL_HEROINE_0", "$n「The second seat of the twin frame is taken too.」"}, {46},
    {45, 0}, {0, 0, 0, "PL_HERO_0", "$n「The second seat of the twin frame is taken too.」"}, {46},
    {126},
  },
  {
    {45, 1}, {0, 0, 0, "PL_HEROINE_0", "$n「A squad leader joins us. Good to have you.」"}, {46},
    {45, 0}, {0, 0, 0, "PL_HERO_0", "$n「A squad leader joins us. Good to have you.」"}, {46},
    {126},
  },
  {
    {0, 0, 0, "PL_FIXED", "Mira「The triple frame's pilot reports for duty.」"},
    {126},
  },
}

function GetScenarioDataFromLuaFile()
  return data
end
