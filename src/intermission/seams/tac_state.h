// The TAC state record of the game progress: the stage (0..4) that picks the variant the effect backdrop shows.
#pragma once
#include <cstdint>

int32_t GetTacStage();
void SetTacStage(int32_t stage);
