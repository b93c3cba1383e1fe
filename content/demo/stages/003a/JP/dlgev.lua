-- Stage 003a: map dialogues in Japanese, the sets and values of ../dlgev.lua with the language's own texts.
local data = {
  {
    {0, 1, 1, "PL_FIXED", "ミラ「海峡に夜が来る。」"},
    {1, 0, 1, "PL_FIRST", "レン「なら、夜明けまで岸を守り抜く。」"},
    {126},
  },
}

function GetScenarioDataFromLuaFile()
  return data
end
