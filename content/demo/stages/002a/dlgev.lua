-- Stage 002a: map dialogues, in the layout of sdemo.lua. A message line is { kind 0..9, face 0..39, kind flags,
-- person code, text, -, keyword ids }; a choice { kind 10..14, -, -, -, text, options 1..3 }, whose text is a
-- prompt line and then one line an option (the highlight rows start under the first line). Set 1 opens the stage:
-- two lines (the first names two keywords), a switch group on game flag 12, a block for each protagonist and
-- a choice. Set 2 is a briefing of 22 lines, more than the map dialogue's recent lines keep (20); two of its lines
-- mark keywords with "$kwb" and "$kwe" and name them in their keyword lists. Set 3 is a talk of three lines by two
-- persons (the fifth player phase), each line of kind 1. Every spoken line has the kind flags 1 (a plain bust), so
-- that the speaker's bust shows in the window's portrait frame. Set 4 is the talk before the fight (the opening): two
-- persons, a choice of road whose answer sets game flag 30 (the ford) or 31 (the bridge). Set 999 is a shot-down
-- pilot's death message: the pilot's message record gives its one line its speaker, face and text. The hero's lines
-- stand twice, in a protagonist block for each protagonist (45 with 1: the female one chosen; 45 with 0: the male
-- one), spoken by that protagonist's pilot under the nickname the player gave ("$n").
local briefing = {}
for i = 1, 22 do
  local text = "Mira「Briefing line " .. i .. ".」"
  local keywords = nil
  if i == 2 then
    text = "Mira「The $kwbreactor$kwe runs hot.」"
    keywords = {3}
  elseif i == 21 then
    text = "Mira「Mind the $kwbreactor$kwe and the $kwbgate$kwe.」"
    keywords = {3, 4}
  end
  briefing[i] = {0, 1, 1, "PL_FIXED", text, 0, keywords}
end
table.insert(briefing, {126})

local data = {
  {
    {0, 1, 1, "PL_FIXED", "Mira「Units, move out.」", 0, {3, 4}},
    {1, 2, 1, "PL_FIXED", "Mira「Keep the formation tight.」"},
    {41},
    {43, 12, 1}, {1, 3, 1, "PL_FIXED", "Mira「The bridge is ours already.」"}, {44, 12, 1},
    {43, 12, 0}, {1, 4, 1, "PL_FIXED", "Mira「Take the bridge first.」"}, {44, 12, 0},
    {42},
    {45, 1}, {2, 5, 1, "PL_FIXED", "Mira「Lead on, commander.」"}, {46},
    {45, 0}, {2, 6, 1, "PL_FIXED", "Mira「Follow me closely.」"}, {46},
    {10, 0, 0, 0, "Advance now?\nAdvance\nHold", 2},
    {126},
  },
  briefing,
  {
    {1, 1, 1, "PL_FIXED", "Mira「The harbour is open.」"},
    {45, 1}, {1, 0, 1, "PL_HEROINE_0", "$n「Then we go in.」"}, {46},
    {45, 0}, {1, 0, 1, "PL_HERO_0", "$n「Then we go in.」"}, {46},
    {1, 2, 1, "PL_FIXED", "Mira「Stay close to the carrier.」"},
    {126},
  },
  {
    {0, 1, 1, "PL_FIXED", "Mira「Raiders hold the road to the gate.」"},
    {45, 1}, {1, 0, 1, "PL_HEROINE_0", "$n「Then we break through them.」"}, {46},
    {45, 0}, {1, 0, 1, "PL_HERO_0", "$n「Then we break through them.」"}, {46},
    {0, 2, 1, "PL_FIXED", "Mira「Ford or bridge?」"},
    {10, 0, 0, 0, "Which road?\nFord\nBridge", 2},
    {47, 30, 31},
    {45, 1}, {1, 3, 1, "PL_HEROINE_0", "$n「All squads, with me.」"}, {46},
    {45, 0}, {1, 3, 1, "PL_HERO_0", "$n「All squads, with me.」"}, {46},
    {126},
  },
}

data[999] = {
  {1, 1, 1, "PL_RAIDER", "Last words.", 0},
  {126},
}

function GetScenarioDataFromLuaFile()
  return data
end
