// The random hint of an event that asks for "any hint": eligible hints weighted by the story's progress.
#pragma once
#include <cstdint>

// The story stage the weights are read for: the highest i of 1..8 whose game flag 20 + i is set, 0 when none is.
int32_t GetHintStoryStage();

// A hint number drawn from the game's random generator, -1 when no hint can be chosen. A hint is eligible when
// one of its conditions holds (a negative flag number, or the game flag equal to the value), its id is neither 101
// nor 105, and, while no pad is in use (input family 0 or 8), its id is none of the pad-only hints 7, 21, 22, 83,
// 88 and 99. r = random % (sum of the eligible weights of the stage); the first hint whose running total passes r.
int32_t PickRandomHint();
