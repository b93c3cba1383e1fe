// The two-entry select window of the Chinese-variant choice.
#pragma once

// Opens it with the cursor on entry 0 or 1.
void OpenLanguageVariantChoice(int initialCursor);
// The chosen entry, or -1 while open.
int StepLanguageVariantChoice();
void CloseLanguageVariantChoice();
