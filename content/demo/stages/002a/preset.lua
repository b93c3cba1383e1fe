-- Stage 002a: what the stage sets up before its map.
STAGE_ID = "002a"
STAGE_BGM = BGM_001
-- The operations' texts (OPERATE_TBL in stage.lua), each language's own.
OPERATION_TEXTS = {"Defeat the enemy leader\nbefore reinforcements arrive", "Reach the gate",
                   "Win within ＄ターン数＄ turns", "Defeat every enemy"}
