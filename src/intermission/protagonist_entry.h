// The protagonist selection and name entry of a new game, as the main sequence and the soft reset drive it.
#pragma once

// Plays BGM 87 and creates the protagonist selection and name-entry screens.
int CreateProtagonistEntry();
// One frame (the argument carries nothing). When "GAME START!" is confirmed: commits the names, stops the BGM,
// frees the screens, sets main-sequence state 43 and answers 99.
int RunProtagonistEntry(char* textBuffer);
// The soft reset's release of the platoon-name entry and the protagonist entry.
void ReleaseNameEntryScenes();
