-- Stage 003a: map dialogues, in the layout of the first stage's (a message line is { kind 0..9, face 0..39, kind
-- flags, person code, text }). Set 1 opens the stage: the hero and the carrier's pilot at nightfall.
local data = {
  {
    {0, 1, 1, "PL_FIXED", "Mira「Night falls over the straits.」"},
    {45, 1}, {1, 0, 1, "PL_HEROINE_0", "$n「Then we hold the shore until dawn.」"}, {46},
    {45, 0}, {1, 0, 1, "PL_HERO_0", "$n「Then we hold the shore until dawn.」"}, {46},
    {126},
  },
}

function GetScenarioDataFromLuaFile()
  return data
end
