-- Stage 003a: map dialogues in Japanese, the sets and values of ../dlgev.lua with the language's own texts.
local data = {
  {
    {0, 1, 1, "PL_FIXED", "ミラ「海峡に夜が来る。」"},
    {45, 1}, {1, 0, 1, "PL_HEROINE_0", "$n「なら、夜明けまで岸を守り抜く。」"}, {46},
    {45, 0}, {1, 0, 1, "PL_HERO_0", "$n「なら、夜明けまで岸を守り抜く。」"}, {46},
    {126},
  },
  {
    {0, 1, 1, "PL_FIXED", "ミラ「夜明けだ。海峡はまた静かになった。」"},
    {45, 1}, {1, 0, 1, "PL_HEROINE_0", "$n「岸は守り抜いた。母艦へ戻る。」"}, {46},
    {45, 0}, {1, 0, 1, "PL_HERO_0", "$n「岸は守り抜いた。母艦へ戻る。」"}, {46},
    {0, 2, 1, "PL_FIXED", "ミラ「デモのキャンペーンはここまで。」"},
    {0, 1, 1, "PL_FIXED", "ミラ「遊んでくれてありがとう。」"},
    {126},
  },
}

function GetScenarioDataFromLuaFile()
  return data
end
