-- Stage 002a: what the stage sets up before its map, with the Japanese texts (../preset.lua in other languages).
STAGE_ID = "002a"
STAGE_BGM = BGM_001
-- The operations' texts (OPERATE_TBL in stage.lua).
OPERATION_TEXTS = {"援軍の到着前に\n敵の指揮官を倒せ", "城門に到達せよ",
                   "＄ターン数＄ターン以内に勝利せよ", "敵をすべて倒せ"}
