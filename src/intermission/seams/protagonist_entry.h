// The protagonist selection and name entry of a new game.
#pragma once

// Plays BGM 87 and creates the protagonist selection and name-entry screens.
int CreateProtagonistEntry();
// One frame; sets main-sequence state 43 itself when the names are committed.
int RunProtagonistEntry(char* textBuffer);
