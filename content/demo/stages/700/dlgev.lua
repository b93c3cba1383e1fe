-- Package 700: the hint scenes. Hint n of the hint table plays map dialogue n + 1 of this package (lines in the
-- layout of the stages' dlgev.lua). The first hints have scenes of their own; every other hint a short line that
-- names its number.
local data = {}
for id = 1, 132 do
  data[id] = {
    {0, 0, 0, "PL_FIXED", "Mira「Hint " .. id .. ". Ask me again from the library whenever you like.」"},
    {126},
  }
end

data[1] = {
  {0, 0, 0, "PL_FIXED", "Mira「Choose a squad with Ok, then a square it can reach.」"},
  {0, 1, 0, "PL_FIXED", "Mira「The lit squares show how far it moves this turn.」"},
  {126},
}
data[2] = {
  {0, 0, 0, "PL_FIXED", "Mira「After moving, choose Attack and a target in range.」"},
  {45, 1}, {1, 0, 0, "PL_HEROINE_0", "$n「And the enemy answers if it still can.」"}, {46},
  {45, 0}, {1, 0, 0, "PL_HERO_0", "$n「And the enemy answers if it still can.」"}, {46},
  {126},
}
data[3] = {
  {0, 0, 0, "PL_FIXED", "Mira「A squad that is attacked may counter, defend or evade.」"},
  {126},
}

function GetScenarioDataFromLuaFile()
  return data
end
