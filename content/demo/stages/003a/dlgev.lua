-- Stage 003a: map dialogues, in the layout of the first stage's (a message line is { kind 0..9, face 0..39, kind
-- flags, person code, text }). Set 1 opens the stage: the hero and the carrier's pilot at nightfall. Set 2 closes it
-- when both raiders are down: dawn, and the end of the demo's campaign.
local data = {
  {
    {0, 1, 1, "PL_FIXED", "Mira「Night falls over the straits.」"},
    {45, 1}, {1, 0, 1, "PL_HEROINE_0", "$n「Then we hold the shore until dawn.」"}, {46},
    {45, 0}, {1, 0, 1, "PL_HERO_0", "$n「Then we hold the shore until dawn.」"}, {46},
    {126},
  },
  {
    {0, 1, 1, "PL_FIXED", "Mira「Dawn. The straits are quiet again.」"},
    {45, 1}, {1, 0, 1, "PL_HEROINE_0", "$n「We held the shore. Back to the carrier.」"}, {46},
    {45, 0}, {1, 0, 1, "PL_HERO_0", "$n「We held the shore. Back to the carrier.」"}, {46},
    {0, 2, 1, "PL_FIXED", "Mira「The demo's campaign ends here.」"},
    {0, 1, 1, "PL_FIXED", "Mira「Thank you for playing.」"},
    {126},
  },
}

function GetScenarioDataFromLuaFile()
  return data
end
