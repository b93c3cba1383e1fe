// Test control of the variant-choice stand-in.
#pragma once

namespace standin {

// The entry the stand-in window reports after it has been stepped `afterSteps` times (entry 0 at once by default).
void SetLanguageVariantAnswer(int entry, int afterSteps);
int LanguageVariantInitialCursor();

}  // namespace standin
