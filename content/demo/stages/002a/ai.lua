-- Stage 002a: the AI data of the stage (no scripted behaviour in the demo).
AI_STAGE_ID = "002a"
