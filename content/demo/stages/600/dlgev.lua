-- Package 600: the encyclopedia's links in a map dialogue, in the layout of stage 002a's dlgev.lua. Set 1 is a talk
-- of two speakers with encyclopedia entries: Ren's line, then Mira's line, which names Ren too and marks the keyword
-- "reactor" (keyword 3). Each text has its speaker's name on a line of its own, which the back log marks as a name
-- line. On Mira's line the message window links her name and the keyword; the back log over both lines links both
-- names.
local data = {
  {
    {0, 1, 0, "PL_FIRST", "Ren\n「The convoy waits at the ford.」"},
    {1, 2, 0, "PL_FIXED", "Mira\n「Ren, keep the $kwbreactor$kwe cool.」", 0, {3}},
    {126},
  },
}

function GetScenarioDataFromLuaFile()
  return data
end
