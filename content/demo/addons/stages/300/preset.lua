-- Bonus stage 300 (the side story of the demo's bonus records), shipped as an add-on stage package: what the stage
-- sets up before its map.
STAGE_ID = "300"
STAGE_BGM = BGM_001
