-- Stage 002a: map dialogues, in the layout of sdemo.lua. A message line is { kind 0..9, face 0..39, kind flags,
-- person code, text, -, keyword ids }; a choice { kind 10..14, -, -, -, prompt, options 1..3 }. Set 1 opens the
-- stage: two lines (the first names two keywords), a switch group on game flag 12, a block for each protagonist and
-- a choice.
local data = {
  {
    {0, 1, 0, "PL_FIXED", "Mira「Units, move out.」", 0, {3, 4}},
    {3, 2, 0, "PL_FIXED", "Mira「Keep the formation tight.」"},
    {41},
    {43, 12, 1}, {1, 3, 0, "PL_FIXED", "Mira「The bridge is ours already.」"}, {44, 12, 1},
    {43, 12, 0}, {1, 4, 0, "PL_FIXED", "Mira「Take the bridge first.」"}, {44, 12, 0},
    {42},
    {45, 1}, {2, 5, 0, "PL_FIXED", "Mira「Lead on, commander.」"}, {46},
    {45, 0}, {2, 6, 0, "PL_FIXED", "Mira「Follow me closely.」"}, {46},
    {10, 0, 0, 0, "Advance now?", 2},
    {126},
  },
}

function GetScenarioDataFromLuaFile()
  return data
end
