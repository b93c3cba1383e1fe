// The hint texts that the main sequence loads with a language's data.
#pragma once

// The hints list's texts of a language.
void LoadHintTexts(const char* languageCode);
