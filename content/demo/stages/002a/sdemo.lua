-- Stage 002a: story demos. Set n is demo n; each command is { kind, value2, value3, value4, text, value6, keyword
-- ids } and a set ends with kind 126 (see lua_pool/Rask1_Utility.lua). Message lines: face in value2, kind flags in
-- value3, the person code in value4. Demo 1 shows the scene effects in turn: background 1 and its wait, a colour
-- filter, a shake, the black, white and red fades, the three flashes, a one-second wait, music and a voice, then a
-- choice of three options whose answer sets game flag 20, 21 or 22, and the section end, which shows the world map
-- at location 5 until the player goes on.
local data = {
  {
    {0, 0, 0, "PL_FIXED", "Mira「The demo stage begins.」"},
    {16, 1}, {17},
    {39, 3}, {50, 1, 6, 30}, {51}, {40, 3},
    {20, 4}, {36, 4}, {37, 16}, {38, 16}, {101, 64}, {102, 64},
    {64}, {73}, {103},
    {96, 1},
    {54, 1}, {55, 1, 0, 0},
    {0, 7, 0, "PL_FIXED", "Mira「The fleet is waiting for us.」", 0, {5}},
    {10, 7, 0, "PL_FIXED", "Mira「Which way?」\nNorth\nRiver\nSouth", 3},
    {47, 20, 21, 22},
    {56},
    {15, 0, 5},
    {126},
  },
}

function GetScenarioDataFromLuaFile()
  return data
end
