-- Stage 002a: what the stage sets up before its map.
STAGE_ID = "002a"
STAGE_BGM = BGM_001
