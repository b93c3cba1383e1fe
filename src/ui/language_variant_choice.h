// The language question at the start of the game, over the one-line select dialog: a player of a Chinese variant
// picks the variant. The dialog is permanent: the cursor stays where the player left it across openings.
#pragma once

// Opens it with the result value set to `initialValue` (what a cancel answers).
void OpenLanguageVariantChoice(int initialValue);
// One frame with input and drawing: the chosen entry (0 or 1) once the dialog finished, or -1 while open.
int StepLanguageVariantChoice();
// Nothing to do: the dialog stays allocated.
void CloseLanguageVariantChoice();
