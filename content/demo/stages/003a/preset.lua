-- Stage 003a: what the stage sets up before its map.
STAGE_ID = "003a"
STAGE_BGM = BGM_002
