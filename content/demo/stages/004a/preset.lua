-- Stage 004a: what the stage sets up before its map.
STAGE_ID = "004a"
STAGE_BGM = BGM_001
