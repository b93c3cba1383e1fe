-- Stage 002a: map dialogues in Japanese. The sets, their records and their values are those of ../dlgev.lua; only
-- the texts are the language's own (a choice keeps its prompt line and one option a line, in the same order).
local briefing = {}
for i = 1, 22 do
  local text = "ミラ「作戦説明、その" .. i .. "。」"
  local keywords = nil
  if i == 2 then
    text = "ミラ「$kwb炉心$kweが熱を持っている。」"
    keywords = {3}
  elseif i == 21 then
    text = "ミラ「$kwb炉心$kweと$kwb城門$kweに気をつけて。」"
    keywords = {3, 4}
  end
  briefing[i] = {0, 1, 1, "PL_FIXED", text, 0, keywords}
end
table.insert(briefing, {126})

local data = {
  {
    {0, 1, 1, "PL_FIXED", "ミラ「全機、出撃。」", 0, {3, 4}},
    {1, 2, 1, "PL_FIXED", "ミラ「隊列を崩さないで。」"},
    {41},
    {43, 12, 1}, {1, 3, 1, "PL_FIXED", "ミラ「橋はもう押さえてある。」"}, {44, 12, 1},
    {43, 12, 0}, {1, 4, 1, "PL_FIXED", "ミラ「まずは橋を取って。」"}, {44, 12, 0},
    {42},
    {45, 1}, {2, 5, 1, "PL_FIXED", "ミラ「指揮官、先導を。」"}, {46},
    {45, 0}, {2, 6, 1, "PL_FIXED", "ミラ「私から離れないで。」"}, {46},
    {10, 0, 0, 0, "前進しますか？\n前進する\n待機する", 2},
    {126},
  },
  briefing,
  {
    {1, 1, 1, "PL_FIXED", "ミラ「港が開いた。」"},
    {45, 1}, {1, 0, 1, "PL_HEROINE_0", "$n「なら、入るぞ。」"}, {46},
    {45, 0}, {1, 0, 1, "PL_HERO_0", "$n「なら、入るぞ。」"}, {46},
    {1, 2, 1, "PL_FIXED", "ミラ「母艦のそばを離れないで。」"},
    {126},
  },
  {
    {0, 1, 1, "PL_FIXED", "ミラ「城門への道を襲撃部隊がふさいでいる。」"},
    {45, 1}, {1, 0, 1, "PL_HEROINE_0", "$n「なら、突破するまでだ。」"}, {46},
    {45, 0}, {1, 0, 1, "PL_HERO_0", "$n「なら、突破するまでだ。」"}, {46},
    {0, 2, 1, "PL_FIXED", "ミラ「浅瀬か、橋か？」"},
    {10, 0, 0, 0, "どちらの道？\n浅瀬\n橋", 2},
    {47, 30, 31},
    {45, 1}, {1, 3, 1, "PL_HEROINE_0", "$n「全小隊、続け。」"}, {46},
    {45, 0}, {1, 3, 1, "PL_HERO_0", "$n「全小隊、続け。」"}, {46},
    {126},
  },
}

data[999] = {
  {1, 1, 1, "PL_RAIDER", "最期の言葉。", 0},
  {126},
}

function GetScenarioDataFromLuaFile()
  return data
end
