// Stand-in: there is no window to show, so the first entry is chosen at once; tests choose another.
#include "ui/language_variant_choice.h"
#include "ui/language_variant_choice_standin.h"

namespace {

int g_standInVariantAnswer = 0;
int g_standInVariantDelay = 0;
int g_standInVariantSteps = 0;
int g_standInVariantCursor = -1;

}  // namespace

void standin::SetLanguageVariantAnswer(int entry, int afterSteps) {
    g_standInVariantAnswer = entry;
    g_standInVariantDelay = afterSteps;
}

int standin::LanguageVariantInitialCursor() { return g_standInVariantCursor; }

void OpenLanguageVariantChoice(int initialCursor) {
    g_standInVariantCursor = initialCursor;
    g_standInVariantSteps = 0;
}

int StepLanguageVariantChoice() {
    return ++g_standInVariantSteps > g_standInVariantDelay ? g_standInVariantAnswer : -1;
}

void CloseLanguageVariantChoice() {}
