-- Stage 002a: story demos in Japanese, the commands and values of ../sdemo.lua with the language's own texts (the
-- choice keeps one option a line, in the same order).
local data = {
  {
    {0, 0, 0, "PL_FIXED", "ミラ「演習ステージを始める。」"},
    {16, 1}, {17},
    {39, 3}, {50, 1, 6, 30}, {51}, {40, 3},
    {20, 4}, {36, 4}, {37, 16}, {38, 16}, {101, 64}, {102, 64},
    {64}, {73}, {103},
    {96, 1},
    {54, 1}, {55, 1, 0, 0},
    {0, 7, 0, "PL_FIXED", "ミラ「艦隊が私たちを待っている。」", 0, {5}},
    {10, 7, 0, "PL_FIXED", "ミラ「どちらへ？」\n北\n川\n南", 3},
    {47, 20, 21, 22},
    {56},
    {15, 0, 5},
    {126},
  },
}

function GetScenarioDataFromLuaFile()
  return data
end
